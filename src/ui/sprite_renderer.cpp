#include "ui/sprite_renderer.h"

#include "engine/gfx/sorting_layers.h"

namespace sky {

int SpriteRenderer::sortingLayerRank() const { return eng::gfx::SortingLayers::standard()->rank(sortingLayerName); }

void SpriteRenderer::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("bounds", bounds);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", order);
  v.Field("color", color);
  v.Field("material", material);
}

void TextMesh::VisitFields(eng::FieldVisitor& v) {
  v.Field("text", text);
  v.Field("characterSize", characterSize);
  v.Field("fontSize", fontSize);
  v.Field("font", font);
  v.Field("color", color);
  v.Field("anchor", anchor);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

}  // namespace sky
