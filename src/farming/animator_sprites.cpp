/*
 * Each frame looks up the sprite name for the animator's current state, fills in the animator's
 * integers where the name has braces, and puts the result on the sprite renderer. The last name is
 * remembered, so an unchanged one is not written again.
 */
#include "farming/animator_sprites.h"

#include "engine/anim/animator.h"
#include "ui/sprite_renderer.h"

namespace sky {

const std::string* AnimatorSprites::SpriteOf(const std::string& state) const {
  // The first match wins, and a state past the end of the shorter list counts as not listed.
  for (std::size_t i = 0; i < states.size() && i < sprites.size(); ++i)
    if (states[i] == state) return &sprites[i];
  return nullptr;
}

std::string AnimatorSprites::Expand(const std::string& name, const eng::Animator* animator) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = name.find('{', at);
    const std::size_t close = open == std::string::npos ? open : name.find('}', open);
    // An opening brace without a closing one ends the search, and the rest is copied as it stands:
    // "a_{X}_{Y" with X at 3 gives "a_3_{Y".
    if (close == std::string::npos) break;
    out.append(name, at, open - at);
    const std::string parameter = name.substr(open + 1, close - open - 1);
    out += std::to_string(animator ? animator->GetInteger(parameter) : 0);
    at = close + 1;
  }
  out.append(name, at, std::string::npos);
  return out;
}

void AnimatorSprites::Update() {
  if (!animator_) animator_ = GetComponent<eng::Animator>();
  const eng::Animator* animator = animator_.get();
  if (!animator) return;
  const std::string* name = SpriteOf(animator->currentStateName());
  if (!name) return;
  // Once per change of the shown name: the state, or a parameter the name holds.
  std::string wanted = name->find('{') == std::string::npos ? *name : Expand(*name, animator);
  if (wanted == shown_) return;
  shown_ = std::move(wanted);
  if (!look_) look_ = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* look = look_.get()) look->sprite = shown_;
}

void AnimatorSprites::VisitFields(eng::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("states", states);
  v.Field("sprites", sprites);
}

}  // namespace sky
