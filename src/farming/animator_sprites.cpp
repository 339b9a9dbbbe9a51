#include "farming/animator_sprites.h"

#include "engine/anim/animator.h"
#include "ui/sprite_renderer.h"

namespace sky {

const std::string* AnimatorSprites::SpriteOf(const std::string& state) const {
  for (std::size_t i = 0; i < states.size() && i < sprites.size(); ++i)
    if (states[i] == state) return &sprites[i];
  return nullptr;
}

void AnimatorSprites::Update() {
  if (!animator_) animator_ = GetComponent<eng::Animator>();
  const eng::Animator* animator = animator_.get();
  if (!animator) return;
  const std::string& state = animator->currentStateName();
  if (state == shown_) return;
  shown_ = state;
  const std::string* name = SpriteOf(state);
  if (!name) return;
  if (!look_) look_ = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* look = look_.get()) look->sprite = *name;
}

void AnimatorSprites::VisitFields(eng::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("states", states);
  v.Field("sprites", sprites);
}

}  // namespace sky
