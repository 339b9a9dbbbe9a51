#pragma once
// Stand-in for the level-up window until progression lands; its issue replaces this file. It keeps
// the rewards of its opening and, like the window, ignores a call while it is open.
#include <map>

#include "engine/singleton.h"

namespace sky {

class LevelUpWindow {
 public:
  static LevelUpWindow* instance() { return &eng::Lazy<LevelUpWindow>::Get(); }
  void Initialization(const std::map<int, int>& bonuses, const std::map<int, int>& shareBonuses) {
    if (isOpen) return;
    isOpen = true;
    lastBonuses = bonuses;
    lastShareBonuses = shareBonuses;
    ++opened;
  }
  // Whether a window shows, holding the camera still until it closes. Nothing shows yet: a camera
  // held for it would never be let go, and the player could not pan after a level.
  static constexpr bool kShowsWindow = false;
  std::map<int, int> lastBonuses, lastShareBonuses;
  int opened = 0;
  bool isOpen = false;
};

}  // namespace sky
