#pragma once
// Stand-in for the worker-collection unit and the golden kinds until the workers land; their issue
// replaces this file. The placement only tests for these types.
#include "engine/object.h"
#include "units/unit.h"

namespace sky {

// The unit that collects a worker: lifted at once by a press, never stepped aside for.
class FurryCollect : public eng::Component {};

// Golden decorations: offered rotation like a decoration; their timer keeps animating while lifted.
class Golden : public Unit {};

// A walking golden building: whether it may walk now.
class WalkenGolden : public eng::Component {
 public:
  bool canWalk = true;
};

}  // namespace sky
