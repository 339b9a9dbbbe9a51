#pragma once
// A panel groups the widgets below it (down to the next panel). Panels draw in depth order (ties
// in hierarchy order), whatever their nesting; inside a panel widgets draw by their depth. A
// panel's alpha multiplies everything below it. With clipping on, children outside its clip
// rectangle are neither drawn nor hit; the edges fade over the softness. The clip rectangle is in
// the panel's own space: its centre is the base centre plus the clip offset, so a scroll view moves
// the panel's object one way and the clip offset the other, and the window stays in place.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {

enum class Clipping : std::uint8_t { None, SoftClip };

class Panel : public Component {
  SKY_COMPONENT(UIPanel)
 public:
  int depth = 0;
  float alpha = 1;
  Clipping clipping = Clipping::None;
  Vec2 clipCenter{0, 0};  // base clip region, in the panel's space
  Vec2 clipSize{300, 200};
  Vec2 clipSoftness{0, 0};
  Vec2 clipOffset{0, 0};

  bool clips() const { return clipping != Clipping::None; }
  // Base region from its centre and size (x, y, width, height as the templates give it).
  void SetClipRegion(float centerX, float centerY, float width, float height);
  // The clip rectangle in the panel's space with the offset applied (x, y = bottom-left).
  Rect finalClipRect() const;
  // The same in UI space, intersected with the clip rectangles of the panels above.
  Rect clipRectUI() const;
  // Own alpha times the alpha of everything above.
  float finalAlpha() const;
  // Whether a UI-space point lies inside the clip rectangles of this panel and those above.
  bool Contains(Vec2 ui) const;
  // Whether a UI-space rectangle shows at least partly inside the clip.
  bool IsVisible(const Rect& ui) const;

  // The move that brings a rectangle of the panel's space (min, max) inside the clip rectangle
  // less its softness; content larger than the clip is kept covering it.
  Vec2 CalculateConstrainOffset(Vec2 min, Vec2 max) const;

  // The nearest panel at or above an object.
  static Panel* Find(const GameObject* go);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace eng::ui
