/*
 * Highlights a list item in two ways: setIsVisible switches a lasting state with a pulsing button,
 * and GlowOn shows the glow for three seconds. Both switch the same Glow object, so the later
 * action decides whether it is seen.
 */
#include "ui/glow_controller.h"

#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/sprite.h"

namespace sky {

void GlowController::VisitFields(eng::FieldVisitor& v) {
  v.Field("Glow", Glow);
  v.Field("tweenGlow", tweenGlow);
  v.Field("button", button);
  v.Field("buttonGlow", buttonGlow);
  v.Field("particles", particles);
  v.Field("is_visible", is_visible);
  v.Field("itemBack", itemBack);
}

void GlowController::setIsVisible(bool v) {
  is_visible = v;
  if (auto* g = Glow.get()) g->SetActive(v);
  if (auto* b = button.get()) {
    if (v) {
      // With -1 loops the pulse has no end of its own; the other branch has to stop it.
      eng::Tweens::ScaleTo(b, {1.2f, 1.2f, b->localScale().z}, 1)
          .ease(eng::Ease::Linear)
          .loops(-1, eng::LoopType::PingPong)
          .name("SellElement");
      if (auto* bg = buttonGlow.get()) bg->setLocalScale({1.2f, 1.2f, 1});
    } else {
      eng::Tweens::Stop(b);
      if (auto* bg = buttonGlow.get()) bg->setLocalScale({1, 1, 1});
    }
  }
  if (v)
    if (auto* back = itemBack.get()) back->setColor(kItemBackGlow);
  if (auto* p = particles.get()) p->SetActive(v);
}

void GlowController::GlowOn() {
  // Without this stop, a second call two seconds after the first would lose its glow after one
  // second, when the older routine ends.
  if (glowRoutine_) StopCoroutine(glowRoutine_);
  glowRoutine_ = StartCoroutine(StartGlow());
}

eng::Routine GlowController::StartGlow() {
  if (auto* t = tweenGlow.get()) t->ResetToBeginning();
  if (auto* g = Glow.get()) g->SetActive(true);
  co_await eng::Wait(3);
  if (auto* g = Glow.get()) g->SetActive(false);
}

void GlowController::OnDisable() {
  // Clears the handle so the next GlowOn has no old routine to stop.
  glowRoutine_ = {};
  if (auto* g = Glow.get()) g->SetActive(false);
}

}  // namespace sky
