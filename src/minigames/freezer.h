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

// What an un-freezer tells the unit it sits on when its task is done.
class IfreezerHandler {
 public:
  virtual ~IfreezerHandler() = default;
  virtual void OnUnfreeze() = 0;
};

// On a golden walker: finds the freezers around it and kicks them away. The unit's level counts
// the ice creatures driven away; its payouts wait until KICKAWAYCOUNT are gone.
class UnFreezer : public eng::Component {
  SKY_COMPONENT(UnFreezer)
 public:
  int kickAwayCount = 0;
  int searches = 0;  // how often the search ran
  void FindFreezer() { ++searches; }
  // The task is not done yet: the unit's level is below the count.
  bool CanKill() const;
  // One ice creature driven away: the unit's level goes up, the quests hear of it, and the last one
  // hands the unit over to its handler.
  void DrivenAway();

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
