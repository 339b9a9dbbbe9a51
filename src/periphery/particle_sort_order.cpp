/*
 * Gathers the particle emitters beneath its object once, then stamps them with a sorting layer and
 * order taken from a nearby sprite. Start fills the list and sorts; later calls to SortOrder reuse
 * that list.
 */
#include "periphery/particle_sort_order.h"

#include "engine/particles/particles.h"
#include "ui/sprite_renderer.h"

namespace sky {

void ParticleSortOrder::Start() {
  partSyst.clear();
  for (eng::ParticleEmitter* p : gameObject()->GetComponentsInChildren<eng::ParticleEmitter>(true)) partSyst.emplace_back(p);
  collected_ = true;
  SortOrder();
}

void ParticleSortOrder::SortOrder() {
  if (!collected_) return;
  ++sorts;
  const SpriteRenderer* sprite = nullptr;
  if (const eng::GameObject* parent = gameObject()->parent()) {
    sprite = parent->GetComponent<SpriteRenderer>();
    for (std::size_t i = 0; !sprite && i < parent->childCount(); ++i)
      sprite = parent->child(i)->GetComponentInChildren<SpriteRenderer>(true);
  }
  std::string layer = !setOrderName.empty() ? setOrderName : sprite ? sprite->sortingLayerName : std::string();
  if (layer.empty()) layer = "Default";  // what an unnamed layer draws in
  // A sprite at order 12 with an addition of 3 puts the particles at 15; without a sprite the
  // addition alone counts.
  const std::int32_t order = (sprite ? sprite->order : 0) + addToOrder;
  for (const auto& handle : partSyst) {
    eng::ParticleEmitter* p = handle.get();
    if (!p) continue;
    p->sortingLayer = layer;
    p->sortingOrder = order;
  }
}

}  // namespace sky
