/*
 * Checks three aids for placing units by touch: the ring that fills while a finger holds, its stop
 * when that finger moves, and the call that makes a unit under the finger. The ring is stepped by
 * hand where the step count matters; the other tests push pointer events and run a frame so that
 * the scene sees them.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>

#include "core/templates_manager.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/time.h"
#include "input/filled_circle.h"
#include "input/put_an_drag.h"
#include "input_fixture.h"
#include "world/island.h"

namespace sky::test {
namespace {

class PlacementAidsTest : public InputSceneTest {};

TEST_F(PlacementAidsTest, TheHoldRingFinishesInThe25thPhysicsStep) {
  auto* ring = eng::GameObject::Create("FilledCircle")->AddComponent<FilledCircle>();
  ASSERT_EQ(FilledCircle::instance(), ring);
  auto* unit = eng::GameObject::Create("Unit");
  unit->setPosition({1, 1, 0});
  ring->StartFilled(unit);
  EXPECT_EQ(ring->gameObject()->parent(), unit);
  EXPECT_TRUE(ring->isFilled);
  int steps = 0;
  // FixedUpdate is called directly, so the count does not depend on frame time. The limit of 100
  // ends the loop if the ring never finishes.
  while (ring->isFilled && steps < 100) {
    ring->FixedUpdate();
    ++steps;
  }
  EXPECT_EQ(steps, 25);
  EXPECT_FLOAT_EQ(ring->filledCoef, 1);
  EXPECT_EQ(ring->gameObject()->parent(), nullptr);
  EXPECT_EQ(ring->gameObject()->position().x, FilledCircle::kParked.x);
}

TEST_F(PlacementAidsTest, AFingerThatMovesOnStopsTheHoldRing) {
  auto* ring = eng::GameObject::Create("FilledCircle")->AddComponent<FilledCircle>();
  TapUnit* unit = AddUnit("Cow", 0, 0);
  const eng::Vec2 at = ScreenOf(unit->gameObject());
  Down(at);
  RunFrames(1);
  ring->StartFilled(unit->gameObject());
  Move({at.x + 80, at.y});
  RunFrames(1);
  EXPECT_FALSE(ring->isFilled);
  Up({at.x + 80, at.y});
  RunFrames(1);
}

TEST_F(PlacementAidsTest, PutAndDragMakesTheUnitOnTheCellUnderTheFinger) {
  auto* templates = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
  templates->AddUnit("900", std::make_shared<const boost::json::value>(boost::json::parse(R"({"name":"900"})")));
  auto* island = eng::GameObject::Create("StartIsland");
  island->setLayer(eng::LayerMask::NameToLayer("Ground"));
  island->setPosition({0.5f, 0.5f, 0});
  island->AddComponent<Island>();
  island->AddComponent<eng::BoxCollider2D>()->size = {3, 3};
  RunFrames(1);

  // Nothing under the finger: nothing is made.
  EXPECT_EQ(PutAnDrag::Instance().PutThenDrag("900"), nullptr);
  EXPECT_TRUE(Logged("Put And Drag: can't cast ray!!!"));

  // Cell (2, 2) of the island: local (0, -0.4845).
  const eng::Vec3 world{0.5f, 0.5f - 0.4845f - 0.01f, 0};
  // The finger is 0.01 below the cell's own point, yet the unit is expected at -0.4845 within
  // 0.0001, so it must snap to the cell and not follow the finger.
  Down(ScreenOf(world));
  RunFrames(1);
  eng::GameObject* unit = PutAnDrag::Instance().PutThenDrag("900");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->parent(), island);
  EXPECT_NEAR(unit->localPosition().x, 0, 1e-4);
  EXPECT_NEAR(unit->localPosition().y, -0.4845f, 1e-4);

  // Off the island it is still made, unparented, on the cell of the world point.
  Up(ScreenOf(world));
  RunFrames(1);
  // The 3 x 3 collider centred on (0.5, 0.5) spans -1 to 2 on both axes, so this point misses it.
  Down(ScreenOf(eng::Vec3{-1.5f, -2.5f, 0}));
  RunFrames(1);
  eng::GameObject* loose = PutAnDrag::Instance().PutThenDrag("900");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->parent(), nullptr);
}

}  // namespace
}  // namespace sky::test
