#include "input/filled_circle.h"

#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/time.h"
#include "engine/ui/sprite.h"
#include "ui/sprite_renderer.h"

namespace sky {

// Kept once found: the ray cast asks for it every frame the camera is far or a pointer moves.
FilledCircle* FilledCircle::instance() { return eng::SceneInstance<FilledCircle>::Get(); }

void FilledCircle::VisitFields(eng::FieldVisitor& v) { v.Field("circleSprite", circleSprite); }

void FilledCircle::StartFilled(eng::GameObject* go) {
  if (!go) return;
  // The vertical centre of the unit's sprites, in its own space.
  float lo = 0, hi = 0;
  bool any = false;
  for (auto* r : go->GetComponentsInChildren<SpriteRenderer>()) {
    if (!r->hasSprite()) continue;
    const float base = r->gameObject()->position().y - go->position().y;
    lo = any ? std::min(lo, base + r->bottom()) : base + r->bottom();
    hi = any ? std::max(hi, base + r->top()) : base + r->top();
    any = true;
  }
  gameObject()->SetParent(go, false);
  gameObject()->setLocalPosition({0, any ? (lo + hi) / 2 : 0, 0});
  gameObject()->setLocalEulerAngles({90, 0, 180});
  filledCoef = 0;
  if (auto* s = circleSprite.get()) s->setFillAmount(0);
  isFilled = true;
}

void FilledCircle::FinishFilled() {
  gameObject()->SetParent(nullptr, false);
  gameObject()->setPosition(kParked);
  isFilled = false;
}

void FilledCircle::FixedUpdate() {
  if (!isFilled) return;
  if (auto* s = circleSprite.get()) s->setFillAmount(filledCoef);
  const float step = kFillSpeed * eng::Time::fixedDeltaTime();
  if (filledCoef + step > kLimit + 1e-5f) {  // the sum of 24 steps is the limit itself
    filledCoef = 1;
    FinishFilled();
  } else {
    filledCoef += step;
  }
}

void RegisterFilledCircleComponents() { eng::ComponentTypes::Register<FilledCircle>(); }

}  // namespace sky
