#pragma once
// Stand-in for the quest engine until the quests land; their issue replaces this file. It keeps the
// quests' saved progress as the texts it was loaded with, so that saves write them back unchanged.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "quests/quest_event_args.h"

namespace sky {

class QuestManager : public eng::Component {
 public:
  static QuestManager* instance();

  // Reports an action; nothing counts quests yet.
  void CheckAction(const std::string& controller, const std::string& event, const std::string& fId, double delay);
  // Reports COUNT actions at once.
  void CheckAction(const std::string& controller, const std::string& event, const std::string& fId, int count);
  // Reads "newUpdateQuests" of the "User" document when present. Throws when an element is no integer.
  void CheckUpdatesInSave();
  // Puts each quest of "quests" (a JSON text per quest) into the player state's quest records.
  // Throws when "quests" is missing or not an object.
  void LoadQuests();
  std::vector<int> GetNewQuests() const { return newQuests_; }
  // Opens quest ID; the stand-in only remembers it.
  void OpenQuest(int id) { openedQuests.push_back(id); }

  // The amount a quest asks the player to sell from the stock (0 when none asks).
  int needSellFromQuestCount = 0;
  // The stand-in remembers what it was told, for the features that report.
  struct Reported {
    std::string controller, event, fId;
    int count = 1;
    double delay = 0;
  };
  std::vector<Reported> reported;
  std::vector<int> openedQuests;

  // Quest id (decimal text) -> the quest's record; the quests open now. Nothing opens them yet.
  std::map<std::string, int> openQuests;
  // Raised the first time a mission's count reaches its need.
  eng::Event<void*, const MissionEventArgs&> MissionCompleteEvent;

 private:
  std::vector<int> newQuests_;
};

}  // namespace sky
