#pragma once
// Stand-in for the quest reward window until it lands; that issue completes this class. The queued
// show pays the reward into the stock at once instead of waiting for the window to be closed.
#include <map>
#include <string>

#include "engine/routine.h"

namespace sky {

class QuestRewardWindow {
 public:
  // The queued show of the reward of quest QID (item id -> count; a daily stage when DAILYCS). The
  // caller runs it on the window registry.
  static eng::Routine waitToClosePrewiousRewardWindow(std::string qId, std::map<int, int> bonuses, bool dailycs);
};

}  // namespace sky
