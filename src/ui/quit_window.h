#pragma once
// Asks the player to confirm leaving the game (the back key), or, given an action, to confirm that
// action (the rush warning). It lies over whatever is shown: it never joins openWindows and leaves
// the HUD alone; it only freezes the camera.
#include <functional>
#include <string>

#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class QuitWindow : public Window {
  SKY_COMPONENT(QuitWindow)

 public:
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::ui::Label* quitLabel = nullptr;
  eng::ui::Label* noLabel = nullptr;
  eng::GameObject* quitBttn = nullptr;
  eng::GameObject* noBttn = nullptr;
  std::function<void()> onOk;
  std::function<void()> onCancel;
  std::string message;

  // Shows MESSAGE (the default text when empty); OK runs instead of quitting.
  void Init(std::function<void()> ok, std::function<void()> cancel, const std::string& message);
  // Confirm: the action and a close, or, without one, the end of the application.
  void Quit();
  void NotQuit();

  // Opens the scene's quit window as the back key does.
  static void OpenOnBackKey();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowMessage();
};

}  // namespace sky
