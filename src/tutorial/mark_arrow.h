#pragma once
// Stand-in for the pointer arrow until the tutorial lands; its issue replaces this file.
#include "engine/math.h"
#include "engine/object.h"

namespace sky {

class MarkArrow : public eng::Component {
 public:
  // Bounces the arrow over POSITION.
  void InitializationArrow(eng::Vec3 position) { lastTarget = position; }
  eng::Vec3 lastTarget;
};

}  // namespace sky
