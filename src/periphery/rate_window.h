#pragma once
// The prompt to rate the game in the application store, opened by the timed prompts and by a
// quest's rate button. Its button opens the store page (online; offline the no-internet window);
// a don't-show-again box switches the timed prompt off, and the button may sparkle.
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class RateWindow : public Window {
  SKY_COMPONENT(RateWindow)

 public:
  static constexpr const char* kTemplateName = "RateWindow";
  static constexpr const char* kTitleKey = "flash:1449736230776";
  static constexpr const char* kMessageKey = "flash:1449736256289";
  static constexpr const char* kDontShowKey = "flash:1449736316745";
  static constexpr const char* kRateKey = "flash:1449736356534";
  static constexpr const char* kRateClickedKey = "clickRateButton?";
  static constexpr float kButtonX = 151;
  static constexpr float kButtonYWithCheckBox = -94.4f;
  static constexpr float kButtonYAlone = -106.3f;
  static constexpr float kPopInSeconds = 0.3f;

  // The scene's window (made by the registry on first use), or null.
  static RateWindow* instance();

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::ui::Label* dontShowLabel = nullptr;
  eng::ui::Label* rateLabel = nullptr;
  bool dontShowAgain = false;
  eng::GameObject* buttonParticles = nullptr;
  eng::GameObject* button = nullptr;
  eng::GameObject* checkBox = nullptr;
  eng::GameObject* checkMark = nullptr;  // the box's tick
  eng::GameObject* closeButton = nullptr;

  // The caller has shown the window.
  void Initialization(bool needParticles, bool needCheckBox);
  using Window::Initialization;
  void ChangeShowState();
  void RateNow();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void RateChecked();
};

}  // namespace sky
