// Widget tweens: forward and reverse, ping-pong and loop, finished callbacks, reset, delay, sample,
// curves, the value each kind drives, time scale, and templates.
#include <boost/json.hpp>

#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec3;
using namespace eng::ui;

// Frames run at 1/60 s; a one-second tween ends on the 61st frame after it is played.
class TweenTest : public UiTest {
 protected:
  // The tween is switched off as soon as it is added, so no frame can move it before a test has
  // set its style, delay or duration and played it. The finished count runs on through a whole
  // test, over several plays.
  void SetUp() override {
    UiTest::SetUp();
    go = AddChild(root->gameObject(), "Moving");
    tween = go->AddComponent<TweenPosition>();
    tween->SetEnabled(false);
    tween->from = {0, 0, 0};
    tween->to = {100, 0, 0};
    tween->duration = 1;
    tween->onFinished += [this] { ++finished; };
  }
  float x() const { return go->localPosition().x; }

  GameObject* go = nullptr;
  TweenPosition* tween = nullptr;
  int finished = 0;
};

TEST_F(TweenTest, PlaysForwardThenReverseAndFinishesOnceEachTime) {
  tween->PlayForward();
  EXPECT_FLOAT_EQ(x(), 0);  // sampled at once
  // One frame moves x by 100 / 60, about 1.67, so a tolerance of 0.5 still catches a tween that is
  // one frame early or late. These 30 frames and the 31 below make up the 61 it needs to end.
  RunFrames(30);
  EXPECT_NEAR(x(), 50, 0.5f);
  RunFrames(31);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FALSE(tween->enabled());
  EXPECT_EQ(finished, 1);
  RunFrames(10);
  EXPECT_EQ(finished, 1);

  // Reverse runs from where the tween stands, at 100, back down to 0, and adds its own finish to
  // the same count.
  tween->PlayReverse();
  RunFrames(30);
  EXPECT_NEAR(x(), 50, 0.5f);
  RunFrames(31);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, PingPongTurnsAroundAndLoopStartsOverWithoutFinishing) {
  tween->style = TweenStyle::PingPong;
  tween->PlayForward();
  // 90 frames are 1.5 s: up to 100 in the first second, then half way back. Another 60 go down to
  // 0 and up to 50 again. As x is 50 both times, only the direction tells the two legs apart.
  RunFrames(90);
  EXPECT_NEAR(x(), 50, 0.5f);
  EXPECT_FALSE(tween->isPlayingForward());
  RunFrames(60);
  EXPECT_NEAR(x(), 50, 0.5f);
  EXPECT_TRUE(tween->isPlayingForward());

  tween->style = TweenStyle::Loop;
  tween->ResetToBeginning();  // the next frame starts it again without moving it
  // One starting frame and 75 moving ones make 1.25 s, so the loop has wrapped once and stands at
  // 25. The count of 0 below covers the ping-pong part as well.
  RunFrames(76);
  EXPECT_NEAR(x(), 25, 0.5f);
  EXPECT_TRUE(tween->enabled());
  EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, AReverseLoopWrapsToo) {
  tween->style = TweenStyle::Loop;
  tween->PlayReverse();
  RunFrames(1);
  tween->ResetToBeginning();
  // The reset has put x at 100, the start of a reverse run. One frame starts it and 15 take off
  // 25, leaving 75; 60 more are one whole lap and end at the same place.
  RunFrames(16);
  EXPECT_NEAR(x(), 75, 0.5f);
  RunFrames(60);
  EXPECT_NEAR(x(), 75, 0.5f);
}

TEST_F(TweenTest, ResetGoesBackToTheStartOfTheDirection) {
  tween->PlayForward();
  RunFrames(30);
  tween->ResetToBeginning();
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 0);
  // The direction picks the end that a reset returns to: `from` after PlayForward, `to` after
  // PlayReverse.
  tween->PlayReverse();
  tween->ResetToBeginning();
  EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(TweenTest, DelayHoldsTheStart) {
  tween->delay = 0.5f;
  tween->PlayForward();
  // 24 frames are 0.4 s, still inside the delay. After 60 frames the delay has used 0.5 s and the
  // motion 0.5 s, hence 50; the tolerance of 2.5 allows a slip of one frame but not of two.
  RunFrames(24);
  EXPECT_FLOAT_EQ(x(), 0);
  RunFrames(36);
  EXPECT_NEAR(x(), 50, 2.5f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOfItsDirection) {
  tween->duration = 0;
  // No frame runs in this test: the jump and the finished callback both happen inside the Play
  // call.
  tween->PlayForward();
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(finished, 1);
  tween->PlayReverse();
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, SampleAppliesTheEasingAndTheCurve) {
  tween->method = eng::Ease::OutQuad;
  // OutQuad gives 1 - (1 - 0.5)² = 0.75 at the half. The method then goes back to Linear, so that
  // the curve alone shapes the later samples.
  tween->Sample(0.5f);
  EXPECT_NEAR(x(), 75, 1e-3f);
  tween->method = eng::Ease::Linear;
  // Up to 1 at the middle and down again.
  tween->curve = eng::AnimationCurve({{0, 0, 0, 2}, {0.5f, 1, 2, -2}, {1, 0, -2, 0}});
  tween->Sample(0.5f);
  EXPECT_NEAR(x(), 100, 1e-3f);
  // The curve falls from 1 with slope -2, so a quarter past the middle it is at 1 - 2 * 0.25 =
  // 0.5.
  tween->Sample(0.75f);
  EXPECT_NEAR(x(), 50, 1e-3f);
  EXPECT_FALSE(tween->enabled());  // sampling does not play
}

TEST_F(TweenTest, UiTweensIgnoreTheTimeScaleUnlessAsked) {
  eng::Time::setTimeScale(0);
  tween->PlayForward();
  RunFrames(30);
  EXPECT_NEAR(x(), 50, 0.5f);
  tween->ignoreTimeScale = false;
  // With the scale at 0 no scaled time passes, so the tween stays where the first 30 frames left
  // it.
  RunFrames(30);
  EXPECT_NEAR(x(), 50, 0.5f);
  // The scale is global, not part of the tween, so it is put back by hand.
  eng::Time::setTimeScale(1);
}

TEST_F(TweenTest, FinishedCallbacksSeeTheTweenThatFinished) {
  Tweener* seen = nullptr;
  tween->AddOnFinished([&] { seen = Tweener::current(); });
  tween->duration = 0.1f;
  tween->PlayForward();
  RunFrames(10);
  EXPECT_EQ(seen, tween);
  // The current tween is set only while callbacks run, so a callback must read it at once and not
  // later.
  EXPECT_EQ(Tweener::current(), nullptr);
}

TEST_F(UiTest, EachKindDrivesItsValue) {
  auto* sprite = Add<Sprite>("S", {0, 0}, {100, 40});
  GameObject* s = sprite->gameObject();

  // Begin takes the duration before the target and starts from the value the object has: width
  // goes from 100 to 300 and passes 200 at the half, scale from 1 to 2 passes 1.5.
  auto* alpha = TweenAlpha::Begin(s, 1, 0);
  auto* colour = TweenColor::Begin(s, 1, {1, 0, 0, 0});
  auto* width = TweenWidth::Begin(s, 1, 300);
  auto* scale = TweenScale::Begin(s, 1, {2, 2, 2});
  RunFrames(30);
  EXPECT_NEAR(sprite->width(), 200, 2);
  EXPECT_NEAR(s->localScale().x, 1.5f, 0.02f);
  EXPECT_NEAR(sprite->color().g, 0.5f, 0.02f);
  // The colour tween runs after the alpha tween on the same widget, and carries alpha too.
  EXPECT_NEAR(sprite->alpha(), colour->value().a, 1e-6f);
  RunFrames(31);
  EXPECT_FLOAT_EQ(sprite->width(), 300);
  EXPECT_FLOAT_EQ(s->localScale().y, 2);
  EXPECT_EQ(sprite->color(), (eng::Color{1, 0, 0, 0}));
  EXPECT_FALSE(alpha->enabled() || colour->enabled() || width->enabled() || scale->enabled());

  // Without a widget, an alpha tween drives the panel on the object.
  auto* pgo = AddChild(root->gameObject(), "P");
  auto* panel = pgo->AddComponent<Panel>();
  TweenAlpha::Begin(pgo, 0.5f, 0.25f);
  RunFrames(40);
  EXPECT_FLOAT_EQ(panel->alpha, 0.25f);
}

TEST_F(UiTest, ObjectFadesReachWidgetsAsColourTargets) {
  auto* s = Add<Sprite>("S", {0, 0}, {10, 10});
  auto* child = Add<Label>("L", {0, 0}, {10, 10}, 0, s->gameObject());
  // FadeTo takes the target before the duration, the other way round from Begin. The child gets
  // 0.2 itself, not a share of its parent's alpha.
  eng::Tweens::FadeTo(s->gameObject(), 0.2f, 0.5f);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(s->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(child->alpha(), 0.2f);
}

TEST_F(UiTest, AFadeCanSwitchItsObjectOffWhenItEndsAtZero) {
  auto* sprite = Add<Sprite>("Fade", {0, 0}, {10, 10});
  auto* fade = TweenAlpha::Begin(sprite->gameObject(), 0.2f, 0);
  fade->AddOnFinished([] {
    // The callback captures nothing and finds its tween through current(). The cast holds because
    // it was added to a TweenAlpha, and the comparison with 0 needs the last sample to land
    // exactly on the target.
    auto* t = static_cast<TweenAlpha*>(Tweener::current());
    if (t->value() == 0) t->gameObject()->SetActive(false);
  });
  RunFrames(20);
  EXPECT_FALSE(sprite->gameObject()->activeSelf());
}

TEST_F(UiTest, BeginReplacesTheFinishedCallbacksOfTheLastUse) {
  auto* go = AddChild(root->gameObject(), "T");
  int first = 0, second = 0;
  TweenPosition::Begin(go, 0.1f, {10, 0, 0})->AddOnFinished([&] { ++first; });
  RunFrames(10);
  // The second Begin works on the same object. Had the first callback stayed, `first` would be 2
  // after this run.
  TweenPosition::Begin(go, 0.1f, {20, 0, 0})->AddOnFinished([&] { ++second; });
  RunFrames(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(go->localPosition().x, 20);
}

TEST_F(UiTest, TweensComeFromTemplates) {
  auto node = boost::json::parse(R"({
    "name": "Pop",
    "components": [
      {"type": "UITweenScale", "enabled": false, "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.5,
       "style": 2, "method": "OutBack", "curve": [0, 0, 0, 1, 1, 1, 1, 0], "delay": 0.25},
      {"type": "UITweenAlpha", "method": "NoSuchCurve", "from": 0, "to": 1}
    ]})");
  auto* go = eng::Instantiate(node, root->gameObject());
  auto* ts = go->GetComponent<TweenScale>();
  ASSERT_NE(ts, nullptr);
  EXPECT_FALSE(ts->enabled());
  EXPECT_EQ(ts->style, TweenStyle::PingPong);
  EXPECT_EQ(ts->method, eng::Ease::OutBack);
  // The curve is a flat list with four numbers to a key, so its eight numbers make two keys.
  EXPECT_EQ(ts->curve.keys().size(), 2u);
  EXPECT_FLOAT_EQ(ts->delay, 0.25f);
  EXPECT_EQ(ts->to, (Vec3{1, 1, 1}));
  // An unknown method name falls back to Linear and is logged; the component is still made.
  EXPECT_EQ(go->GetComponent<TweenAlpha>()->method, eng::Ease::Linear);
  EXPECT_TRUE(Logged("NoSuchCurve"));

  // A copy keeps the tween's settings.
  auto* copy = eng::Instantiate(go, root->gameObject());
  EXPECT_EQ(copy->GetComponent<TweenScale>()->method, eng::Ease::OutBack);
  EXPECT_EQ(copy->GetComponent<TweenScale>()->curve.keys().size(), 2u);
}

}  // namespace
}  // namespace sky::test
