#pragma once
// The records the quest engine's events carry: the quest, its strip entry and its missions' counts.
#include <map>
#include <string>

namespace eng {
class GameObject;
}

namespace sky {

struct QuestEventArgs {
  std::string QuestID;
  eng::GameObject* Item = nullptr;
  std::map<std::string, int> missionData;
};

struct MissionEventArgs : QuestEventArgs {
  int MissionID = 0;
};

}  // namespace sky
