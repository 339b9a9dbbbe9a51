/*
 * Plays the looping hand animation of a tutorial hint. FingerTip reads the hint's arguments,
 * places the object and hands over to the tween component of the chosen kind on the same object.
 * Each kind then runs a loop of callbacks: startCycle presses the finger and starts a timed
 * coroutine, the ring and the slide, if there is one, follow, the end of the finger's fade calls
 * fadeFinished, and waitStart resets the parts a frame later and calls startCycle again. A Finger
 * that is gone ends the loop at the next startCycle.
 */
#include "tutorial/finger_tip.h"

#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/sprite.h"
#include "ui/sprite_renderer.h"

namespace sky {

namespace {
// Switches the component and not its object, so tweens on that object can go on while the sprite
// is hidden.
void showPart(const eng::Handle<eng::Component>& part, bool on) {
  if (eng::Component* c = part.get()) c->SetEnabled(on);
}
void resetTween(eng::ui::Tweener* t) {
  if (t) t->ResetToBeginning();
}
void playTween(eng::ui::Tweener* t) {
  if (t) t->PlayForward();
}
}  // namespace

eng::Component* FingerPartSprite(const eng::GameObject* part) {
  if (!part) return nullptr;
  if (auto* s = part->GetComponent<eng::ui::Sprite>()) return s;
  return part->GetComponent<SpriteRenderer>();
}

// ---- FingerTip ----

void FingerTip::VisitFields(eng::FieldVisitor& v) { v.Field("tweenType", tweenType); }

void FingerTip::Initialize(const TipArgs& args) {
  Tip::Initialize(args);
  eng::GameObject* go = gameObject();
  // Without "locPos" the tip sits at its parent's origin, and the same value stands in for a
  // missing "from".
  const eng::Vec3 local = GetVec3("locPos") ? *GetVec3("locPos") : eng::Vec3{0, 0, 0};
  go->setLocalPosition(local);
  auto vec = [this](const char* key, eng::Vec3 otherwise) {
    const eng::Vec3* v = GetVec3(key);
    return v ? *v : otherwise;
  };
  const eng::Vec3 from = vec("from", local), to = vec("to", {0, 0, 0});
  const eng::Vec3 end = vec("end", {0, 0, 0}), scaleFrom = vec("scaleFrom", {0, 0, 0});
  const eng::Vec3 scaleTo = vec("scaleTo", {0, 0, 0});
  if (std::optional<double> kind = GetNumber("tweenType")) tweenType = static_cast<TweenType>(static_cast<int>(*kind));
  const eng::Vec3 zero{0, 0, 0};
  switch (tweenType) {
    case Click:
      if (auto* click = go->GetComponent<FingerTweenClick>()) click->Initialize();
      break;
    case Slide:
      if (auto* slide = go->GetComponent<FingerTweenPosition>()) {
        // A zero vector means not given, for "scaleFrom" as for "end" below. The scale goes in
        // before Initialize, which starts the first press towards fingerScaleTo at once.
        if (scaleFrom != zero) slide->setScale(scaleFrom, scaleTo);
        if (end == zero)
          slide->Initialize(from, to, kSlideSeconds);
        else
          slide->Initialize(from, to, end, kSlideSeconds);
      }
      break;
    default: break;
  }
}

// ---- FingerTweenPosition ----

void FingerTweenPosition::VisitFields(eng::FieldVisitor& v) {
  v.Field("Finger", Finger);
  v.Field("Round", Round);
}

void FingerTweenPosition::setScale(eng::Vec3 scaleFrom, eng::Vec3 scaleTo) {
  gameObject()->setLocalScale(scaleFrom);
  fingerScaleTo = scaleTo;
}

void FingerTweenPosition::setUp(eng::Vec3 from, eng::Vec3 to, float duration) {
  eng::GameObject* finger = Finger.get();
  if (!finger) return;
  sprite = FingerPartSprite(finger);
  // The scales are taken before the first press and punch change them; playSlide and waitStart put
  // them back.
  fingerScale = finger->localScale();
  if (eng::GameObject* round = Round.get()) {
    roundScale = round->localScale();
    roundTweenAlpha = round->GetComponent<eng::ui::TweenAlpha>();
    roundSprite = FingerPartSprite(round);
  }
  tweenAlpha = finger->GetComponent<eng::ui::TweenAlpha>();
  if (auto* fade = tweenAlpha.get()) fade->SetOnFinished([this] { fadeFinished(); });
  tweenPos = finger->GetComponent<eng::ui::TweenPosition>();
  if (!tweenPos) tweenPos = finger->AddComponent<eng::ui::TweenPosition>();
  eng::ui::TweenPosition* first = tweenPos.get();
  // Kept off until playSlide, or the move could run during the press.
  first->SetEnabled(false);
  first->worldSpace = false;
  first->from = from;
  first->to = to;
  first->duration = duration;
  first->SetOnFinished([this] { slideFinished(); });
}

void FingerTweenPosition::Initialize(eng::Vec3 from, eng::Vec3 to, float duration) {
  setUp(from, to, duration);
  // setUp leaves tweenPos null when there is no Finger, and then no cycle begins.
  if (!tweenPos) return;
  startCycle();
}

void FingerTweenPosition::Initialize(eng::Vec3 from, eng::Vec3 to, eng::Vec3 end, float duration) {
  // With 1.5 s in all, the first stage takes 1.125 s and the second 0.375 s.
  setUp(from, to, duration * kFirstStageShare);
  eng::ui::TweenPosition* first = tweenPos.get();
  if (!first) return;
  auto* second = Finger->AddComponent<eng::ui::TweenPosition>();
  second->SetEnabled(false);
  second->from = to;
  second->to = end;
  second->duration = duration * (1 - kFirstStageShare);
  second->SetOnFinished([this] { slideFinished(); });
  tweenPosSecondStage = second;
  // Takes the place of the finish set in setUp: the end of the first stage starts the second, and
  // only the second leads to the fade.
  first->SetOnFinished([this] { playTween(tweenPosSecondStage.get()); });
  startCycle();
}

void FingerTweenPosition::startCycle() {
  eng::GameObject* finger = Finger.get();
  if (!finger) return;
  showPart(roundSprite, false);
  eng::Tweens::ScaleTo(finger, {fingerScaleTo.x, fingerScaleTo.y, finger->localScale().z}, kPressSeconds)
      .owner(this)
      .name("FingerPress");
  StartCoroutine(wiatForFingerPosition(), "wiatForFingerPosition");
}

eng::Routine FingerTweenPosition::wiatForFingerPosition() {
  co_await eng::Wait(kPunchAfter);
  eng::GameObject* round = Round.get();
  // Timing from the press: with a ring the punch runs from 0.2 s to 0.8 s and the slide follows;
  // without one the slide starts at 0.2 s, while the 0.5 s press is still going.
  if (!roundSprite || !round) {
    playSlide();
    co_return;
  }
  eng::Tweens::PunchScale(round, {fingerScaleTo.x, fingerScaleTo.y, 0}, kPunchSeconds)
      .owner(this)
      .onComplete([this] { playSlide(); });
  showPart(roundSprite, true);
}

void FingerTweenPosition::playSlide() {
  if (eng::GameObject* round = Round.get()) round->setLocalScale(roundScale);
  playTween(tweenPos.get());
}

void FingerTweenPosition::slideFinished() {
  // The finger's fade alone carries the loop on; the ring's fade gets no finish callback here.
  playTween(tweenAlpha.get());
  playTween(roundTweenAlpha.get());
  // A finger without a fade starts over at once.
  if (!tweenAlpha) fadeFinished();
}

void FingerTweenPosition::fadeFinished() {
  showPart(sprite, false);
  StartCoroutine(waitStart(), "waitStart");
}

eng::Routine FingerTweenPosition::waitStart() {
  co_await eng::NextFrame();
  showPart(sprite, true);
  // Both position tweens move the same finger, so the first stage is reset last: it leaves the
  // finger at its own start and not at the second stage's.
  resetTween(tweenPosSecondStage.get());
  resetTween(tweenAlpha.get());
  resetTween(roundTweenAlpha.get());
  resetTween(tweenPos.get());
  // Without this the next press would start from the pressed size and show no movement.
  if (eng::GameObject* finger = Finger.get()) finger->setLocalScale(fingerScale);
  startCycle();
}

// ---- FingerTweenClick ----

void FingerTweenClick::VisitFields(eng::FieldVisitor& v) {
  v.Field("Finger", Finger);
  v.Field("Round", Round);
  v.Field("HandDelay", HandDelay);
}

void FingerTweenClick::Initialize() {
  eng::GameObject* finger = Finger.get();
  if (!finger) return;
  tweenScale = finger->GetComponent<eng::ui::TweenScale>();
  tweenAlpha = finger->GetComponent<eng::ui::TweenAlpha>();
  if (auto* fade = tweenAlpha.get()) fade->SetOnFinished([this] { fadeFinished(); });
  if (eng::GameObject* round = Round.get()) {
    roundTweenAlpha = round->GetComponent<eng::ui::TweenAlpha>();
    // At scale zero the ring can't be seen until wiatForFinger grows it.
    round->setLocalScale({0, 0, 0});
  }
  fingerScale = finger->localScale();
  startCycle();
}

void FingerTweenClick::startCycle() {
  eng::GameObject* finger = Finger.get();
  if (!finger) return;
  eng::Tweens::ScaleTo(finger, {0.5f, 0.5f, finger->localScale().z}, kPressSeconds).owner(this).name("FingerPress");
  StartCoroutine(wiatForFinger(), "wiatForFinger");
}

eng::Routine FingerTweenClick::wiatForFinger() {
  // HandDelay is read as the wait goes: its owner may set it right after the finger is put.
  const double start = eng::Time::time();
  auto delayPassed = [this, start] { return eng::Time::time() - start >= HandDelay; };
  co_await eng::Until(delayPassed);
  eng::GameObject* round = Round.get();
  if (!round) {
    ringFinished();
    co_return;
  }
  // With the default delay the ring grows from 0.5 s to 0.9 s after the press began, so the
  // finger's fade starts before the 1 s press has ended.
  eng::Tweens::ScaleTo(round, {4, 4, 1}, kRingSeconds).owner(this).onComplete([this] {
    ringFinished();
  });
  playTween(roundTweenAlpha.get());
}

void FingerTweenClick::ringFinished() {
  resetTween(roundTweenAlpha.get());
  if (eng::GameObject* round = Round.get()) round->setLocalScale({0, 0, 0});
  playTween(tweenAlpha.get());
  if (!tweenAlpha) fadeFinished();
}

void FingerTweenClick::fadeFinished() { StartCoroutine(waitStart(), "waitStart"); }

eng::Routine FingerTweenClick::waitStart() {
  co_await eng::NextFrame();
  resetTween(tweenAlpha.get());
  resetTween(tweenScale.get());
  // Comes after the tween reset, so the size saved in Initialize is the one the next press starts
  // from.
  if (eng::GameObject* finger = Finger.get()) finger->setLocalScale(fingerScale);
  startCycle();
}

}  // namespace sky
