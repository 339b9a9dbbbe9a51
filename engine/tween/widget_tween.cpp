/*
 * Moves a value of an object along a factor where 0 stands for from and 1 for to. Update hands the
 * frame's time to Advance, which waits out the delay, moves the factor, wraps or ends it by style
 * and calls Sample. Sample eases the factor and passes it to the subclass's OnUpdate, which writes
 * the value through setValue. The static Begin functions set up a tween from code and take from
 * out of the object's present value, so the object must already stand where the motion is to
 * start.
 */
#include "engine/tween/widget_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"

namespace eng::ui {
namespace {

// Set by Finish around the callbacks and put back afterwards, so current() is valid only inside
// them.
Tweener* g_currentTweener = nullptr;

Widget* widgetOf(const Component& c) { return c.gameObject() ? c.gameObject()->GetComponent<Widget>() : nullptr; }

// The search starts at the parent, so a table on the tweened object itself is not the starting
// point. Setting the flag leaves the layout itself to the table.
void relayoutTable(GameObject* go) {
  if (!go || !go->parent()) return;
  if (auto* t = go->parent()->GetComponentInParent<Table>()) t->repositionNow = true;
}

}  // namespace

Tweener* Tweener::current() { return g_currentTweener; }

void Tweener::setTweenFactor(float f) { factor_ = std::clamp(f, 0.0f, 1.0f); }

// Signed factor change per second: a duration of 0.5 gives 2 forward and -2 in reverse. Advance
// uses it only for positive durations and handles zero by a jump of its own.
float Tweener::amountPerDelta() const { return direction_ * (duration > 0 ? 1.0f / duration : 1000.0f); }

// A disabled tween starts over with its delay but keeps its factor, so a reverse play continues
// from where the last one stopped. A running tween merely changes direction, without a new delay.
// With no delay and no duration, a one-shot tween finishes inside this call, callbacks included.
void Tweener::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  if (!enabled()) {
    SetEnabled(true);
    started_ = false;
  }
  Advance(0);
}

void Tweener::Toggle() {
  direction_ = factor_ > 0 ? -1.0f : 1.0f;
  // started_ stays as it is, so a tween that has already run resumes without waiting out its delay
  // again.
  if (!enabled()) SetEnabled(true);
}

void Tweener::ResetToBeginning() {
  // Makes the next Advance arm the delay again and count that step as zero time.
  started_ = false;
  factor_ = direction_ < 0 ? 1.0f : 0.0f;
  Sample(factor_, false);
}

// The order matters: the factor is clamped before easing, and the curve then receives the eased
// value. The curve's result is not clamped, so its keys can overshoot from or to.
void Tweener::Sample(float t, bool isFinished) {
  float v = std::clamp(t, 0.0f, 1.0f);
  v = ease(method, v);
  if (!curve.empty()) v = curve.evaluate(v);
  OnUpdate(v, isFinished);
}

void Tweener::Start() { Advance(0); }

void Tweener::Update() { Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Tweener::Advance(float dt) {
  if (!started_) {
    // The frame that starts a tween does not move it: the clock begins now.
    dt = 0;
    started_ = true;
    // The start is a point on the tween's own clock, which is not reset between plays: at clock 3
    // with a delay of 0.5, motion begins at 3.5.
    startAt_ = clock_ + std::max(0.0f, delay);
  }
  clock_ += dt;
  // Nothing is sampled during the delay, so the object keeps whatever value it has.
  if (clock_ < startAt_) return;
  if (duration <= 0)
    factor_ = direction_ > 0 ? 2.0f : -1.0f;  // jumps to the end of its direction
  else
    factor_ += amountPerDelta() * dt;

  switch (style) {
    case TweenStyle::Loop:
      // Keeps the overshoot so that the loop's pace stays even: 1.25 becomes 0.25, and in reverse
      // -0.25 becomes 0.75. Exactly 1 is left alone and wraps on a later step.
      if (factor_ > 1 || factor_ < 0) factor_ -= std::floor(factor_);
      break;
    case TweenStyle::PingPong:
      if (factor_ > 1) {
        // Reflects the overshoot at the far end: 1.25 becomes 0.75, now heading back.
        factor_ = 1 - (factor_ - std::floor(factor_));
        direction_ = -direction_;
      } else if (factor_ < 0) {
        // The same reflection at the near end: -0.25 becomes 0.25, heading forward. The floor
        // brings overshoots of more than a whole length back into range.
        factor_ = -factor_;
        factor_ -= std::floor(factor_);
        direction_ = -direction_;
      }
      break;
    case TweenStyle::Once: break;
  }
  // With a positive duration the factor has to pass the end, not just touch it, so a tween
  // standing exactly on 1 finishes on its next moving step.
  if (style == TweenStyle::Once && (duration <= 0 || factor_ > 1 || factor_ < 0)) {
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    // The end value is applied before Finish, so callbacks find the object already at its final
    // value.
    Sample(factor_, true);
    Finish();
  } else {
    Sample(factor_, false);
  }
}

void Tweener::Finish() {
  // Disabling comes before the callbacks, so a callback may call Play on this same tween and leave
  // it running.
  SetEnabled(false);
  // A callback can finish another tween at once, for example with a zero duration. Restoring the
  // saved pointer keeps current() right for the callbacks of the outer tween that still follow.
  Tweener* saved = g_currentTweener;
  g_currentTweener = this;
  onFinished();
  g_currentTweener = saved;
}

// One routine serves reading and writing. The easing travels as a name and the curve as a flat
// list of floats, so both are converted around their Field call, with v.reading() choosing the
// direction.
void Tweener::VisitFields(FieldVisitor& v) {
  v.Field("style", style);
  std::string m = v.reading() ? std::string() : std::string(easeName(method));
  v.Field("method", m);
  // An empty name after reading leaves the method untouched.
  if (v.reading() && !m.empty()) {
    if (auto e = easeFromName(m))
      method = *e;
    else
      log::warning("Tween '" + name() + "': unknown easing \"" + m + "\", linear used");
  }
  std::vector<float> keys;
  if (!v.reading())
    for (auto& k : curve.keys()) keys.insert(keys.end(), {k.time, k.value, k.inTangent, k.outTangent});
  v.Field("curve", keys);
  if (v.reading() && !keys.empty()) {
    // Eight numbers make two keys. Six are refused as a whole and the curve stays as it was, since
    // a partial key would shift the meaning of the rest.
    if (keys.size() % 4 != 0) {
      log::warning("Tween '" + name() + "': a curve needs four numbers per key (time, value, in, out)");
    } else {
      std::vector<Keyframe> ks;
      for (std::size_t i = 0; i < keys.size(); i += 4) ks.push_back({keys[i], keys[i + 1], keys[i + 2], keys[i + 3]});
      curve = AnimationCurve(std::move(ks));
    }
  }
  v.Field("delay", delay);
  v.Field("duration", duration);
  v.Field("ignoreTimeScale", ignoreTimeScale);
  v.Field("tweenGroup", tweenGroup);
  if (v.reading()) {
    // NaN needs its own test because it compares false with 0. A duration of 0 is valid and means
    // a jump to the end.
    if (std::isnan(duration) || duration < 0) duration = 0;
    if (std::isnan(delay) || delay < 0) delay = 0;
  }
}

// ---- Position ------------------------------------------------------------------------------

Vec3 TweenPosition::value() const {
  GameObject* go = gameObject();
  return go ? (worldSpace ? go->position() : go->localPosition()) : Vec3{};
}

void TweenPosition::setValue(Vec3 p) {
  GameObject* go = gameObject();
  if (!go) return;
  if (worldSpace)
    go->setPosition(p);
  else
    go->setLocalPosition(p);
}

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vec3 pos, bool worldSpace) {
  auto* t = BeginTween<TweenPosition>(go, duration);
  if (!t) return nullptr;
  // Must be set before value() is called, since it decides whether from is read in world or local
  // space.
  t->worldSpace = worldSpace;
  t->from = t->value();
  t->to = pos;
  // Applies the end value at once and switches off without going through Finish, so onFinished
  // does not run for this use, even for callbacks added afterwards. The other Begin functions do
  // the same.
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenPosition::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("worldSpace", worldSpace);
}

// ---- Scale ---------------------------------------------------------------------------------

Vec3 TweenScale::value() const { return gameObject() ? gameObject()->localScale() : Vec3::one(); }

void TweenScale::setValue(Vec3 s) {
  if (gameObject()) gameObject()->setLocalScale(s);
}

void TweenScale::OnUpdate(float f, bool) {
  // Written out as a blend without clamping f, so a curve that yields 1.2 scales past to by a
  // fifth of the distance.
  setValue(from * (1 - f) + to * f);
  if (updateTable) relayoutTable(gameObject());
}

TweenScale* TweenScale::Begin(GameObject* go, float duration, Vec3 scale) {
  auto* t = BeginTween<TweenScale>(go, duration);
  if (!t) return nullptr;
  t->from = t->value();
  t->to = scale;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenScale::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("updateTable", updateTable);
}

// ---- Rotation ------------------------------------------------------------------------------

Vec3 TweenRotation::value() const { return gameObject() ? gameObject()->localEulerAngles() : Vec3{}; }

// The angles are blended one by one as plain numbers, with no shortest way round: from 350 to 10
// the halfway value is 180. For a short turn, give to as 370.
void TweenRotation::setValue(Vec3 e) {
  if (gameObject()) gameObject()->setLocalEulerAngles(e);
}

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, Vec3 euler) {
  auto* t = BeginTween<TweenRotation>(go, duration);
  if (!t) return nullptr;
  t->from = t->value();
  t->to = euler;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenRotation::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
}

// ---- Alpha ---------------------------------------------------------------------------------

namespace {
// A world sprite (or any other colour-bearing component) fades too, so one template shape serves
// the interface and the world.
ColorTarget* colorTargetOf(const Component& c) {
  GameObject* go = c.gameObject();
  if (!go) return nullptr;
  // ColorTarget is an interface found by cast, so the components are tried in order and the first
  // match wins.
  for (std::size_t i = 0; i < go->componentCount(); ++i)
    if (auto* t = dynamic_cast<ColorTarget*>(go->component(i))) return t;
  return nullptr;
}
}  // namespace

// Looks for a widget, then a panel, then another colour-bearing component. setValue must keep the
// same order, or from would be read from one component and the fade written to another. An object
// with none of them counts as opaque.
float TweenAlpha::value() const {
  if (Widget* w = widgetOf(*this)) return w->alpha();
  if (auto* p = gameObject() ? gameObject()->GetComponent<Panel>() : nullptr) return p->alpha;
  if (ColorTarget* t = colorTargetOf(*this)) return t->tweenColor().a;
  return 1;
}

void TweenAlpha::setValue(float a) {
  if (Widget* w = widgetOf(*this)) {
    w->setAlpha(a);
  } else if (auto* p = gameObject() ? gameObject()->GetComponent<Panel>() : nullptr) {
    p->alpha = a;
  } else if (ColorTarget* t = colorTargetOf(*this)) {
    // Reads the whole colour back so that only its alpha changes.
    Color c = t->tweenColor();
    c.a = a;
    t->setTweenColor(c);
  }
}

TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
  auto* t = BeginTween<TweenAlpha>(go, duration);
  if (!t) return nullptr;
  t->from = t->value();
  t->to = alpha;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenAlpha::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
}

// ---- Colour --------------------------------------------------------------------------------

Color TweenColor::value() const {
  Widget* w = widgetOf(*this);
  return w ? w->color() : Color::white();
}

void TweenColor::setValue(Color c) {
  if (Widget* w = widgetOf(*this)) w->setColor(c);
}

TweenColor* TweenColor::Begin(GameObject* go, float duration, Color color) {
  auto* t = BeginTween<TweenColor>(go, duration);
  if (!t) return nullptr;
  t->from = t->value();
  t->to = color;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenColor::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
}

// ---- Width and height ----------------------------------------------------------------------

float TweenWidth::value() const {
  Widget* w = widgetOf(*this);
  return w ? w->width() : 0.0f;
}

void TweenWidth::setValue(float x) {
  if (Widget* w = widgetOf(*this)) w->setWidth(x);
}

void TweenWidth::OnUpdate(float f, bool) {
  // The new width is set before the table is flagged, so the layout works with the size of this
  // step.
  setValue(lerp(from, to, f));
  if (updateTable) relayoutTable(gameObject());
}

TweenWidth* TweenWidth::Begin(GameObject* go, float duration, float width) {
  auto* t = BeginTween<TweenWidth>(go, duration);
  if (!t) return nullptr;
  t->from = t->value();
  t->to = width;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenWidth::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("updateTable", updateTable);
}

float TweenHeight::value() const {
  Widget* w = widgetOf(*this);
  return w ? w->height() : 0.0f;
}

void TweenHeight::setValue(float y) {
  if (Widget* w = widgetOf(*this)) w->setHeight(y);
}

// Like the width tween, flags the table above on every sample, including those made by Begin and
// ResetToBeginning.
void TweenHeight::OnUpdate(float f, bool) {
  setValue(lerp(from, to, f));
  if (updateTable) relayoutTable(gameObject());
}

TweenHeight* TweenHeight::Begin(GameObject* go, float duration, float height) {
  auto* t = BeginTween<TweenHeight>(go, duration);
  if (!t) return nullptr;
  t->from = t->value();
  t->to = height;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
  }
  return t;
}

void TweenHeight::VisitFields(FieldVisitor& v) {
  Tweener::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("updateTable", updateTable);
}

}  // namespace eng::ui
