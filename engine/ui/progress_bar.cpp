/*
 * Turns a value between 0 and 1 into the look of a foreground widget, and pointer input back into
 * a value. A plain bar maps the touched point through ValueAt, while a scroll bar adds relative
 * movement. Both end in setValue, which limits and stores the number, redraws through the virtual
 * ForceUpdate and then raises onChange. Values loaded from fields raise no event and are first
 * shown by Start.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/sprite.h"

namespace eng::ui {
namespace {

ProgressBar* g_currentBar = nullptr;

// Restores the earlier bar rather than null: when a handler changes a second bar, current() names
// the first again once the inner event ends.
struct ScopedBar {
  ProgressBar* saved;
  explicit ScopedBar(ProgressBar* b) : saved(g_currentBar) { g_currentBar = b; }
  ~ScopedBar() { g_currentBar = saved; }
};

// Moves W so that its rectangle, given in the space of REF's object, lands there.
void placeRect(Widget& w, const GameObject* ref, const Rect& r) {
  w.SetDimensions(r.width, r.height);
  // The widget's object sits at its pivot, so the pivot's point inside R is converted, through UI
  // space into the parent's space. The depth z is kept.
  Vec2 po = w.pivotOffset();
  Vec2 pivotPoint{r.x + po.x * r.width, r.y + po.y * r.height};
  Vec2 ui = TransformPoint(ref, pivotPoint);
  GameObject* go = w.gameObject();
  Vec2 local = go->parent() ? InverseTransformPoint(go->parent(), ui) : ui;
  Vec3 lp = go->localPosition();
  go->setLocalPosition({local.x, local.y, lp.z});
}

}  // namespace

ProgressBar* ProgressBar::current() { return g_currentBar; }

float ProgressBar::value() const { return value_; }

bool ProgressBar::horizontal() const {
  return fillDirection == FillDirectionBar::LeftToRight || fillDirection == FillDirectionBar::RightToLeft;
}

bool ProgressBar::inverted() const {
  return fillDirection == FillDirectionBar::RightToLeft || fillDirection == FillDirectionBar::TopToBottom;
}

void ProgressBar::setValue(float v, bool notify) {
  if (std::isnan(v)) v = 0;
  v = std::clamp(v, 0.0f, 1.0f);
  // With 5 steps n is 4, and 0.3 becomes round(1.2) / 4 = 0.25. A count of 1 would make n zero.
  if (numberOfSteps > 1) {
    float n = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * n) / n;
  }
  // Ends the recursion when a handler sets the same value again.
  if (std::fabs(v - value_) < 1e-6f) return;
  value_ = v;
  ForceUpdate();
  if (notify) {
    ScopedBar s(this);
    onChange(value_);
  }
}

float ProgressBar::fullLength() const {
  if (backgroundWidget) return horizontal() ? backgroundWidget->width() : backgroundWidget->height();
  return horizontal() ? fullSize_.x : fullSize_.y;
}

void ProgressBar::ForceUpdate() {
  Widget* fg = foregroundWidget.get();
  if (!fg) return;
  if (auto* s = dynamic_cast<Sprite*>(fg); s && s->type() == SpriteType::Filled) {
    // Straight fills follow the bar's direction; a fill of another kind keeps its own and takes
    // just the amount.
    if (s->fillDirection() == FillDirection::Horizontal || s->fillDirection() == FillDirection::Vertical) {
      s->setFillDirection(horizontal() ? FillDirection::Horizontal : FillDirection::Vertical);
      s->setInvert(inverted());
    }
    s->setFillAmount(value_);
    return;
  }
  // Taken once, before the first resize, because afterwards the foreground's size reflects the
  // value. Without a background, a foreground 200 wide shows 0.25 as 50.
  if (fullSize_.x == 0 && fullSize_.y == 0) fullSize_ = fg->size();
  float len = fullLength() * value_;
  if (horizontal())
    fg->setWidth(len);
  else
    fg->setHeight(len);
}

float ProgressBar::ValueAt(Vec2 screen) const {
  Widget* ref = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
  if (!ref) return value_;
  Root* r = ref->root();
  Vec2 ui = r ? r->ScreenToUi(screen) : screen;
  Vec2 p = InverseTransformPoint(ref->gameObject(), ui);
  Rect lr = ref->localRect();
  if (!backgroundWidget) {
    // The foreground grows from its pivot: measure against its full length.
    if (horizontal()) lr.width = fullSize_.x;
    else lr.height = fullSize_.y;
  }
  float f = horizontal() ? (lr.width > 0 ? (p.x - lr.x) / lr.width : 0) : (lr.height > 0 ? (p.y - lr.y) / lr.height : 0);
  return inverted() ? 1 - f : f;
}

void ProgressBar::VisitFields(FieldVisitor& v) {
  v.Field("foregroundWidget", foregroundWidget);
  v.Field("backgroundWidget", backgroundWidget);
  v.Field("fillDirection", fillDirection);
  v.Field("numberOfSteps", numberOfSteps);
  v.Field("draggable", draggable);
  v.Field("value", value_);
  if (v.reading()) value_ = std::isnan(value_) ? 0 : std::clamp(value_, 0.0f, 1.0f);
}

void ProgressBar::Start() { ForceUpdate(); }

void ProgressBar::OnPress(bool pressed) {
  if (!pressed || !draggable) return;
  if (Touch* t = Events::currentTouch()) setValue(ValueAt(t->position));
}

void ProgressBar::OnDrag(Vec2) {
  if (!draggable) return;
  if (Touch* t = Events::currentTouch()) setValue(ValueAt(t->position));
}

// ---- ScrollBar -----------------------------------------------------------------------------

void ScrollBar::setBarSize(float s) {
  if (std::isnan(s)) s = 1;
  s = std::clamp(s, 0.0f, 1.0f);
  if (std::fabs(s - barSize_) < 1e-6f) return;
  barSize_ = s;
  ForceUpdate();
}

void ScrollBar::ForceUpdate() {
  Widget* bg = backgroundWidget.get();
  Widget* thumb = foregroundWidget.get();
  if (!bg || !thumb || !thumb->gameObject() || thumb == bg) return;
  Rect br = bg->localRect();
  float f = inverted() ? 1 - value_ : value_;  // from the left or bottom
  Rect r = br;
  // With a background from -100, 200 wide, barSize 0.25 and f 0.5, the thumb is 50 wide and starts
  // at -100 + 150 * 0.5 = -25.
  if (horizontal()) {
    r.width = br.width * barSize_;
    r.x = br.x + (br.width - r.width) * f;
  } else {
    r.height = br.height * barSize_;
    r.y = br.y + (br.height - r.height) * f;
  }
  placeRect(*thumb, bg->gameObject(), r);
}

void ScrollBar::VisitFields(FieldVisitor& v) {
  ProgressBar::VisitFields(v);
  v.Field("barSize", barSize_);
  if (v.reading()) barSize_ = std::isnan(barSize_) ? 1 : std::clamp(barSize_, 0.0f, 1.0f);
}

// Leaves out the base class's jump to the touched point.
void ScrollBar::OnPress(bool) {}

void ScrollBar::OnDrag(Vec2 delta) {
  Widget* bg = backgroundWidget.get();
  if (!bg || !bg->gameObject()) return;
  Vec3 s = bg->gameObject()->lossyScale();
  float len = horizontal() ? bg->width() * std::fabs(s.x) : bg->height() * std::fabs(s.y);
  // The range 0 to 1 spans just the track the thumb leaves free: with a room of 150, a movement of
  // 30 changes the value by 0.2. A thumb that fills the track leaves nothing to divide by.
  float room = len * (1 - barSize_);
  if (room <= 0.0001f) return;
  float d = (horizontal() ? delta.x : delta.y) / room;
  if (inverted()) d = -d;
  setValue(value_ + d);
}

}  // namespace eng::ui
