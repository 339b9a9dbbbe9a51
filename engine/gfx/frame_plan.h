#pragma once
// A draw list turned into primitives in drawing order: sprites into textured quads (a 9-slice into
// its patches, a fill into its visible part), rectangles and glyph runs, each with the pixels it
// may touch and the clip it lies in. The software renderer rasterises them and the texture
// renderer hands them to SDL; both place everything from the same plan, so they draw alike.
// Internal to the drawing layer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"

namespace eng::gfx {

class Textures;
class Fonts;

namespace plan {

// A window of pixels [x0, x1) x [y0, y1).
struct Win {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const Win&) const = default;
};
inline Win meet(Win a, Win b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// The first pixel whose centre lies at or after v.
inline int edge(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1.0e8f, 1.0e8f) - 0.5f)); }
// Pixels whose centres lie in [x0, x1) x [y0, y1).
inline Win pixelsOf(float x0, float y0, float x1, float y1) { return {edge(x0), edge(y0), edge(x1), edge(y1)}; }

// A clip's fading edges: coverage falls to 0 over sx / sy pixels towards the clip's sides.
struct Soft {
  bool on = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, sx = 0, sy = 0;
  float fx(float X) const { return sx > 0 ? std::clamp(std::min(X - x0, x1 - X) / sx, 0.0f, 1.0f) : 1.0f; }
  float fy(float Y) const { return sy > 0 ? std::clamp(std::min(Y - y0, y1 - Y) / sy, 0.0f, 1.0f) : 1.0f; }
};

// A colour as multipliers of premultiplied channels, 256 = 1.
struct Tint {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool white = true;
};
inline Tint makeTint(Color c) {
  auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
  float a = std::clamp(c.a, 0.0f, 1.0f);
  Tint t{q(c.r * a), q(c.g * a), q(c.b * a), q(a), false};
  t.white = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
  return t;
}
// Packed premultiplied pixel of a straight colour.
inline std::uint32_t premulPack(Color c) {
  float a = std::clamp(c.a, 0.0f, 1.0f);
  auto q = [&](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255.0f)); };
  return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24);
}

// Which picture a quad shows, as a key that never names two different pictures: a texture id, or
// a placeholder's name at one size (top bit set).
using PictureKey = std::uint64_t;
PictureKey placeholderKey(std::uint32_t placeholder, int width, int height);

struct QuadPrim {
  const Image* tex = nullptr;
  PictureKey picture = 0;
  IRect src;
  Vec2 o, ex, ey;                        // screen = o + u*ex + v*ey for local u, v in 0..1
  float ia = 0, ib = 0, ic = 0, id = 0;  // inverse: u = ia*dx + ib*dy, v = ic*dx + id*dy
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // visible part in local space
  bool flipX = false, flipY = false;
  FillMethod radial = FillMethod::None;
  float amount = 1;
  bool invert = false;
  Color color = Color::white();  // the tint as given
  Tint tint;
  bool identity = false;  // texel-exact copy at an integer offset
  bool axisMap = false;   // u depends on x only and v on y only
  int ix = 0, iy = 0;
};

struct RectPrim {
  float x0, y0, x1, y1, radius;
  std::uint32_t color;  // premultiplied
};

struct GlyphPrim {
  SharedLayout keep;
  const TextLayout* layout = nullptr;
  Vec2 origin;  // box top-left
  Color tint;
  TextEffect effect;
};

struct Prim {
  Win box;   // screen pixels touched, already clipped
  Win clip;  // the clip it lies in (the whole screen when none)
  Soft soft;
  std::variant<QuadPrim, RectPrim, GlyphPrim> body;
};

// atan2 within about 0.0015 radians: plenty for a fill mask, and far cheaper than the library's.
inline float fastAtan2(float y, float x) {
  float ax = std::fabs(x), ay = std::fabs(y);
  float mx = std::max(ax, ay), mn = std::min(ax, ay);
  if (mx == 0) return 0;
  float a = mn / mx, s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

// The normalised angle (0..1) of a point (u, v) of a sprite for a radial fill.
inline float radialAngle(FillMethod m, float u, float v) {
  switch (m) {
    case FillMethod::Radial360: {
      float a = fastAtan2(u - 0.5f, 0.5f - v);
      return (a < 0 ? a + 2 * kPi : a) / (2 * kPi);
    }
    case FillMethod::Radial180: {
      float a = fastAtan2(1.0f - v, 0.5f - u);
      return std::clamp(a / kPi, 0.0f, 1.0f);
    }
    case FillMethod::Radial90: {
      float a = fastAtan2(u, 1.0f - v);
      return std::clamp(a / (kPi / 2), 0.0f, 1.0f);
    }
    default:
      return 0;
  }
}
// Whether a glyph run's pass draws at offset k of its effect: the copies of an outline or shadow.
int effectCopies(EffectStyle style);
Vec2 effectOffset(Vec2 distance, int k);
// The colour of a glyph (or rule) in one pass: the effect colour, or its own colour under the tint.
inline std::uint32_t passColor(const GlyphPrim& g, Color own, bool ignoreTint, bool effect) {
  if (effect) return premulPack({g.effect.color.r, g.effect.color.g, g.effect.color.b, g.effect.color.a * g.tint.a * own.a});
  if (ignoreTint) return premulPack({own.r, own.g, own.b, own.a * g.tint.a});
  return premulPack(multiply(own, g.tint));
}

struct Counts {
  std::size_t commands = 0;
  std::size_t primitives = 0;
  std::size_t placeholders = 0;
  std::size_t missingTextures = 0;
};

struct Plan {
  std::vector<Prim> prims;
  // Per command in drawing order, the index of its first primitive; one more entry at the end.
  std::vector<std::uint32_t> firstPrim;
  Counts counts;
};

class Planner {
 public:
  Planner(Textures& textures, Fonts& fonts);
  ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  // The commands of LIST in ORDER (its drawing order) for a frame of width x height, with what lies
  // within MARGIN pixels around it.
  void build(const DrawList& list, const std::vector<std::uint32_t>& order, int width, int height, int margin,
             Plan& out);
  // A placeholder's picture at a size (sides clamped to 1..2048), made once and cached.
  const Image* placeholder(std::uint32_t id, int width, int height);

 private:
  void prepareSprite(const SpriteCmd& c, Win clipWin, const Soft& soft, Plan& out);
  void prepareText(const TextCmd& c, Win clipWin, const Soft& soft, Plan& out);
  void addQuad(const Image* tex, PictureKey picture, IRect src, Vec2 o, Vec2 ex, Vec2 ey, float lu0, float lu1,
               float lv0, float lv1, const SpriteCmd& c, bool axis, Win clipWin, const Soft& soft, bool useFill,
               Plan& out);

  Textures& textures_;
  Fonts& fonts_;
  std::map<std::tuple<std::uint32_t, int, int>, std::unique_ptr<Image>> placeholders_;
  std::set<TextureId> reportedMissing_;
};

// The picture drawn for a name that no atlas holds: a rounded box in the name's colour with the
// name written on it. Defined with the software rasteriser, which paints it.
Image placeholderPicture(Fonts& fonts, std::string_view name, int width, int height);

}  // namespace plan
}  // namespace eng::gfx
