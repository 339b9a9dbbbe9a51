#include "world/island_ground.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/ui/frame.h"
#include "ui/sprite_renderer.h"
#include "world/grid_cell.h"
#include "world/island.h"

namespace sky {
namespace {

constexpr float kTileWidth = grid::kCellWidth;
constexpr float kTileHeight = grid::kCellHeight;

// The tile's look, W x H pixels tinted by COLOR, packed as the picture's pixels (0 outside the
// diamond; inside it is opaque, so premultiplied and straight are the same).
std::vector<std::uint32_t> tilePixels(int w, int h, eng::Color color) {
  std::vector<std::uint32_t> px(std::size_t(w) * h, 0);
  auto pack = [&](float shade) {
    auto c = [&](float v) { return std::uint32_t(std::lround(255 * std::clamp(v * shade, 0.0f, 1.0f))); };
    return c(color.r) | c(color.g) << 8 | c(color.b) << 16 | 255u << 24;
  };
  for (int py = 0; py < h; ++py)
    for (int x = 0; x < w; ++x) {
      const float d = std::abs((x + 0.5f) - w / 2.0f) / (w / 2.0f) + std::abs((py + 0.5f) - h / 2.0f) / (h / 2.0f);
      if (d <= 1.0f) px[std::size_t(py) * w + x] = pack(d > 0.86f ? 0.6f : 1.0f - 0.16f * float(py) / h);
    }
  return px;
}

// Copies a tile into IMG centred at (CX, CY), leaving what lies outside its diamond.
void paintTile(eng::gfx::Image& img, int cx, int cy, int w, int h, const std::vector<std::uint32_t>& tile) {
  for (int py = 0; py < h; ++py) {
    const int y = cy - h / 2 + py;
    if (y < 0 || y >= img.height()) continue;
    std::uint32_t* row = img.row(y);
    const std::uint32_t* src = tile.data() + std::size_t(py) * w;
    for (int px = 0; px < w; ++px) {
      const int x = cx - w / 2 + px;
      if (src[px] && x >= 0 && x < img.width()) row[x] = src[px];
    }
  }
}

eng::gfx::Rgba8 shade(eng::gfx::Rgba8 a, eng::gfx::Rgba8 b, float t) {
  auto m = [t](std::uint8_t p, std::uint8_t q) { return std::uint8_t(std::lround(p + (q - p) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

void EnsureIslandArt() {
  auto& textures = eng::ui::Frame::textures();
  // The drawn atlas the build renders, when the game has it; else the same pieces made here.
  if (textures.hasAtlas(kIslandArtAtlas) || textures.loadAtlas(kIslandArtAtlas)) return;
  constexpr int TW = 88, TH = 48, CW = 128, CH = 80;
  eng::gfx::Image img(TW + 2 + CW, std::max(TH, CH));
  // The tile: a diamond of grass, lighter at the top, with a thin dark rim.
  const eng::gfx::Rgba8 top{255, 255, 255, 255}, bottom{214, 214, 214, 255}, rim{150, 150, 150, 255};
  for (int py = 0; py < TH; ++py)
    for (int px = 0; px < TW; ++px) {
      const float dx = std::abs((px + 0.5f) - TW / 2.0f) / (TW / 2.0f);
      const float dy = std::abs((py + 0.5f) - TH / 2.0f) / (TH / 2.0f);
      const float d = dx + dy;
      if (d > 1.0f) continue;
      img.setStraight(px, py, d > 0.9f ? rim : shade(top, bottom, float(py) / TH));
    }
  // The cloud: a few overlapping discs, white with a soft grey underside.
  struct Disc {
    float x, y, r;
  };
  const Disc discs[] = {{0.30f, 0.55f, 0.24f}, {0.52f, 0.40f, 0.30f}, {0.74f, 0.56f, 0.22f}, {0.50f, 0.65f, 0.26f}};
  for (int py = 0; py < CH; ++py)
    for (int px = 0; px < CW; ++px) {
      float cover = 0;
      for (const Disc& d : discs) {
        const float ddx = (px + 0.5f) / CW - d.x, ddy = ((py + 0.5f) / CH - d.y) * CH / CW;
        const float e = d.r * float(CH) / CW;
        const float t = 1.0f - std::sqrt(ddx * ddx + ddy * ddy) / e;
        cover = std::max(cover, std::clamp(t * 6.0f, 0.0f, 1.0f));
      }
      if (cover <= 0) continue;
      eng::gfx::Rgba8 c = shade({255, 255, 255, 255}, {206, 218, 232, 255}, std::clamp((py / float(CH) - 0.45f) * 2.0f, 0.0f, 1.0f));
      c.a = std::uint8_t(std::lround(cover * 245));
      img.setStraight(TW + 2 + px, py, c);
    }
  std::vector<eng::gfx::AtlasSprite> sprites{{"GroundTile", {0, 0, TW, TH}, {}}, {"Cloud", {TW + 2, 0, CW, CH}, {}}};
  const eng::gfx::TextureId id = textures.add(std::string(kIslandArtAtlas) + ".png", std::move(img));
  textures.addAtlas(kIslandArtAtlas, id, std::move(sprites));
}

eng::Color GroundColor(int mapId) {
  static const eng::Color colors[] = {{0.47f, 0.74f, 0.33f, 1}, {0.55f, 0.78f, 0.36f, 1}, {0.42f, 0.68f, 0.30f, 1},
                                      {0.60f, 0.76f, 0.38f, 1}, {0.50f, 0.72f, 0.40f, 1}};
  return colors[std::abs(mapId) % 5];
}

void IslandGround::Awake() { EnsureIslandArt(); }

void IslandGround::LateUpdate() {
  const Island* island = GetComponent<Island>();
  if (!island || !island->HasGrid()) return;
  if (sprite_ && texture_ && generation_ == eng::ui::Frame::generation()) return;
  if (!GroundTexture()) return;
  if (!sprite_) {
    auto* go = eng::GameObject::Create("Ground", gameObject());
    sprite_ = go->AddComponent<SpriteRenderer>();
  }
  // The picture's top edge runs through the top corner of cell (0, 0).
  const int steps = island->cells + island->rows;
  sprite_->sprite = textureName_;
  sprite_->bounds = {-island->rows * kTileWidth / 2, -steps * kTileHeight / 2, steps * kTileWidth / 2,
                     steps * kTileHeight / 2};
  sprite_->sortingLayerName = island->groundSortLevel;
  sprite_->order = -32000;
}

void IslandGround::OnDestroy() {
  if (texture_ && generation_ == eng::ui::Frame::generation()) eng::ui::Frame::textures().release(texture_);
  texture_ = 0;
}

std::uint32_t IslandGround::GroundTexture() {
  if (texture_ && generation_ == eng::ui::Frame::generation()) return texture_;
  const Island* island = GetComponent<Island>();
  if (!island || !island->HasGrid()) return 0;
  const int steps = island->cells + island->rows;
  // Tiles of up to 44 pixels across, smaller for big islands so the picture stays within 4096.
  tileW_ = std::max(4, std::min(44, 4096 / steps) & ~1);
  tileH_ = std::max(2, int(std::lround(tileW_ * kTileHeight / kTileWidth)));
  eng::gfx::Image img(steps * tileW_ / 2, steps * tileH_ / 2 + 1);
  const int originX = island->rows * tileW_ / 2;
  std::map<int, std::vector<std::uint32_t>> tiles;  // by zone
  // Back cells first, so a tile's lower rim lies over the one behind it.
  for (int sum = 0; sum <= steps; ++sum)
    for (int x = 0; x < island->cells; ++x) {
      const int y = sum - x;
      if (y < 0 || y >= island->rows) continue;
      const int zone = island->Node(x, y)->zoneId;
      if (zone == 0) continue;
      auto tile = tiles.find(zone);
      if (tile == tiles.end()) tile = tiles.emplace(zone, tilePixels(tileW_, tileH_, GroundColor(zone))).first;
      paintTile(img, originX + (x - y) * tileW_ / 2, (x + y) * tileH_ / 2 + tileH_ / 2, tileW_, tileH_, tile->second);
    }
  generation_ = eng::ui::Frame::generation();
  textureName_ = "IslandGround_" + island->islandName;
  texture_ = eng::ui::Frame::textures().add(textureName_, std::move(img));
  return texture_;
}

}  // namespace sky
