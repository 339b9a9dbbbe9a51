/*
 * Works out a panel's clip area, inherited alpha and scroll limits. Nothing is cached: each query
 * walks up the parents, so a change higher up shows at once but every call pays for the walk.
 * Visibility tests use UI space, where the clips of all ancestors are intersected;
 * CalculateConstrainOffset stays in the panel's local space and looks at its own clip alone.
 */
#include "engine/ui/panel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/frame.h"
#include "engine/ui/widget.h"

namespace eng::ui {
namespace {

// Stands for "no clipping" while keeping the rectangle arithmetic finite.
constexpr float kHuge = 1e9f;

// Transforms all four corners and takes their bounds, so a rotated panel gets an upright box
// larger than its real area: a square of 100 turned by 45 degrees gives about 141.
Rect ownClipUI(const Panel& p) {
  Rect r = p.finalClipRect();
  Xform x = Xform::of(p.gameObject());
  Vec2 cs[4] = {x.apply({r.x, r.y}), x.apply({r.x, r.y + r.height}), x.apply({r.x + r.width, r.y + r.height}),
                x.apply({r.x + r.width, r.y})};
  return BoundsOf(cs, 4);
}

}  // namespace

void Panel::SetClipRegion(float cx, float cy, float w, float h) {
  clipCenter = {cx, cy};
  clipSize = {std::max(0.0f, w), std::max(0.0f, h)};
}

Rect Panel::finalClipRect() const {
  // The offset moves the view without touching the centre: centre 0, offset 10 and width 100 start
  // at -40.
  return {clipCenter.x + clipOffset.x - clipSize.x / 2, clipCenter.y + clipOffset.y - clipSize.y / 2, clipSize.x,
          clipSize.y};
}

Rect Panel::clipRectUI() const {
  Rect r{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (auto* p = g->GetComponent<Panel>(); p && p->clips()) r = Intersect(r, ownClipUI(*p));
  return r;
}

float Panel::finalAlpha() const {
  float a = alpha;
  const GameObject* own = gameObject();
  // Starts at the parent, since the panel's own alpha is already in. Disabled widgets and panels
  // do not dim what lies below them.
  for (const GameObject* g = own ? own->parent() : nullptr; g; g = g->parent()) {
    if (auto* w = g->GetComponent<Widget>(); w && w->enabled()) a *= w->alpha();
    if (auto* p = g->GetComponent<Panel>(); p && p->enabled()) a *= p->alpha;
  }
  return a;
}

bool Panel::Contains(Vec2 ui) const { return clipRectUI().contains(ui); }

bool Panel::IsVisible(const Rect& ui) const {
  Rect c = clipRectUI();
  if (c.width <= 0 || c.height <= 0) return false;
  // A rectangle without area is tested as a point.
  if (ui.width <= 0 || ui.height <= 0) return c.contains({ui.x, ui.y});
  return Overlaps(c, ui);
}

// Returns the movement to add to content spanning min to max. Both must be in the panel's local
// space.
Vec2 Panel::CalculateConstrainOffset(Vec2 min, Vec2 max) const {
  Rect r = finalClipRect();
  Vec2 areaMin{r.x, r.y}, areaMax{r.x + r.width, r.y + r.height};
  if (clipping == Clipping::SoftClip) {
    areaMin = areaMin + clipSoftness;
    areaMax = areaMax - clipSoftness;
  }
  float contentX = max.x - min.x, contentY = max.y - min.y;
  float areaX = areaMax.x - areaMin.x, areaY = areaMax.y - areaMin.y;
  // Content larger than the view may move, but it must keep covering the view.
  if (contentX > areaX) {
    float d = contentX - areaX;
    areaMin.x -= d;
    areaMax.x += d;
  }
  if (contentY > areaY) {
    float d = contentY - areaY;
    areaMin.y -= d;
    areaMax.y += d;
  }
  Vec2 off{0, 0};
  // After the widening the content fits, so at most one correction per axis applies.
  if (min.x < areaMin.x) off.x += areaMin.x - min.x;
  if (max.x > areaMax.x) off.x -= max.x - areaMax.x;
  if (min.y < areaMin.y) off.y += areaMin.y - min.y;
  if (max.y > areaMax.y) off.y -= max.y - areaMax.y;
  return off;
}

// The search includes the object itself and returns the nearest panel, enabled or not.
Panel* Panel::Find(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent())
    if (auto* p = g->GetComponent<Panel>()) return p;
  return nullptr;
}

void Panel::VisitFields(FieldVisitor& v) {
  v.Field("depth", depth);
  v.Field("alpha", alpha);
  v.Field("clipping", clipping);
  v.Field("clipCenter", clipCenter);
  v.Field("clipSize", clipSize);
  v.Field("clipSoftness", clipSoftness);
  v.Field("clipOffset", clipOffset);
}

void Panel::OnEnable() { Frame::EnsureHooks(); }

}  // namespace eng::ui
