#pragma once
// The prompt to log in to the social network, opened wherever a social action finds the player
// logged out, and the timed login prompt. Its button logs in (after the quick network check;
// offline the no-internet window opens instead) and closes the prompt. A don't-show-again box may
// be shown (ticked, it switches the timed prompt off when the window hides), and the button may
// sparkle.
#include "ui/window.h"

namespace eng::ui {
class Label;
class Texture;
class Toggle;
}  // namespace eng::ui

namespace sky {

class LoginNoticeWindow : public Window {
  SKY_COMPONENT(LoginNoticeWindow)

 public:
  static constexpr const char* kTemplateName = "LoginNoticeWindow";
  static constexpr const char* kTitleKey = "flash:1700000000001";
  static constexpr const char* kMessageKey = "flash:1449658589777";
  static constexpr const char* kButtonKey = "flash:1449658712412";
  static constexpr const char* kCheckBoxKey = "flash:1449736316745";
  static constexpr const char* kPicture = "Bigsprites/RaroFBLogo";
  // The button's height with the check box under it, and without.
  static constexpr float kButtonYWithCheckBox = -139.8f;
  static constexpr float kButtonYAlone = -167.0f;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* checkBoxLabel = nullptr;
  eng::GameObject* connectButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* checkBox = nullptr;
  eng::GameObject* buttonParticles = nullptr;
  eng::GameObject* checkMark = nullptr;  // the box's tick
  eng::ui::Texture* furySprite = nullptr;
  bool spriteForLoad = false;  // the picture is loaded while the window shows
  // Never reset here: once ticked it stays ticked for later openings until unticked.
  bool dontShowAgain = false;

  // The caller has shown the window.
  void Initialization(bool needCheckBox, bool needParticles);
  using Window::Initialization;
  // The box: flips dontShowAgain.
  void ChangeShowState();
  // The button: the login when online, else the no-internet window; the prompt closes either way.
  void Login();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void LoginChecked();
};

}  // namespace sky
