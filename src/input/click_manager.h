#pragma once
// Two further routers of presses that nothing in the game starts: ClickManager hands a release to
// the bubble its object's tag names; CkickController is a router a scene may carry, which sends
// presses and releases on units to their placement component.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class ClickManager {
 public:
  static void MouseDown(eng::GameObject* /*unit*/) {}
  // By tag: "ConfirmReplaceBar", "Cloud", "ConstructConfirm", "BonusItemResource", "BonusItem".
  static void MouseUp(eng::GameObject* unit);
};

class CkickController : public eng::Component {
  SKY_COMPONENT(CkickController)

 public:
  static constexpr float kRayLength = 100;
  bool canInteract = false;
  eng::Vec2 pressPosition;
  float threshold = 0;
  eng::Handle<eng::GameObject> target;  // the object the press went to

  void Start() override;
  void Update() override;

 private:
  eng::GameObject* Cast(eng::Vec2 screen) const;
};

void RegisterClickManagerComponents();

}  // namespace sky
