#pragma once
// Stand-in for the walking worker until the workers land; their issue replaces this file.
#include "engine/math.h"
#include "units/unit.h"

namespace sky {

class Island;

class WorkerUnit : public Unit {
 public:
  // Sends the worker to stand at POSITION on ISLAND and work for WORKOBJECT.
  void StartWork(eng::Vec2 position, Island* island, Unit* workObject) {
    workPosition = position;
    workIsland = island;
    workTarget = workObject;
    working = true;
  }

  void StopWork() { working = false; }
  eng::Vec2 workPosition;
  Island* workIsland = nullptr;
  Unit* workTarget = nullptr;
  bool working = false;
};

}  // namespace sky
