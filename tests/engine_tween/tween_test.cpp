/*
 * Plays tweens of position, rotation, scale, colour and plain values on a fixed 0.05 s step and
 * checks where they stand after a known number of frames, so 20 frames make one second. A tween is
 * started through Tweens, which keeps it by target, and is shaped by chained calls such as ease,
 * delay and loops before the first frame runs. The frames then advance it, call its callbacks and
 * drop it when it ends. The tests cover that life in turn: sampling, start values, loops, and the
 * ways to end early, be it by stop, replacement, a destroyed object or a throwing callback.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// A colour-bearing component, as sprites and labels are.
struct Tinted : Component, ColorTarget {
  // Colour tweens reach the component through the two overrides below. The field itself is what
  // the tests read back.
  Color color = Color::white();
  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
};

// Frames of 0.05 s, so sampled times fall on frames.
class TweenTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::SetFrameStepOverride(0.05);
    go = GameObject::Create("Box");
  }
  static void Frames(int n) { RunFrames(n); }
  GameObject* go = nullptr;
};

// The default tolerance suits values sampled on the way. Tests pass a tighter one for end values,
// which should be hit almost exactly.
void ExpectNear(Vec3 actual, Vec3 expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

struct CurveCase {
  Ease ease;
  int frames;      // of 0.05 s, into a 1 s tween from 0 to 10
  float expected;  // x
};

// Joins the tween fixture with a test parameter, so a single body serves every curve.
class TweenCurveTest : public TweenTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(TweenCurveTest, MoveSamplesTheCurve) {
  auto c = GetParam();
  // The frame count over 20 is the progress. InQuad after 10 frames is at 0.5, and 0.5 squared
  // times 10 gives 2.5. InOutCubic after 5 is at 0.25, and 4 * 0.25 cubed times 10 gives 0.625.
  Tweens::MoveTo(go, {10, 0, 0}, 1.0f).ease(c.ease);
  Frames(c.frames);
  EXPECT_NEAR(go->position().x, c.expected, 2e-3f) << easeName(c.ease) << " after " << c.frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Curves, TweenCurveTest,
                         ::testing::Values(CurveCase{Ease::Linear, 5, 2.5f}, CurveCase{Ease::Linear, 10, 5.0f},
                                           CurveCase{Ease::InQuad, 10, 2.5f}, CurveCase{Ease::OutQuad, 10, 7.5f},
                                           CurveCase{Ease::InOutCubic, 5, 0.625f},
                                           CurveCase{Ease::OutBounce, 10, 7.65625f},
                                           CurveCase{Ease::InBack, 10, -0.876975f},  // overshoots backwards
                                           CurveCase{Ease::OutExpo, 10, 9.6875f},
                                           CurveCase{Ease::InOutSine, 10, 5.0f},
                                           CurveCase{Ease::OutSine, 20, 10.0f},   // the end is exact
                                           CurveCase{Ease::OutElastic, 30, 10.0f}),  // and stays
                         [](const ::testing::TestParamInfo<CurveCase>& i) {
                           // GoogleTest needs unique test names, and Linear occurs twice, so the
                           // frame count is part of the name.
                           return std::string(easeName(i.param.ease)) + "_" + std::to_string(i.param.frames);
                         });

// The child moves in local space while its parent scales and turns, so its local position is the
// one to check. The parent carries no colour itself, which makes the child's tint proof that a
// fade goes down the tree.
TEST_F(TweenTest, EachKindReachesItsTargetThroughTheMiddle) {
  auto* child = GameObject::Create("Child", go);
  go->setPosition({100, 0, 0});
  auto* tint = child->AddComponent<Tinted>();
  float value = -1;
  go->setLocalEulerAngles({0, 0, 0});

  Tweens::MoveTo(child, {2, 4, 0}, 1, Space::Local);
  Tweens::ScaleTo(go, {3, 3, 1}, 1);
  Tweens::RotateTo(go, {0, 0, 90}, 1);
  Tweens::FadeTo(go, 0, 1);  // reaches the child's tint
  Tweens::Value(10, 20, 1, [&](float v) { value = v; });
  Frames(10);
  ExpectNear(child->localPosition(), {1, 2, 0});
  ExpectNear(go->localScale(), {2, 2, 1});
  EXPECT_NEAR(go->localEulerAngles().z, 45, 1e-3f);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(tint->color.r, 1, 1e-6f);  // a fade leaves the colour
  EXPECT_NEAR(value, 15, 1e-3f);
  Frames(10);
  ExpectNear(child->localPosition(), {2, 4, 0}, 1e-6f);
  ExpectNear(go->localScale(), {3, 3, 1}, 1e-6f);
  EXPECT_FLOAT_EQ(tint->color.a, 0);
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_FALSE(Tweens::IsTweening(go));
}

// Moves and turns add to the start value, but a scale multiplies it: {2, 2, 2} by {2, 0.5, 1}
// gives {4, 1, 2}. The angle is left at 350 + 20 = 370 and not wrapped to 10.
TEST_F(TweenTest, RelativeTweensAddToWhereTheObjectIsAtTheStart) {
  go->setPosition({1, 1, 0});
  go->setLocalScale({2, 2, 2});
  go->setLocalEulerAngles({0, 0, 350});
  Tweens::MoveBy(go, {0, 5, 0}, 1);
  Tweens::ScaleBy(go, {2, 0.5f, 1}, 1);
  Tweens::RotateBy(go, {0, 0, 20}, 1);
  Frames(20);
  ExpectNear(go->position(), {1, 6, 0});
  ExpectNear(go->localScale(), {4, 1, 2});
  EXPECT_NEAR(go->localEulerAngles().z, 370, 1e-3f);  // by: the way it was told
}

// From 350 to 10 the short way is 20 degrees up, through 360. Going down would pass 180 at the
// middle. The angle is stored unwrapped, so the test expects 360 and not 0.
TEST_F(TweenTest, RotateToTakesTheShorterWayRound) {
  go->setLocalEulerAngles({0, 0, 350});
  Tweens::RotateTo(go, {0, 0, 10}, 1);
  Frames(10);
  EXPECT_NEAR(go->localEulerAngles().z, 360, 1e-3f);
}

// The tween needs 10 frames and the test runs 30, so a callback that ran again after the end would
// be counted.
TEST_F(TweenTest, CompletionRunsOnceWithTheExactEndValue) {
  int completed = 0, started = 0;
  std::vector<float> progress;
  Tweens::MoveTo(go, {3, 0, 0}, 0.5f)
      .ease(Ease::OutQuad)
      .onStart([&] { ++started; })
      .onUpdate([&](float p) { progress.push_back(p); })
      .onComplete([&] {
        ++completed;
        EXPECT_FALSE(Tweens::IsTweening(go));  // over by the time it is told
      });
  // The tween is listed as soon as it is made, before any frame has run.
  EXPECT_TRUE(Tweens::IsTweening(go));
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(go->position(), (Vec3{3, 0, 0}));
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// The callback is attached after MoveTo returns and still runs, so even a tween without length
// waits for a tick to complete.
TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstTick) {
  int completed = 0;
  Tweens::MoveTo(go, {5, 0, 0}, 0).onComplete([&] { ++completed; });
  Frames(1);
  EXPECT_EQ(go->position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItStarts) {
  Tweens::MoveTo(go, {10, 0, 0}, 1).delay(0.5f);
  Frames(5);
  EXPECT_EQ(go->position().x, 0);
  go->setPosition({4, 0, 0});  // moved meanwhile: the tween goes on from here
  // 0.75 s have passed, of which 0.5 were the delay. The start value was read as the delay ended,
  // so x has gone a quarter of the way from 4 to 10: 5.5.
  Frames(10);  // 0.25 s into the tween
  EXPECT_NEAR(go->position().x, 4 + 6 * 0.25f, 1e-3f);
  EXPECT_TRUE(Tweens::IsTweening(go));
}

TEST_F(TweenTest, FromOverridesTheStartValue) {
  go->setPosition({7, 7, 7});
  // All three axes start from the given point, so y and z are 0 as well, not on their way down
  // from 7.
  Tweens::MoveTo(go, {10, 0, 0}, 1).from(Vec3{0, 0, 0});
  Frames(10);
  ExpectNear(go->position(), {5, 0, 0});
}

TEST_F(TweenTest, RestartLoopsReplayFromTheStart) {
  int completed = 0;
  // Three loops mean three plays in all, 60 frames, and onComplete waits for the last of them.
  Tweens::MoveTo(go, {10, 0, 0}, 1).loops(3, LoopType::Restart).onComplete([&] { ++completed; });
  Frames(30);  // 1.5 s: half way through the second play
  EXPECT_NEAR(go->position().x, 5, 1e-3f);
  Frames(20);  // 2.5 s
  EXPECT_NEAR(go->position().x, 5, 1e-3f);
  EXPECT_EQ(completed, 0);
  Frames(20);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(go->position().x, 10);
}

TEST_F(TweenTest, PingPongGoesThereAndBack) {
  int completed = 0;
  // For PingPong each direction counts as a loop, so 2 is one trip there and back.
  Tweens::MoveTo(go, {10, 0, 0}, 1).ease(Ease::InQuad).loops(2, LoopType::PingPong).onComplete([&] { ++completed; });
  Frames(10);
  EXPECT_NEAR(go->position().x, 2.5f, 1e-3f);
  Frames(10);
  Frames(10);  // 1.5 s: coming back along the same curve
  // The way back runs the curve in reverse: at 1.5 s it is read at 0.5, giving 2.5. Easing the
  // return as a fresh move from 10 to 0 would give 7.5 here.
  EXPECT_NEAR(go->position().x, 2.5f, 1e-3f);
  Frames(20);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(go->position().x, 0);  // an even count ends where it began
}

TEST_F(TweenTest, EndlessPingPongNeverCompletesUntilStopped) {
  int completed = 0;
  // A loop count of -1 repeats without end, so only Stop takes this tween away. Stop returns how
  // many tweens it removed and leaves the scale where it was.
  Tweens::ScaleTo(go, {1.2f, 1.2f, 1}, 1).loops(-1, LoopType::PingPong).name("SellElement").onComplete([&] {
    ++completed;
  });
  Frames(210);  // 10.5 s: half way through the eleventh pass
  EXPECT_NEAR(go->localScale().x, 1.1f, 1e-3f);
  EXPECT_TRUE(Tweens::IsTweening(go, "SellElement"));
  EXPECT_EQ(Tweens::Stop(go, "SellElement"), 1);
  Vec3 held = go->localScale();
  Frames(20);
  EXPECT_EQ(go->localScale(), held);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, StopRemovesWithoutCallbacksAndStopByNameLeavesTheOthers) {
  int completed = 0;
  Tweens::MoveTo(go, {10, 0, 0}, 1).name("move").onComplete([&] { ++completed; });
  Tweens::ScaleTo(go, {2, 2, 2}, 1).name("grow").onComplete([&] { ++completed; });
  Frames(5);
  EXPECT_EQ(Tweens::Count(go), 2);
  EXPECT_EQ(Tweens::Stop(go, "move"), 1);
  EXPECT_FALSE(Tweens::IsTweening(go, "move"));
  EXPECT_TRUE(Tweens::IsTweening(go, "grow"));
  float x = go->position().x;
  Frames(20);
  EXPECT_EQ(go->position().x, x);  // stays where it was stopped
  EXPECT_EQ(completed, 1);         // the scale finished
  Tweens::MoveTo(go, {1, 0, 0}, 1).onComplete([&] { ++completed; });
  // The tween is stopped before it had a frame. A result of 1 also shows that the finished scale
  // tween is no longer counted.
  EXPECT_EQ(Tweens::Stop(go), 1);
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tweens::IsTweening(go));
}

// Complete jumps to the end value and runs onComplete within the call, without a frame. Kill drops
// the tween where it stands and runs no callback.
TEST_F(TweenTest, KillAndCompleteOnAHandle) {
  int completed = 0;
  Tween t = Tweens::MoveTo(go, {10, 0, 0}, 1).onComplete([&] { ++completed; });
  Frames(2);
  t.Complete();
  EXPECT_EQ(go->position().x, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.active());
  t.Complete();  // a finished tween's handle does nothing
  // The setters on a finished handle are ignored too: they neither revive the tween nor run its
  // callback again.
  t.ease(Ease::OutBack).delay(3);
  EXPECT_EQ(completed, 1);

  Tween k = Tweens::MoveTo(go, {0, 0, 0}, 1).onComplete([&] { ++completed; });
  k.Kill();
  Frames(30);
  EXPECT_EQ(go->position().x, 10);
  EXPECT_EQ(completed, 1);
}

// An object has one running move at a time. The second takes over from wherever the first had got
// to, and the first ends without its onComplete, while the scale runs on to its end.
TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
  int firstDone = 0, secondDone = 0;
  Tweens::MoveTo(go, {10, 0, 0}, 1).onComplete([&] { ++firstDone; });
  Tweens::ScaleTo(go, {2, 2, 2}, 1);  // another kind stays
  Frames(5);
  Tweens::MoveTo(go, {0, 10, 0}, 1).onComplete([&] { ++secondDone; });
  Frames(30);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_NEAR(go->position().y, 10, 1e-6f);
  EXPECT_EQ(go->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, ADelayedTweenDoesNotCutTheRunningOneUntilItStarts) {
  // Chained moves: the second waits for the first.
  std::vector<std::string> order;
  Tweens::MoveTo(go, {10, 0, 0}, 1).onComplete([&] { order.push_back("first"); });
  // Replacement happens when a tween starts, not when it is made. The delay equals the first
  // move's length, so that move still completes and reports before the second takes over.
  Tweens::MoveTo(go, {10, 10, 0}, 1).delay(1).onComplete([&] { order.push_back("second"); });
  Frames(45);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(go->position(), (Vec3{10, 10, 0}));
}

TEST_F(TweenTest, ADestroyedObjectsTweensEndWithoutCallbacks) {
  int calls = 0;
  Tweens::MoveTo(go, {10, 0, 0}, 1).onUpdate([&](float) { ++calls; }).onComplete([&] { ++calls; });
  Tweens::FadeTo(go, 0, 1).delay(0.5f).onStart([&] { ++calls; });
  Frames(2);
  Destroy(go);
  Frames(1);  // alive until the end of this frame
  // Destroy takes effect at the end of the frame, so that frame may still call onUpdate. The count
  // is therefore taken after it. The delayed fade must not report a start either.
  int before = calls;
  Frames(40);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  go = nullptr;
}

// A value tween has no target object to end it, so its lifetime is tied to an owner, given either
// by owner() or as the last argument. Without one, the callback would keep running after the thing
// it serves is gone.
TEST_F(TweenTest, AnOwnersDeathEndsTheTweensItOwns) {
  auto* ownerObject = GameObject::Create("Owner");
  auto* owner = ownerObject->AddComponent<Tinted>();
  int calls = 0;
  Tweens::Value(0, 1, 1, [&](float) { ++calls; }).owner(owner).onComplete([&] { ++calls; });
  Tweens::Value(0, 1, 1, [&](float) { ++calls; }, ownerObject);
  Frames(2);
  int before = calls;
  DestroyImmediate(ownerObject);  // gone at once, before the next tick
  Frames(30);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyingTheObjectInsideACallbackIsSafe) {
  int completed = 0;
  Tweens::MoveTo(go, {1, 0, 0}, 0.1f).onUpdate([&](float p) {
    // The object dies while its own tween is being advanced. The runner must not touch the object
    // or call this lambda again, since go then dangles, and the scale tween on the same object
    // must end as well.
    if (p > 0.4f) DestroyImmediate(go);
  });
  Tweens::ScaleTo(go, {2, 2, 2}, 1).onComplete([&] { ++completed; });
  Frames(30);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  go = nullptr;
}

// The second move is added while the runner is in the middle of reporting the first. Both take 10
// frames, so 25 are enough for the chain.
TEST_F(TweenTest, CallbacksMayChainNewTweens) {
  Tweens::MoveTo(go, {1, 0, 0}, 0.5f).onComplete([this] {
    Tweens::MoveTo(go, {1, 1, 0}, 0.5f).onComplete([this] { go->setName("done"); });
  });
  Frames(25);
  EXPECT_EQ(go->name(), "done");
  EXPECT_EQ(go->position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, AFailingCallbackEndsOnlyItsTween) {
  int completed = 0;
  // The exception must not leave the tick: it is logged, and the scale tween beside it still
  // completes.
  Tweens::MoveTo(go, {1, 0, 0}, 0.2f).onUpdate([](float) { throw std::runtime_error("bad"); });
  Tweens::ScaleTo(go, {2, 2, 2}, 0.2f).onComplete([&] { ++completed; });
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Logged("bad"));
}

TEST_F(TweenTest, ScaledTimeStopsWithTheClockAndUnscaledTimeDoesNot) {
  auto* other = GameObject::Create("Other");
  Tweens::MoveTo(go, {10, 0, 0}, 1);
  Tweens::MoveTo(other, {10, 0, 0}, 1).unscaledTime();
  Time::setTimeScale(0);
  // With the time scale at 0, only the unscaled tween moves: ten steps of 0.05 s bring it half
  // way.
  for (int i = 0; i < 10; ++i) Engine::Step(0.05);
  EXPECT_EQ(go->position().x, 0);
  EXPECT_NEAR(other->position().x, 5, 1e-3f);
  // Each frame now counts as 0.1 game seconds, so five frames bring the scaled tween half way.
  Time::setTimeScale(2);
  Frames(5);  // 0.5 game seconds
  EXPECT_NEAR(go->position().x, 5, 1e-3f);
}

// The 10 paused frames do not count: after resuming, 5 more frames lead from 2.5 to 5, with no
// jump.
TEST_F(TweenTest, PauseHoldsTheTween) {
  Tweens::MoveTo(go, {10, 0, 0}, 1);
  Frames(5);
  Tweens::Pause(go);
  Frames(10);
  EXPECT_NEAR(go->position().x, 2.5f, 1e-3f);
  Tweens::Pause(go, false);
  Frames(5);
  EXPECT_NEAR(go->position().x, 5, 1e-3f);
}

// A tween made inside Update shows its start value in that frame and gets its first step in the
// next one, so 10 further frames make exactly 0.5 s. One made between frames already advances by a
// full step in the first frame after it.
TEST_F(TweenTest, ATweenMadeDuringAFrameShowsItsStartThatFrame) {
  struct Starter : Component {
    void Update() override {
      if (Time::frameCount() == 3) Tweens::MoveTo(gameObject(), {10, 0, 0}, 1);
    }
  };
  go->AddComponent<Starter>();
  Frames(3);
  EXPECT_EQ(go->position().x, 0);
  Frames(10);
  EXPECT_NEAR(go->position().x, 5, 1e-3f);
}

TEST_F(TweenTest, PunchesShakeAndComeBack) {
  go->setPosition({1, 2, 0});
  go->setLocalEulerAngles({0, 0, 30});
  go->setLocalScale({1, 1, 1});
  Tweens::PunchPosition(go, {0, 1, 0}, 1);
  Tweens::PunchRotation(go, {0, 0, -10}, 1).ease(Ease::InOutElastic);
  Tweens::PunchScale(go, {0, -0.05f, 0}, 1).ease(Ease::InOutBounce);
  Frames(1);  // 0.05 s: the first swing, in the direction of the amount
  EXPECT_GT(go->position().y, 2.0f);
  // The amount is 1 in y, so the offset from the start is the curve's own value.
  EXPECT_NEAR(go->position().y, 2 + punchCurve(0.05f), 1e-4f);
  bool rotated = false, squashed = false;
  for (int i = 0; i < 18; ++i) {
    Frames(1);
    rotated |= std::fabs(go->localEulerAngles().z - 30) > 0.5f;
    squashed |= go->localScale().y < 0.999f;
  }
  EXPECT_TRUE(rotated);
  EXPECT_TRUE(squashed);
  // That makes 21 frames, past the 1 s length. The values must then equal the start exactly, or
  // repeated punches would make an object drift.
  Frames(2);
  EXPECT_EQ(go->position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(go->localEulerAngles(), (Vec3{0, 0, 30}));
  EXPECT_EQ(go->localScale(), (Vec3{1, 1, 1}));
}

TEST(PunchCurve, IsZeroAtBothEndsAndDecays) {
  EXPECT_EQ(punchCurve(0), 0);
  EXPECT_EQ(punchCurve(1), 0);
  EXPECT_GT(punchCurve(0.075f), 0.4f);  // the first peak, a quarter period in
  // The first peak at 0.075 means a period of 0.3. At 0.675, two and a quarter periods in, the
  // swing is at a peak again, so this bounds the decayed height and not a zero crossing.
  EXPECT_LT(std::fabs(punchCurve(0.675f)), 0.015f);
}

// The path begins where the object stands, here the origin, and lists only the points after it.
// Its two legs of 10 units in 2 s make 10 units a second, so 0.5 s is 5 units.
TEST_F(TweenTest, LinearPathRunsAtConstantSpeedThroughItsPoints) {
  Tweens::MovePath(go, {{10, 0, 0}, {10, 10, 0}}, 2, Space::World, PathType::Linear);
  Frames(10);  // a quarter of the way: half the first leg
  ExpectNear(go->position(), {5, 0, 0});
  Frames(10);
  ExpectNear(go->position(), {10, 0, 0});
  Frames(10);
  ExpectNear(go->position(), {10, 5, 0});
  Frames(10);
  ExpectNear(go->position(), {10, 10, 0}, 1e-5f);
}

TEST_F(TweenTest, CurvedPathPassesNearItsPointsAndLoops) {
  int completed = 0;
  Tweens::MovePath(go, {{5, 5, 0}, {10, 0, 0}}, 1).loops(2, LoopType::Restart).onComplete([&] { ++completed; });
  float closest = 1e9f;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    closest = std::min(closest, distance(go->position(), {5, 5, 0}));
  }
  EXPECT_LT(closest, 0.3f);
  EXPECT_EQ(completed, 0);  // the second lap starts again from the first start
  Frames(1);
  // One frame into the second lap the object is back near x 0. Had the lap started from where the
  // first one ended, x would be near 10.
  EXPECT_LT(go->position().x, 1.0f);
  Frames(19);
  EXPECT_EQ(completed, 1);
  ExpectNear(go->position(), {10, 0, 0}, 1e-5f);
}

TEST_F(TweenTest, ColorToLeavesOnlyTheTargetsColour) {
  auto* tint = go->AddComponent<Tinted>();
  auto* child = GameObject::Create("Child", go);
  auto* childTint = child->AddComponent<Tinted>();
  // Without the children the tween changes only the object's own colour, unlike the fade above,
  // which reached a child by default.
  Tweens::ColorTo(go, {0, 0, 1, 1}, 1, /*includeChildren=*/false);
  Frames(20);
  EXPECT_EQ(tint->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(childTint->color, Color::white());
}

// A null target gives an inactive handle and no tween. The frames at the end check that nothing
// was left behind for the tick to trip over.
TEST_F(TweenTest, TweeningNothingIsIgnored) {
  Tween t = Tweens::MoveTo(nullptr, {1, 1, 1}, 1);
  EXPECT_FALSE(t.active());
  EXPECT_FALSE(Tweens::IsTweening(nullptr));
  EXPECT_EQ(Tweens::Stop(nullptr), 0);
  Frames(2);
}

}  // namespace
