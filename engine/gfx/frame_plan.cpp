/*
 * Turns a draw list into a flat list of primitives that carry their pixel box, clip and soft edge.
 * build() walks the commands in the given order; prepareSprite() and prepareText() drop what
 * cannot be seen and work out the geometry, and a sprite ends in one addQuad() call, or nine when
 * sliced. A plan points at pictures held by the planner and the textures and at glyph bitmaps held
 * by the fonts, so it must be used before the next build() and while those objects live.
 */
#include "engine/gfx/frame_plan.h"

#include <cmath>
#include <string>

#include "engine/gfx/fonts.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"

namespace eng::gfx::plan {
namespace {

// Must stay below 4096, as placeholderKey() keeps 12 bits for each side.
constexpr int kMaxPlaceholderSide = 2048;
constexpr std::size_t kPlaceholderCacheLimit = 512;

// Pixel box around the part of the quad between u0, u1, v0 and v1, with a spare pixel at the far
// sides. Coordinates are limited to 1e8 before the cast, since converting a float outside int's
// range is undefined.
Win quadBox(const QuadPrim& q) {
  Vec2 pts[4] = {q.o + q.ex * q.u0 + q.ey * q.v0, q.o + q.ex * q.u1 + q.ey * q.v0, q.o + q.ex * q.u0 + q.ey * q.v1,
                 q.o + q.ex * q.u1 + q.ey * q.v1};
  // A corner that is no number (a NaN position or rotation) covers nothing; cast to int it was
  // undefined.
  for (const Vec2& p : pts) {
    if (std::isnan(p.x) || std::isnan(p.y)) return {};
  }
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Vec2& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {static_cast<int>(std::floor(std::max(x0, -1.0e8f))), static_cast<int>(std::floor(std::max(y0, -1.0e8f))),
          static_cast<int>(std::ceil(std::min(x1, 1.0e8f))) + 1, static_cast<int>(std::ceil(std::min(y1, 1.0e8f))) + 1};
}

}  // namespace

PictureKey placeholderKey(std::uint32_t placeholder, int width, int height) {
  // Bit 63 is set in every placeholder key; the id starts at bit 24, the width at bit 12 and the
  // height at bit 0.
  return (PictureKey{1} << 63) | (PictureKey{placeholder} << 24) | (PictureKey(width & 0xFFF) << 12) |
         PictureKey(height & 0xFFF);
}

int effectCopies(EffectStyle style) {
  switch (style) {
    case EffectStyle::None: return 0;
    case EffectStyle::Shadow: return 1;
    case EffectStyle::Outline: return 4;
    case EffectStyle::Outline8: return 8;
  }
  return 0;
}

// The order goes with effectCopies(), counting k from 0: a shadow takes the first entry, Outline
// the four diagonals, and Outline8 the straight directions as well.
Vec2 effectOffset(Vec2 d, int k) {
  const Vec2 all[8] = {{d.x, d.y}, {-d.x, -d.y}, {-d.x, d.y}, {d.x, -d.y}, {d.x, 0}, {-d.x, 0}, {0, d.y}, {0, -d.y}};
  return all[k & 7];
}

Planner::Planner(Textures& textures, Fonts& fonts) : textures_(textures), fonts_(fonts) {}
Planner::~Planner() = default;

// Draws a picture once per id and size. The map holds unique_ptrs, so a returned pointer stays
// good while the map grows, until build() clears it.
const Image* Planner::placeholder(std::uint32_t id, int w, int h) {
  w = std::clamp(w, 1, kMaxPlaceholderSide);
  h = std::clamp(h, 1, kMaxPlaceholderSide);
  auto key = std::make_tuple(id, w, h);
  if (auto it = placeholders_.find(key); it != placeholders_.end()) return it->second.get();
  auto img = std::make_unique<Image>(placeholderPicture(fonts_, textures_.placeholderName(id), w, h));
  const Image* out = img.get();
  placeholders_.emplace(key, std::move(img));
  return out;
}

// Local patch [lu0, lu1] x [lv0, lv1] of the sprite's frame, showing texture rectangle src.
void Planner::addQuad(const Image* tex, PictureKey picture, IRect src, Vec2 o, Vec2 ex, Vec2 ey, float lu0, float lu1,
                      float lv0, float lv1, const SpriteCmd& c, bool axis, Win clipWin, const Soft& soft, bool useFill,
                      Plan& out) {
  if (src.empty() || lu1 <= lu0 || lv1 <= lv0) return;
  QuadPrim q;
  q.tex = tex;
  q.picture = picture;
  q.src = src;
  // The patch becomes a parallelogram of its own, with u and v running from 0 to 1 across it.
  q.o = o + ex * lu0 + ey * lv0;
  q.ex = ex * (lu1 - lu0);
  q.ey = ey * (lv1 - lv0);
  float det = q.ex.x * q.ey.y - q.ex.y * q.ey.x;
  // A patch without area has no inverse. The negated test also rejects NaN.
  if (!(std::fabs(det) > 1e-6f)) return;
  // Inverse of the matrix with columns ex and ey: for a point at (x, y) from o, u = ia * x + ib *
  // y and v = ic * x + id * y.
  q.ia = q.ey.y / det;
  q.ib = -q.ey.x / det;
  q.ic = -q.ex.y / det;
  q.id = q.ex.x / det;
  q.flipX = c.flipX;
  q.flipY = c.flipY;
  q.color = c.color;
  q.tint = makeTint(c.color);
  if (q.tint.a == 0) return;
  if (useFill && c.fill != FillMethod::None) {
    float f = std::clamp(c.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    // Linear fills narrow the quad: at 0.25, Horizontal keeps u from 0 to 0.25, or from 0.75 to 1
    // inverted, and Vertical keeps v from 0.75 to 1, or from 0 to 0.25 inverted. The other methods
    // keep the whole quad and pass the amount on; at 1 they are plain quads.
    switch (c.fill) {
      case FillMethod::Horizontal:
        if (c.fillInvert) q.u0 = 1 - f;
        else q.u1 = f;
        break;
      case FillMethod::Vertical:
        if (c.fillInvert) q.v1 = f;
        else q.v0 = 1 - f;
        break;
      default:
        if (f < 1) {
          q.radial = c.fill;
          q.amount = f;
          q.invert = c.fillInvert;
        }
        break;
    }
  }
  // True when u depends on x alone and v on y alone, which holds for a half turn as well as for no
  // turn.
  q.axisMap = std::fabs(q.ib) < 1e-9f && std::fabs(q.ic) < 1e-9f;
  if (axis) {
    // A sprite at its own size goes to whole pixels, as a pixel-perfect widget would: crisp, and
    // a plain copy instead of filtering.
    float w = q.ex.x, h = q.ey.y;
    // The limit on o keeps the casts to int below in range.
    if (std::fabs(w - src.w) < 1e-3f && std::fabs(h - src.h) < 1e-3f && std::fabs(q.o.x) < 1e8f &&
        std::fabs(q.o.y) < 1e8f) {
      float rx = std::round(q.o.x), ry = std::round(q.o.y);
      q.identity = true;
      q.ix = static_cast<int>(rx);
      q.iy = static_cast<int>(ry);
      q.o = {rx, ry};
    }
  }
  Prim p;
  if (q.identity) {
    p.box = {q.ix + edge(q.u0 * src.w), q.iy + edge(q.v0 * src.h), q.ix + edge(q.u1 * src.w),
             q.iy + edge(q.v1 * src.h)};
  } else {
    p.box = quadBox(q);
  }
  p.box = meet(p.box, clipWin);
  if (p.box.empty()) return;
  p.clip = clipWin;
  p.soft = soft;
  p.body = q;
  out.prims.push_back(std::move(p));
}

void Planner::prepareSprite(const SpriteCmd& c, Win clipWin, const Soft& soft, Plan& out) {
  // Written as !(x > 0) so that NaN sizes are dropped too.
  if (!(c.dst.width > 0) || !(c.dst.height > 0) || !c.sprite.valid()) return;
  if (c.sprite.isPlaceholder() && (c.flipX || c.flipY)) {
    // A placeholder is a box with its picture's name, and text is never mirrored.
    SpriteCmd upright = c;
    upright.flipX = upright.flipY = false;
    prepareSprite(upright, clipWin, soft, out);
    return;
  }
  const Image* tex = nullptr;
  PictureKey picture = c.sprite.texture;
  IRect src = c.sprite.src;
  Insets border = c.sprite.border;
  if (c.sprite.isPlaceholder()) {
    ++out.counts.placeholders;
    // The picture is made at the size it is drawn at, so its text is not stretched unless a side
    // passes the maximum.
    const int w = std::clamp(static_cast<int>(std::lround(c.dst.width)), 1, kMaxPlaceholderSide);
    const int h = std::clamp(static_cast<int>(std::lround(c.dst.height)), 1, kMaxPlaceholderSide);
    tex = placeholder(c.sprite.placeholder, w, h);
    picture = placeholderKey(c.sprite.placeholder, w, h);
    src = {0, 0, tex->width(), tex->height()};
    border = {};
  } else {
    tex = textures_.image(c.sprite.texture);
    if (!tex) {
      ++out.counts.missingTextures;
      // insert() succeeds the first time, so a missing texture is logged once but counted at each
      // draw.
      if (reportedMissing_.insert(c.sprite.texture).second)
        log::warning("Draw of texture " + std::to_string(c.sprite.texture) + " that is not loaded; skipped");
      return;
    }
    IRect whole{0, 0, tex->width(), tex->height()};
    IRect s = src;
    // Cuts the source to the texture. The far sides come from the unclamped s: x = -4 with w = 20
    // becomes x = 0 with w = 16.
    src.x = std::clamp(s.x, 0, whole.w);
    src.y = std::clamp(s.y, 0, whole.h);
    src.w = std::min(s.x + s.w, whole.w) - src.x;
    src.h = std::min(s.y + s.h, whole.h) - src.y;
    if (src.empty()) return;
  }
  const Rect& d = c.dst;
  float rot = std::fmod(c.rotation, 360.0f);
  if (rot < 0) rot += 360.0f;
  float rad = rot * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  // Quarter turns exactly, so that their mapping stays axis-aligned.
  float quarter = std::round(rot / 90.0f);
  if (std::fabs(rot - quarter * 90.0f) < 1e-4f) {
    static constexpr float kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    // An angle just under 360 rounds to quarter 4, which & 3 takes back to 0.
    int k = static_cast<int>(quarter) & 3;
    cs = kCos[k];
    sn = kSin[k];
  }
  const bool axis = cs == 1 && sn == 0;
  Vec2 pivot{d.x + c.pivot.x * d.width, d.y + c.pivot.y * d.height};
  // With y pointing down, positive angles turn counter-clockwise: at 90 degrees (1, 0) becomes (0,
  // -1).
  auto rotate = [&](Vec2 v) { return Vec2{v.x * cs + v.y * sn, -v.x * sn + v.y * cs}; };
  Vec2 o = pivot + rotate(Vec2{d.x, d.y} - pivot);
  Vec2 ex = rotate({d.width, 0}), ey = rotate({0, d.height});

  if (!c.sliced || !border.any()) {
    addQuad(tex, picture, src, o, ex, ey, 0, 1, 0, 1, c, axis, clipWin, soft, true, out);
    return;
  }
  // 9-slice: borders keep their texel size, shrunk together when the sprite is smaller.
  float bl = float(border.left), br = float(border.right), bt = float(border.top), bb = float(border.bottom);
  // Borders of 10 and 10 on a width of 10 give a scale of 0.5, so each gets 5 and the middle
  // column has no width; addQuad() skips it.
  float sxs = (bl + br) > d.width ? d.width / (bl + br) : 1.0f;
  float sys = (bt + bb) > d.height ? d.height / (bt + bb) : 1.0f;
  float cu[4] = {0, bl * sxs / d.width, 1 - br * sxs / d.width, 1};
  float cv[4] = {0, bt * sys / d.height, 1 - bb * sys / d.height, 1};
  if (axis) {
    // Patch edges on whole pixels so neighbouring patches neither overlap nor leave gaps.
    for (float& u : cu) u = (std::round(d.x + u * d.width) - d.x) / d.width;
    for (float& v : cv) v = (std::round(d.y + v * d.height) - d.y) / d.height;
    cu[0] = cv[0] = 0;
    cu[3] = cv[3] = 1;
  }
  // Patch edges in texels; cu and cv hold the matching edges on the target as fractions of the
  // sprite.
  int tu[4] = {src.x, src.x + border.left, src.x + src.w - border.right, src.x + src.w};
  int tv[4] = {src.y, src.y + border.top, src.y + src.h - border.bottom, src.y + src.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      IRect patch{tu[i], tv[j], tu[i + 1] - tu[i], tv[j + 1] - tv[j]};
      float lu0 = cu[i], lu1 = cu[i + 1], lv0 = cv[j], lv1 = cv[j + 1];
      // The patch moves to the mirrored side, from [0, 0.1] to [0.9, 1], while flipX in the quad
      // mirrors the texels inside it.
      if (c.flipX) std::tie(lu0, lu1) = std::make_pair(1 - lu1, 1 - lu0);
      if (c.flipY) std::tie(lv0, lv1) = std::make_pair(1 - lv1, 1 - lv0);
      // Fill is off here, since it would cut each patch by itself instead of the sprite as a
      // whole.
      addQuad(tex, picture, patch, o, ex, ey, lu0, lu1, lv0, lv1, c, axis, clipWin, soft, false, out);
    }
}

void Planner::prepareText(const TextCmd& c, Win clipWin, const Soft& soft, Plan& out) {
  GlyphPrim g;
  g.effect = c.effect;
  // A ready layout is used as it is, without c.scale.
  if (c.layout) {
    g.keep = c.layout;
  } else if (c.scale != 1) {
    if (!(c.scale > 0.01f) || !(c.scale < 100.0f)) return;  // nothing to see, or nonsense
    TextStyle st = c.style;
    // Scaled text is laid out again instead of stretching bitmaps: size 20 at scale 1.5 uses
    // glyphs of size 30.
    st.size = std::max(1, static_cast<int>(std::lround(st.size * c.scale)));
    st.minSize = std::max(1, static_cast<int>(std::lround(st.minSize * c.scale)));
    st.box = st.box * c.scale;
    st.spacingX *= c.scale;
    st.spacingY *= c.scale;
    g.effect.distance = g.effect.distance * c.scale;
    g.keep = fonts_.layout(c.text, st);
  } else {
    g.keep = fonts_.layout(c.text, c.style);
  }
  // keep shares ownership, so the layout outlasts a clearing of the font cache while the plan is
  // in use.
  g.layout = g.keep.get();
  if (!g.layout || (g.layout->glyphs.empty() && g.layout->rules.empty())) return;
  g.origin = {c.position.x - c.pivot.x * g.layout->boxSize.x, c.position.y - c.pivot.y * g.layout->boxSize.y};
  g.tint = c.tint;
  if (g.tint.a <= 0) return;
  // The check above ensures at least one glyph or rule, so these starting values get replaced.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& pg : g.layout->glyphs) {
    x0 = std::min(x0, pg.x);
    y0 = std::min(y0, pg.y);
    x1 = std::max(x1, pg.x + pg.bitmap->width);
    y1 = std::max(y1, pg.y + pg.bitmap->height);
  }
  for (const auto& r : g.layout->rules) {
    x0 = std::min(x0, r.rect.x);
    y0 = std::min(y0, r.rect.y);
    x1 = std::max(x1, r.rect.x + r.rect.width);
    y1 = std::max(y1, r.rect.y + r.rect.height);
  }
  // Effect copies can go either way on both axes, so the box grows by the distance on all sides.
  float ex = g.effect.style == EffectStyle::None ? 0 : std::fabs(g.effect.distance.x);
  float ey = g.effect.style == EffectStyle::None ? 0 : std::fabs(g.effect.distance.y);
  Prim p;
  p.box = meet({static_cast<int>(std::floor(g.origin.x + x0 - ex)) - 1, static_cast<int>(std::floor(g.origin.y + y0 - ey)) - 1,
                static_cast<int>(std::ceil(g.origin.x + x1 + ex)) + 1, static_cast<int>(std::ceil(g.origin.y + y1 + ey)) + 1},
               clipWin);
  if (p.box.empty()) return;
  p.clip = clipWin;
  p.soft = soft;
  p.body = std::move(g);
  out.prims.push_back(std::move(p));
}

void Planner::build(const DrawList& list, const std::vector<std::uint32_t>& order, int width, int height, int margin,
                    Plan& out) {
  out.prims.clear();
  // Only between plans: the prims of a plan point at the pictures they draw.
  if (placeholders_.size() >= kPlaceholderCacheLimit) placeholders_.clear();
  out.firstPrim.clear();
  out.counts = {};
  out.counts.commands = list.size();
  const Win screen = width > 0 && height > 0 ? Win{-margin, -margin, width + margin, height + margin} : Win{};
  out.firstPrim.reserve(order.size() + 1);
  for (std::uint32_t idx : order) {
    // Written before anything can skip the command: the primitives of order[i] run from
    // firstPrim[i] up to firstPrim[i + 1], an empty range if nothing is drawn.
    out.firstPrim.push_back(static_cast<std::uint32_t>(out.prims.size()));
    if (screen.empty()) continue;
    const DrawCommand& cmd = list.commands()[idx];
    Win clipWin = screen;
    Soft soft;
    if (const ClipRect* cr = list.clip(cmd)) {
      const Rect& r = cr->rect;
      clipWin = meet(screen, pixelsOf(r.x, r.y, r.x + r.width, r.y + r.height));
      if (clipWin.empty()) continue;
      if (cr->softness.x > 0 || cr->softness.y > 0) {
        // The soft edge keeps the clip's exact float rectangle, not clipWin, so neither rounding
        // nor the screen's edge shifts the fade.
        soft = {true, r.x, r.y, r.x + r.width, r.y + r.height, std::max(0.0f, cr->softness.x),
                std::max(0.0f, cr->softness.y)};
      }
    }
    switch (cmd.kind) {
      case DrawCommand::Kind::Sprite:
        prepareSprite(list.sprite(cmd), clipWin, soft, out);
        break;
      case DrawCommand::Kind::Rect: {
        const RectCmd& rc = list.rect(cmd);
        if (!(rc.dst.width > 0) || !(rc.dst.height > 0)) break;
        std::uint32_t col = premulPack(rc.color);
        if ((col >> 24) == 0) break;
        Prim p;
        p.body = RectPrim{rc.dst.x, rc.dst.y, rc.dst.x + rc.dst.width, rc.dst.y + rc.dst.height,
                          std::max(0.0f, rc.radius), col};
        p.box = meet(pixelsOf(rc.dst.x, rc.dst.y, rc.dst.x + rc.dst.width, rc.dst.y + rc.dst.height), clipWin);
        p.clip = clipWin;
        p.soft = soft;
        if (!p.box.empty()) out.prims.push_back(std::move(p));
        break;
      }
      case DrawCommand::Kind::Text:
        prepareText(list.text(cmd), clipWin, soft, out);
        break;
    }
  }
  // Closes the range of the last command, so a reader needs no special case for it.
  out.firstPrim.push_back(static_cast<std::uint32_t>(out.prims.size()));
  out.counts.primitives = out.prims.size();
}

}  // namespace eng::gfx::plan
