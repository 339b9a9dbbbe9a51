#pragma once
// Stand-ins for the worker-collecting component and the golden kinds until their own issues land.
// The placement tests for these types; the worker controller opens a job through StartWorkOn.
#include "engine/object.h"
#include "units/unit.h"

namespace sky {

// The component that sends a worker to map resources: lifted at once by a press, never stepped
// aside for. Its job window comes with its issue; until then it remembers the resource it was asked
// to work on.
class FurryCollect : public eng::Component {
 public:
  void StartWorkOn(Unit* resource) { workOn = resource; }
  eng::Handle<Unit> workOn;
};

// Golden decorations: offered rotation like a decoration; their timer keeps animating while lifted.
class Golden : public Unit {};

// A walking golden building: whether it may walk now.
class WalkenGolden : public eng::Component {
 public:
  bool canWalk = true;
};

}  // namespace sky
