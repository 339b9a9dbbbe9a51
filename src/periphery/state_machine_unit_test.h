#pragma once
// A developer script that walks the state machines step by step and logs each step, for trying
// them by hand on an object of a test scene.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class StateMachineUnitTest : public eng::Component {
  SKY_COMPONENT(StateMachineUnitTest)

 public:
  // The move machine: Default, Translate, Default.
  void Start() override;
  // The social start-up: friends then profile, a reset, then Inverted.
  void InitFB();
  // The same with the profile first.
  void Inverted();
};

}  // namespace sky
