/*
 * Steps a chest series through a small saved state and keeps the HUD button, the countdown and the
 * series window in line with it. After the start delay TryStartEvent posts the button request and
 * calls EnableTimer, which either subscribes Tick or, once the time is up, waits until no window
 * is open and then opens the series window. The window reports back through SetBonusToNextChest,
 * which moves the state one step and starts the countdown again. The state is read lazily through
 * State(), so no separate load call has to come first.
 */
#include "progression/mbox_manager.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "progression/chest_bonus_window.h"
#include "save/user_controller.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

json::value ChestData::ToJson() const {
  json::object o;
  o["nextBonusTime"] = nextBonusTime;
  o["currentChestId"] = currentChestId;
  o["isLastBonus"] = isLastBonus;
  o["isDone"] = isDone;
  return o;
}

MBoxManager* MBoxManager::instance() { return eng::SceneInstance<MBoxManager>::Get(); }

const json::value* MBoxManager::BonusData() const {
  const json::value* bonus = App::GetJsonData("bonus");
  return bonus ? eng::json::find(*bonus, kBonusId) : nullptr;
}

// ParseSaveData fills _chestData on each of its paths, so the dereference has a value even without
// a user controller or a saved record.
const ChestData& MBoxManager::State() {
  if (!_chestData) {
    const json::value* record = nullptr;
    if (UserController* uc = UserController::instance()) record = eng::json::find(uc->userJsonFile(), "mBox");
    ParseSaveData(record);
  }
  return *_chestData;
}

// With a configuration but no saved record, this call itself starts the series: State() generates
// chest 1 and its time runs from now.
std::optional<json::value> MBoxManager::GetChestData() {
  // Without its configuration a series cannot be walked: the saved record stays as it is.
  if (!_chestData && !BonusData()) return std::nullopt;
  return State().ToJson();
}

ChestData MBoxManager::ParseSaveData(const json::value* record) {
  if (!_chestData) _chestData = ChestData();
  const json::value* next = record ? eng::json::find(*record, "nextBonusTime") : nullptr;
  if (!next) return GenerateNewChestData();
  auto field = [&](const char* key) {
    const json::value* v = eng::json::find(*record, key);
    return v ? eng::json::asInt(*v) : 0;
  };
  _chestData->nextBonusTime = eng::json::asInt(*next);
  _chestData->currentChestId = field("currentChestId");
  // Only a stored 1 sets the flag; a missing field or another number reads as 0.
  _chestData->isLastBonus = field("isLastBonus") == 1 ? 1 : 0;
  _chestData->isDone = field("isDone") == 1 ? 1 : 0;
  return *_chestData;
}

// With chests "1" and "2" configured, a fresh state goes from id 0 to 1, then 2; id 3 has no
// entry, so the final timer starts with isLastBonus = 1; the next call makes the id 4 and sets
// isDone.
ChestData MBoxManager::GenerateNewChestData() {
  if (!_chestData) _chestData = ChestData();
  ChestData& s = *_chestData;
  s.currentChestId += 1;
  const json::value* bonus = BonusData();
  const json::value* req = bonus ? eng::json::path(*bonus, {"devel", "req"}) : nullptr;
  // Once the main reward counts down no chest comes back: a gap in the ids ends the chests for good.
  const json::value* chest =
      req && s.isLastBonus != 1 ? eng::json::find(*req, std::to_string(s.currentChestId)) : nullptr;
  if (chest) {
    const json::value* t = eng::json::find(*chest, "t");
    TimeLeft(t ? eng::json::asInt64(*t) : 0);
  } else if (s.isLastBonus != 1) {
    const json::value* t = bonus ? eng::json::path(*bonus, {"final", "t"}) : nullptr;
    TimeLeft(t ? eng::json::asInt64(*t) : 0);
    s.isLastBonus = 1;
  } else {
    s.isDone = 1;
  }
  return s;
}

// Widened to 64 bits before the subtraction, so a distant deadline cannot overflow.
std::int64_t MBoxManager::TimeLeft() { return std::int64_t(State().nextBonusTime) - UnixTime::CurrentTime(); }

void MBoxManager::TimeLeft(std::int64_t seconds) {
  if (!_chestData) _chestData = ChestData();
  _chestData->nextBonusTime = std::int32_t(UnixTime::CurrentTime() + seconds);
}

void MBoxManager::DelayedStart() {
  if (start_) StopCoroutine(start_);
  start_ = {};
  // The state load runs while the scene is still being built: the wait starts once the manager is on.
  startPending_ = !(gameObject() && gameObject()->activeInHierarchy());
  if (!startPending_) start_ = StartCoroutine(TryStartEvent(), "TryStartEvent");
}

// Picks up a start that DelayedStart had to put off; the flag is cleared first so that later
// enables do not start the wait again.
void MBoxManager::OnEnable() {
  if (!startPending_) return;
  startPending_ = false;
  start_ = StartCoroutine(TryStartEvent(), "TryStartEvent");
}

bool MBoxManager::Starting() const { return startPending_ || (start_ && IsRunning(start_)); }

ChestBonusWindow* MBoxManager::Window() const {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->chestBonusWindow() : nullptr;
}

void MBoxManager::DropFromButton() {
  RewardButton* b = Button();
  if (!b) return;
  eng::Handle<RewardButton> button(b);
  // The callback may run after the button is gone, so it holds a handle and looks the button up
  // again.
  b->AddRequest(kPriority, false, "", {}, [button] {
    if (RewardButton* rb = button.get()) rb->ClearRequest(kPriority);
  });
}

eng::Routine MBoxManager::TryStartEvent() {
  co_await eng::Wait(kStartDelay);
  // Cleared right after the wait, so Starting() turns false while the rest of the routine runs.
  start_ = {};
  TopPanel* top = TopPanel::instance();
  chestButton = eng::Handle<RewardButton>(top ? top->rewardButton : nullptr);
  if (!BonusData()) {
    eng::log::error("MBoxManager: the configuration has no \"bonus\".\"1\"; the chest series is not shown");
    co_return;
  }
  State();
  if (IsDone()) {
    DropFromButton();
    co_return;
  }
  const UserController* uc = UserController::instance();
  // State() has already run above, so a new series counts down even where its button is not shown.
  if (App::InFriendWorld() || (uc && uc->isTreasureIsland == 1) || (uc && uc->tutorialPhase != -1)) co_return;
  if (RewardButton* b = Button())
    b->AddRequest(kPriority, true, kSprite, [this] { OpenWindow(); }, {}, false, false, "");
  EnableTimer(TimeLeft() > 0);
}

void MBoxManager::EnableTimer(bool on) {
  if (on) {
    // One subscription however often the series is started.
    if (!tick_) tick_ = Timer::OnTick().Add([this] { Tick(); });
  } else {
    if (tick_) Timer::OnTick().Remove(*tick_);
    tick_.reset();
    ChestBonusWindow* w = Window();
    if (!(w && w->isShown())) {
      StopCoroutine("WaitForWindowClose");
      StartCoroutine(WaitForWindowClose(), "WaitForWindowClose");
    }
  }
  if (RewardButton* b = Button()) b->AddRequest(kPriority, std::nullopt, "", {}, {}, !on, on, "");
}

// The shown time stops at 0, but the countdown ends only below 0, the same test WaitForWindowClose
// makes before it opens the window.
void MBoxManager::Tick() {
  const std::int64_t left = TimeLeft();
  if (RewardButton* b = Button())
    b->AddRequest(kPriority, std::nullopt, "", {}, {}, std::nullopt, std::nullopt,
                  TimeConverter::timeToString(std::int32_t(left > 0 ? left : 0)));
  if (left < 0) EnableTimer(false);
}

eng::Routine MBoxManager::WaitForWindowClose() {
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kWindowLookInterval);
  // Checked again after the wait: a chest taken meanwhile has set a new deadline, and the window
  // must not open for it.
  if (TimeLeft() < 0) OpenWindow();
}

void MBoxManager::OpenWindow() {
  ChestBonusWindow* w = Window();
  if (!w || w->isShown()) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  w->gameObject()->SetActive(true);
  w->Initialization();
}

// Without a window it returns before the state is advanced, so no step of the series is lost.
void MBoxManager::SetBonusToNextChest() {
  ChestBonusWindow* w = Window();
  if (!w) return;
  const ChestData s = GenerateNewChestData();
  if (s.isDone != 1) {
    w->UpdateNextChest(std::to_string(s.currentChestId));
    EnableTimer(true);
  } else {
    w->FinishEvent();
    DropFromButton();
  }
}

void MBoxManager::OnDestroy() {
  // The subscribed lambda captures this; left in place, the next tick would call a destroyed
  // manager.
  if (tick_) Timer::OnTick().Remove(*tick_);
  tick_.reset();
}

}  // namespace sky
