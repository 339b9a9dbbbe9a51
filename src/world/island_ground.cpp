#include "world/island_ground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/physics/layers.h"
#include "engine/ui/frame.h"
#include "world/island.h"

namespace sky {
namespace {

// Under the world sprites (100), so the ground never covers a unit whatever the orders.
constexpr int kDrawOrder = 50;
constexpr float kTileWidth = 0.44175f;
constexpr float kTileHeight = 0.24225f;

struct Registry {
  std::vector<IslandGround*> grounds;
  bool resetRegistered = false;
  bool drawing = false;
};

Registry& registry() {
  static Registry r;
  if (!r.resetRegistered) {
    r.resetRegistered = true;
    eng::Engine::RegisterStaticReset([] {
      registry().grounds.clear();
      registry().drawing = false;
    });
  }
  return r;
}

void drawGround(eng::gfx::DrawList& list, const eng::Camera& camera, const IslandGround& g) {
  const Island* island = g.GetComponent<Island>();
  if (!island || !island->HasGrid()) return;
  const eng::GameObject& go = *g.gameObject();
  const eng::Vec3 origin = go.position();
  const eng::Vec3 scale = go.lossyScale();
  const float upp = camera.unitsPerPixel();
  const float w = kTileWidth * std::abs(scale.x) / upp;
  const float h = kTileHeight * std::abs(scale.y) / upp;
  auto& textures = eng::ui::Frame::textures();
  const eng::gfx::SpriteRef tile = textures.sprite(kIslandArtAtlas, "GroundTile");
  const int layer = list.layer(island->groundSortLevel);
  const float sw = camera.screenWidth(), sh = camera.screenHeight();
  for (int x = 0; x < island->cells; ++x)
    for (int y = 0; y < island->rows; ++y) {
      const int zone = island->Node(x, y).zoneId;
      if (zone == 0) continue;
      const eng::Vec2 corner = Island::ConvertToWorldDimention({float(x), float(y)});
      const eng::Vec3 centre{origin.x + corner.x * scale.x, origin.y + (corner.y - kTileHeight / 2) * scale.y, origin.z};
      const eng::Vec3 s = camera.WorldToScreenPoint(centre);
      if (s.z < 0 || s.x < -w || s.y < -h || s.x > sw + w || s.y > sh + h) continue;
      eng::gfx::SpriteCmd cmd;
      cmd.sprite = tile;
      cmd.dst = {s.x - w / 2, s.y - h / 2, w, h};
      cmd.color = GroundColor(zone);
      // Back cells first, so a tile's lower edge lies over the one behind it.
      list.add(cmd, eng::gfx::Sort{layer, -32000 + x + y, 0});
    }
}

void ensureDrawer() {
  auto& r = registry();
  if (r.drawing) return;
  r.drawing = true;
  eng::ui::Frame::AddDrawer(kDrawOrder, [](eng::gfx::DrawList& list, int, int) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    for (const IslandGround* g : registry().grounds)
      if (g->isActiveAndEnabled() && eng::LayerMask::Contains(cam->cullingMask, g->gameObject()->layer()))
        drawGround(list, *cam, *g);
  });
}

eng::gfx::Rgba8 mix(eng::gfx::Rgba8 a, eng::gfx::Rgba8 b, float t) {
  auto m = [t](std::uint8_t p, std::uint8_t q) { return std::uint8_t(std::lround(p + (q - p) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

void EnsureIslandArt() {
  auto& textures = eng::ui::Frame::textures();
  if (textures.hasAtlas(kIslandArtAtlas)) return;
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
      img.setStraight(px, py, d > 0.9f ? rim : mix(top, bottom, float(py) / TH));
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
      eng::gfx::Rgba8 c = mix({255, 255, 255, 255}, {206, 218, 232, 255}, std::clamp((py / float(CH) - 0.45f) * 2.0f, 0.0f, 1.0f));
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

void IslandGround::OnEnable() {
  EnsureIslandArt();
  registry().grounds.push_back(this);
  ensureDrawer();
}

void IslandGround::OnDisable() { std::erase(registry().grounds, this); }

}  // namespace sky
