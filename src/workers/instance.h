#pragma once
// The mission house standing on an island (item type "Missionhouse"): heroes set out from it on
// expeditions. Placed from its template like any unit; until its rooms and window are built a tap
// on it does nothing. The camera focus of a unit (Unit::MoveToUnit) hands this kind its own
// highlight.
#include "engine/templates.h"
#include "units/unit.h"

namespace sky {

class Instance : public Unit {
  SKY_COMPONENT(Instance)
 public:
  void Clicked() override {}
  void AfterPurchase() override {}
};

}  // namespace sky
