#pragma once
// Stand-in for the workers' den until the workers land; their issue completes this class. The
// construction bubble pays a level's reward of workers through it.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Factory : public eng::Component {
  SKY_COMPONENT(Factory)
 public:
  // Creates COUNT worker units at the den's corner (the workers' issue makes them walk).
  void CreateFurry(int count) { created += count; }
  int created = 0;
};

}  // namespace sky
