#pragma once
// The records the quest engine's events carry: the quest, its strip entry and its missions' counts.
#include <string>

#include "save/ordered_dict.h"

namespace eng {
class GameObject;
}

namespace sky {

struct QuestEventArgs {
  std::string QuestID;
  // The quest's entry in the HUD strip; set only when the top panel passes an event on.
  eng::GameObject* Item = nullptr;
  // Set on completion: "finished" -> finish, then each mission number's text -> its count.
  OrderedDict<int> missionData;
};

struct MissionEventArgs : QuestEventArgs {
  int MissionID = 0;
};

}  // namespace sky
