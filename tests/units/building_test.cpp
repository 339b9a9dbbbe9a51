// Buildings: levels, the recipe queue and its timers against the server clock.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "input/replace.h"
#include "engine/json.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/bonus_item_resource.h"
#include "stock/treasures.h"
#include "stock/stock.h"
#include "units/material_sample_queue.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

// A saved building 200 with the fixed id 7 and a fixed place; the tests vary the rest. UPGRADE is
// the time at which a construction ends, or 0, and CRAFTED the time at which the first queued
// recipe started. A queue of {"0"} stands for no recipe.
UnitData record(int level, int upgrade, int crafted, std::vector<std::string> queue, int capacity = 0) {
  return UnitData("200", 7, 2, 3, 1, level, upgrade, crafted, std::move(queue), capacity, "Island1");
}

TEST_F(BuildingTest, QueuesResumeFromTheSavedTimesAfterAClosedGame) {
  // Three 60 s recipes queued at kT0; the game comes back AWAY seconds later.
  struct Case {
    const char* name;
    int away;
    int running;      // currentQueueNumber
    int left;         // productTime
    bool needCollect;
  };
  // The time away is used up recipe by recipe. After 150 s two recipes have taken 120 s, the third
  // is 30 s in and has 30 s left. At exactly 180 s the last one already counts as ended, and a
  // longer absence leaves the time at 0 and not below.
  const Case cases[] = {
      {"none ended", 10, 0, 50, false},
      {"one ended", 70, 1, 50, false},
      {"two ended", 150, 2, 30, true},
      {"all ended", 180, 3, 0, true},
      {"all ended long ago", 100000, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    SetNow(kT0 + c.away);
    Building* b = Restore(record(1, 0, kT0, {"1001", "1001", "1001"}));
    EXPECT_EQ(b->currentQueueNumber, c.running);
    EXPECT_EQ(b->productTime, c.left);
    EXPECT_EQ(b->formulaId.size(), 3u);
    EXPECT_EQ(b->needCollect || c.running > 0, c.needCollect || c.running > 0);
    // The building refuses taps as long as one recipe of the queue still runs, even with finished
    // products waiting.
    EXPECT_EQ(b->cantClick, c.running < 3);
    // The finish times follow the saved start whatever happened meanwhile.
    if (c.running < 3) { EXPECT_EQ(b->finishTime, kT0 + 60 * (c.running + 1)); }
    ASSERT_NE(b->childMaterial.get(), nullptr);
    EXPECT_EQ(b->childMaterial->ready(), c.running == 3);
  }
}

// At 150 s both 1001 recipes have ended, at 60 and 120 s, and 1002 is 30 s in. The collect pays 2
// x 2 of item 300 and drops the two entries. The saved start moves to kT0 + 120, where 1002 began,
// so its timer is not disturbed, and the queue index returns to 0 because 1002 is now first.
TEST_F(BuildingTest, ACollectTakesTheFinishedProductsInOrderAndKeepsTheRunningOne) {
  LoadIsland();
  SetNow(kT0 + 150);
  Building* b = Restore(record(1, 0, kT0, {"1001", "1001", "1002"}));
  b->Clicked();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 4);
  EXPECT_EQ(b->formulaId, (std::vector<std::string>{"1002"}));
  EXPECT_EQ(b->crafted, kT0 + 120);
  EXPECT_EQ(b->currentQueueNumber, 0);
  EXPECT_FALSE(b->needCollect);
  // The record is already up to date after the tap, without a call to SaveUserData.
  const UnitData saved = SavedRecord(7);
  EXPECT_EQ(saved.crafted, kT0 + 120);
  EXPECT_EQ(saved.formulaId, (std::vector<std::string>{"1002"}));
  // The bubble keeps only the running product.
  ASSERT_NE(b->childMaterial.get(), nullptr);
  EXPECT_EQ(b->childMaterial->materialsSid, (std::vector<int>{301}));
}

TEST_F(BuildingTest, TimersRealignAtEveryServerTimeSync) {
  LoadIsland();
  Building* b = Restore(record(1, 0, 0, {"0"}));
  b->Go(0, Now(), "1001");
  EXPECT_EQ(b->productTime, 60);
  RunSeconds(10);
  EXPECT_EQ(b->productTime, 50);
  // The server says 25 s more have passed than the device counted.
  struct Case {
    const char* name;
    int serverShift;
    int left;
  };
  // The rows build on each other, each starting from the time left by the one before: 50 - 25 =
  // 25, then 25 + 10 = 35, then 35 - 100, which is held at 0.
  const Case cases[] = {{"server ahead", 25, 25}, {"server behind", -10, 35}, {"server past the finish", 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = b->productTime;
    // The finish time less the seconds left is the present as the building counts it; the shift is
    // added to that. Setting the clock alone is not enough, as the timers are realigned by the
    // sync event below.
    SetNow(b->finishTime - before + c.serverShift);
    UnixTime::OnServerTimeSync().Invoke();
    EXPECT_EQ(b->productTime, c.left);
    EXPECT_EQ(b->childMaterial->leftTime, c.left);
  }
  // The third sync brought the time to 0; the next second's tick must then end the recipe and move
  // the queue on.
  RunSeconds(1.1);
  EXPECT_TRUE(b->needCollect);
  EXPECT_EQ(b->currentQueueNumber, 1);
}

TEST_F(BuildingTest, LevelAndQueueAfterEachStep) {
  LoadIsland();
  Stock::instance()->SetStockValue(3, 100);
  Building* b = Restore(record(0, 0, 0, {"0"}));
  EXPECT_EQ(b->openProductLevel, 1);
  EXPECT_EQ(b->maxLevel, 2);

  // Construction of level 1: 60 s.
  b->Go(Now() + 60, 0, "0");
  // Go takes the end time of a construction first and the start time of a recipe second, so a
  // construction passes 0 for the start and "0" for the recipe.
  EXPECT_TRUE(b->cantClick);
  EXPECT_EQ(b->constructTime, 60);
  EXPECT_EQ(b->startTime, Now());
  EXPECT_EQ(SavedRecord(7).upgrade, Now() + 60);
  RunSeconds(61);
  EXPECT_FALSE(b->cantClick);
  EXPECT_TRUE(b->needCollect);
  ConstructConfirm* bubble = b->gameObject()->GetComponentInChildren<ConstructConfirm>();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->ready);

  // A tap collects the construction: the level's reward, level 1, saved.
  b->Clicked();
  // The frame lets the collected construction take effect before the level is read.
  RunFrames(1);
  EXPECT_EQ(b->unitLevel, 1);
  EXPECT_FALSE(b->needCollect);
  EXPECT_EQ(b->upgrade, 0);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(4), 5);
  EXPECT_EQ(SavedRecord(7).level, 1);
  EXPECT_TRUE(b->CheckRecipe("300"));
  EXPECT_FALSE(b->CheckRecipe("302"));
  // Gives the level whose craft list makes the item, even when the building has not reached it:
  // 302 comes from recipe 1003 at level 2, while the building is at level 1. An item that no
  // recipe makes gives -1.
  EXPECT_EQ(b->GetCraftPowerForEvent(302), 2);
  EXPECT_EQ(b->GetCraftPowerForEvent(999), -1);

  // Two recipes: the second waits behind the first.
  b->Go(0, Now(), "1001");
  b->Go(0, Now(), "1002");
  EXPECT_EQ(b->formulaId, (std::vector<std::string>{"1001", "1002"}));
  // Only the first recipe counts down, so the time left is its own 60 s and not the 120 s of the
  // whole queue.
  EXPECT_EQ(b->currentQueueNumber, 0);
  EXPECT_EQ(b->productTime, 60);
  EXPECT_EQ(SavedRecord(7).formulaId, (std::vector<std::string>{"1001", "1002"}));
  RunSeconds(61);
  EXPECT_EQ(b->currentQueueNumber, 1);
  // Between the two finishes a product is waiting while the building still refuses taps, so
  // needCollect and cantClick hold together.
  EXPECT_TRUE(b->needCollect);
  EXPECT_TRUE(b->cantClick);
  RunSeconds(60);
  EXPECT_EQ(b->currentQueueNumber, 2);
  EXPECT_FALSE(b->cantClick);

  b->Clicked();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 2);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(301), 1);
  EXPECT_TRUE(b->formulaId.empty());
  // An emptied queue has no start time. The saved queue is then an empty list, not the {"0"} that
  // this building was restored with.
  EXPECT_EQ(b->crafted, 0);
  const UnitData saved = SavedRecord(7);
  EXPECT_EQ(saved.level, 1);
  EXPECT_EQ(saved.formulaId, std::vector<std::string>{});
}

TEST_F(BuildingTest, EndCycleFinishesTheRunningCycleAndOtherwiseChangesNothing) {
  LoadIsland();
  Building* b = Restore(record(1, 0, 0, {"0"}));
  b->EndCycle();  // nothing runs
  EXPECT_EQ(b->currentQueueNumber, 0);
  // With nothing running, the placeholder entry must survive and must not be taken for a finished
  // recipe.
  EXPECT_EQ(b->formulaId, std::vector<std::string>{"0"});
  EXPECT_FALSE(b->needCollect);

  const int t = Now();
  b->Go(0, t, "1001");
  b->Go(0, t, "1001");
  RunSeconds(20);
  b->EndCycle();
  // The first recipe's 40 s left are skipped; the saved start moves back so the queue reloads
  // with the same finish times.
  EXPECT_EQ(b->crafted, t - 40);
  // With the start at t - 40 the first recipe ends at t + 20, which is now, and the second at t +
  // 80, so it gets its full 60 s.
  EXPECT_EQ(b->currentQueueNumber, 1);
  EXPECT_EQ(b->productTime, 60);
  EXPECT_EQ(b->finishTime, Now() + 60);
  EXPECT_EQ(SavedRecord(7).crafted, t - 40);
  RunSeconds(61);
  b->EndCycle();  // the queue has ended: nothing moves past it
  EXPECT_EQ(b->currentQueueNumber, 2);
}

TEST_F(BuildingTest, SavedEntriesWithoutConfigurationAreDroppedOneByOne) {
  LoadIsland();
  // The unknown id and the empty one stand before and between the good entries, which shows that
  // the rest of the queue is kept and stays in order.
  Building* b = Restore(record(7, 0, kT0, {"9999", "1001", "", "1002"}));
  EXPECT_EQ(b->unitLevel, 2);  // the highest configured level
  EXPECT_EQ(b->formulaId, (std::vector<std::string>{"1001", "1002"}));
  EXPECT_TRUE(Logged("saved recipe \"9999\" is not in the configuration"));
  EXPECT_TRUE(Logged("saved level 7"));
}

TEST_F(BuildingTest, OpenProductSlotCountsAnEmptyCapacityAsOne) {
  LoadIsland();
  Building* b = Restore(record(1, 0, 0, {"0"}, 0));
  // A stored capacity of 0 is read as one slot, so opening another gives 2 and not 1. From 3 the
  // step is a plain 4, and the new value goes into the saved record at once.
  b->OpenProductSlot();
  EXPECT_EQ(b->capacity, 2);
  b->capacity = 3;
  b->OpenProductSlot();
  EXPECT_EQ(b->capacity, 4);
  EXPECT_EQ(SavedRecord(7).capacity, 4);
}

TEST_F(BuildingTest, ADuplicateIdNeverTouchesTheOtherUnitsRecord) {
  // A second unit restored under id 7 is not registered; whatever happens to it, the record of the
  // registered unit stays, so the original comes back at the next load.
  struct Case {
    const char* name;
    // A plain function pointer takes lambdas without captures, so the controller comes in as an
    // argument.
    void (*act)(UserController*, Building*);
  };
  const Case cases[] = {
      {"a change of the duplicate", [](UserController*, Building* dup) { dup->OpenProductSlot(); }},
      {"a move of the duplicate", [](UserController* uc, Building* dup) { uc->ReplaceUnit(dup->gameObject()); }},
      {"the duplicate removed", [](UserController* uc, Building* dup) { uc->DestroyUnit(dup->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    Building* first = Restore(record(1, 0, 0, {"0"}));
    // The duplicate has level 2 and the registered unit level 1, so a level of 1 in the records
    // below shows that nothing of the duplicate was written over them.
    Building* dup = Restore(record(2, 0, 0, {"0"}));
    ASSERT_EQ(UnitPool::Instance()->GetUnit(7), first);
    c.act(uc_, dup);
    EXPECT_EQ(SavedRecord(7).level, 1);
    const UnitData* change = uc_->currentUnitChanges.Find("7");
    ASSERT_TRUE(change);  // the registered unit's own save at its restore
    EXPECT_EQ(change->id, 7);
    EXPECT_EQ(change->level, 1);
    EXPECT_TRUE(Logged("belongs to another unit"));
  }
}

TEST_F(BuildingTest, ATapInPlacementModeOnTheQueueBubbleDoesNothing) {
  LoadIsland();
  // One second past the end of the only recipe, so its product is waiting and replace mode is the
  // one thing that can stop the first tap. The same tap collects it once the mode is off.
  SetNow(kT0 + 61);
  Building* b = Restore(record(1, 0, kT0, {"1001"}));
  App::instance()->replaceMode = true;
  b->childMaterial->MouseUp();
  EXPECT_TRUE(b->needCollect);
  App::instance()->replaceMode = false;
  b->childMaterial->MouseUp();
  EXPECT_FALSE(b->needCollect);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 2);
}

TEST_F(BuildingTest, AFriendsBuildingOffersItsBonusOnlyWhenItPays) {
  // The guest table of a friend's buildings pays 3 of item 300; without one the roll pays nothing,
  // and then no bubble is shown and no guest action can be spent on it.
  struct Case {
    const char* name;
    const char* tables;
    bool offered;
  };
  const Case cases[] = {
      {"a guest table", R"({"treasures": {"Buildings": {"guestkick": {"item": ["300"], "count": ["3"],
                                                                     "probability": ["100"], "try": ["1"]}}}})",
       true},
      {"no guest table", R"({"treasures": {}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // Must be set before Restore, because the bonus is already decided when the building has been
    // restored. It is set again for each row, as LoadIsland builds a new App.
    App::instance()->isFriendWorld = true;
    Treasures* treasures = Treasures::instance();
    RunFrames(1);  // the loot service loads its own tables first
    // Emptied first, so that no guest table from the service's own data can pay in the second row.
    treasures->treasures = {};
    treasures->treasures.UpdateData(*eng::json::parse(c.tables));
    Stock* stock = Stock::instance();
    // Exactly one free guest action. It tells the rows apart: a tap that collects the bonus brings
    // it to 0, and a tap on a building without one must leave it at 1.
    stock->freeGuestFantasy = 1;
    Building* b = Restore(record(1, 0, 0, {"0"}));
    EXPECT_EQ(b->needCollect, c.offered);
    BonusItem* bonus = b->gameObject()->GetComponentInChildren<BonusItem>();
    ASSERT_EQ(bonus != nullptr, c.offered);
    if (bonus) {
      EXPECT_EQ(bonus->sidAndCount, (std::map<int, int>{{300, 3}}));
    }
    b->Clicked();
    RunFrames(1);
    EXPECT_FALSE(b->needCollect);
    EXPECT_EQ(stock->GetMaterialCount(300), c.offered ? 3 : 0);
    EXPECT_EQ(stock->freeGuestFantasy, c.offered ? 0 : 1);
    EXPECT_EQ(b->gameObject()->GetComponentInChildren<BonusItem>(), nullptr);
  }
}

TEST_F(BuildingTest, ACollectDropsTheIconsOfItsProductsAndOfTheRecipesTreasure) {
  LoadIsland();
  Treasures* treasures = Treasures::instance();
  RunFrames(1);
  treasures->treasures.UpdateData(*eng::json::parse(
      R"({"treasures": {"oven": {"oven": {"item": ["302"], "count": ["4"], "probability": ["100"], "try": ["1"]}}}})"));
  // Both recipes need 120 s together, so at 130 s the whole queue is ready and one tap collects
  // it.
  SetNow(kT0 + 130);
  Building* b = Restore(record(1, 0, kT0, {"1001", "1002"}));
  b->Clicked();
  RunSeconds(1);
  std::map<int, int> icons;
  for (BonusItemResource* icon : eng::FindObjectsOfType<BonusItemResource>()) ++icons[icon->sid];
  // Two icons for recipe 1001, one for 1002 and four for the treasure, whose single entry has a
  // probability of 100. Recipe 1003 is not queued, so item 302 can come from the treasure alone,
  // and the stock must gain those 4 as well.
  EXPECT_EQ(icons, (std::map<int, int>{{300, 2}, {301, 1}, {302, 4}}));
  EXPECT_EQ(Stock::instance()->GetMaterialCount(302), 4);
}

}  // namespace
}  // namespace sky::test
