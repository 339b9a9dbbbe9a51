// The player's road through the shop and the construction, on the pointer stream: open the shop from
// the HUD, drag a building out onto the island, confirm it, pay its construction, let the time pass,
// tap the ready bubble, and find level 1 in the save.
#include <gtest/gtest.h>

#include "core/app.h"
#include "engine/input/pointer.h"
#include "engine/camera.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "shop_fixture.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

class ShopSceneTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    LoadIsland(true);
  }
};

TEST_F(ShopSceneTest, BuyPlaceConstructAndCollectABuilding) {
  stock->SetStockValue(3, 110);
  stock->SetStockValue(50, 2);
  uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());

  // The HUD's shop button.
  eng::GameObject* button = eng::FindObject("ButtonShowWindow");
  ASSERT_TRUE(button);
  Tap(button);
  RunSeconds(1);
  auto* shop = wm->GetTyped<ShopWindow>("ShopWindow");
  ASSERT_TRUE(shop && shop->isShown());
  ASSERT_TRUE(shop->isInitialize());
  EXPECT_EQ(shop->activeGroup, (std::vector<int>{200, 201})) << "the production tab, by order";
  ShopItem* row = shop->Rows().at(0);
  EXPECT_EQ(row->unitSid, "200");
  EXPECT_TRUE(row->canBuy);
  EXPECT_FALSE(shop->Rows().at(1)->canBuy) << "the mill asks for level 9";

  // Drag the bakery's row to the left, out of the shop and onto the island.
  eng::Vec2 at = PressAndDragLeft(row->gameObject(), 12);
  EXPECT_FALSE(shop->isShown()) << "the shop closes when the unit leaves it";
  Building* b = nullptr;
  for (Building* found : eng::FindObjectsOfType<Building>())
    if (found->sid == "200") b = found;
  ASSERT_TRUE(b) << "the unit is under the finger";
  Replace* r = b->GetComponent<Replace>();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->fromShop);
  EXPECT_EQ(r->priceWhat, 3);
  EXPECT_EQ(r->priceCount, 100);
  Up(at);
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(3), 110) << "nothing is paid before the confirmation";

  // Confirm the spot on the bar's confirm button: the price is taken and the unit is registered.
  ASSERT_TRUE(r->canPlace) << "the bakery stands on free cells of the island";
  ConfirmReplacePanel* bar = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  ASSERT_TRUE(bar && bar->confirm);
  TapWorld(bar->confirm->gameObject()->position());
  RunFrames(2);
  EXPECT_FALSE(r->isActiveAndEnabled()) << "the placement is over";
  EXPECT_EQ(stock->GetMaterialCount(3), 10);
  EXPECT_EQ(uc->unitsCount["200"], 1);
  EXPECT_TRUE(wm->openWindows.empty());

  // A tap on the building opens its construction window; the build button pays and starts.
  b->gameObject()->setLayer(eng::LayerMask::NameToLayer("Unit"));
  const eng::Vec3 onIt = eng::Camera::main()->WorldToScreenPoint(b->gameObject()->position() + eng::Vec3{0, 1, 0});
  Down({onIt.x, onIt.y});
  RunFrames(2);
  Up({onIt.x, onIt.y});
  RunSeconds(1.5);
  auto* construct = wm->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown());
  EXPECT_TRUE(construct->upgradeBttnActive);
  {
    eng::GameObject* hit = eng::ui::Events::PickObject(ScreenOf(construct->upgradeButton.get()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "UpgradeButton");
  }
  Tap(construct->upgradeButton.get());
  RunFrames(1);
  EXPECT_FALSE(construct->isShown());
  EXPECT_EQ(stock->GetMaterialCount(50), 0);
  EXPECT_EQ(stock->GetMaterialCount(3), 0);
  ConstructConfirm* bubble = b->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble);
  EXPECT_FALSE(bubble->ready);

  // The time passes; the tap on the ready bubble raises the level and pays the reward.
  RunSeconds(62);
  ASSERT_TRUE(bubble->ready);
  {
    const eng::Vec3 at = eng::Camera::main()->WorldToScreenPoint(bubble->gameObject()->position());
    EXPECT_EQ(RaycastToUnit::ChooseHit(RaycastToUnit::UnitHits({at.x, at.y})), bubble->gameObject())
        << "the bubble takes the tap, not the building under it";
  }
  TapWorld(bubble->gameObject()->position());
  RunFrames(2);
  EXPECT_EQ(b->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(4), 5);
  ASSERT_TRUE(uc->SaveUserData());
  const UnitData* record = uc->unitData.Find(std::to_string(r->id));
  ASSERT_TRUE(record) << "the save holds the bakery";
  EXPECT_EQ(record->sid, std::optional<std::string>("200"));
  EXPECT_EQ(record->level, 1);
  EXPECT_EQ(record->upgrade, 0);
}

}  // namespace
}  // namespace sky::test
