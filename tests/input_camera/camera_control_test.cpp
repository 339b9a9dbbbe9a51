#include <gtest/gtest.h>

#include <cmath>

#include "engine/time.h"
#include "input_fixture.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class CameraControlTest : public InputSceneTest {
 protected:
  void SetUp() override {
    InputSceneTest::SetUp();
    token = CameraControl::OnCamera().Add([this](float f) { raised.push_back(f); });
  }
  // One finger from A to B in STEPS moves, one frame each, then lifted.
  void Drag(eng::Vec2 a, eng::Vec2 b, int steps = 4, bool lift = true) {
    Down(a);
    RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
      Move(a + (b - a) * (float(i) / steps));
      RunFrames(1);
    }
    if (lift) {
      Up(b);
      RunFrames(1);
    }
  }
  eng::EventToken token = 0;
  std::vector<float> raised;
};

TEST_F(CameraControlTest, ZoomStepsRaiseTheBubbleScaleOnceEach) {
  struct Case {
    float depth;
    int step;
    std::vector<float> raised;
  };
  // From the first frame's step 5, in order.
  const Case cases[] = {
      {-5.7f, 5, {}},      // between 5.5 and 6: nothing
      {-6, 6, {1.0f}},     {-6.5f, 6, {}},  // the same step raises nothing
      {-7, 7, {1.1f}},     {-8.2f, 8, {1.2f}}, {-9, 9, {1.3f}}, {-12, 9, {}},
      {-5.5f, 5, {0.9f}},  {-5.2f, 5, {}},
  };
  control->lastScale = 5;  // the first frame's step, before its update for the depth -6
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    raised.clear();
    control->CloudScale(c.depth);
    EXPECT_EQ(control->lastScale, c.step);
    EXPECT_EQ(raised, c.raised);
  }
}

TEST_F(CameraControlTest, APanKeepsTheGroundUnderTheFingerWithinTheBounds) {
  control->clampTopLeft = {-3, 2};
  control->clampRightBottom = {3, -2};
  const eng::Vec2 start = ScreenOf(eng::Vec3{0, 0, 0});
  // Drag the ground 1 unit to the left: the camera goes 1 unit right.
  const float perUnit = ScreenOf(eng::Vec3{1, 0, 0}).x - start.x;
  Drag(start, {start.x - perUnit, start.y}, 4, false);
  EXPECT_NEAR(CameraPos().x, 1, 1e-3);
  EXPECT_NEAR(CameraPos().y, 0, 1e-3);
  // Far beyond the bounds, in both axes.
  Move({start.x - 10 * perUnit, start.y - 10 * perUnit});
  RunFrames(1);
  EXPECT_FLOAT_EQ(CameraPos().x, 3);
  EXPECT_FLOAT_EQ(CameraPos().y, -2);
  Move({start.x + 20 * perUnit, start.y + 20 * perUnit});
  RunFrames(1);
  EXPECT_FLOAT_EQ(CameraPos().x, -3);
  EXPECT_FLOAT_EQ(CameraPos().y, 2);
  EXPECT_FLOAT_EQ(CameraPos().z, -6);
}

TEST_F(CameraControlTest, AReleasedPanGlidesOnAndStops) {
  const eng::Vec2 start = ScreenOf(eng::Vec3{0, 0, 0});
  Drag(start, {start.x - 400, start.y}, 8);
  const float atRelease = CameraPos().x;
  EXPECT_TRUE(control->glideRunning());
  RunSeconds(1);
  EXPECT_FALSE(control->glideRunning());
  const float after = CameraPos().x;
  EXPECT_GT(after, atRelease);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(CameraPos().x, after);
}

TEST_F(CameraControlTest, TheFreezeStopsThePanAndTheGlideButNotThePinch) {
  const eng::Vec2 start = ScreenOf(eng::Vec3{0, 0, 0});
  Drag(start, {start.x - 400, start.y}, 8);
  ASSERT_TRUE(control->glideRunning());
  control->isReplace = true;
  RunFrames(1);
  EXPECT_FALSE(control->glideRunning());
  const eng::Vec3 frozen = CameraPos();
  Drag(start, {start.x + 300, start.y + 300});
  EXPECT_FLOAT_EQ(CameraPos().x, frozen.x);
  EXPECT_FLOAT_EQ(CameraPos().y, frozen.y);
  // Two fingers spreading still zoom in.
  Down({400, 960}, 0);
  Down({680, 960}, 1);
  RunFrames(1);
  Move({380, 960}, 0);
  Move({700, 960}, 1);
  RunFrames(1);
  EXPECT_NEAR(CameraPos().z, -6 + 40 * 0.01f, 1e-4);
}

// A drag tool or a lifted unit freezes the pan while the finger is down; when it lets go, the
// island stays where it is: the stroke from before the freeze is not thrown after the release.
TEST_F(CameraControlTest, AReleaseAfterAFreezeDoesNotFlingTheIsland) {
  const eng::Vec2 start = ScreenOf(eng::Vec3{0, 0, 0});
  Drag(start, {start.x - 400, start.y}, 8, false);  // a quick stroke, the finger still down
  control->isReplace = true;                         // a unit is caught under the finger
  RunFrames(2);
  control->isReplace = false;                        // it lets go the moment the finger lifts
  const eng::Vec3 atRelease = CameraPos();
  Up({start.x - 400, start.y});
  RunSeconds(1);
  EXPECT_FALSE(control->glideRunning());
  EXPECT_FLOAT_EQ(CameraPos().x, atRelease.x);
  EXPECT_FLOAT_EQ(CameraPos().y, atRelease.y);
}

// A unit's window frames the unit by a glide that may leave the camera outside the pan rectangle;
// the next pan must not snap it back in one jump under the finger, and must not take it further out.
TEST_F(CameraControlTest, OutsideTheBoundsAPanComesBackWithoutAJump) {
  control->clampTopLeft = {-1, 1};
  control->clampRightBottom = {1, -1};
  camera->gameObject()->setLocalPosition({4, 0, -6});  // framed beyond the right bound
  const eng::Vec2 start = ScreenOf(eng::Vec3{4, 0, 0});
  const float perUnit = ScreenOf(eng::Vec3{5, 0, 0}).x - start.x;
  // Farther out: the camera stays where it was.
  Drag(start, {start.x - perUnit, start.y}, 4, false);
  EXPECT_NEAR(CameraPos().x, 4, 1e-3);
  Up({start.x - perUnit, start.y});
  RunFrames(2);
  // Back towards the island: it follows the finger, half a unit, no more.
  const eng::Vec2 again = ScreenOf(eng::Vec3{4, 0, 0});
  Drag(again, {again.x + perUnit / 2, again.y}, 4, false);
  EXPECT_NEAR(CameraPos().x, 3.5f, 1e-3);
  Up({again.x + perUnit / 2, again.y});
}

TEST_F(CameraControlTest, PinchAndWheelZoomWithinTheLimits) {
  struct Case {
    const char* name;
    float spread;  // pixels the two fingers move apart (negative: together)
    float wheel;
    bool window;
    float z;
  };
  const Case cases[] = {
      {"spread 100 px", 100, 0, false, -5.5f},  // clamped at maxScale
      {"pinch 200 px", -200, 0, false, -8},
      {"pinch far", -400, 0, false, -9.5f},
      {"wheel up", 0, 30, false, -5.7f},
      {"wheel down", 0, -50, false, -6.5f},
      {"window open", -200, 0, true, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->gameObject()->setLocalPosition({0, 0, -6});
    if (c.window) OpenWindow();
    if (c.spread != 0) {
      Down({300, 960}, 0);
      Down({780, 960}, 1);
      RunFrames(1);
      Move({300 - c.spread / 2, 960}, 0);
      Move({780 + c.spread / 2, 960}, 1);
      RunFrames(1);
      Up({300 - c.spread / 2, 960}, 0);
      Up({780 + c.spread / 2, 960}, 1);
    }
    if (c.wheel != 0) eng::Input::PushWheel(c.wheel);
    RunFrames(1);
    EXPECT_NEAR(CameraPos().z, c.z, 1e-4);
    if (c.window) WindowManager::instance()->openWindows.clear();
    RunFrames(1);
  }
  EXPECT_NEAR(camera->orthographicSize, 6 * control->viewHeightPerDepth, 1e-4);
}

TEST_F(CameraControlTest, LiftingOneOfTwoFingersKeepsTheViewStill) {
  Down({300, 960}, 0);
  Down({780, 960}, 1);
  RunFrames(1);
  Up({300, 960}, 0);
  RunFrames(1);
  const eng::Vec3 before = CameraPos();
  Move({790, 960}, 1);
  RunFrames(1);
  const float perPixel = 2 * camera->orthographicSize / 1920;
  EXPECT_NEAR(CameraPos().x, before.x - 10 * perPixel, 1e-4);  // from the remaining finger, no jump
}

TEST_F(CameraControlTest, EdgeScrollGrowsFromTheBandsInnerEdge) {
  struct Case {
    float a, b;  // viewport point
    float vx, vy;  // expected speed
  };
  const Case cases[] = {{0.5f, 0.5f, 0, 0},    {0.75f, 0.5f, 0, 0},     {1, 0.5f, 11.25f, 0},
                        {0, 0.5f, -11.25f, 0}, {0.5f, 0.9f, 0, 6.75f}, {0.9f, 0.1f, 6.75f, -6.75f}};
  control->needEdgeMove = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
    camera->gameObject()->setLocalPosition({0, 0, -6});
    const eng::Vec2 p{c.a * 1080, (1 - c.b) * 1920};
    Down(p);
    RunFrames(1);
    const eng::Vec3 before = CameraPos();
    RunFrames(1);
    const float dt = eng::Time::deltaTime();
    EXPECT_NEAR((CameraPos().x - before.x) / dt, c.vx, 1e-2);
    EXPECT_NEAR((CameraPos().y - before.y) / dt, c.vy, 1e-2);
    Up(p);
    RunFrames(1);
  }
}

TEST_F(CameraControlTest, FollowAndFlights) {
  auto* target = eng::GameObject::Create("Target");
  target->setPosition({2, 5, 0});
  control->CameraFollow(target, 0.5f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(CameraPos().x, 2);
  EXPECT_FLOAT_EQ(CameraPos().y, 2);
  EXPECT_FLOAT_EQ(CameraPos().z, -6);
  eng::Destroy(target);
  RunFrames(2);
  EXPECT_EQ(control->followTarget.get(), nullptr);

  control->MoveTo(eng::Vec3{1, 1, 0}, 0.5f);
  RunSeconds(0.6);
  const eng::Vec3 byPosition = CameraPos();
  auto* unit = eng::GameObject::Create("Unit");
  unit->setPosition({1, 1, 0});
  control->MoveTo(unit);
  RunSeconds(0.6);
  EXPECT_NEAR(byPosition.y - CameraPos().y, 4, 1e-3);
  EXPECT_FLOAT_EQ(CameraPos().z, -6);
}

}  // namespace
}  // namespace sky::test
