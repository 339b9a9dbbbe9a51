#pragma once
// The modal wait window shown while a server request runs. Its object stays active for the scene;
// only its panel is shown and hidden, so it never switches the HUD. When an answer takes longer
// than waitTime, a cancel button appears that closes it and every other open window: the only way
// out of a request that never answers.
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class WaitToLoadWindow : public Window {
  SKY_COMPONENT(WaitToLoadWindow)

 public:
  static constexpr const char* kTitleKey = "flash:1449654823531";
  static constexpr const char* kCancelKey = "flash:1396963190624";
  static constexpr const char* kTemplateName = "WaitToLoadWindow";

  eng::GameObject* window = nullptr;  // the panel that is shown and hidden
  eng::ui::Label* title = nullptr;
  eng::GameObject* cancelButton = nullptr;
  eng::ui::Label* cancelLabel = nullptr;
  float waitTime = 10;

  // The scene's wait window: found by type (the registry makes it when the scene has none yet).
  static WaitToLoadWindow* instance();

  void OpenWindow(bool disableCamera);
  void CloseWindow() override;
  void EnableCancelButton();
  // The cancel button: camera on, this window closed, then every listed window's cascade.
  void CancelAllWindows();
  void GetLocales();
  bool IsWaiting() const;
  bool IsCancelShown() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override {}
  void OnHidden() override {}
};

}  // namespace sky
