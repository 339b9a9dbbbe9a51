// A press on a unit: a tap clicks it, a hold lifts it, a press that is neither does nothing.
#include <gtest/gtest.h>

#include "core/app.h"
#include "input/filled_circle.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "units/unit.h"
#include "workers/furry_collect.h"
#include "workers/worker_unit.h"
#include "world/clouds.h"
#include "world/island.h"

namespace sky::test {
namespace {

struct CountingUnit : Unit {
  int clicks = 0;
  void Clicked() override { ++clicks; }
};

class PressTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
    // A unit kind that counts its taps stands in for the kinds' own Clicked.
    makeUnit = [](eng::GameObject* go) { return go->AddComponent<CountingUnit>(); };
    r = Make({5, 5});
  }
  Replace* Make(eng::Vec2 cell) {
    Replace* unit = PlaceUnit("100", cell, 10 + int(cell.x));
    counting = static_cast<CountingUnit*>(unit->GetComponent<Unit>());
    RunFrames(1);
    return unit;
  }
  Replace* r = nullptr;
  CountingUnit* counting = nullptr;
};

TEST_F(PressTest, TapOrHoldByPressTimeAndMovement) {
  struct Case {
    const char* name;
    float liftTime;
    double pressSeconds;
    bool leaves;     // the pointer leaves the unit during the hold
    bool moved;      // the router no longer holds the press for a tap
    bool clicked;
    bool lifted;
  };
  const Case cases[] = {
      {"a short press is a tap", 0.5f, 0.15, false, false, true, false},
      {"half a second is neither", 0.5f, 0.5, false, false, false, false},
      {"holding lifts after 0.7 s", 0.5f, 0.8, false, false, false, true},
      {"a quick unit lifts after 0.4 s", 0.3f, 0.45, false, false, false, true},
      {"leaving the unit prevents the lift (the release is still a tap for the router)", 0.5f, 0.8, true, false,
       true, false},
      {"leaving the unit after the finger moved does nothing", 0.5f, 0.8, true, true, false, false},
      {"a moved finger neither taps nor lifts", 0.5f, 0.1, false, true, false, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int x = 1 + (i % 4) * 4, y = 9 + (i / 4) * 4;
    ++i;
    r = Make({float(x), float(y)});
    r->liftTime = c.liftTime;
    r->MouseDown();
    if (c.leaves) r->MouseExit();
    if (c.moved) RaycastToUnit::canEnter = false;
    RunSeconds(c.pressSeconds);
    const bool lifted = r->isUp;
    if (!lifted) r->MouseUp();
    EXPECT_EQ(counting->clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(lifted, c.lifted);
    EXPECT_EQ(app->replaceMode, c.lifted);
    // A lifted unit frees its cells for the others.
    EXPECT_EQ(Wall(x, y), !c.lifted);
    RaycastToUnit::canEnter = true;
    if (lifted) r->DeniedConfirmReplace(true);
    RunFrames(1);
  }
}

TEST_F(PressTest, TheHoldLiftsAtItsTimeAndNotBefore) {
  r->MouseDown();
  RunSeconds(0.64);
  EXPECT_FALSE(r->isUp);
  RunSeconds(0.1);
  EXPECT_TRUE(r->isUp);
  EXPECT_EQ(app->activeUnitForReplace.get(), r->Root());
  EXPECT_EQ(r->grid.size(), 9u);  // one tinted tile per footprint cell
}

TEST_F(PressTest, APanThatStartedOnAUnitLiftsItNeverAfterwards) {
  // The finger takes a unit and pans the island; a tap elsewhere follows before the lift time.
  Replace* other = PlaceUnit("102", {12, 12}, 11, "Decor");
  RunFrames(1);
  r->MouseDown();
  RaycastToUnit::canEnter = false;  // the finger moved: a pan
  RunSeconds(0.3);
  r->MouseUp();
  RaycastToUnit::canEnter = true;  // the next press
  other->MouseDown();
  RunSeconds(0.1);
  other->MouseUp();
  RunSeconds(1);
  EXPECT_FALSE(r->isUp);
  EXPECT_FALSE(other->isUp);
  EXPECT_FALSE(app->replaceMode);
  EXPECT_TRUE(Wall(5, 5));
}

TEST_F(PressTest, TheHoldRingFillsOverAHeldUnitUntilItLifts) {
  // The ring of the scene, parked far away between holds.
  auto* ring = eng::GameObject::Create("FilledCircle")->AddComponent<FilledCircle>();
  ring->gameObject()->setPosition(FilledCircle::kParked);
  struct Case {
    const char* name;
    float liftTime;
    double heldFor;
    bool release;    // the finger lifts at that moment
    bool running;    // the ring fills then
    bool onTheUnit;  // and hangs on the unit
    bool lifted;
  };
  const Case cases[] = {
      {"no ring in the first tenth of a second", 0.5f, 0.1, false, false, false, false},
      {"the ring hangs on the unit after 0.2 s", 0.5f, 0.3, false, true, true, false},
      {"it is still filling at 0.6 s", 0.5f, 0.6, false, true, true, false},
      {"lifting stops it", 0.5f, 0.8, false, false, false, true},
      {"a release stops it", 0.5f, 0.4, true, false, false, false},
      {"a quick unit shows none", 0.3f, 0.3, false, false, false, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r = Make({float(1 + (i % 4) * 4), float(9 + (i / 4) * 4)});
    ++i;
    r->liftTime = c.liftTime;
    r->MouseDown();
    RunSeconds(c.heldFor);
    if (c.release) r->MouseUp();
    EXPECT_EQ(ring->isFilled, c.running);
    EXPECT_EQ(ring->gameObject()->parent() == r->gameObject(), c.onTheUnit);
    if (c.running) {
      EXPECT_GT(ring->filledCoef, 0.f);
    }
    if (!c.onTheUnit) {
      EXPECT_EQ(ring->gameObject()->position(), FilledCircle::kParked);
    }
    EXPECT_EQ(r->isUp, c.lifted);
    if (r->isUp) r->DeniedConfirmReplace(true);
    if (!c.release && !r->isUp) r->MouseUp();
    ring->FinishFilled();
    RunFrames(1);
  }
}

TEST_F(PressTest, LockedUnitsNeverLift) {
  for (auto state : {IReplace::BlockState::BLOCKED, IReplace::BlockState::FROZEN}) {
    r->blockState = state;
    r->MouseDown();
    RunSeconds(1);
    EXPECT_FALSE(r->isUp);
    r->MouseUp();
  }
  r->blockState = IReplace::BlockState::FREE;
  r->isStatic = true;
  r->MouseDown();
  RunSeconds(1);
  EXPECT_FALSE(r->isUp);
}

TEST_F(PressTest, FrozenWorkersAndCloudsTakeThePressTheirWay) {
  // A frozen unit still takes its tap after the freezer's notice.
  r->blockState = IReplace::BlockState::FROZEN;
  r->MouseDown();
  RunSeconds(0.1);
  r->MouseUp();
  EXPECT_EQ(counting->clicks, 1);

  // A worker waiting to be collected is never lifted; the worker-collection unit lifts at once.
  makeUnit = [](eng::GameObject* go) { return go->AddComponent<WorkerUnit>(); };
  Replace* worker = PlaceUnit("103", {12, 2}, 30);
  worker->GetComponent<Unit>()->needCollect = true;
  makeUnit = [](eng::GameObject* go) {
    go->AddComponent<FurryCollect>();
    return go->AddComponent<Unit>();
  };
  Replace* collector = PlaceUnit("103", {14, 2}, 31);
  RunFrames(1);
  worker->MouseDown();
  RunSeconds(1);
  EXPECT_FALSE(worker->isUp);
  worker->MouseUp();
  collector->MouseDown();
  EXPECT_TRUE(collector->isUp) << "no hold needed";
  collector->DeniedConfirmReplace(true);

  // On a treasure island a press on a blocked cover cloud reaches the cloud: five quick ones open the help.
  makeUnit = [](eng::GameObject* go) { return go->AddComponent<IslandCloudUnit>(); };
  Replace* cloud = PlaceUnit("103", {16, 2}, 32);
  cloud->blockState = IReplace::BlockState::BLOCKED;
  RunFrames(1);
  auto* unit = cloud->GetComponent<IslandCloudUnit>();
  uc->isTreasureIsland = 1;
  for (int press = 1; press <= 4; ++press) {
    cloud->MouseDown();
    RunSeconds(0.1);
    cloud->MouseUp();
    EXPECT_EQ(unit->numberClicks, press);
  }
  cloud->MouseDown();
  EXPECT_EQ(unit->numberClicks, 0) << "the fifth opens the help and counts again from 0";
  cloud->MouseUp();
  uc->isTreasureIsland = 0;
  cloud->MouseDown();
  EXPECT_EQ(unit->numberClicks, 0) << "elsewhere a tap on a cloud opens its zone instead";
  cloud->MouseUp();
}

TEST_F(PressTest, ATapOnAnotherUnitPutsTheLiftedOneDownAndTakesOver) {
  Replace* other = PlaceUnit("102", {12, 12}, 11, "Decor");
  RunFrames(1);
  r->MouseDown();
  RunSeconds(0.8);
  ASSERT_TRUE(r->isUp);
  r->MouseUp();
  other->MouseDown();
  RunSeconds(0.1);
  other->MouseUp();
  EXPECT_FALSE(r->isUp);
  EXPECT_TRUE(Wall(5, 5)) << "the first unit stands again";
  EXPECT_TRUE(other->isUp);
  EXPECT_EQ(app->activeUnitForReplace.get(), other->Root());
  EXPECT_EQ(counting->clicks, 0);
}

}  // namespace
}  // namespace sky::test
