#include "engine/gfx/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/log.h"

namespace eng::gfx {

DrawList::DrawList(std::shared_ptr<const SortingLayers> layers)
    : layers_(layers ? std::move(layers) : SortingLayers::standard()) {}

void DrawList::setLayers(std::shared_ptr<const SortingLayers> layers) {
  layers_ = layers ? std::move(layers) : SortingLayers::standard();
}

void DrawList::clear() {
  commands_.clear();
  sprites_.clear();
  rects_.clear();
  texts_.clear();
  clips_.clear();
  clipStack_.clear();
}

void DrawList::pushClip(const Rect& rect, Vec2 softness) {
  ClipRect c{rect, softness};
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
  clipStack_.pop_back();
}

DrawCommand DrawList::make(DrawCommand::Kind kind, Sort sort, std::size_t payload) {
  DrawCommand c;
  c.kind = kind;
  c.layer = sort.layer < 0 ? layers_->defaultRank() : sort.layer;
  c.order = sort.order;
  // A NaN would break the sort's ordering; draw it at depth 0.
  c.depth = std::isnan(sort.depth) ? 0.0f : sort.depth;
  c.index = static_cast<std::uint32_t>(commands_.size());
  c.clip = clipStack_.empty() ? -1 : clipStack_.back();
  c.payload = static_cast<std::uint32_t>(payload);
  return c;
}

void DrawList::add(const SpriteCmd& cmd, Sort sort) {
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

std::vector<std::uint32_t> DrawList::drawOrder() const {
  std::vector<std::uint32_t> order(commands_.size());
  std::iota(order.begin(), order.end(), 0u);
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

}  // namespace eng::gfx
