/*
 * Stands the arrow over its parent, turns it, then starts the punch, which reads that turn.
 */
#include "tutorial/arrow_tip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/tween.h"

namespace sky {

void PunchAlongOwnX(eng::GameObject* go, float amount, float seconds, const eng::Object* owner) {
  const float z = go->localEulerAngles().z * std::numbers::pi_v<float> / 180;
  // After the quarter turn the cosine is about 0 and the sine 1, so amount 1 pushes by about {0,
  // 1, 0}.
  const eng::Vec3 along{amount * std::cos(z), amount * std::sin(z), 0};
  eng::Tweens::PunchPosition(go, along, seconds, eng::Space::Local).loops(-1).owner(owner);
}

void ArrowTip::Initialize(const TipArgs& args) {
  Tip::Initialize(args);
  eng::GameObject* go = gameObject();
  go->setLocalPosition({0, std::max(parentSize.y / kPixelsPerUnit, kMinHeight), 0});
  go->setLocalEulerAngles({0, 0, 90});
  PunchAlongOwnX(go, 1, kPunchSeconds, this);
}

}  // namespace sky
