#pragma once
// Stand-in for the daily quests until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class DailyQuestManager {
 public:
  static DailyQuestManager* instance() { return &eng::Lazy<DailyQuestManager>::Get(); }
  void LoadQuests() { ++loads; }
  int loads = 0;
  // The daily quests keep their own keys ("dailyQuests", "dailyQuestStage"); nothing to store yet.
  void SaveDailyQuestsData() {}
};

}  // namespace sky
