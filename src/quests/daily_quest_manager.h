#pragma once
// DailyQuestManager: up to three stages of small missions a day. Each stage draws "count" missions
// from its pool in "daylics" that suit the player's level; the action feed hands every report here
// first. A mission pays its own bonus into the stock when done; a stage whose missions are all done
// queues its bonus in the reward window and draws the next. Stage 4 is a finished day. The state
// lives in the store ("dailyQuestStage", "dailyQuests") and a new day starts once the daily
// checkpoint ("timeChecpoint", moved on by the login bonus) has passed.
#include <boost/json/value.hpp>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class DailyQuestManager : public eng::Component {
  SKY_COMPONENT(DailyQuestManager)

 public:
  static constexpr const char* DAILY_SENDER = "DailyQuest";
  static constexpr const char* kSection = "daylics";
  static constexpr const char* kStageKey = "dailyQuestStage";
  static constexpr const char* kQuestsKey = "dailyQuests";
  static constexpr const char* kCheckpointKey = "timeChecpoint";
  // The sender's cell from the hero's: x + its length - 3, y + its width.
  static constexpr int kSenderOffsetX = -3;

  // The scene's manager (made on first use when the scene has none).
  static DailyQuestManager* instance();

  boost::json::value dailyQuestsData;
  // The running stage's missions: id -> count reached, in draw order.
  std::vector<std::pair<std::string, int>> dailyQuests;
  // 0 no stage could be drawn; 1 to 3 running; 4 the day is done.
  int stage = 0;
  eng::Event<> OnDailyComplete;
  // The draw's source: a whole number from LO to HI, both included.
  std::function<int(int lo, int hi)> random;

  void LoadQuests();
  void GenerateQuests();
  void CheckAction(const std::string& controller, const std::string& event, const std::string& fId, int count);
  void StageComplete();
  void SaveDailyQuestsData();
  void OpenDailyWindow();
  bool NeedInstantiateFurry() const { return stage > 0; }
  bool CheckSenderCondition() const;
  // The sender placed beside the hero PARENT; null when none is due or the template is missing.
  eng::GameObject* CreateSender(eng::GameObject* parent);

  // ---- read by the window ----
  int Stage() const { return stage; }
  int StageCount() const;
  std::map<int, int> StageBonus() const;
  int MissionCount() const;
  std::string GetQuestIdByNumber(int itemNum) const;
  // The mission's configuration in the running stage (null when it has none).
  const boost::json::value* GetQuestItem(const std::string& qId) const;
  int GetQuestProgress(const std::string& qId) const;
  int Need(const std::string& qId) const;
  // "dailyQuests" as the store keeps it: a JSON object without spaces, keys in draw order.
  std::string QuestsText() const;

 private:
  const boost::json::value* StageData(int which) const;
  const boost::json::value* Mission(const std::string& qId) const;
  bool RestoreQuests();
  int Draw(int lo, int hi);
  bool loaded_ = false;
};

// The bonus object of a mission or stage (item id -> count) as a map; bad entries are skipped.
std::map<int, int> BonusMap(const boost::json::value* bonus);

}  // namespace sky
