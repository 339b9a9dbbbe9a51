#pragma once
// Stand-in for the pointer arrow until the tutorial lands; its issue replaces this file.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace sky {

class MarkArrow : public eng::Component {
 public:
  // Bounces the arrow over POSITION.
  void InitializationArrow(eng::Vec3 position) { lastTarget = position; }
  // Stands the arrow at LOCALPOSITION of TARGET, as TARGET's sibling (callers find it among the
  // children of TARGET's parent), turned to (-20, 0, 90), and punches it once.
  void Initialization(eng::GameObject* target, eng::Vec3 localPosition) {
    eng::GameObject* go = gameObject();
    if (!target) return;
    go->SetParent(target, false);
    go->setLocalPosition(localPosition);
    go->SetParent(target->parent(), true);
    go->setLocalEulerAngles({-20, 0, 90});
    lastTarget = go->position();
    StartPunchArrow(false);
  }
  void StartPunchArrow(bool looping) {
    eng::Tweens::PunchPosition(gameObject(), {1, 0, 0}, 3).loops(looping ? -1 : 1).owner(this);
  }
  eng::Vec3 lastTarget;
};

}  // namespace sky
