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

  // The ids of the open quests. Until the quest engine tracks them, the player's first quest ("1")
  // counts as open, so that the home island's spawn rules work.
  std::vector<std::string> openQuests{"1"};
  // Raised with the quest id when a quest completes.
  static eng::Event<const std::string&>& QuestCompleteEvent() {
    static eng::Event<const std::string&> e;
    return e;
  }
  // Raised the first time a mission's count reaches its need.
  eng::Event<void*, const MissionEventArgs&> MissionCompleteEvent;

 private:
  std::vector<int> newQuests_;
};

}  // namespace sky
