#pragma once
// ArrowUITip: the interface arrow. It stands beside the widget it points at ("parSize", the size of
// that) on the side "dir" names, may carry a caption ("text"), and bounces towards its target. Its
// picture points left, so standing on the right needs no turn.
#include "engine/templates.h"
#include "ui/lithe_window.h"

namespace eng::ui {
class TweenPosition;
class Widget;
}  // namespace eng::ui

namespace sky {

class ArrowUITip : public Tip {
  SKY_COMPONENT(ArrowUITip)

 public:
  // Any whole number may come from a hint's arguments; those outside the five point nowhere.
  enum Direction : int { Left = 0, Top = 1, Right = 2, Bottom = 3, ConstructTop = 4 };
  static constexpr float kBounceSeconds = 0.5f;

  eng::ui::Label* TextLabel = nullptr;  // the caption; may be absent
  Direction direction = Left;
  eng::ui::Widget* widget = nullptr;  // the arrow's own widget

  // The base reading, then "depth", "text" and "dir"; the bounce starts.
  void Initialize(const TipArgs& args) override;
  // The bounce: a ping-pong position tween between the ends the direction gives.
  eng::ui::TweenPosition* CreatePosTween();

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
