#pragma once
// Stand-in for the freezer and its counterpart until the mini-games land; that issue replaces this
// file. It holds what the placement asks of them.
#include "engine/object.h"
#include "units/unit.h"

namespace sky {

class Freezer : public Unit {
 public:
  // The notice a tap on a frozen unit shows: the camera off for a window, the message window with
  // the freezer's title and text.
  static void ShowWindow();
};

// On a golden walker: finds the freezers around it and kicks them away.
class UnFreezer : public eng::Component {
 public:
  int searches = 0;  // how often the search ran
  void FindFreezer() { ++searches; }
};

}  // namespace sky
