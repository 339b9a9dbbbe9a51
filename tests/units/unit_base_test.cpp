// The unit base: zone unblocking, the timed marker arrow, the tap after a purchase.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "engine/camera.h"
#include "ui/small_tweens.h"
#include "ui/sprite_renderer.h"
#include "input/replace.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Places plain units on a loaded island and checks how they react to a zone opening, a purchase,
// their own destruction and requests to mark or show them. PlacedUnit builds the object under
// Island1/Units, has the island place it with placement id 40, and only then sets the block state
// the case wants. Each unit it makes reports its taps into the shared clicks_ counter, so a tap on
// any of them raises the same number. LoadIsland must come first, because PlacedUnit finds the
// island by name.
class UnitBaseTest : public BuildingTest {
 protected:
  Unit* PlacedUnit(const std::string& sid, IReplace::BlockState state) {
    auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1/Units"));
    auto* u = go->AddComponent<Unit>();
    u->sid = sid;
    auto* replace = go->AddComponent<Replace>();
    eng::FindObject("Island1")->GetComponent<Island>()->PlaceOnIsland(go, UnitData(sid, 40, 1, 1, 1, 0, 0, 0, {}, 0, "Island1"));
    replace->blockState = state;  // every restored unit starts blocked; a freezer may freeze it after
    u->ClickEvent.Add([this](Unit*) { ++clicks_; });
    return u;
  }
  Island* island() { return eng::FindObject("Island1")->GetComponent<Island>(); }
  int clicks_ = 0;
};

TEST_F(UnitBaseTest, AZoneOpeningFreesBlockedUnitsButNotFrozenOnes) {
  LoadIsland();
  struct Case {
    IReplace::BlockState start;
    IReplace::BlockState after;
    bool stillSubscribed;
  };
  const Case cases[] = {
      {IReplace::BlockState::BLOCKED, IReplace::BlockState::FREE, false},
      {IReplace::BlockState::FROZEN, IReplace::BlockState::FROZEN, true},
  };
  for (const Case& c : cases) {
    Unit* u = PlacedUnit("500", c.start);
    island()->OnZoneOpen.Invoke("3");  // the unit's cell lies in no zone ("0"): any opening frees it
    EXPECT_EQ(u->replace()->blockState, c.after);
    // The subscription is keyed by the unit and the name "Unblock": a freed unit drops it, while a
    // frozen one keeps listening for later openings.
    EXPECT_EQ(island()->OnZoneOpen.Contains(eng::HandlerKey{u, "Unblock"}), c.stillSubscribed);
    // Both cases use placement id 40, so the first unit must have left the registry before the
    // second is placed, or the second would count as a duplicate.
    eng::Destroy(u->gameObject());
    RunFrames(1);
  }
}

TEST_F(UnitBaseTest, AUnitWithoutPlacementLogsAndStaysAsItIs) {
  LoadIsland();
  auto* u = eng::GameObject::Create("500(Clone)")->AddComponent<Unit>();
  // This object was never given a Replace, so there is no block state to change and the call only
  // logs the zone it was given.
  u->Unblock("3");
  EXPECT_TRUE(Logged("MISSING_REPLACE: 3"));
}

TEST_F(UnitBaseTest, TheTimedArrowLivesItsSecondsUnlessTheTemplateHasOne) {
  LoadIsland();
  eng::GameObject::Create("Arrow");
  Unit* u = PlacedUnit("500", IReplace::BlockState::FREE);
  // Zero seconds does not mean no arrow: it is still there after 2.5 s and gone by 3.5 s.
  u->MarkWithArrowSec(0);
  ASSERT_TRUE(u->arrow);
  RunSeconds(2.5);
  EXPECT_TRUE(u->arrow);
  RunSeconds(1);
  EXPECT_FALSE(u->arrow);

  u->HasArrow = true;
  // With HasArrow set, the same call leaves arrow empty although 5 seconds are asked for.
  u->MarkWithArrowSec(5);
  EXPECT_FALSE(u->arrow);
}

TEST_F(UnitBaseTest, APurchaseTapsTheUnitOnlyWhenItIsPickedAndNoWindowIsOpen) {
  LoadIsland();
  Unit* u = PlacedUnit("500", IReplace::BlockState::FREE);
  App::instance()->pickedUnit = u->gameObject();
  u->AfterPurchase();
  RunSeconds(0.6);
  EXPECT_EQ(clicks_, 1);

  Unit* other = PlacedUnit("501", IReplace::BlockState::FREE);
  App::instance()->pickedUnit = other->gameObject();
  u->AfterPurchase();
  // The wait is as long as in the first half, so a late tap would still be caught here.
  RunSeconds(0.6);
  EXPECT_EQ(clicks_, 1);  // another kind is picked: no tap
}

TEST_F(UnitBaseTest, ARemovedUnitLeavesTheRegistry) {
  LoadIsland();
  Unit* u = PlacedUnit("500", IReplace::BlockState::FREE);
  EXPECT_EQ(UnitPool::Instance()->GetUnit(40), u);
  eng::Destroy(u->gameObject());
  RunFrames(1);
  EXPECT_EQ(UnitPool::Instance()->GetUnit(40), nullptr);
}

TEST_F(UnitBaseTest, AFocusedUnitGlowsOverTheFadeAndTheCameraComesBackToItsDepth) {
  LoadIsland();
  eng::Camera* cam = MainCamera({1, 2, -9});
  Unit* u = PlacedUnit("500", IReplace::BlockState::FREE);
  auto* look = u->gameObject()->AddComponent<SpriteRenderer>();
  look->sprite = "statue";
  look->sortingLayerName = "Objects";
  look->bounds = {-0.5f, 0, 1, 2};
  const eng::Vec3 at = u->gameObject()->position();
  // The camera's target mixes two sources: x comes from the unit, y from its parent, so both are
  // read before anything moves.
  const float parentY = u->gameObject()->parent()->position().y;

  u->MoveFromUnit();  // no focus yet: nothing happens
  RunSeconds(2.1);
  EXPECT_EQ(cam->gameObject()->position(), (eng::Vec3{1, 2, -9}));
  EXPECT_EQ(cam->gameObject()->GetComponent<RejectTween>(), nullptr);

  u->MoveToUnit();
  // The depth before the glide is kept here for the way back: -9 at the start, -7 at the unit, -9
  // again after MoveFromUnit.
  EXPECT_FLOAT_EQ(App::instance()->zCamPos, -9);
  ASSERT_TRUE(u->glow);
  EXPECT_EQ(u->glow->parent(), u->gameObject());
  EXPECT_FLOAT_EQ(u->glow->localPosition().y, 1);  // half the picture's height
  EXPECT_EQ(look->sortingLayerName, "OverIslands");
  RunSeconds(2.1);
  EXPECT_NEAR(cam->gameObject()->position().x, at.x, 1e-4);
  EXPECT_NEAR(cam->gameObject()->position().y, parentY - 3.5f, 1e-4);
  EXPECT_NEAR(cam->gameObject()->position().z, -7, 1e-4);

  u->MoveFromUnit();
  // The glow and the sorting layer are restored at once, while the camera still needs its glide.
  EXPECT_FALSE(u->glow);
  EXPECT_EQ(look->sortingLayerName, "Objects");
  EXPECT_NE(cam->gameObject()->GetComponent<RejectTween>(), nullptr);  // a tap may stop the way back
  RunSeconds(2.1);
  EXPECT_NEAR(cam->gameObject()->position().z, -9, 1e-4);
}

TEST_F(UnitBaseTest, TheBaseHelpGlidesTheCameraToTheUnitIn2s) {
  LoadIsland();
  eng::Camera* cam = MainCamera({5, 5, -9});
  Unit* u = PlacedUnit("500", IReplace::BlockState::FREE);
  const eng::Vec3 at = u->gameObject()->position();
  const float parentY = u->gameObject()->parent()->position().y;
  u->OnHelp(nullptr);
  RunSeconds(1);
  EXPECT_GT(cam->gameObject()->position().z, -9);  // on the way
  RunSeconds(1.1);
  EXPECT_NEAR(cam->gameObject()->position().x, at.x, 1e-4);
  // Help stops nearer than the focus does: 2 below the parent at depth -6, against 3.5 below at
  // depth -7.
  EXPECT_NEAR(cam->gameObject()->position().y, parentY - 2, 1e-4);
  EXPECT_NEAR(cam->gameObject()->position().z, -6, 1e-4);
}

}  // namespace
}  // namespace sky::test
