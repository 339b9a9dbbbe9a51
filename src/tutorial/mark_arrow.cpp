/*
 * Places the tutorial's arrow over a target or a world point, starts its punch and parks it again;
 * the object is reused, so placing also undoes the parking.
 */
#include "tutorial/mark_arrow.h"

#include "engine/tween/tween.h"
#include "tutorial/arrow_tip.h"

namespace sky {

void MarkArrow::OnFirstFrame() { thisTransform = gameObject(); }

void MarkArrow::Initialization(eng::GameObject* target, eng::Vec3 localPosition) {
  eng::GameObject* go = gameObject();
  if (!target) return;
  // The target is the parent only for a moment, so that localPosition counts in its space;
  // SetParent with true then keeps the resulting world place.
  go->SetParent(target, false);
  go->setLocalPosition(localPosition);
  go->SetParent(target->parent(), true);
  go->setLocalEulerAngles(kTurn);
  PunchPosition(false);
}

void MarkArrow::InitializationArrow(eng::Vec3 position) {
  eng::GameObject* go = gameObject();
  go->setPosition(position);
  go->setLocalEulerAngles(kTurn);
  PunchPosition(false);
  Resize(2);
  StartCoroutine(delayedStop());
}

eng::Routine MarkArrow::delayedStop() {
  co_await eng::Wait(kStopSeconds);
  Stop();
}

void MarkArrow::StartPunchArrow(bool looping) { PunchPosition(looping); }

void MarkArrow::PunchPosition(bool) { PunchAlongOwnX(gameObject(), 1, kPunchSeconds, this); }

void MarkArrow::Stop() {
  eng::GameObject* go = gameObject();
  eng::Tweens::Stop(go);
  go->SetParent(nullptr, true);
  go->setPosition(kParked);
}

}  // namespace sky
