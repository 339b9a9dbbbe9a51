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

  // Quest id (decimal text) -> the quest's record; the quests open now. Nothing opens them yet.
  std::map<std::string, int> openQuests;
  // Raised the first time a mission's count reaches its need.
  eng::Event<void*, const MissionEventArgs&> MissionCompleteEvent;

 private:
  std::vector<int> newQuests_;
};

}  // namespace sky
