#pragma once
// Materials by name, shared by every renderer that names them: a main texture (a picture's name; empty
// means the renderer's own sprite), its offset and scale in texture coordinates (u right, v up, the
// whole texture 0..1, repeating beyond), offsets of further named textures and a tint multiplied into
// the drawing. Changing a material changes every sprite that uses it.
#include <map>
#include <string>
#include <string_view>

#include "engine/gfx/draw_list.h"
#include "engine/math.h"

namespace eng {

namespace gfx {
class Textures;
}

class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";

  std::string name;
  std::string mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  Color color = Color::white();

  // Offsets by texture name; the main texture's name is kMainTexture.
  void SetTextureOffset(std::string_view texture, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view texture) const;
  // Whether drawing through it differs from drawing the sprite plainly (besides the tint).
  bool movesTexture() const;

  // The shared material of NAME, made on first use; null for an empty name.
  static Material* Shared(std::string_view name);
  // The one of NAME when something made it; null otherwise.
  static Material* Find(std::string_view name);

 private:
  std::map<std::string, Vec2, std::less<>> offsets_;
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A sprite as renderers name it: "Atlas/name" of an atlas, else the whole picture "name".
gfx::SpriteRef ResolveSprite(gfx::Textures& textures, std::string_view name);

// Adds CMD drawn through MATERIAL: tinted, and showing the part of the texture its offset and scale
// select, repeated where they reach past the texture's edge (as pieces of the plain sprite, so every
// renderer draws it alike). A placeholder, or a scale of zero or below, draws the plain sprite tinted.
void AddMaterialSprite(gfx::DrawList& list, gfx::Textures& textures, gfx::SpriteCmd cmd, const Material& material,
                       gfx::Sort sort);

}  // namespace eng
