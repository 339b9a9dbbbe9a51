// A tap on a unit glides the camera so that the unit stands under the viewport point (0.5, 0.3),
// then opens the unit's window.
#include <gtest/gtest.h>

#include <cmath>

#include "building_fixture.h"
#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "input/camera_control.h"
#include "production/instantaneous.h"
#include "production/prodwindow_shift.h"

namespace sky::test {
namespace {

// Taps units that carry ProdwindowShift and checks that the camera glides first and the window
// opens afterwards. The unit classes here replace OpenWindow with a counter, so the tests can see
// when it is called without a real window. A tap sends rays at the ground, moves the camera for
// about half a second and then calls OpenWindow; without ground the chain stops before the window.
class WindowUnit : public Unit {
 public:
  void OpenWindow() override { ++opened; }
  int opened = 0;
};

class InstantUnit : public InstantaneousUnit {
 public:
  void OpenWindow() override { ++opened; }
  int opened = 0;
};

class WindowShiftTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    LoadIsland();
    camera_ = MainCamera({0, 0, -10});
  }
  // The ground under the island, on the layer both rays look for.
  void Ground() {
    auto* g = eng::GameObject::Create("Ground");
    g->setLayer(eng::LayerMask::Add("World"));
    g->AddComponent<eng::BoxCollider>()->size = {1000, 1000, 0.1f};
  }
  WindowUnit* TappableUnit(eng::Vec3 at) {
    auto* go = eng::GameObject::Create("500(Clone)");
    go->setPosition(at);
    auto* u = go->AddComponent<WindowUnit>();
    go->AddComponent<ProdwindowShift>();
    RunFrames(1);
    return u;
  }
  eng::Camera* camera_ = nullptr;
};

TEST_F(WindowShiftTest, TheUnitEndsUnderTheViewportPointAndItsWindowOpens) {
  Ground();
  // The second unit is tapped from where the first glide left the camera, so the shift has to
  // start from the camera's present position.
  for (eng::Vec3 at : {eng::Vec3{2, 3, 0}, eng::Vec3{-4, -1, 0}}) {
    WindowUnit* u = TappableUnit(at);
    u->Clicked();
    RunSeconds(0.3);
    EXPECT_EQ(u->opened, 0);  // still gliding
    RunSeconds(0.3);
    EXPECT_EQ(u->opened, 1);
    const eng::Vec3 v = camera_->WorldToViewportPoint(at);
    EXPECT_NEAR(v.x, 0.5f, 1e-3f);
    EXPECT_NEAR(v.y, 0.3f, 1e-3f);
  }
}

TEST_F(WindowShiftTest, AUnitAlreadyInPlaceStillWaitsForTheGlide) {
  Ground();
  WindowUnit* u = TappableUnit({0, 0, 0});
  // Ten units ahead of a camera at z = -10 is the plane z = 0, so the unit is put exactly under
  // the point and no distance is left to glide.
  const eng::Vec3 p = camera_->ViewportToWorldPoint({0.5f, 0.3f, 10});
  u->gameObject()->setPosition({p.x, p.y, 0});
  u->Clicked();
  RunFrames(1);
  EXPECT_EQ(u->opened, 0);
  RunSeconds(0.6);
  EXPECT_EQ(u->opened, 1);
}

TEST_F(WindowShiftTest, WithoutGroundUnderTheRaysNoWindowOpens) {
  WindowUnit* u = TappableUnit({1, 1, 0});
  u->Clicked();
  RunSeconds(1);
  EXPECT_EQ(u->opened, 0);
}

TEST_F(WindowShiftTest, AnInstantProducerIsApproachedCloseAndItsBubblesRescaled) {
  Ground();
  camera_->gameObject()->AddComponent<CameraControl>();
  RunFrames(1);
  std::vector<float> scales;
  const eng::EventToken token = CameraControl::OnCamera().Add([&scales](float f) { scales.push_back(f); });
  auto* go = eng::GameObject::Create("500(Clone)");
  go->setPosition({2, 3, 0});
  auto* u = go->AddComponent<InstantUnit>();
  go->AddComponent<ProdwindowShift>();
  RunFrames(1);
  // Scales sent while the components started are dropped, so only those caused by the tap are
  // compared.
  scales.clear();
  u->Clicked();
  RunSeconds(0.6);
  CameraControl::OnCamera().Remove(token);
  EXPECT_EQ(u->opened, 1);
  const eng::Vec3 p = camera_->gameObject()->position();
  // For a unit at (2, 3) the camera stops 0.1 to the left and 0.9 below, at depth -6.
  EXPECT_NEAR(p.x, 1.9f, 1e-4f);
  EXPECT_NEAR(p.y, 2.1f, 1e-4f);
  EXPECT_NEAR(p.z, -6, 1e-4f);
  // The whole list is compared, so the glide must send exactly one scale, the one for depth 6.
  EXPECT_EQ(scales, std::vector<float>{CameraControl::FactorForStep(CameraControl::StepForDepth(6))});
}

}  // namespace
}  // namespace sky::test
