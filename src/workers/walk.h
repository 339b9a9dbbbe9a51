#pragma once
// Stand-in for the walking component until the workers land; their issue completes this class.
// It keeps what the animals set and counts the strolls it was asked for.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Walk : public eng::Component {
  SKY_COMPONENT(Walk)
 public:
  eng::Vec2 walkCenter{0, 0};
  bool walk = false;
  bool walkStoped = false;
  int strolls = 0;  // strolls started
  void StartWalk() {
    ++strolls;
    walk = true;
  }
  void StopWalk() {
    walk = false;
    walkStoped = true;
  }
  // A free cell near TARGET within RADIUS; the stand-in answers the target itself.
  eng::Vec2 FindEmptySpace(bool /*up*/, eng::Vec2 target, int /*radius*/) const { return target; }
  // Walks to CELL and stays there.
  void WaltToAndStay(eng::Vec2 cell) {
    stayAt = cell;
    walk = true;
  }
  eng::Vec2 stayAt{-1, -1};  // the cell it was last sent to stay at
};

}  // namespace sky
