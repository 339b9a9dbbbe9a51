/*
 * Passes one owner's end time, test and click action to the panel button and refreshes its
 * countdown from a coroutine. Initialization stores the three and starts Tick, which asks the test
 * before each refresh and goes through OffIcon once it fails. A click reaches OnIconClick, which
 * runs whatever action is stored at that moment.
 */
#include "events/event_icon_manager.h"

#include <exception>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "ui/reward_button.h"
#include "ui/window.h"

namespace sky {

namespace {
constexpr std::int64_t kDaySeconds = 86400;
constexpr const char* kHomeScene = "81";
}  // namespace

EventIconManager* EventIconManager::instance() {
  return eng::SceneInstance<EventIconManager>::GetOrCreate("EventIconManager");
}

RewardButton* EventIconManager::button() const {
  return eventButton ? eventButton->GetComponent<RewardButton>() : nullptr;
}

// More than a day left shows whole days rounded down: 200000 seconds give 2 followed by the day
// text. Exactly 86400 still takes the clock form, so the value cast to 32 bits lies between 0 and
// 86400.
std::string EventIconManager::TimerText(std::int64_t secondsLeft) {
  if (secondsLeft > kDaySeconds) return std::to_string(secondsLeft / kDaySeconds) + window_services::Text(kDaysKey);
  // Once the end has passed the button shows zero until the owner's test hides it.
  return TimeConverter::timeToString(static_cast<std::int32_t>(secondsLeft > 0 ? secondsLeft : 0));
}

void EventIconManager::Initialization(std::int64_t end, std::function<bool()> isActualToShow,
                                      std::function<void()> click) {
  RewardButton* b = button();
  if (!b) return;
  // The button stays as the earlier owner's test left it; a first claim keeps it hidden.
  b->AddRequest(0, IsCanShowIcon(), kSprite, [this] { OnIconClick(); }, {}, std::nullopt, true, "");
  // Set before StartTick, because Tick begins with the test and ends when there is none.
  endTime = end;
  checkIsActual = std::move(isActualToShow);
  clickMethod = std::move(click);
  StartTick();
}

bool EventIconManager::IsCanShowIcon() const {
  if (!checkIsActual) return false;
  // The test is the owner's code; an exception from it counts as a refusal, so Tick hides the
  // button instead of being broken off.
  try {
    return checkIsActual();
  } catch (const std::exception& e) {
    eng::log::error(std::string("EventIconManager: the owner's test failed: ") + e.what());
  } catch (...) {
    eng::log::error("EventIconManager: the owner's test failed");
  }
  return false;
}

void EventIconManager::StartTick() {
  if (tickStarted_) return;
  tickStarted_ = true;
  tick_ = StartCoroutine(Tick(), "Tick");
}

eng::Routine EventIconManager::Tick() {
  for (;;) {
    if (!IsCanShowIcon()) {
      // Cleared first so that OffIcon finds no handle and does not stop the coroutine it is being
      // called from.
      tick_ = {};
      OffIcon();
      co_return;
    }
    if (RewardButton* b = button())
      b->AddRequest(0, std::nullopt, "", {}, {}, std::nullopt, std::nullopt,
                    TimerText(endTime - UnixTime::CurrentTime()));
    co_await eng::Wait(1.0);
  }
}

void EventIconManager::OnIcon() {
  RewardButton* b = button();
  if (!b) return;
  StartTick();
  b->AddRequest(0, true);
}

void EventIconManager::OffIcon() {
  if (tick_) StopCoroutine(tick_);
  tick_ = {};
  if (RewardButton* b = button()) b->AddRequest(0, false);
}

void EventIconManager::SetSprite(const std::string& spriteName) {
  if (RewardButton* b = button()) b->AddRequest(0, std::nullopt, spriteName);
}

void EventIconManager::SetMark(bool needOn) {
  if (App::InFriendWorld() || eng::SceneManager::ActiveSceneName() != kHomeScene || !eventButton) return;
  if (!markGO) markGO = eventButton->Find("ico");
  if (markGO) markGO->SetActive(needOn);
}

void EventIconManager::OnIconClick() {
  // Runs a copy, since the action may claim the button again and so replace clickMethod while it
  // is still executing.
  if (std::function<void()> click = clickMethod) click();
}

}  // namespace sky
