#pragma once
// Stand-in for the finger hint of quest "106" until the worker-jobs issue lands: the den carries it
// while the quest shows the player a free worker; it remembers the worker and the den.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Unit;
class WorkerUnit;

class FurryFinger106 : public eng::Component {
  SKY_COMPONENT(FurryFinger106)
 public:
  void Init(WorkerUnit* furry, Unit* den);
  eng::Handle<WorkerUnit> worker;
  eng::Handle<Unit> factory;
};

}  // namespace sky
