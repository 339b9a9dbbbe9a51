#pragma once
// The top panel's one button for timed events. Features claim it (the last claim wins) with their
// end time, a test saying whether the button is still wanted, and their click action; the manager
// keeps the button's countdown running once a second until the owner's test fails. The button is
// driven only through its RewardButton, at priority 0.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class EventIconManager : public eng::Component {
  SKY_COMPONENT(EventIconManager)

 public:
  static constexpr const char* kSprite = "EventShopIco_070";
  static constexpr const char* kDaysKey = "flash:1382952379727";

  // The scene's manager; a bare one (without a button, doing nothing) where the scene has none.
  static EventIconManager* instance();

  // The HUD's "EventButton", carrying a RewardButton; nothing happens without it.
  eng::GameObject* eventButton = nullptr;
  // The owner's test and click action.
  std::function<bool()> checkIsActual;
  std::function<void()> clickMethod;
  // The mark on the button: its child "ico", looked up on first use.
  eng::GameObject* markGO = nullptr;
  // The owner's end, Unix seconds of the server clock.
  std::int64_t endTime = 0;

  // Claims the button for an owner ending at END_TIME.
  void Initialization(std::int64_t endTime, std::function<bool()> isActualToShow, std::function<void()> clickMethod);
  // The owner's test; false without an owner or when the test throws.
  bool IsCanShowIcon() const;
  void OnIcon();
  void OffIcon();
  void SetSprite(const std::string& spriteName);
  void SetMark(bool needOn);
  void OnIconClick();

  // The countdown's text for T seconds left.
  static std::string TimerText(std::int64_t secondsLeft);

  void VisitFields(eng::FieldVisitor& v) override { v.Field("eventButton", eventButton); }

 private:
  void StartTick();
  eng::Routine Tick();
  class RewardButton* button() const;
  // The countdown is started at most once by this manager.
  bool tickStarted_ = false;
  eng::RoutineHandle tick_{};
};

}  // namespace sky
