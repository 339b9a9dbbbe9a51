#pragma once
// World pictures and texts of the island (bubbles over units, floating texts). The engine draws
// widgets only, so these two small components hold what the bubble and text code reads and writes
// (a sprite's bounds, its sorting layer and order, its colour and its material's vector values),
// and one world drawer of the frame shows every enabled one through the main camera.
#include <array>
#include <map>
#include <string>

#include "engine/gfx/draw_list.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"
#include "engine/visibility.h"

namespace eng {
class Camera;
class Material;
}

namespace sky {

class SpriteRenderer : public eng::Component, public eng::SortingSource, public eng::ColorTarget, public eng::Renderable {
  SKY_COMPONENT(SpriteRenderer)
 public:
  std::string sprite;            // "" = no sprite
  eng::Rect bounds{-0.5f, -0.5f, 1, 1};  // the sprite's bounds in its object's space
  std::string sortingLayerName = "Default";
  int order = 0;
  eng::Color color = eng::Color::white();
  std::string material;  // a shared material's name: its tint and texture motion show on the sprite
  // Vector properties set on the renderer's own copy of its material.
  std::map<std::string, std::array<float, 4>> materialVectors;

  bool hasSprite() const { return !sprite.empty(); }
  float top() const { return bounds.y + bounds.height; }
  float bottom() const { return bounds.y; }
  float right() const { return bounds.x + bounds.width; }
  // The shared material the renderer names (made on first use); null without a name.
  eng::Material* sharedMaterial() const;

  int sortingLayerRank() const override;
  std::int32_t sortingOrder() const override { return order; }
  std::uint32_t drawnAt() const override;
  eng::Color tweenColor() const override { return color; }
  void setTweenColor(eng::Color c) override { color = c; }
  bool worldBounds(eng::Rect& out) const override;
  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // What `sprite` named when last drawn, kept while the name and the textures stay the same.
  struct Resolved {
    std::string name;
    std::uint64_t texturesVersion = 0;
    eng::gfx::SpriteRef ref;
  };
  mutable Resolved resolved;
  // Its place in the frame's drawing when last drawn (1-based) and that drawing's generation.
  mutable std::uint32_t drawnIndex = 0;
  mutable std::uint64_t drawnGeneration = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public eng::Component, public eng::ColorTarget {
  SKY_COMPONENT(TextMesh)
 public:
  std::string text;
  float characterSize = 1;
  int fontSize = 0;
  std::string font;
  std::string material;
  eng::Color color = eng::Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  int alignment = 0;
  int fontStyle = 0;
  bool richText = true;
  float tabSize = 4;
  float lineSpacing = 1;
  float offsetZ = 0;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool castShadows = true;
  bool receiveShadows = true;

  eng::Color tweenColor() const override { return color; }
  void setTweenColor(eng::Color c) override { color = c; }
  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

// World units of one em of a text mesh: a font size of 0 means the font's own size (13).
float TextMeshEmHeight(const TextMesh& mesh);

// Adds every visible renderer and text mesh that CAMERA sees to LIST, in their sorting layers and
// orders. The frame's world drawer calls it with the main camera.
void DrawWorldRenderers(eng::gfx::DrawList& list, const eng::Camera& camera);

}  // namespace sky
