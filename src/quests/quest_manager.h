#pragma once
// QuestManager: the quest engine of an island scene. It loads the player's quest records from the
// save, opens quests (as children of a completed quest, by the player's level, directly by id),
// checks whether open quests are complete, completes them (reward, save, children, strip) and keeps
// the quests of the newest game update.
//
// Configuration: "quests" (records by id, also walked in document order), "questsIndex" and
// "updates". A quest's record is saved as JSON text in UserController::questData under its id; a
// quest is open while its id is in openQuests, finished while it is only in the save.
//
// The action feed (CheckAction) is the one way every feature tells the quests what the player did:
// the daily quests get each report first, then the open quests indexed under its controller and
// event count it into their missions. A completed quest's reward is kept in the save ("questRewards")
// from its completion until the reward window pays it.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <deque>
#include <optional>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "quests/quest_event_args.h"
#include "quests/quest_item_data.h"
#include "quests/timer_quest_controller.h"
#include "save/ordered_dict.h"

namespace sky {

class QuestManager : public eng::Component {
  SKY_COMPONENT(QuestManager)

 public:
  static QuestManager* instance();
  // Whether quest ID is open in this scene (false without an engine).
  static bool IsQuestOpen(std::string_view id);
  // A mission's count after MORE is reported: counts only grow, and stop at the largest int.
  static int AddCount(int count, int more);

  // A developer setting stored with the scene: the quest whose children the start opens. Empty in play.
  std::string needOpenQuest;
  // How many items the player still has to sell for the mission whose help opened the stock.
  int needSellFromQuestCount = 0;
  const boost::json::value* questsData = nullptr;  // "questsIndex"
  const boost::json::value* data = nullptr;        // "quests"
  OpenQuests openQuests;

  // Raised by the completion check the first time a mission's count meets its need.
  eng::Event<QuestManager*, const MissionEventArgs&> MissionCompleteEvent;
  // Raised when a quest completes, while it is still open and before its record is saved.
  eng::Event<QuestManager*, const QuestEventArgs&> QuestCompleteEvent;
  // Raised when a quest without missions (a dialogue or cutscene) is reached.
  eng::Event<QuestManager*, const QuestEventArgs&> NoneMissionsQuestAddEvent;
  // Raised when a quest with missions opens as a child or directly (not by level).
  eng::Event<QuestManager*, const QuestEventArgs&> QuestAddEventEvent;
  // Raised right after QuestCompleteEvent, by the engine of whichever scene.
  static eng::Event<QuestManager*, const QuestEventArgs&>& QuestCompleteAction();

  // The quest ids that the newest game update flagged as new.
  std::vector<int> newUpdateQuestsID;
  const boost::json::value* updatesData = nullptr;  // "updates"
  std::unique_ptr<TimerQuestController> timerQuestController;

  // ---- The action feed ----
  // One action counted for the daily quests at once and for the quests DELAY seconds later; a
  // target is compared by its plain text. A quest opened during the delay receives it.
  void CheckAction(const std::string& controller, const std::string& event, const std::string& fId, double delay);
  // COUNT actions counted at once; a target is compared by its JSON text, so a target written as a
  // text never counts here. A configuration error met on the way ends the report with a log line.
  void CheckAction(const std::string& controller, const std::string& event, const std::string& fId, int count);
  eng::Routine CheckActionCoro(std::string controller, std::string event, std::string fId, double delay);
  // The latest reports as they arrived, newest last (the developer tools and tests read them).
  struct Reported {
    std::string controller, event, fId;
    int count = 1;
    double delay = 0;
  };
  static constexpr std::size_t kReportedKept = 100;
  std::deque<Reported> reported;

  // ---- Rewards waiting for the reward window ----
  // A reward from its quest's completion (or a daily stage's) until the reward window pays it.
  struct KeptReward {
    std::uint64_t token = 0;
    std::string id;
    bool daily = false;
    std::map<int, int> items;
  };
  std::vector<KeptReward> keptRewards;
  // Keeps a reward; the token names it until it is paid or dropped.
  std::uint64_t KeepReward(const std::string& id, bool daily, const std::map<int, int>& items);
  void DropKeptReward(std::uint64_t token);
  // The user member "questRewards": [{"id": "103", "daily": false, "items": {"3": 50}}, ...]; none
  // before the save's member was read, so a save made first keeps what it holds.
  std::optional<boost::json::array> KeptRewardsSaveData() const;

  // ---- Loading ----
  // Appends the ids of the user document's "newUpdateQuests". Throws when an element is no integer.
  void CheckUpdatesInSave();
  // Reads the saved records into UserController::questData and opens the open ones; a record that
  // cannot be read stays as it was saved and is not opened. Throws when "quests" is not an object.
  void LoadQuests();
  // Reads the user member "questRewards"; an entry that cannot be read is logged and saved again as
  // it was.
  void LoadKeptRewards();

  // ---- Opening ----
  // Opens the configured children of quest QID that the save does not hold yet; the strip is not refreshed.
  void OpenChildQuests(const std::string& qId);
  // Opens one quest by id (the item search's debug command) and refreshes the strip.
  void OpenQuest(int i);
  // Opens the root quests whose level the player has reached, and the timed quests inside their window.
  void CheckQuestsForSpecial();

  // ---- Completion ----
  // Marks the done missions of each listed open quest and completes the quests whose missions are all done.
  void CheckQuestComplete(const std::vector<std::string>& changedQuests);
  // While the tutorial runs: records COMPLETEDQUESTID as finished now and NEXTQUESTID (unless -1) as
  // begun, then pushes the quest records to the game server. The open quests are not touched.
  void TutorialQuestComplete(int completedQuestId, int nextQuestId);

  // ---- New updates ----
  // The newest update's parent quest: unless it is listed already, it becomes the only new quest.
  void NewUpdateQuestComing(int newQuest);
  const std::vector<int>& GetNewQuests() const { return newUpdateQuestsID; }
  bool CheckIfNew(int newId) const;
  // Whether QID is open and shown in the current scene (its "dream" lists the scene).
  bool ShowThisQuestInThisWorld(const std::string& qId) const;

  static QuestEventArgs CreateQuestArgs(const std::string& qID, const QuestItemData& qData);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  // One configured quest: the plain texts of its "ID" and "parent", and its record.
  struct Configured {
    std::string id;
    std::string parent;  // "" for a null parent
    const boost::json::object* record = nullptr;
  };

  void CompleteQuest(const std::string& qId);
  // The report's candidates: the open quests listed under the pair, in the index's order; null when
  // the index lacks the pair (or is not read yet).
  const boost::json::array* IndexedQuests(const std::string& controller, const std::string& event) const;
  void CountDelayed(const std::string& controller, const std::string& event, const std::string& fId);
  void CountNow(const std::string& controller, const std::string& event, const std::string& fId, int count);
  void Report(const std::string& controller, const std::string& event, const std::string& fId, int count,
              double delay);
  // Writes the open record of QID into the save.
  void SaveRecord(const std::string& qId);
  void OnQuestComplete(const QuestEventArgs& args);
  void CheckLevelSpecial(const std::string& qId);
  bool NeedOpenByLevel(const std::string& questId);
  bool IsOnlyForDev(const std::string& key) const;
  bool checkQuest(const std::string& key);
  void CheckForNewUpdateQuest();
  void ReadQuestsControllers();
  eng::Routine StartRoutine();
  eng::Routine WaitCheckQuest(std::vector<std::string> changedQuests);
  eng::Routine checkWhenClose(std::vector<std::string> list);

  // The quest's record, or null when the configuration lacks it.
  const boost::json::object* Quest(std::string_view id) const;
  // The quests in document order, and the positions of each parent's children.
  const std::vector<Configured>& Configuration() const;
  // The mission counts of a new quest, pre-counted from the player's state; FULFILLED counts the
  // missions that already meet their need.
  std::map<int, int> PreCount(const std::string& questId, const boost::json::object& quest, int& fulfilled);
  // Opens QID with its pre-counted missions (the open quests, the add event, the save); false when a
  // timed quest is outside its window. ALLDONE: the pre-count fulfilled every mission.
  bool OpenWithMissions(const std::string& qId, const boost::json::object& quest, bool& allDone);
  // Whether the quest's update is offered on this platform (its "social" names the platform).
  bool UpdateOffered(const boost::json::object& quest, const std::string& questId);
  void RefreshStrip();

  // The configuration as last indexed.
  mutable const boost::json::value* indexed_ = nullptr;
  mutable std::size_t indexedSize_ = 0;
  mutable std::vector<Configured> configured_;
  mutable std::unordered_map<std::string, std::size_t> byId_;
  mutable std::unordered_map<std::string, std::vector<std::size_t>> children_;
  // The ids of the user document's "quests" as they were loaded.
  std::set<std::string, std::less<>> loadedQuestIds_;
  // The quests whose children are being opened, against a configuration whose parents loop.
  std::vector<std::string> opening_;
  std::uint64_t levelToken_ = 0;
  std::uint64_t nextRewardToken_ = 0;
  // Saved entries of "questRewards" that could not be read, as JSON texts, written back as they came.
  std::vector<std::string> unreadRewards_;
  bool keptRewardsRead_ = false;
};

}  // namespace sky
