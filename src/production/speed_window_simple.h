#pragma once
// Stand-in for the simple speed-up window until the production's speed-up windows land; their
// issue completes this class. A field's speed-up hands the player the manure hand once it closes.
#include "engine/event.h"
#include "ui/window.h"

namespace sky {

class SpeedWindowSimple : public Window {
 public:
  // Raised when the window closes to hand over the manure hand.
  eng::Event<> OnSpeedWindowClose;
};

}  // namespace sky
