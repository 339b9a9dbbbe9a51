#pragma once
// The construction cycle the island's trading and friend-kick buildings share: the construction
// window calls Go with the finish second, workers join and the bubble counts down; at the end the
// workers go and the bubble waits for the player's tap, whose collect raises the level. Each
// building keeps one cycle and forwards its Unit calls to it; what differs between buildings is in
// its Options.
#include <string>

#include "engine/routine.h"

namespace sky {

class Unit;

class ConstructionCycle {
 public:
  struct Options {
    // Pixels added to the sprite's height under the bubble (the trade building's bubble floats above
    // its roof).
    float bubblePixels = 70;
    // Without a "req" entry of the level: the start second is kept, or becomes 0.
    bool keepStartWithoutReq = true;
    // When nothing runs, Check's first step puts the "build me" notification on an unbuilt unit.
    bool notifyUnbuilt = true;
    // A construction collect puts that notification on a unit still below level 1.
    bool notifyOnCollect = true;
  };

  ConstructionCycle(Unit* owner, Options options) : owner_(owner), options_(options) {}

  int finishTime = 0;     // Unix second the running step ends
  int startTime = 0;      // Unix second it began
  int constructTime = 0;  // seconds left, counted down once a second

  // A construction step to UPGRADE (0: none) with CRAFTED kept and FID as the first recipe entry.
  void Go(int upgrade, int crafted, const std::string& fId);
  // The countdown's end: the workers go, the bubble waits for the tap.
  void Construct();
  // A speed-up: the step ends now and the bubble shows ready.
  void EndCycle();
  // The countdown again from the unit's finish second, as the server's clock now reads it; a friend's
  // island counts nothing.
  void RefreshTime();
  // The unit's part of a collect (the bubble has raised the level when ISCONSTRUCT); saved.
  void Collect(bool isConstruct);
  // Whether the countdown runs.
  bool Running() const { return constructTime >= 1; }

 private:
  eng::Routine Check();
  Unit* owner_;
  Options options_;
};

}  // namespace sky
