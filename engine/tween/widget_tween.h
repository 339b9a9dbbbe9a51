#pragma once
// Widget tweens: components that move a value of their own object from `from` to `to` over
// `duration` seconds after `delay`, shaped by an easing method and optionally a curve. An enabled
// tween plays; a one-shot tween switches itself off when it ends and runs its finished callbacks.
// Played in reverse it runs from the end back to the beginning; ping-pong turns around at each end.
// UI tweens ignore the time scale unless asked (a paused game still animates its windows).
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/tween/easing.h"

namespace eng::ui {

class Widget;
class Panel;

enum class TweenStyle : std::uint8_t { Once, Loop, PingPong };

class Tweener : public Component {
 public:
  TweenStyle style = TweenStyle::Once;
  Ease method = Ease::Linear;
  AnimationCurve curve;  // when it has keys, shapes the eased factor (0..1 in, value out)
  float delay = 0;
  float duration = 1;
  bool ignoreTimeScale = true;
  int tweenGroup = 0;

  // Finished callbacks (one-shot tweens, each time they reach an end).
  Event<> onFinished;
  void SetOnFinished(std::function<void()> fn) {
    onFinished.Clear();
    onFinished.Add(std::move(fn));
  }
  void AddOnFinished(std::function<void()> fn) { onFinished.Add(std::move(fn)); }

  // The tween whose finished callbacks are running (null otherwise).
  static Tweener* current();

  float tweenFactor() const { return factor_; }
  void setTweenFactor(float f);
  // Positive while playing forward.
  float amountPerDelta() const;
  bool isPlayingForward() const { return direction_ > 0; }

  void Play(bool forward = true);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Plays the other way from where it stands.
  void Toggle();
  // Back to the beginning of the current direction (0 forward, 1 reverse) and sampled there.
  void ResetToBeginning();
  // Applies the value at factor T (0..1) without playing.
  void Sample(float t, bool isFinished = false);

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  // One step of DT seconds (Update passes the frame time).
  void Advance(float dt);

 protected:
  // Applies the value for an eased factor (0 = from, 1 = to; curves may leave 0..1).
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  // Starts a tween of type T on GO for code: from the current value, played forward from 0.
  template <class T>
  static T* BeginTween(GameObject* go, float duration);

 private:
  void Finish();

  float factor_ = 0;
  float direction_ = 1;
  bool started_ = false;
  double clock_ = 0;
  double startAt_ = 0;
};

class TweenPosition : public Tweener {
  SKY_COMPONENT(UITweenPosition)
 public:
  Vec3 from{0, 0, 0}, to{0, 0, 0};
  bool worldSpace = false;

  Vec3 value() const;
  void setValue(Vec3 v);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }
  static TweenPosition* Begin(GameObject* go, float duration, Vec3 pos, bool worldSpace = false);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override { setValue(from * (1 - f) + to * f); }
};

class TweenScale : public Tweener {
  SKY_COMPONENT(UITweenScale)
 public:
  Vec3 from{1, 1, 1}, to{1, 1, 1};
  bool updateTable = false;  // lays out the table above again while scaling

  Vec3 value() const;
  void setValue(Vec3 v);
  void SetStartToCurrentValue() { from = value(); }
  void SetEndToCurrentValue() { to = value(); }
  static TweenScale* Begin(GameObject* go, float duration, Vec3 scale);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenRotation : public Tweener {
  SKY_COMPONENT(UITweenRotation)
 public:
  Vec3 from{0, 0, 0}, to{0, 0, 0};  // euler degrees

  Vec3 value() const;
  void setValue(Vec3 v);
  static TweenRotation* Begin(GameObject* go, float duration, Vec3 euler);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override { setValue(from * (1 - f) + to * f); }
};

// The alpha of the widget on the object, else of its panel.
class TweenAlpha : public Tweener {
  SKY_COMPONENT(UITweenAlpha)
 public:
  float from = 1, to = 1;

  float value() const;
  void setValue(float a);
  static TweenAlpha* Begin(GameObject* go, float duration, float alpha);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override { setValue(lerp(from, to, f)); }
};

class TweenColor : public Tweener {
  SKY_COMPONENT(UITweenColor)
 public:
  Color from = Color::white(), to = Color::white();

  Color value() const;
  void setValue(Color c);
  static TweenColor* Begin(GameObject* go, float duration, Color color);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override { setValue(lerp(from, to, f)); }
};

class TweenWidth : public Tweener {
  SKY_COMPONENT(UITweenWidth)
 public:
  float from = 100, to = 100;
  bool updateTable = false;

  float value() const;
  void setValue(float w);
  static TweenWidth* Begin(GameObject* go, float duration, float width);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenHeight : public Tweener {
  SKY_COMPONENT(UITweenHeight)
 public:
  float from = 100, to = 100;
  bool updateTable = false;

  float value() const;
  void setValue(float h);
  static TweenHeight* Begin(GameObject* go, float duration, float height);
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnUpdate(float f, bool) override;
};

template <class T>
T* Tweener::BeginTween(GameObject* go, float duration) {
  if (!go) return nullptr;
  T* t = go->GetComponent<T>();
  if (!t) t = go->AddComponent<T>();
  t->started_ = false;
  t->duration = duration;
  t->factor_ = 0;
  t->direction_ = 1;
  t->style = TweenStyle::Once;
  t->curve = AnimationCurve();
  t->onFinished.Clear();  // a callback belongs to one use
  t->SetEnabled(true);
  return t;
}

}  // namespace eng::ui
