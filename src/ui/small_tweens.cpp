/*
 * Runs four independent components, each acting on one object: a looping picture strip, random
 * punch tweens, a tap that stops tweens, and a reset of position and scale. The ribbon runs as a
 * coroutine tied to enabling, while the resource tweens start only when AnimateResource or its
 * parts are called.
 */
#include "ui/small_tweens.h"

#include <string>

#include "engine/input/pointer.h"
#include "engine/tween/tween.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"

namespace sky {

void RibbonAnimation::VisitFields(eng::FieldVisitor& v) {
  v.Field("ribbonSprite", ribbonSprite);
  v.Field("waitTime", waitTime);
  v.Field("frame", frame);
}

void RibbonAnimation::OnEnable() { routine_ = StartCoroutine(RibbonAnim()); }

void RibbonAnimation::OnDisable() {
  if (routine_) StopCoroutine(routine_);
  routine_ = {};
}

// Waits before each change, so the first picture also appears after waitTime. Sprite names are the
// numbers themselves: after "12" the counter reaches 13 and wraps to 1.
eng::Routine RibbonAnimation::RibbonAnim() {
  while (enabled()) {
    co_await eng::Wait(waitTime);
    if (auto* s = ribbonSprite.get()) s->setSpriteName(std::to_string(frame));
    if (++frame > 12) frame = 1;
  }
}

void TreeCollectTween::VisitFields(eng::FieldVisitor& v) {
  v.Field("ANGLE_MIN_ROTATE", ANGLE_MIN_ROTATE);
  v.Field("ANGLE_MAX_ROTATE", ANGLE_MAX_ROTATE);
  v.Field("ROTATE_TIME_MIN", ROTATE_TIME_MIN);
  v.Field("ROTATE_TIME_MAX", ROTATE_TIME_MAX);
  v.Field("MIN_SCALE", MIN_SCALE);
  v.Field("MAX_SCALE", MAX_SCALE);
  v.Field("Rotate", Rotate);
  v.Field("Scale", Scale);
}

float TreeCollectTween::Uniform(float a, float b) {
  // uniform_real_distribution requires a <= b, so limits entered in reverse are swapped.
  if (b < a) std::swap(a, b);
  return std::uniform_real_distribution<float>(a, b)(rng_);
}

void TreeCollectTween::AnimateResource(eng::GameObject* go) {
  if (Rotate) RotateResource(go);
  if (Scale) ScaleResource(go);
}

void TreeCollectTween::RotateResource(eng::GameObject* go) {
  if (!go) return;
  float a = Uniform(ANGLE_MIN_ROTATE, ANGLE_MAX_ROTATE);
  // An even chance of either sign makes the wobble start to either side.
  if (std::uniform_int_distribution<int>(0, 1)(rng_) == 1) a = -a;
  curTime = Uniform(ROTATE_TIME_MIN, ROTATE_TIME_MAX);
  eng::Tweens::PunchRotation(go, {0, 0, a}, curTime).ease(eng::Ease::InOutElastic);
}

void TreeCollectTween::ScaleResource(eng::GameObject* go) {
  if (!go) return;
  const float s = Uniform(MIN_SCALE, MAX_SCALE);
  curTime = Uniform(ROTATE_TIME_MIN, ROTATE_TIME_MAX);
  eng::Tweens::PunchScale(go, {0, s, 0}, curTime).ease(eng::Ease::InOutBounce);
}

// Removes only this component, not its object, so a tap can stop the tweens just for a limited
// time.
void RejectTween::Start() { eng::Destroy(this, 2.0); }

void RejectTween::Update() {
  const auto& ps = eng::Input::pointers();
  if (ps.empty() || !ps.front().pressedThisFrame) return;
  // During the tutorial a tap does not stop the camera move.
  if (const UserController* uc = UserController::instance(); uc && uc->tutorialPhase != -1) return;
  eng::Tweens::Stop(gameObject());
}

void TweenCorrector::Initialize() {
  locPos = gameObject()->localPosition();
  locScale = gameObject()->localScale();
  initialized = true;
}

// Does nothing until Initialize has stored a pose; otherwise the default zero position would move
// the object.
void TweenCorrector::OnEnable() {
  if (!initialized) return;
  gameObject()->setLocalPosition(locPos);
  gameObject()->setLocalScale(locScale);
}

}  // namespace sky
