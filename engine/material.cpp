/*
 * Keeps one material per name in a process-wide table and draws sprites through materials. Callers
 * that ask for the same name get the same object, so a change shows wherever it is used. Drawing
 * tints the command, swaps in the material's own picture if it resolves, and then adds it either
 * whole or as pieces, one for each texture repeat in view, that together fill the sprite's
 * rectangle.
 */
#include "engine/material.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"

namespace eng {
namespace {

// A texture repeated more often than this across one sprite is drawn plainly: no scene scrolls so.
constexpr int kMaxPieces = 64;

// Pointers given out by Shared and Find hold until the registered callback clears the table; after
// that they dangle. Adding materials does not move existing ones.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& materials() {
  static auto* table = [] {
    auto* t = new std::map<std::string, std::unique_ptr<Material>, std::less<>>();
    Engine::RegisterStaticReset([t] { t->clear(); });
    return t;
  }();
  return *table;
}

}  // namespace

void Material::SetTextureOffset(std::string_view texture, Vec2 offset) {
  // The main texture's offset lives in the public field, so setting it by name or directly has the
  // same effect.
  if (texture == kMainTexture) {
    mainTextureOffset = offset;
    return;
  }
  offsets_.insert_or_assign(std::string(texture), offset);
}

Vec2 Material::GetTextureOffset(std::string_view texture) const {
  if (texture == kMainTexture) return mainTextureOffset;
  auto it = offsets_.find(texture);
  return it == offsets_.end() ? Vec2{0, 0} : it->second;
}

// Offsets stored for other texture names do not count, since AddMaterialSprite draws with the main
// one only.
bool Material::movesTexture() const {
  return !mainTexture.empty() || mainTextureOffset != Vec2{0, 0} || mainTextureScale != Vec2{1, 1};
}

Material* Material::Shared(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& table = materials();
  auto it = table.find(name);
  if (it == table.end()) {
    auto m = std::make_unique<Material>();
    m->name = std::string(name);
    it = table.emplace(m->name, std::move(m)).first;
  }
  return it->second.get();
}

Material* Material::Find(std::string_view name) {
  auto& table = materials();
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

gfx::SpriteRef ResolveSprite(gfx::Textures& textures, std::string_view name) {
  // Splits at the last slash: "a/b/c" is sprite "c" of atlas "a/b".
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos)
    return textures.sprite(name.substr(0, slash), name.substr(slash + 1));
  return textures.pictureSprite(name);
}

void AddMaterialSprite(gfx::DrawList& list, gfx::Textures& textures, gfx::SpriteCmd cmd, const Material& material,
                       gfx::Sort sort) {
  cmd.color = cmd.color * material.color;
  if (!material.mainTexture.empty()) {
    const gfx::SpriteRef main = ResolveSprite(textures, material.mainTexture);
    if (main.valid()) cmd.sprite = main;
  }
  const gfx::Image* image = cmd.sprite.texture ? textures.image(cmd.sprite.texture) : nullptr;
  const Vec2 scale = material.mainTextureScale, off = material.mainTextureOffset;
  // !(scale > 0) also catches NaN. A window of width s touches at most ceil(s + 1) repeats, so
  // scale 7 by 7 gives 64 and is still split, while 7.5 by 7 gives 72 and is drawn plainly.
  if (!material.movesTexture() || !image || image->width() <= 0 || image->height() <= 0 || !(scale.x > 0) || !(scale.y > 0) ||
      std::ceil(scale.x + 1) * std::ceil(scale.y + 1) > kMaxPieces || cmd.sliced) {
    list.add(cmd, sort);
    return;
  }
  const float tw = float(image->width()), th = float(image->height());
  const Rect d = cmd.dst;
  // Kept as a point in destination coordinates; each piece gets it back as a fraction of its own
  // size, so all pieces share one pivot.
  const Vec2 pivot{d.x + cmd.pivot.x * d.width, d.y + cmd.pivot.y * d.height};
  // u runs left to right over the sprite, v bottom to top; each whole step of either repeats the texture.
  const float u0 = off.x, u1 = off.x + scale.x, v0 = off.y, v1 = off.y + scale.y;
  // Offset 0.25 with scale 1 covers u 0.25 to 1.25: ku 0 yields 0.25 to 1, ku 1 yields 1 to 1.25.
  // On a 200 wide sprite these are 150 and 50 wide.
  for (float ku = std::floor(u0); ku < u1; ku += 1) {
    const float a = std::max(u0, ku), b = std::min(u1, ku + 1);
    if (!(b > a)) continue;
    for (float kv = std::floor(v0); kv < v1; kv += 1) {
      const float c = std::max(v0, kv), e = std::min(v1, kv + 1);
      if (!(e > c)) continue;
      gfx::SpriteCmd piece = cmd;
      const int sx0 = int(std::lround((a - ku) * tw)), sx1 = int(std::lround((b - ku) * tw));
      // Image rows count from the top but v from the bottom, hence the 1 - ...: v 0 to 0.25 of a
      // 100 pixel high image is rows 75 to 100.
      const int sy0 = int(std::lround((1 - (e - kv)) * th)), sy1 = int(std::lround((1 - (c - kv)) * th));
      if (sx1 <= sx0 || sy1 <= sy0) continue;
      piece.sprite.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
      piece.sprite.border = {};
      float x = (a - u0) / scale.x * d.width, w = (b - a) / scale.x * d.width;
      float y = (v1 - e) / scale.y * d.height, h = (e - c) / scale.y * d.height;
      // Each piece inherits the flip for its content, so its place must be mirrored too: x 0,
      // width 150 of 200 moves to x 50.
      if (cmd.flipX) x = d.width - x - w;
      if (cmd.flipY) y = d.height - y - h;
      piece.dst = {d.x + x, d.y + y, w, h};
      piece.pivot = {(pivot.x - piece.dst.x) / w, (pivot.y - piece.dst.y) / h};
      list.add(piece, sort);
    }
  }
}

}  // namespace eng
