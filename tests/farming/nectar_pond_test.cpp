// The nectar pond: built with a worker, then planted from the planting window's pond seeds; the
// plant grows in a material bubble and a tap on the ready bubble collects it. Construction and
// growth across a closed game, and the speed-up of each.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "farm_fixture.h"
#include "farming/nectar_pond.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "production/material_sample.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "units/notification_sample.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// These tests restore a nectar pond from a unit record, start or finish its work, and compare the
// pond's flags, its child bubbles, the stock and the saved record. Construction and growth share
// one cycle: Go starts the work, the passing clock or EndCycle raises needCollect, and Clicked
// collects it. The record keeps the two apart, with upgrade as the end time of a construction and
// crafted as the end time of a growth. A pond must reach level 1 before a crop is planted in it.
class NectarPondTest : public FarmTest {
 protected:
  // The defaults make an idle pond: no end times, and the crop "0", which stands for nothing
  // planted.
  NectarPond* Pond(int level, int upgrade = 0, int crafted = 0, std::vector<std::string> formula = {"0"}) {
    UnitData r = Record("170", 1, crafted, std::move(formula));
    r.level = level;
    r.upgrade = upgrade;
    return Restore<NectarPond>(r);
  }
  static std::string Notice(NectarPond* pond) {
    auto* n = pond->gameObject()->GetComponentInChildren<NotificationSample>();
    return n ? n->shownSprite() : "";
  }
  static ConstructConfirm* Construction(NectarPond* pond) {
    return pond->gameObject()->GetComponentInChildren<ConstructConfirm>();
  }
  static MaterialSample* Growth(NectarPond* pond) { return pond->gameObject()->GetComponentInChildren<MaterialSample>(); }
};

TEST_F(NectarPondTest, BuildingRaisesTheLevelAndThePondThenInvitesPlanting) {
  LoadIsland();
  NectarPond* pond = Pond(0);
  RunSeconds(0.5);
  EXPECT_EQ(pond->unitLevel, 0);
  EXPECT_EQ(pond->maxLevel, 1);
  EXPECT_EQ(pond->openProductLevel, 1);
  // Go takes the construction's end, the growth's end and the crop, with 0 for the work that is
  // not started. The ends are points in time, while constructTime below is the span of 100
  // seconds.
  pond->Go(Now() + 100, 0, "0");
  EXPECT_TRUE(pond->cantClick);
  EXPECT_EQ(pond->constructTime, 100);
  ASSERT_NE(Construction(pond), nullptr);
  // Both the clock and the frames are carried past the 100 seconds, since SetNow alone runs no
  // frame of the pond.
  SetNow(kT0 + 101);
  RunSeconds(101);
  ASSERT_TRUE(pond->needCollect);
  // Emptied first, so that the 15 held afterwards can only come from the collect.
  SetStock(4, 0);
  pond->Clicked();
  RunSeconds(0.2);
  EXPECT_EQ(pond->unitLevel, 1);
  EXPECT_EQ(Held(4), 15) << "the level's reward";
  EXPECT_FALSE(pond->needCollect);
  EXPECT_EQ(Notice(pond), "lily");
  EXPECT_EQ(SavedRecord(1).upgrade, 0);
}

TEST_F(NectarPondTest, APondSeedPlantsTheLastOutputAndTheReadyBubbleCollectsIt) {
  LoadIsland();
  NectarPond* pond = Pond(1);
  RunSeconds(0.5);
  EXPECT_EQ(Notice(pond), "lily");
  App::instance()->pickedUnit = pond->gameObject();
  pond->OpenWindow();
  RunFrames(1);
  auto* w = dynamic_cast<ProductFieldWindow*>(wm_->GetWindow("ProductFieldWindow"));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->prodItems.size(), 1u);
  PlantItem* seed = w->prodItems.front().get();
  EXPECT_EQ(dynamic_cast<PlantTileItem*>(seed), nullptr) << "a pond lists pond seeds";
  // The seed costs 5 of item 3, so 7 leave 2.
  SetStock(3, 7);
  seed->OnDoubleClick();
  EXPECT_EQ(Held(3), 2);
  EXPECT_TRUE(pond->cantClick);
  EXPECT_EQ(pond->productSid, "41");
  EXPECT_EQ(pond->formulaOutCount, 5);
  MaterialSample* bubble = Growth(pond);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->sid, 41);
  EXPECT_EQ(bubble->count, 5);
  // value_or turns a missing formula into an empty list, on which at(0) throws and fails the test
  // instead of reading a bad element.
  EXPECT_EQ(SavedRecord(1).formulaId.value_or(std::vector<std::string>{}).at(0), "171");

  SetNow(kT0 + 201);
  RunSeconds(201);
  ASSERT_TRUE(pond->needCollect);
  pond->Clicked();
  EXPECT_EQ(Held(41), 5);
  EXPECT_EQ(Held(40), 0);
  RunSeconds(0.2);
  EXPECT_EQ(Notice(pond), "lily");
  EXPECT_EQ(SavedRecord(1).formulaId.value_or(std::vector<std::string>{}).at(0), "0");
  EXPECT_EQ(SavedRecord(1).crafted, 0);
}

TEST_F(NectarPondTest, WorkThatEndedWhileTheGameWasClosedWaitsForItsCollectAtLoad) {
  struct Case {
    const char* what;
    int level, upgrade, crafted;
    const char* crop;
  };
  // Both ends lie five seconds before the load. Only the field that holds the end time, the level
  // and the crop tell a construction from a growth.
  const Case cases[] = {{"a construction", 0, kT0 - 5, 0, "0"}, {"a growth", 1, 0, kT0 - 5, "171"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadIsland();
    NectarPond* pond = Pond(c.level, c.upgrade, c.crafted, {c.crop});
    RunSeconds(1.5);
    EXPECT_TRUE(pond->needCollect);
    EXPECT_FALSE(pond->cantClick);
    EXPECT_TRUE(pond->attachedFurry.empty()) << "no worker is taken for a finished construction";
    if (std::string(c.crop) == "0") {
      ASSERT_NE(Construction(pond), nullptr);
    } else {
      ASSERT_NE(Growth(pond), nullptr);
      EXPECT_TRUE(Growth(pond)->ready());
    }
  }
}

TEST_F(NectarPondTest, InAFriendsWorldABuiltPondOffersOnlyTheFriendBonus) {
  LoadIsland();
  // Set before the pond is restored, so that the pond already starts in the friend's world.
  App::instance()->isFriendWorld = true;
  Treasures* treasures = Treasures::instance();
  RunFrames(1);
  treasures->treasures.UpdateData(*eng::json::parse(
      R"({"treasures": {"Buildings": {"guestkick": {"item": ["3"], "count": ["5"], "probability": ["100"],
                                                  "try": ["1"]}}}})"));
  // At home this same record would show a ready growth bubble, as the load test proves.
  NectarPond* pond = Pond(1, 0, kT0 - 5, {"171"});
  RunSeconds(1.5);
  EXPECT_TRUE(pond->needCollect) << "the friend bonus waits";
  EXPECT_EQ(Growth(pond), nullptr) << "no work starts in a friend's world";
  pond->Collect(false);
  EXPECT_TRUE(pond->needCollect) << "the pond's own collect does nothing there";
  EXPECT_EQ(Held(41), 0);
}

TEST_F(NectarPondTest, TheSpeedUpEndsTheRunningWorkNow) {
  LoadIsland();
  NectarPond* pond = Pond(0);
  RunSeconds(0.5);
  pond->Go(Now() + 100, 0, "0");
  SetNow(kT0 + 10);
  // Ten of the 100 seconds have passed. The saved end moves from kT0 + 100 to kT0 + 10, so a later
  // load also finds the work finished.
  pond->EndCycle();
  EXPECT_TRUE(pond->needCollect);
  EXPECT_EQ(SavedRecord(1).upgrade, kT0 + 10);
  pond->Clicked();
  RunSeconds(0.2);
  ASSERT_EQ(pond->unitLevel, 1);
  pond->Go(0, Now() + 200, "171");
  SetNow(kT0 + 20);
  pond->EndCycle();
  EXPECT_TRUE(pond->needCollect);
  EXPECT_EQ(SavedRecord(1).crafted, kT0 + 20);
  EXPECT_TRUE(Growth(pond)->ready());
}

}  // namespace
}  // namespace sky::test
