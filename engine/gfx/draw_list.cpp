/*
 * Collects the sprites, rectangles and texts of a frame, puts them in drawing order and tells how
 * much of a frame repeats the one before. Each add stores the payload in the vector of its kind
 * and a command that points to it by index, stamped with the clip and owner in force at that
 * moment. FrameHistory walks the commands in drawing order and keeps two hashes and a position for
 * each, from which it counts the unchanged leading commands; movedPrefix works on the same marks
 * to find leading commands that shifted together. Commands and indices taken from a list hold only
 * until its next clear.
 */
#include "engine/gfx/draw_list.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>
#include <numeric>

#include "engine/log.h"

namespace eng::gfx {

// A null table gives way to the standard one, because make() and layer() use layers_ without a
// check.
DrawList::DrawList(std::shared_ptr<const SortingLayers> layers)
    : layers_(layers ? std::move(layers) : SortingLayers::standard()) {}

// Commands already added keep the rank they were given under the former table, so set the table
// before adding.
void DrawList::setLayers(std::shared_ptr<const SortingLayers> layers) {
  layers_ = layers ? std::move(layers) : SortingLayers::standard();
}

// The vectors keep their capacity, so refilling the list needs few allocations. A clip left open
// or an owner left set does not reach the next frame; the layer table stays.
void DrawList::clear() {
  commands_.clear();
  sprites_.clear();
  rects_.clear();
  texts_.clear();
  clips_.clear();
  clipStack_.clear();
  owner_ = 0;
  ++generation_;
}

void DrawList::pushClip(const Rect& rect, Vec2 softness) {
  ClipRect c{rect, softness};
  // The top of the stack is already cut by the clips around it, so one intersection is enough: x
  // 0..100 with 50..150 leaves 50..100. Softness is not combined; the inner clip's own applies.
  if (!clipStack_.empty()) c.rect = intersect(clips_[clipStack_.back()].rect, rect);
  clips_.push_back(c);
  clipStack_.push_back(static_cast<std::int32_t>(clips_.size() - 1));
}

void DrawList::popClip() {
  if (clipStack_.empty()) {
    static bool reported = false;
    if (!reported) log::warning("DrawList::popClip without a matching pushClip");
    reported = true;
    return;
  }
  // Only the stack shrinks. The rectangle stays in clips_ until clear, since commands refer to it
  // by index.
  clipStack_.pop_back();
}

DrawCommand DrawList::make(DrawCommand::Kind kind, Sort sort, std::size_t payload) {
  DrawCommand c;
  c.kind = kind;
  c.layer = sort.layer < 0 ? layers_->defaultRank() : sort.layer;
  c.order = sort.order;
  // A NaN would break the sort's ordering; draw it at depth 0.
  c.depth = std::isnan(sort.depth) ? 0.0f : sort.depth;
  // Read before the caller pushes the command, so it equals the command's own place in commands_.
  c.index = static_cast<std::uint32_t>(commands_.size());
  c.clip = clipStack_.empty() ? -1 : clipStack_.back();
  c.payload = static_cast<std::uint32_t>(payload);
  c.owner = owner_;
  return c;
}

void DrawList::add(const SpriteCmd& cmd, Sort sort) {
  // The payload index is the size before the push: with three sprites held the command gets 3, the
  // place the next line fills. Each add must push exactly one of both.
  commands_.push_back(make(DrawCommand::Kind::Sprite, sort, sprites_.size()));
  sprites_.push_back(cmd);
}

void DrawList::add(const RectCmd& cmd, Sort sort) {
  commands_.push_back(make(DrawCommand::Kind::Rect, sort, rects_.size()));
  rects_.push_back(cmd);
}

void DrawList::add(TextCmd cmd, Sort sort) {
  commands_.push_back(make(DrawCommand::Kind::Text, sort, texts_.size()));
  texts_.push_back(std::move(cmd));
}

namespace {

// A word at a time: each step is a bijection of the state, so two inputs that differ in one word
// never meet again.
struct ContentHasher {
  std::uint64_t h = 14695981039346656037ull;
  // Xor, multiplying by an odd number modulo 2^64 and rotating can each be undone, which makes the
  // step a bijection.
  void word(std::uint64_t v) { h = std::rotl((h ^ v) * 0x9E3779B97F4A7C15ull, 29); }
  // Compares bits, not values: 0.0 and -0.0 count as different.
  void f(float v) { word(std::bit_cast<std::uint32_t>(v)); }
  void vec(Vec2 v) {
    f(v.x);
    f(v.y);
  }
  void rect(const Rect& r) {
    f(r.x);
    f(r.y);
    f(r.width);
    f(r.height);
  }
  void color(const Color& c) {
    f(c.r);
    f(c.g);
    f(c.b);
    f(c.a);
  }
  void text(std::string_view s) {
    // The length goes in first, because the tail is padded with zeros: without it "a" and "a"
    // followed by a zero byte would hash alike. Ten bytes make one full word and a tail of two.
    word(s.size());
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, s.data() + i, 8);
      word(w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    word(tail);
  }
};

}  // namespace

std::uint64_t DrawList::hashOf(const DrawCommand& c, bool withPosition) const {
  ContentHasher k;
  k.word(static_cast<std::uint64_t>(c.kind));
  // The clip is hashed by its values, not its index, which may differ between frames for the same
  // rectangle.
  if (const ClipRect* cr = clip(c)) {
    k.rect(cr->rect);
    k.vec(cr->softness);
  } else {
    k.word(0x5EED);
  }
  switch (c.kind) {
    case DrawCommand::Kind::Sprite: {
      const SpriteCmd& s = sprite(c);
      k.word(s.sprite.texture | (std::uint64_t{s.sprite.placeholder} << 32));
      // Passing through 32 unsigned bits keeps the sign of a negative x from spilling into the
      // upper half, where y goes.
      k.word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.sprite.src.x)) |
             (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.sprite.src.y)) << 32));
      k.word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.sprite.src.w)) |
             (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.sprite.src.h)) << 32));
      k.word(static_cast<std::uint64_t>(s.sprite.border.left & 0xFFFF) | (std::uint64_t(s.sprite.border.top & 0xFFFF) << 16) |
             (std::uint64_t(s.sprite.border.right & 0xFFFF) << 32) | (std::uint64_t(s.sprite.border.bottom & 0xFFFF) << 48));
      // Only the place is left out of the shape hash. The size stays in, so a command that grows
      // counts as changed, not moved.
      if (withPosition) k.vec({s.dst.x, s.dst.y});
      k.vec({s.dst.width, s.dst.height});
      k.f(s.rotation);
      k.vec(s.pivot);
      k.color(s.color);
      k.word(std::uint64_t{s.flipX} | (std::uint64_t{s.flipY} << 1) | (std::uint64_t{s.sliced} << 2) |
             (std::uint64_t{s.fillInvert} << 3) | (static_cast<std::uint64_t>(s.fill) << 8));
      k.f(s.fillAmount);
      break;
    }
    case DrawCommand::Kind::Rect: {
      const RectCmd& r = rect(c);
      if (withPosition) k.vec({r.dst.x, r.dst.y});
      k.vec({r.dst.width, r.dst.height});
      k.color(r.color);
      k.f(r.radius);
      break;
    }
    case DrawCommand::Kind::Text: {
      const TextCmd& t = text(c);
      k.word(reinterpret_cast<std::uintptr_t>(t.layout.get()));
      // A finished layout is covered by its address, and the scale does not affect it. Text still
      // to be laid out needs everything that shapes it.
      if (!t.layout) {
        k.text(t.text);
        const TextStyle& st = t.style;
        k.text(st.font);
        k.word(static_cast<std::uint32_t>(st.size) | (std::uint64_t(static_cast<std::uint32_t>(st.minSize)) << 32));
        k.word(std::uint64_t{st.bold} | (std::uint64_t{st.markup} << 1) | (static_cast<std::uint64_t>(st.align) << 8) |
               (static_cast<std::uint64_t>(st.valign) << 16) | (static_cast<std::uint64_t>(st.overflow) << 24) |
               (std::uint64_t(static_cast<std::uint32_t>(st.maxLines)) << 32));
        k.f(st.spacingX);
        k.f(st.spacingY);
        k.vec(st.box);
        k.f(t.scale);
      }
      if (withPosition) k.vec(t.position);
      k.vec(t.pivot);
      k.color(t.tint);
      k.word(static_cast<std::uint64_t>(t.effect.style));
      k.color(t.effect.color);
      k.vec(t.effect.distance);
      break;
    }
  }
  return k.h;
}

std::uint64_t DrawList::contentHash(const DrawCommand& c) const { return hashOf(c, true); }
std::uint64_t DrawList::shapeHash(const DrawCommand& c) const { return hashOf(c, false); }

// Must return the very fields hashOf skips without a position; otherwise a move would show in
// neither the shape hash nor the position.
Vec2 DrawList::position(const DrawCommand& c) const {
  switch (c.kind) {
    case DrawCommand::Kind::Sprite: return {sprite(c).dst.x, sprite(c).dst.y};
    case DrawCommand::Kind::Rect: return {rect(c).dst.x, rect(c).dst.y};
    case DrawCommand::Kind::Text: return text(c).position;
  }
  return {};
}

std::vector<std::uint32_t> DrawList::drawOrder() const {
  std::vector<std::uint32_t> order(commands_.size());
  std::iota(order.begin(), order.end(), 0u);
  // std::sort is not stable by itself. The unique submission index as the last key settles ties,
  // so of two otherwise equal commands 2 and 5, 2 draws first.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const DrawCommand& x = commands_[a];
    const DrawCommand& y = commands_[b];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    if (x.depth != y.depth) return x.depth < y.depth;
    return x.index < y.index;
  });
  return order;
}

std::uint64_t frameLook(int width, int height, Color clear, std::uint64_t releases) {
  ContentHasher k;
  k.word(static_cast<std::uint32_t>(width) | (std::uint64_t(static_cast<std::uint32_t>(height)) << 32));
  k.color(clear);
  k.word(releases);
  return k.h;
}

std::size_t movedPrefix(const std::vector<CommandMark>& a, const std::vector<CommandMark>& b, Vec2& d) {
  // What float sums of one move may differ by: a thousandth of a pixel, and a few steps of the
  // float at the size of the position (an object parked far off the screen moves in coarse steps).
  auto slack = [](float p, float q) { return 1e-3f + 5e-7f * std::max(std::fabs(p), std::fabs(q)); };
  const std::size_t n = std::min(a.size(), b.size());
  d = {0, 0};
  std::size_t i = 0;
  for (; i < n && a[i].shape == b[i].shape; ++i) {
    // The first command sets the offset and later ones are held against it, not against their
    // neighbour, so small differences cannot add up. Moves from (10,10) to (10,15) and from
    // (20,10) to (20,15) both give (0,5) and count as 2. At a coordinate of 10000 the slack is
    // about 0.006 pixels.
    const Vec2 step = b[i].pos - a[i].pos;
    if (i == 0) d = step;
    else if (std::fabs(step.x - d.x) > slack(a[i].pos.x, b[i].pos.x) ||
             std::fabs(step.y - d.y) > slack(a[i].pos.y, b[i].pos.y))
      break;
  }
  if (i == 0) d = {0, 0};
  return i;
}

std::size_t FrameHistory::update(const DrawList& list, const std::vector<std::uint32_t>& order, std::uint64_t extra) {
  // The swaps hand the last frame to previous_ and reuse the older buffers. The last frame's
  // layouts stay alive beside its marks, so their addresses cannot be taken by new layouts while
  // the hashes are compared.
  previous_.swap(marks_);
  previousLayouts_.swap(layouts_);
  marks_.clear();
  layouts_.clear();
  marks_.reserve(order.size());
  for (std::uint32_t i : order) {
    const DrawCommand& c = list.commands()[i];
    marks_.push_back({list.contentHash(c), list.shapeHash(c), list.position(c)});
    if (c.kind == DrawCommand::Kind::Text && list.text(c).layout) layouts_.push_back(list.text(c).layout);
  }
  // On the first frame, after forget() or when EXTRA differs, nothing is compared and the result
  // is 0.
  comparable_ = known_ && extra == extra_;
  std::size_t stable = 0;
  if (comparable_) {
    const std::size_t n = std::min(marks_.size(), previous_.size());
    while (stable < n && marks_[stable].hash == previous_[stable].hash) ++stable;
  }
  // Both lengths must match: if five commands equal the first five of seven, stable is 5, yet two
  // have vanished and the frame differs.
  same_ = comparable_ && stable == marks_.size() && stable == previous_.size();
  extra_ = extra;
  known_ = true;
  return stable;
}

void FrameHistory::forget() {
  // The marks stay, but the next update will not compare against them. That update sets known_
  // again, so one frame is affected.
  known_ = false;
  same_ = false;
  comparable_ = false;
}

}  // namespace eng::gfx
