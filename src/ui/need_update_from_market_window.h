#pragma once
// Asks the player to update the game from the store. The server clock opens it in the loader scene
// when the store holds a newer version; OK opens the store page, and the close button, shown only
// when the update is not critical, lets the start go on. Both are reported through callbacks.
#include <functional>
#include <memory>

#include "core/unix_time.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class NeedUpdateFromMarketWindow : public Window {
  SKY_COMPONENT(NeedUpdateFromMarketWindow)

 public:
  using Callback = std::function<void()>;
  static constexpr const char* kTemplateName = "NeedUpdateFromMarketWindow";
  static constexpr const char* kButtonKey = "flash:1382952379731";
  static constexpr const char* kMessageKey = "flash:1484326024764";

  eng::ui::Label* messege = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* okButton = nullptr;  // the template's OK button, bound to OkClick
  Callback OnOkClick;
  Callback OnCloseClick;

  void Init(Callback okButtonDelegate, Callback closeButtonDelegate, bool canClose);
  void OkClick();
  // The close button: reports it; the callback hides the window.
  void CloseWindow() override;
  // Nothing calls it: the window shows the texts of its template.
  void GetLocales();

  // The window as the clock holds it (the window may go first).
  static std::shared_ptr<StoreUpdateWindowHook> LoaderHook(NeedUpdateFromMarketWindow* window);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override {}
  void OnHidden() override {}
};

// Registers the start-up windows and the tips controller for templates.
void RegisterStartupWindowComponents();

}  // namespace sky
