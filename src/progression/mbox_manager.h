#pragma once
// The timed chest series: chests that open one after another on timers, then a main reward. The
// manager keeps the state (saved as "mBox"), shows the series on the HUD's shared reward button at
// priority 1 five seconds after it is started, ticks the button's countdown on the server clock,
// opens the series window when a chest is ready, and advances the series when the window reports a
// taken chest.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class ChestBonusWindow;
class RewardButton;

// The series' state as saved: four integers.
struct ChestData {
  // When the current chest (or the main reward) can be taken, Unix seconds of the server clock.
  std::int32_t nextBonusTime = 0;
  // From 1; one past the last chest while the main reward counts down, one more once done.
  std::int32_t currentChestId = 0;
  int isLastBonus = 0;
  int isDone = 0;

  ChestData() = default;
  ChestData(std::int32_t nextBonusTime, std::int32_t currentChestId, bool isLastBonus, bool isDone)
      : nextBonusTime(nextBonusTime), currentChestId(currentChestId), isLastBonus(isLastBonus ? 1 : 0),
        isDone(isDone ? 1 : 0) {}
  boost::json::value ToJson() const;
  bool operator==(const ChestData&) const = default;
};

class MBoxManager : public eng::Component {
  SKY_COMPONENT(MBoxManager)

 public:
  static constexpr int kPriority = 1;
  static constexpr const char* kSprite = "RewardIco";
  static constexpr double kStartDelay = 5;
  static constexpr double kWindowLookInterval = 0.5;
  static constexpr const char* kBonusId = "1";

  // The scene's manager, or null where the scene has none.
  static MBoxManager* instance();

  // The HUD's reward button, taken when the series starts.
  eng::Handle<RewardButton> chestButton;

  // Shows the series five seconds later (a second call starts the wait again).
  void DelayedStart();
  // Whether a delayed start is waiting.
  bool Starting() const;
  // The state as saved, read from the save on first use; nullopt (the save keeps what it holds)
  // while the configuration has no series.
  std::optional<boost::json::value> GetChestData();
  void OpenWindow();
  // Called by the window once a chest or the main reward has been taken.
  void SetBonusToNextChest();

  // "bonus"."1" of the configuration, or null.
  const boost::json::value* BonusData() const;
  // Seconds until the current chest can be taken (below 0 once it could).
  std::int64_t TimeLeft();
  void TimeLeft(std::int64_t seconds);
  std::int32_t NextBonusTime() { return State().nextBonusTime; }
  std::int32_t CurrentChest() { return State().currentChestId; }
  bool IsLastBonus() { return State().isLastBonus == 1; }
  bool IsDone() { return State().isDone == 1; }
  // The state, read on first use.
  const ChestData& State();

  // Reads a saved record (null: none); a record without "nextBonusTime" starts a new series.
  ChestData ParseSaveData(const boost::json::value* record);
  // The next step of the series: the next chest, else the main reward, else done.
  ChestData GenerateNewChestData();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void EnableTimer(bool on);
  void Tick();
  eng::Routine TryStartEvent();
  eng::Routine WaitForWindowClose();
  ChestBonusWindow* Window() const;
  RewardButton* Button() const { return chestButton.get(); }
  // Hides the series and drops its request once the button shows it.
  void DropFromButton();

  std::optional<ChestData> _chestData;
  eng::RoutineHandle start_{};
  bool startPending_ = false;
  std::optional<eng::EventToken> tick_;
};

}  // namespace sky
