#pragma once
// TimerQuestController: the clocks of timer quests ("type" 8) and target quests ("type" 10), which
// exist only inside a time window of the configuration ("tstartAndroid"/"tendAndroid", else
// "bTime"/"eTime", Unix seconds of the server clock). It tells whether such a quest may open, opens
// root ones that fall due at the player's level, and counts down the seconds each open one has
// left; one whose time runs out is closed as expired: finish 1, no reward, no children.
//
// The countdowns follow the server clock: every time sync (the start and each resume) sets each
// one to its end less the server's now, so a window that ended while the game was paused ends at
// the next tick.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <boost/json/fwd.hpp>

#include "engine/event.h"

namespace sky {

class QuestManager;
struct QuestEventArgs;

class TimerQuestController {
 public:
  // The finish written for a quest whose time ran out.
  static constexpr int questEndByTime = 1;

  // Subscribes to the tick, the time sync and MANAGER's quest events, then starts the countdowns of
  // the open timed quests (expiring those whose window has passed).
  explicit TimerQuestController(QuestManager* manager);
  ~TimerQuestController();
  TimerQuestController(const TimerQuestController&) = delete;
  TimerQuestController& operator=(const TimerQuestController&) = delete;

  QuestManager* questManager = nullptr;
  const boost::json::value* data = nullptr;  // "quests"
  // Open timed quest -> seconds left.
  std::map<std::string, int> questsLeftTime;

  // Whether the configured quest is a timer or a target quest (false when it is not configured).
  bool IsSpecial(const std::string& qId) const;
  // Whether the quest may be open now: a root quest, or one whose parent is finished, inside its
  // window (both ends excluded). Throws when the window cannot be read.
  bool IsQuestValid(const std::string& qId) const;
  // Opens a root timed quest inside its window once the player has reached its level.
  void OpenQuest(const std::string& qId);
  // Starts the countdown of a valid quest; "Quest skip" is logged for any other.
  void AddQuestTimer(const std::string& qId);
  // Ends every subscription the constructor made.
  void OnDestroy();
  // The end of the configured quest QUEST: its "tendAndroid", else its "eTime" (Unix seconds, read
  // through their text); none when neither reads as a whole number.
  static std::optional<std::int64_t> QuestEnd(const boost::json::value& quest);

 private:
  struct TimeWindow {
    std::int64_t start = 0, end = 0;
  };
  const boost::json::object& QuestRecord(const std::string& qId) const;
  TimeWindow ReadWindow(const std::string& qId) const;
  std::int64_t ReadEnd(const std::string& qId) const;
  void LoadTimerQuests();
  bool IsLevelToLow(const std::string& qId) const;
  void CreateQuestInManager(const std::string& qId);
  void CompleteQuest(const std::string& qId);
  void Tick();
  void OnServerTimeSync();
  void OnQuestComplete(const QuestEventArgs& args);
  void OnQuestAdd(const QuestEventArgs& args);

  eng::EventToken tickToken_ = 0, syncToken_ = 0, completeToken_ = 0, addToken_ = 0;
};

}  // namespace sky
