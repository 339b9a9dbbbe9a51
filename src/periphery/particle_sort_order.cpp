#include "periphery/particle_sort_order.h"

#include "engine/particles/particles.h"
#include "ui/sprite_renderer.h"

namespace sky {

void ParticleSortOrder::SortOrder() {
  ++sorts;
  // The unit's sprite: on this object, else the first one above it.
  const SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  for (eng::GameObject* up = gameObject()->parent(); !sprite && up; up = up->parent())
    sprite = up->GetComponent<SpriteRenderer>();
  if (!sprite) return;
  for (eng::ParticleEmitter* p : gameObject()->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
    p->sortingLayer = fixedLayer.empty() ? sprite->sortingLayerName : fixedLayer;
    p->sortingOrder = sprite->order + addition;
  }
}

}  // namespace sky
