// A building over the real save: built, producing, collected, saved, and resumed after the game
// was killed mid-queue.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "engine/json.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "units/material_sample_queue.h"

namespace sky::test {
namespace {

class BuildingSceneTest : public BuildingTest {
 protected:
  // The island's world document as stored, with one building 200 at level 0.
  static void StoreWorld() {
    eng::Prefs::SetString("UserCurrendWorld", R"({"81": {"isTreasureIsland": 0, "zones": {"1": "StartIsland"},
        "islandStock": {}, "units": {"7": {"sid": "200", "id": 7, "x": 4, "z": 5, "rotation": 1, "level": 0,
        "upgrade": 0, "crafted": 0, "formulaId": ["0"], "capacity": 0, "islandName": "Island1"}}}})");
    eng::Prefs::SetString("LastSceneName", "81");
    eng::Prefs::Save();
  }
  // The building's record as the loaded island holds it, placed again.
  Building* RestoreFromSave() {
    const UnitData* d = uc_->unitData.Find("7");
    EXPECT_NE(d, nullptr);
    return d ? Restore(*d) : nullptr;
  }
};

TEST_F(BuildingSceneTest, BuildQueueCollectSaveAndResumeAfterAKill) {
  StoreWorld();
  LoadIsland();
  uc_->tutorialPhase = -1;  // a player past the tutorial: saves run
  Stock::instance()->SetStockValue(3, 100);
  Building* b = RestoreFromSave();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->unitLevel, 0);

  // Build level 1 and collect it with a tap on the building.
  b->Go(Now() + 60, 0, "0");
  RunSeconds(61);
  b->Clicked();
  RunFrames(1);
  ASSERT_EQ(b->unitLevel, b->openProductLevel);

  // Two recipes, game time passes, a tap collects both.
  b->Go(0, Now(), "1001");
  b->Go(0, Now(), "1002");
  RunSeconds(125);
  b->Clicked();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 2);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(301), 1);
  ASSERT_TRUE(uc_->SaveUserData());
  {
    const UnitData* saved = uc_->unitData.Find("7");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->level, 1);
    EXPECT_EQ(saved->formulaId, std::vector<std::string>{});
    EXPECT_EQ(saved->crafted, 0);
  }

  // Two more recipes; the periodic save runs 30 s in; then the process dies.
  const int queuedAt = Now();
  b->Go(0, queuedAt, "1001");
  b->Go(0, queuedAt, "1002");
  RunSeconds(30);
  ASSERT_TRUE(uc_->SaveUserData());
  const int killedAt = Now();

  // The restart: a fresh scene from the store, 70 s later by the server clock.
  LoadIsland();
  SetNow(killedAt + 70);
  Building* again = RestoreFromSave();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->unitLevel, 1);
  EXPECT_EQ(again->formulaId, (std::vector<std::string>{"1001", "1002"}));
  EXPECT_EQ(again->currentQueueNumber, 1);  // the first ended while the game was away
  EXPECT_TRUE(again->needCollect);
  EXPECT_EQ(again->finishTime, queuedAt + 120);
  EXPECT_EQ(again->productTime, queuedAt + 120 - Now());
  RunSeconds(again->productTime + 1);
  again->Clicked();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 4);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(301), 2);
  EXPECT_TRUE(again->formulaId.empty());
}

}  // namespace
}  // namespace sky::test
