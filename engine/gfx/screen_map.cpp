/*
 * Turns one frame's draw list into boxes kept in drawing order and tells which owner is seen at a
 * point. Of() fills boxes_ once, leaving out what is too faint or off the frame, and the queries
 * only read it. The searches for a top owner walk the list from its end, so the last thing drawn
 * answers first, and Shows() decides whether a box really covers the point. visiblePoint() takes
 * its region from drawnBy() and asks topAt() about each trial point.
 */
#include "engine/gfx/screen_map.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"

namespace eng::gfx {

namespace {

// The box a rectangle turned by DEGREES about its pivot covers.
Rect turnedBox(const Rect& r, float degrees, Vec2 pivot) {
  if (degrees == 0) return r;
  const float a = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 p{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec2 k : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                       Vec2{r.x + r.width, r.y + r.height}}) {
    // Counter-clockwise on the screen, whose y runs down.
    const Vec2 d{k.x - p.x, k.y - p.y};
    // At 90 degrees c is 0 and s is 1, so a corner 10 to the right of the pivot lands 10 above it.
    const Vec2 t{p.x + d.x * c + d.y * s, p.y - d.x * s + d.y * c};
    x0 = std::min(x0, t.x), y0 = std::min(y0, t.y), x1 = std::max(x1, t.x), y1 = std::max(y1, t.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ScreenMap ScreenMap::Of(const DrawList& list, float width, float height, const Textures* textures) {
  ScreenMap map;
  map.width_ = width;
  map.height_ = height;
  const Rect frame{0, 0, width, height};
  for (const std::uint32_t i : list.drawOrder()) {
    const DrawCommand& c = list.commands()[i];
    Rect box;
    // Without a picture a box counts as filled all over at its alpha. Rectangles, texts, and
    // sliced or partly filled sprites stay that way.
    DrawnBox drawn;
    if (c.kind == DrawCommand::Kind::Sprite) {
      const SpriteCmd& s = list.sprite(c);
      if (s.color.a < kVisibleAlpha || !s.sprite.valid()) continue;
      if (s.fill != FillMethod::None && s.fillAmount <= 0) continue;
      box = turnedBox(s.dst, s.rotation, s.pivot);
      drawn.alpha = s.color.a;
      // A whole, unsliced picture is looked at pixel by pixel.
      if (textures && !s.sliced && s.fill == FillMethod::None && !s.sprite.isPlaceholder() && !s.sprite.src.empty()) {
        drawn.picture = textures->image(s.sprite.texture);
        drawn.src = s.sprite.src;
        drawn.dst = s.dst;
        drawn.flipX = s.flipX;
        drawn.flipY = s.flipY;
        drawn.rotation = s.rotation;
        drawn.pivot = s.pivot;
        drawn.alpha = s.color.a;
      }
    } else if (c.kind == DrawCommand::Kind::Rect) {
      const RectCmd& r = list.rect(c);
      if (r.color.a < kVisibleAlpha) continue;
      box = r.dst;
      drawn.alpha = r.color.a;
    } else {
      // A run laid out ahead covers its printed block; one the renderer lays out is not known here.
      const TextCmd& t = list.text(c);
      if (!t.layout || t.tint.a < kVisibleAlpha) continue;
      const TextLayout& l = *t.layout;
      box = {t.position.x - t.pivot.x * l.boxSize.x + l.textOffset.x, t.position.y - t.pivot.y * l.boxSize.y + l.textOffset.y,
             l.printedSize.x, l.printedSize.y};
    }
    if (const ClipRect* clip = list.clip(c)) box = Intersect(box, clip->rect);
    box = Intersect(box, frame);
    // Clip and frame may leave nothing of the box, and an empty one would only slow the queries
    // down.
    if (box.width <= 0 || box.height <= 0) continue;
    drawn.box = box;
    drawn.owner = c.owner;
    map.boxes_.push_back(drawn);
  }
  return map;
}

bool ScreenMap::Shows(const DrawnBox& b, Vec2 p, float opaque) {
  if (!b.box.contains(p)) return false;
  // With no picture, or a destination without area that u and v could not be divided by, the alpha
  // alone decides.
  if (!b.picture || b.dst.width <= 0 || b.dst.height <= 0) return b.alpha >= opaque;
  if (b.rotation != 0) {
    // Back into the picture's own upright frame.
    const float a = -b.rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), sn = std::sin(a);
    const Vec2 o{b.dst.x + b.pivot.x * b.dst.width, b.dst.y + b.pivot.y * b.dst.height};
    const Vec2 d{p.x - o.x, p.y - o.y};
    p = {o.x + d.x * c + d.y * sn, o.y - d.x * sn + d.y * c};
    // The box around a turned picture is larger than the picture: a 10 x 10 one at 45 degrees has
    // a box about 14 wide, whose corners fall outside DST once turned back.
    if (!b.dst.contains(p)) return false;
  }
  float u = (p.x - b.dst.x) / b.dst.width, v = (p.y - b.dst.y) / b.dst.height;
  if (b.flipX) u = 1 - u;
  if (b.flipY) v = 1 - v;
  // The clamp keeps the far edge on the last texel: with src.w 4, u = 1 gives 4, which becomes 3.
  const int x = b.src.x + std::clamp(int(u * float(b.src.w)), 0, b.src.w - 1);
  const int y = b.src.y + std::clamp(int(v * float(b.src.h)), 0, b.src.h - 1);
  // A source rectangle reaching outside the image has no pixel to read there, so the point counts
  // as shown.
  if (x < 0 || y < 0 || x >= b.picture->width() || y >= b.picture->height()) return true;
  // What is not mostly opaque (a glow, a shade, a light ray) lets the eye see what lies under it.
  return float(b.picture->at(x, y).a) / 255.0f * b.alpha >= opaque;
}

// A box without an owner still hides what is under it, so 0 can also mean that such a box is on
// top.
std::uint32_t ScreenMap::topAt(Vec2 p) const {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
    if (Shows(*it, p)) return it->owner;
  return 0;
}

std::uint32_t ScreenMap::topFor(Vec2 p, const std::function<bool(std::uint32_t)>& mine,
                                const std::vector<std::size_t>* within) const {
  // MINE is asked last, and just for an owned box that is at least faintly visible at P, since it
  // is the caller's function and may be costly.
  auto look = [&](const DrawnBox& b) {
    if (!b.box.contains(p)) return false;
    return Shows(b, p) || (b.owner && Shows(b, p, kVisibleAlpha) && mine(b.owner));
  };
  if (within) {
    // Walked from the back like boxes_, so the indices must be in rising order, as boxesOver()
    // gives them, and come from this same map.
    for (auto it = within->rbegin(); it != within->rend(); ++it)
      if (look(boxes_[*it])) return boxes_[*it].owner;
    return 0;
  }
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
    if (look(*it)) return it->owner;
  return 0;
}

std::vector<std::size_t> ScreenMap::boxesOver(const Rect& area) const {
  std::vector<std::size_t> over;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const Rect& b = boxes_[i].box;
    // Edges that merely touch count too: a box from 0 to 10 is listed for an area starting at 10.
    if (b.x <= area.x + area.width && area.x <= b.x + b.width && b.y <= area.y + area.height &&
        area.y <= b.y + b.height)
      over.push_back(i);
  }
  return over;
}

// Boxes hidden under others count as well; the result says where something was drawn, not where it
// is seen.
std::optional<Rect> ScreenMap::drawnBy(const std::function<bool(std::uint32_t)>& keep) const {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool any = false;
  for (const DrawnBox& b : boxes_) {
    if (!b.owner || !keep(b.owner)) continue;
    any = true;
    x0 = std::min(x0, b.box.x), y0 = std::min(y0, b.box.y);
    x1 = std::max(x1, b.box.x + b.box.width), y1 = std::max(y1, b.box.y + b.box.height);
  }
  if (!any) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<Vec2> ScreenMap::visiblePoint(const std::function<bool(std::uint32_t)>& keep, int steps) const {
  const std::optional<Rect> box = drawnBy(keep);
  if (!box) return std::nullopt;
  const Vec2 middle{box->x + box->width / 2, box->y + box->height / 2};
  std::optional<Vec2> best;
  float bestDistance = 1e30f;
  // Samples sit at cell centres. With 9 steps the fifth is at 4.5 / 9, the exact middle; an even
  // count has no sample there. Zero steps try nothing and give none.
  for (int i = 0; i < steps; ++i)
    for (int j = 0; j < steps; ++j) {
      const Vec2 p{box->x + box->width * (i + 0.5f) / steps, box->y + box->height * (j + 0.5f) / steps};
      const std::uint32_t top = topAt(p);
      if (!top || !keep(top)) continue;
      const float d = (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
      // Squared distances order the same as real ones. On a tie the earlier sample stays, the one
      // further left, then further up.
      if (d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
  return best;
}

}  // namespace eng::gfx
