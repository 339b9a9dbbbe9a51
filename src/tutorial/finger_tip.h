#pragma once
// FingerTip: the hand that shows a young player what to do, either tapping on a spot or pressing
// and sliding from one spot to another (a seed onto a field, a recipe into the queue). Its two
// children, "Finger" (the hand) and "Round" (the ring under it), are animated by the component of
// its kind, which loops for as long as the tip exists.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "ui/lithe_window.h"

namespace eng::ui {
class TweenAlpha;
class TweenPosition;
class TweenScale;
}  // namespace eng::ui

namespace sky {

class FingerTip : public Tip {
  SKY_COMPONENT(FingerTip)

 public:
  // Any whole number may come from a hint's arguments; those outside the two animate nothing.
  enum TweenType : int { Slide = 0, Click = 1 };
  static constexpr float kSlideSeconds = 1.5f;

  TweenType tweenType = Slide;  // the template's kind, unless "tweenType" says otherwise

  // The base reading, then "from", "to", "tweenType", "end", "scaleFrom", "scaleTo"; the animation
  // of the kind starts.
  void Initialize(const TipArgs& args) override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// The sprite of a finger part: an interface sprite or a world one (null without either).
eng::Component* FingerPartSprite(const eng::GameObject* part);

// The slide: press, a ring's punch, the move (in one stage or two), the fade, and again.
class FingerTweenPosition : public eng::Component {
  SKY_COMPONENT(FingerTweenPosition)

 public:
  static constexpr float kPressSeconds = 0.5f;
  static constexpr double kPunchAfter = 0.2;
  static constexpr float kPunchSeconds = 0.6f;
  static constexpr float kFirstStageShare = 0.75f;

  eng::Handle<eng::GameObject> Finger, Round;
  eng::Handle<eng::ui::TweenPosition> tweenPos;
  eng::Handle<eng::ui::TweenPosition> tweenPosSecondStage;  // only for a slide in two stages
  eng::Handle<eng::ui::TweenAlpha> tweenAlpha;
  eng::Handle<eng::Component> sprite;
  eng::Handle<eng::ui::TweenAlpha> roundTweenAlpha;  // may be absent
  eng::Vec3 fingerScale{1, 1, 1};
  eng::Vec3 fingerScaleTo{0.8f, 0.8f, 0.8f};
  eng::Vec3 roundScale{1, 1, 1};
  eng::Handle<eng::Component> roundSprite;  // may be absent

  // The tip itself takes SCALEFROM; the press goes to SCALETO.
  void setScale(eng::Vec3 scaleFrom, eng::Vec3 scaleTo);
  void Initialize(eng::Vec3 from, eng::Vec3 to, float duration);
  void Initialize(eng::Vec3 from, eng::Vec3 to, eng::Vec3 end, float duration);

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void setUp(eng::Vec3 from, eng::Vec3 to, float duration);
  void startCycle();
  void playSlide();
  void slideFinished();
  void fadeFinished();
  eng::Routine wiatForFingerPosition();
  eng::Routine waitStart();
};

// The tap: the finger shrinks, the ring grows and fades under it, the finger fades, and again.
class FingerTweenClick : public eng::Component {
  SKY_COMPONENT(FingerTweenClick)

 public:
  static constexpr float kPressSeconds = 1;
  static constexpr float kRingSeconds = 0.4f;

  eng::Handle<eng::GameObject> Finger, Round;
  float HandDelay = 0.5f;  // from the start of the press to the ring
  eng::Handle<eng::ui::TweenScale> tweenScale;
  eng::Handle<eng::ui::TweenAlpha> tweenAlpha;
  eng::Handle<eng::ui::TweenAlpha> roundTweenAlpha;
  eng::Vec3 fingerScale{1, 1, 1};

  void Initialize();
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void startCycle();
  void ringFinished();
  void fadeFinished();
  eng::Routine wiatForFinger();
  eng::Routine waitStart();
};

}  // namespace sky
