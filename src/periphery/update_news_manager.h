#pragma once
// The newest game update released on this platform: its id and release time for the features that
// read them, its quest handed to the quest engine, and its news window, shown the first time a
// player of level 10 or more meets it on the home island and once more on each of two later days.
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class UpdateNewsManager : public eng::Component {
  SKY_COMPONENT(UpdateNewsManager)

 public:
  static constexpr const char* kQuestKey = "newUpdateQ";
  static constexpr const char* kLastTimeKey = "lastUpdateTime";
  static constexpr const char* kOpenCountKey = "openCount";
  static constexpr const char* kOnceAtDayKey = "onceAtDay";
  static constexpr int kLevel = 10;
  static constexpr double kOpenDelay = 2.0;

  // The scene's manager; made where the scene has none.
  static UpdateNewsManager* instance();

  // The newest update's release time (Unix seconds, 0 before the first check) and id.
  std::int64_t maxTime = 0;
  std::string updateId;
  std::string updateQuestId;
  std::int64_t MaxTime() const { return maxTime; }
  const std::string& UpdateId() const { return updateId; }

  // Once per island load, after the player's level and before the quests.
  void CheckMaxUpdate();
  void CheckUpdatesInQuests() { CheckMaxUpdate(); }
  // Opens the news window once no other window is open (unless the update shows none).
  void OpenWindow();

 private:
  void SendUpdateQuestToQuestManager();
  void ScheduleNews();
  eng::Routine Open();
};

}  // namespace sky
