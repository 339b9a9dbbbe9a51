/*
 * Changes what is seen of a sprite through its alpha, through switching components on and off, and
 * through clip values in its materials. The two sprite fades are routines that move the alpha once
 * per fixed step and stop when their renderer is gone. The other components work separately,
 * driven by their own lifecycle calls, a tween's end or a direct call.
 */
#include "ui/fades.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"

namespace sky {

// Speed is alpha per second and must be above zero for the loop to end; at speed 1 a full fade
// lasts one second of fixed time. The alpha is tracked in a local, so changes made elsewhere
// during the fade are overwritten.
eng::Routine AlphaCoro::FadeOutSprite(eng::GameObject* go, float speed) {
  eng::Handle<SpriteRenderer> r = go ? go->GetComponent<SpriteRenderer>() : nullptr;
  if (!r) co_return;
  float a = r->color.a;
  // The handle is tested again after each wait, because the renderer can be destroyed while the
  // routine is suspended.
  while (a > 0 && r) {
    a -= speed * eng::Time::fixedDeltaTime();
    if (a <= 0) a = 0;
    r->color.a = a;
    co_await eng::NextFixedStep();
  }
}

eng::Routine AlphaCoro::FadeInSprite(eng::GameObject* go, float speed) {
  eng::Handle<SpriteRenderer> r = go ? go->GetComponent<SpriteRenderer>() : nullptr;
  if (!r) co_return;
  float a = r->color.a;
  while (a < 1 && r) {
    a = std::min(1.f, a + speed * eng::Time::fixedDeltaTime());
    r->color.a = a;
    co_await eng::NextFixedStep();
  }
}

void AlphaCoro::Start() { StartCoroutine(FadeOutSprite(gameObject(), 1)); }

void UIFadeController::VisitFields(eng::FieldVisitor& v) {
  v.Field("tween", tween);
  v.Field("sprite", sprite);
}

void UIFadeController::Awake() {
  if (auto* t = tween.get()) t->SetEnabled(false);
  if (auto* s = sprite.get()) s->SetEnabled(false);
}

void UIFadeController::OnEnable() {
  if (auto* s = sprite.get()) s->SetEnabled(true);
  if (auto* t = tween.get()) {
    // Rewinding first makes each showing play from the beginning, even if OnDisable cut the last
    // one short.
    t->ResetToBeginning();
    t->PlayForward();
    t->SetEnabled(true);
  }
}

void UIFadeController::OnDisable() {
  if (auto* t = tween.get()) t->SetEnabled(false);
  if (auto* s = sprite.get()) s->SetEnabled(false);
}

void DisableAfterFade::VisitFields(eng::FieldVisitor& v) { v.Field("tweenAlpha", tweenAlpha); }

void DisableAfterFade::Start() {
  if (auto* t = tweenAlpha.get()) {
    t->AddOnFinished([this] {
      auto* ta = tweenAlpha.get();
      // The tween can also finish at a visible value, so only an end at exactly 0 switches the
      // object off.
      if (ta && ta->value() == 0) gameObject()->SetActive(false);
    });
  }
}

void AlphaMask::ApplyRamp(std::vector<eng::Color>& pixels) {
  float sum = 0;
  for (auto& p : pixels) {
    // Stored before the sum grows, so pixel 0 gets 0 and pixel 100000 about 0.5.
    p.a = sum;
    sum += 0.000005f;
  }
}

void AlphaMask::Start() {
  const std::size_t levels = std::min<std::size_t>(3, mipLevels.size());
  for (std::size_t i = 0; i < levels; ++i) ApplyRamp(mipLevels[i]);
}

void MyClippingArea::VisitFields(eng::FieldVisitor& v) { v.Field("soft", soft); }

void MyClippingArea::SetClipping(int index, std::array<float, 4> c, float angle) {
  // 1000 stands when an axis has no softness. Otherwise more softness gives a smaller factor: c[2]
  // 100 with soft.x 20 gives 5.
  float sx = 1000, sy = 1000;
  if (soft.x > 0) sx = c[2] / soft.x;
  if (soft.y > 0) sy = c[3] / soft.y;
  if (index < 0 || index >= 4) return;
  cr = c;
  auto* r = GetComponent<SpriteRenderer>();
  if (!r) return;
  // Packs (x - c[0]) / c[2] as an offset and a scale: for c[0] 100 and c[2] 50, x 150 maps to 1.
  // Both c[2] and c[3] are divisors and must not be zero.
  r->materialVectors[ClipRange[index]] = {-c[0] / c[2], -c[1] / c[3], 1 / c[2], 1 / c[3]};
  // The factor is minus pi / 180, so 90 degrees gives a sine of -1 and a cosine near 0.
  const float rad = angle * -0.017453292f;
  r->materialVectors[ClipArgs[index]] = {sx, sy, std::sin(rad), std::cos(rad)};
}

void MyClippingArea::RemoveClipping() {
  if (auto* r = GetComponent<SpriteRenderer>(); r && !r->enabled()) r->SetEnabled(true);
  if (auto* replace = gameObject()->GetComponent<Replace>()) replace->blockState = IReplace::BlockState::FREE;
  eng::Destroy(this);
}

}  // namespace sky
