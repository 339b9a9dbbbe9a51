#pragma once
// The level-up window as a player sees it: whether it shows, and the counts its reward icons and
// its share icons carry. For tests of the level rise in scenes that add a window registry.
#include <map>

namespace sky::test {

struct ShownLevelUp {
  bool shown = false;
  std::map<int, int> rewards;  // item id -> the count its icon shows
  std::map<int, int> share;
};

// A user-interface root and a window registry under it, in the active scene.
void AddWindowRegistry();
// The scene's level-up window (built when none is cached) as it shows now.
ShownLevelUp ShownLevelUpWindow();

}  // namespace sky::test
