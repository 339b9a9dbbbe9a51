/*
 * Supplies the pictures of the travel screens, drawing them in code when the resource cannot be
 * loaded. Small painters (Disc, Rect, Line, Islet) all put their pixels down through Over, and the
 * picture functions stack them from back to front. LoadTravelPicture covers single pictures by
 * path; EnsureLandArt paints an icon for each visible land, adds the star and glow, and packs them
 * side by side into one atlas registered under the same name as the real one.
 */
#include "world/travel_art.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/app.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/frame.h"
#include "engine/ui/sprite.h"
#include "world/territory_manager.h"

namespace sky {
namespace {

using eng::gfx::Image;
using eng::gfx::Rgba8;

// T is clamped, so callers may pass values outside 0..1. The bytes are widened to int before
// subtracting, so a falling channel works too: 200 to 100 at 0.25 gives 175.
Rgba8 Blend(Rgba8 a, Rgba8 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto c = [t](std::uint8_t p, std::uint8_t q) { return std::uint8_t(std::lround(p + (q - p) * t)); };
  return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

// Paints C over the pixel with coverage COVER (0..1), keeping what lies under it.
void Over(Image& img, int x, int y, Rgba8 c, float cover) {
  // Pixels outside the image are dropped, so shapes may run over the edge.
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || cover <= 0) return;
  const Rgba8 under = img.straightAt(x, y);
  const float a = std::clamp(cover, 0.0f, 1.0f) * (c.a / 255.0f);
  Rgba8 out = Blend(under, {c.r, c.g, c.b, 255}, a);
  // The alpha can rise but not fall. A colour with alpha 200 at half cover gives 100 on an empty
  // pixel and leaves an opaque one at 255.
  out.a = std::uint8_t(std::lround(std::max<float>(under.a, 255.0f * a)));
  img.setStraight(x, y, out);
}

// An island seen from above: an uneven blob of sand with grass inside, at (cx, cy) of radius R.
void Islet(Image& img, float cx, float cy, float r, Rgba8 grass, unsigned seed) {
  // Two sine waves bend the outline between 0.81 and 1.19 of R. The seed only shifts their phases,
  // so the same seed gives the same shape.
  auto radius = [&](float angle) {
    return r * (1 + 0.12f * std::sin(3 * angle + float(seed % 7)) + 0.07f * std::sin(5 * angle + float(seed % 11)));
  };
  const int x0 = int(cx - r * 1.3f), x1 = int(cx + r * 1.3f), y0 = int(cy - r * 1.0f), y1 = int(cy + r * 1.0f);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Dividing x by 1.3 makes the blob wider than it is high; the 0.5 measures from the pixel's
      // centre.
      const float dx = (x + 0.5f - cx) / 1.3f, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float edge = radius(std::atan2(dy, dx));
      if (d > edge + 1) continue;
      // The outermost pixel fades: cover is 1 at the edge and 0.5 half a pixel beyond it.
      const float cover = std::clamp(edge + 1 - d, 0.0f, 1.0f);
      const Rgba8 sand{238, 214, 150, 255};
      const Rgba8 shade{std::uint8_t(grass.r / 2u + 20u), std::uint8_t(grass.g / 2u + 40u), std::uint8_t(grass.b / 2u), 255};
      // Grass fills the inner 78 percent of the radius and darkens downwards; the rest is the
      // beach.
      const Rgba8 fill = d < edge * 0.78f ? Blend(grass, shade, dy / (2 * r) + 0.3f) : sand;
      Over(img, x, y, fill, cover);
    }
}

void Disc(Image& img, float cx, float cy, float r, Rgba8 c) {
  for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
    for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Cover is full up to half a pixel inside the radius, one half on it and zero half a pixel
      // outside, which smooths the rim.
      Over(img, x, y, c, r + 0.5f - d);
    }
}

void Rect(Image& img, int x0, int y0, int w, int h, Rgba8 c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) Over(img, x, y, c, 1);
}

void Line(Image& img, float x0, float y0, float x1, float y1, float width, Rgba8 c) {
  // Discs are stamped less than a pixel apart, so no gaps show: a length of 10 takes 11 steps. The
  // added 1 also keeps a line of no length from dividing by zero.
  const int steps = int(std::hypot(x1 - x0, y1 - y0)) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    Disc(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
  }
}

Image Sea(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float wave = 0.5f + 0.5f * std::sin(x * 0.06f + std::sin(y * 0.05f) * 2 + y * 0.21f);
      Rgba8 c = Blend({120, 196, 236, 255}, {52, 128, 196, 255}, float(y) / float(h));
      // The wave runs from 0 to 1, so only its very tops become light crests.
      if (wave > 0.97f) c = Blend(c, {230, 246, 255, 255}, 0.5f);
      img.setStraight(x, y, c);
    }
  return img;
}

// The two halves of the map: the home waters on the left, the far lands on the right. The large
// islands lie under the land buttons of the map's template.
Image MapHalf(int which) {
  constexpr int W = 420, H = 500;
  Image img = Sea(W, H);
  const Rgba8 route{255, 250, 230, 200};
  // Shallows under the land buttons; the buttons carry the lands' own icons.
  const Rgba8 shallow{150, 214, 240, 140};
  // Any value but 1 draws the right half.
  if (which == 1) {
    Disc(img, 170, 310, 90, shallow);
    Islet(img, 340, 90, 28, {120, 184, 80, 255}, 8);
    Islet(img, 70, 120, 20, {120, 184, 80, 255}, 5);
    for (int i = 0; i < 7; ++i) Disc(img, 250 + i * 26.0f, 260 - i * 22.0f, 3.5f, route);
  } else {
    Disc(img, 170, 130, 90, shallow);
    Disc(img, 230, 420, 80, shallow);
    Islet(img, 360, 260, 24, {120, 184, 80, 255}, 9);
    Islet(img, 60, 330, 16, {120, 184, 80, 255}, 2);
    // Carries on the dotted route of the left half, whose last dot lies at (406, 128) near its
    // right edge; this one enters at (6, 140).
    for (int i = 0; i < 6; ++i) Disc(img, 6 + i * 26.0f, 140 + i * 3.0f, 3.5f, route);
    for (int i = 0; i < 6; ++i) Disc(img, 190 + i * 6.0f, 240 + i * 20.0f, 3.5f, route);
  }
  return img;
}

// A striped balloon with its basket.
Image Balloon() {
  constexpr int W = 200, H = 260;
  Image img(W, H);
  const float cx = 100, cy = 92, r = 84;
  for (int y = 0; y < 190; ++y)
    for (int x = 0; x < W; ++x) {
      // A circle drawn out into a drop towards its bottom.
      const float dy = y + 0.5f - cy;
      // Above the centre the width is full; below it shrinks evenly, to 0.7 at 50.4 pixels down
      // and 0.4 from 100.8 on.
      const float squeeze = dy > 0 ? 1 - std::min(1.0f, dy / (r * 1.2f)) * 0.6f : 1;
      const float dx = (x + 0.5f - cx) / squeeze;
      const float d = std::hypot(dx, dy) - r;
      if (d > 1) continue;
      // Seven stripes cross the width. They use the already squeezed dx, so they draw together
      // towards the bottom with the outline.
      const int stripe = int(std::floor((dx / r + 1) * 3.5f));
      Rgba8 c = stripe % 2 ? Rgba8{250, 206, 60, 255} : Rgba8{222, 64, 52, 255};
      // White is mixed in at about 0.5 on the left rim, 0.25 in the middle and none on the right,
      // as if lit from the left.
      c = Blend(c, {255, 255, 255, 255}, 0.25f - (x - cx) / (4 * r));
      Over(img, x, y, c, 1 - d);
    }
  const Rgba8 rope{110, 72, 40, 255};
  Line(img, 74, 168, 84, 222, 2, rope);
  Line(img, 126, 168, 116, 222, 2, rope);
  Line(img, 100, 176, 100, 222, 2, rope);
  // Drawn after the ropes so that the basket covers their lower ends.
  Rect(img, 80, 220, 40, 30, {150, 98, 50, 255});
  Rect(img, 80, 220, 40, 5, {110, 72, 40, 255});
  return img;
}

// The land's icon: its island, sand-coloured with a mark for a treasure island.
Image LandIcon(const std::string& sid, bool treasure) {
  constexpr int W = 128, H = 96;
  Image img(W, H);
  // The seed comes from the land's id, so a land keeps its outline throughout a run and different
  // lands can differ.
  const unsigned seed = unsigned(std::hash<std::string>{}(sid));
  // Water, island and mark are painted in this order, each over the one before.
  Disc(img, 64, 52, 44, {150, 210, 240, 160});
  Islet(img, 64, 50, 36, treasure ? Rgba8{214, 196, 110, 255} : Rgba8{96, 172, 66, 255}, seed);
  if (treasure) {
    Line(img, 54, 40, 74, 60, 5, {196, 40, 30, 255});
    Line(img, 74, 40, 54, 60, 5, {196, 40, 30, 255});
  } else {
    Rect(img, 56, 38, 16, 12, {236, 226, 206, 255});
    Line(img, 52, 39, 64, 29, 3, {176, 64, 40, 255});
    Line(img, 64, 29, 76, 39, 3, {176, 64, 40, 255});
  }
  return img;
}

Image Star() {
  constexpr int S = 32;
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Taking the absolute distances folds the four quarters into one, so one formula draws all
      // four points.
      const float dx = std::abs(x + 0.5f - S / 2.0f), dy = std::abs(y + 0.5f - S / 2.0f);
      // Four points: thin along the axes, round in the middle.
      const float ray = std::min(dx * (dy + 1.5f), dy * (dx + 1.5f));
      // The first part fades along each ray and reaches nothing 15 pixels out; the second adds a
      // solid core that ends 4 pixels from the centre.
      const float cover = std::max(std::clamp(1.0f - ray / 14.0f, 0.0f, 1.0f) * std::clamp(1 - std::max(dx, dy) / 15, 0.0f, 1.0f),
                                   std::clamp(4 - std::hypot(dx, dy), 0.0f, 1.0f));
      if (cover > 0) Over(img, x, y, {255, 246, 190, 255}, cover);
    }
  return img;
}

// A soft round light, brightest in the middle.
Image Glow() {
  constexpr int S = 64;
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float d = std::hypot(x + 0.5f - S / 2.0f, y + 0.5f - S / 2.0f) / (S / 2.0f);
      // Squaring makes the light fall off quickly: halfway out only a quarter is left.
      if (d < 1) Over(img, x, y, {255, 248, 200, 255}, (1 - d) * (1 - d));
    }
  return img;
}

}  // namespace

// A file that exists but cannot be read falls through to the drawing after a warning. The path has
// to match one of the three names exactly to get a drawing.
void LoadTravelPicture(eng::ui::Texture* t, const std::string& path) {
  if (!t) return;
  if (eng::Resources::Exists(path)) {
    if (t->Load(path)) return;
    eng::log::warning("LoadTravelPicture: '" + path + "' could not be read; drawing it");
  }
  if (path == "BigSprites/map1") t->SetImage(path, MapHalf(1));
  else if (path == "BigSprites/map2") t->SetImage(path, MapHalf(2));
  else if (path == "BigSprites/GotoDream") t->SetImage(path, Balloon());
  else t->Load(path);  // no drawing for it: the labelled placeholder
}

void EnsureLandArt() {
  auto& textures = eng::ui::Frame::textures();
  // Repeated calls end here once the atlas is there, whether loaded or drawn.
  if (textures.hasAtlas(kLandAtlas)) return;
  // An atlas file that fails to load does not end the function; the icons are drawn instead.
  if (eng::Resources::Exists(kLandAtlas) && textures.loadAtlas(kLandAtlas)) return;  // the real art
  std::vector<std::pair<std::string, Image>> pieces;
  const boost::json::value* storage = App::GetJsonData("storage");
  for (const std::string& land : TerritoryManager::Instance()->FindWorlds()) {
    const boost::json::value* record = storage ? eng::json::find(*storage, land) : nullptr;
    const std::string treasure = record ? eng::json::getString(*record, "treasure") : std::string();
    // The land's id becomes the sprite's name, so an icon is found by id.
    pieces.emplace_back(land, LandIcon(land, !treasure.empty() && treasure != "false" && treasure != "0"));
  }
  pieces.emplace_back(kStarSprite, Star());
  pieces.emplace_back(kGlowSprite, Glow());
  int width = 0, height = 0;
  for (const auto& [name, img] : pieces) {
    // Two empty pixels after each piece keep neighbours from bleeding into each other when the
    // texture is filtered. Three lands with the star and glow make 3 * 130 + 34 + 66 = 490 by 96.
    width += img.width() + 2;
    height = std::max(height, img.height());
  }
  Image atlas(width, height);
  std::vector<eng::gfx::AtlasSprite> sprites;
  int x = 0;
  for (const auto& [name, img] : pieces) {
    for (int py = 0; py < img.height(); ++py)
      for (int px = 0; px < img.width(); ++px) atlas.setStraight(x + px, py, img.straightAt(px, py));
    sprites.push_back({name, {x, 0, img.width(), img.height()}, {}});
    // Must advance by the same step as the width sum above, or the last pieces would run past the
    // atlas.
    x += img.width() + 2;
  }
  // The texture goes in first, because the atlas refers to it by the id returned here.
  const eng::gfx::TextureId id = textures.add(std::string(kLandAtlas) + ".png", std::move(atlas));
  if (!textures.addAtlas(kLandAtlas, id, std::move(sprites))) eng::log::error("EnsureLandArt: the land atlas was not added");
}

}  // namespace sky
