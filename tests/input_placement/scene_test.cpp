// The placement played through the pointer stream, saved and loaded again, and drawn.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/sprite_renderer.h"
#include "world/island.h"

namespace sky::test {
namespace {

class PlacementScene : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    storedWorld = R"({"81": {"isTreasureIsland": 0, "zones": {"1": "Island1"}, "islandStock": {},
        "units": {"10": {"sid": "100", "id": 10, "x": 3, "z": 3, "rotation": 1, "islandName": "Island1"}}}})";
    LoadIsland();
    // Ground tiles under the grid so the pictures show where the cells are.
    auto* ground = eng::GameObject::Create("Ground", island->gameObject());
    auto* sprite = ground->AddComponent<SpriteRenderer>();
    sprite->sprite = "IslandGround";
    sprite->bounds = {-4.4f, -4.85f, 8.8f, 4.85f};
    sprite->color = {0.45f, 0.7f, 0.35f, 1};
    sprite->sortingLayerName = "Default";
    sprite->order = -100;
  }
};

TEST_F(PlacementScene, LiftDragTwoCellsConfirmSaveAndLoad) {
  Replace* building = PlaceUnit("100", {3, 3}, 10);
  RunFrames(1);
  Lift(building);
  ASSERT_TRUE(building->isUp);
  // Two cells along the grid's x, finger still down.
  Move(FingerFor({5, 3}, building->Footprint()));
  RunFrames(5);
  EXPECT_EQ(building->positionInGrid, (eng::Vec2{5, 3}));
  EXPECT_TRUE(building->canPlace);
  ExpectFrameMatchesGolden("placement_lifted", 720, 1280);
  Up(FingerFor({5, 3}, building->Footprint()));
  RunFrames(1);
  building->MouseUp();
  RunSeconds(0.5);
  auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  panel->confirm->MouseUp();
  RunFrames(1);
  EXPECT_TRUE(Wall(7, 5));
  EXPECT_FALSE(Wall(3, 3));
  ASSERT_TRUE(uc->SaveUserData());
  // The save writes the island's changes since it was loaded.
  auto stored = eng::json::parse(eng::Prefs::GetString("CurrentSceneChanges"));
  ASSERT_TRUE(stored);
  const auto* record = eng::json::find(*stored, "10");
  ASSERT_TRUE(record);
  EXPECT_EQ(eng::json::getInt(*record, "x"), 5);
  EXPECT_EQ(eng::json::getInt(*record, "z"), 3);

  // Loading the island again reads the building on its new cells.
  storedWorld = eng::Prefs::GetString("UserCurrendWorld");
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  const UnitData* loaded = UserController::instance()->unitData.Find("10");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->x, 5);
  EXPECT_EQ(loaded->z, 3);
}

TEST_F(PlacementScene, APaintedL) {
  stock->SetStockValue(Stock::COINS, 100);
  Replace* tile = ShopUnit("103", {8, 6}, Stock::COINS, 5, "Decor", true);
  RunFrames(1);
  tile->MouseDown();
  auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  panel->PaintTo({11, 6});
  panel->PaintTo({11, 9});
  RunSeconds(0.6);
  EXPECT_EQ(panel->replaceUnits.size(), 6u);
  ExpectFrameMatchesGolden("placement_painted_l", 720, 1280);
}

}  // namespace
}  // namespace sky::test
