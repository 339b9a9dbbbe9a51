#pragma once
// Progress bars and scroll bars: a value from 0 to 1 shown by a foreground widget, with a change
// event. A filled sprite foreground shows the value as its fill amount; any other foreground is
// sized to that share of the background (or of its own size when the bar woke). Dragging on a bar
// with a collider moves its value.
#include "engine/event.h"
#include "engine/ui/events.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class FillDirectionBar : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class ProgressBar : public Component, public PointerHandler {
  SKY_COMPONENT(UIProgressBar)
 public:
  Handle<Widget> foregroundWidget;
  Handle<Widget> backgroundWidget;
  FillDirectionBar fillDirection = FillDirectionBar::LeftToRight;
  int numberOfSteps = 0;  // 0 or 1: continuous
  bool draggable = false;

  Event<float> onChange;

  float value() const;
  // Clamps to 0..1 (and to the steps); notifies when the value changed.
  void setValue(float v, bool notify = true);
  // Shows the current value again (after the widgets changed).
  virtual void ForceUpdate();

  static ProgressBar* current();

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;

 protected:
  bool horizontal() const;
  bool inverted() const;
  // The length the value runs along (background, else the foreground's full length).
  float fullLength() const;
  // The value for a screen point on the bar.
  float ValueAt(Vec2 screen) const;

  float value_ = 1;
  Vec2 fullSize_{0, 0};  // the foreground's size when first shown
};

// A scroll bar: the foreground is the thumb, sized to barSize of the background and moved along it
// by the value. Scroll views set both from their content.
class ScrollBar : public ProgressBar {
  SKY_COMPONENT(UIScrollBar)
 public:
  float barSize() const { return barSize_; }
  void setBarSize(float s);

  void ForceUpdate() override;
  void VisitFields(FieldVisitor& v) override;
  void OnDrag(Vec2 delta) override;
  void OnPress(bool pressed) override;

 private:
  float barSize_ = 1;
};

}  // namespace eng::ui
