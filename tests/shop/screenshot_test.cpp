// The shop and construction windows drawn headless and compared with the stored pictures: the shop
// on two tabs, a row's tooltip, the construction window with a missing row, and the bubble over a
// building.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>

#include "core/app.h"
#include "core/lang.h"
#include "engine/scene.h"
#include "save/user_controller.h"
#include "shop/construct_window.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "shop_fixture.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky::test {
namespace {

class ShopScreenshot : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    UseEnglishTexts();
    LoadIsland();
    uc->userLevel = 5;
    stock->SetStockValue(3, 120);
  }
};

TEST_F(ShopScreenshot, TheShopOnTheProductionAndDecorTabs) {
  auto* shop = wm->GetTyped<ShopWindow>("ShopWindow");
  ASSERT_TRUE(shop);
  shop->ShowWindow();
  RunSeconds(2);
  ExpectFrameMatchesGolden("shop_production", 720, 1280);
  shop->Tabs.at(4)->OnClick();  // the decor tab: its two sub-categories
  RunFrames(2);
  ExpectFrameMatchesGolden("shop_decor", 720, 1280);
}

TEST_F(ShopScreenshot, ARowsTooltip) {
  auto* shop = wm->GetTyped<ShopWindow>("ShopWindow");
  ASSERT_TRUE(shop);
  shop->ShowWindow();
  RunSeconds(2);
  Tap(shop->Rows().at(0)->gameObject()->Find("InfoButton"));
  RunSeconds(1);
  ExpectFrameMatchesGolden("shop_row_tip", 720, 1280);
}

TEST_F(ShopScreenshot, TheConstructionWindowWithAMissingRow) {
  stock->SetStockValue(50, 1);
  Building* b = PlaceBuilding(7, 0);
  app->pickedUnit = b->gameObject();
  b->OpenWindow();
  RunSeconds(1);
  ExpectFrameMatchesGolden("shop_construct_window", 720, 1280);
}

TEST_F(ShopScreenshot, AConstructionBubbleCounting) {
  Building* b = PlaceBuilding(7, 0);
  b->Go(Now() + 60, 0, "0");
  RunSeconds(20);
  ExpectFrameMatchesGolden("shop_construct_bubble", 720, 1280);
}

}  // namespace
}  // namespace sky::test
