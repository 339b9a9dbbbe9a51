/*
 * Fills the capacity badge with a picture and a caption such as "3/5", and moves it away when its
 * time runs out. Initialization sets the countdown and leaves the caption to UpdateCapacity;
 * FixedUpdate counts down and calls MouseUp at the end. UpdateCapacity called on its own changes
 * the caption without prolonging the display.
 */
#include "units/resource_hand.h"

#include "core/material_sprite_manager.h"
#include "engine/time.h"
#include "ui/sprite_renderer.h"

namespace sky {

void ResourceHand::Initialization(const std::string& sid, int capacity, int max_capacity) {
  showTime = 2;
  if (SpriteRenderer* b = background.get()) b->color = eng::Color::white();
  if (MaterialSpriteManager* msm = MaterialSpriteManager::instance())
    if (const SpriteAsset* asset = msm->GetSprite(sid)) {
      if (SpriteRenderer* s = GetComponent<SpriteRenderer>()) s->sprite = asset->WorldName();
      if (SpriteRenderer* s = spriteShadow.get()) s->sprite = asset->WorldName();
    }
  UpdateCapacity(capacity, max_capacity);
}

void ResourceHand::UpdateCapacity(int capacity, int max_capacity) {
  const std::string caption = std::to_string(capacity) + "/" + std::to_string(max_capacity);
  const SpriteRenderer* badge = GetComponent<SpriteRenderer>();
  // Both texts follow the badge's own layer, with the shadow one step above it and the text two: a
  // badge at order 5 gives 6 and 7.
  const std::string layer = badge ? badge->sortingLayerName : "Default";
  const int order = badge ? badge->order : 0;
  if (TextMesh* t = text.get()) {
    t->text = caption;
    t->color = eng::Color::white();
    t->sortingLayerName = layer;
    t->sortingOrder = order + 2;
  }
  if (TextMesh* t = textShadow.get()) {
    t->text = caption;
    t->color = eng::Color{78 / 255.f, 28 / 255.f, 1 / 255.f, 1};
    t->sortingLayerName = layer;
    t->sortingOrder = order + 1;
  }
}

void ResourceHand::MouseUp() { gameObject()->setPosition({100, 100, 100}); }

void ResourceHand::FixedUpdate() {
  if (showTime <= 0) return;
  // Tested before the subtraction, so the step that brings showTime to zero or below hides the
  // badge once, and later steps return above.
  if (showTime - eng::Time::fixedDeltaTime() <= 0) MouseUp();
  showTime -= eng::Time::fixedDeltaTime();
}

void ResourceHand::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("spriteShadow", spriteShadow);
  v.Field("background", background);
  v.Field("text", text);
  v.Field("textShadow", textShadow);
}

}  // namespace sky
