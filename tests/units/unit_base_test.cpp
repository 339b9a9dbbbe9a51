// The unit base: zone unblocking, the timed marker arrow, the tap after a purchase.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "input/replace.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky::test {
namespace {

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
    EXPECT_EQ(island()->OnZoneOpen.Contains(eng::HandlerKey{u, "Unblock"}), c.stillSubscribed);
    eng::Destroy(u->gameObject());
    RunFrames(1);
  }
}

TEST_F(UnitBaseTest, AUnitWithoutPlacementLogsAndStaysAsItIs) {
  LoadIsland();
  auto* u = eng::GameObject::Create("500(Clone)")->AddComponent<Unit>();
  u->Unblock("3");
  EXPECT_TRUE(Logged("MISSING_REPLACE: 3"));
}

TEST_F(UnitBaseTest, TheTimedArrowLivesItsSecondsUnlessTheTemplateHasOne) {
  LoadIsland();
  eng::GameObject::Create("Arrow");
  Unit* u = PlacedUnit("500", IReplace::BlockState::FREE);
  u->MarkWithArrowSec(0);
  ASSERT_TRUE(u->arrow);
  RunSeconds(2.5);
  EXPECT_TRUE(u->arrow);
  RunSeconds(1);
  EXPECT_FALSE(u->arrow);

  u->HasArrow = true;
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

}  // namespace
}  // namespace sky::test
