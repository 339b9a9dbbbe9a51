// Units taken from the shop are paid when committed, or dropped when the player cannot pay.
#include <gtest/gtest.h>

#include "core/app.h"
#include "engine/physics/colliders.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

class BuyTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
  }
  // The purchase windows opened since the last Forget (the stand-in keeps the last one).
  std::vector<std::string> Opened() const {
    const PurchaseWindow& p = *PurchaseWindow::instance();
    return p.opened ? std::vector<std::string>(p.opened, p.lastView) : std::vector<std::string>{};
  }
  static void Forget() { *PurchaseWindow::instance() = {}; }
};

TEST_F(BuyTest, BuyingWithEnoughAndTooLittleOfEachCurrency) {
  struct Case {
    const char* name;
    int currency;
    int price;
    int holding;
    bool bought;
    const char* route;  // what opens when the player cannot pay
  };
  const Case cases[] = {
      {"coins, enough", Stock::COINS, 10, 10, true, ""},
      {"coins, one short", Stock::COINS, 10, 9, false, "Coins"},
      {"gems, enough", Stock::GEMS, 3, 7, true, ""},
      {"gems, short", Stock::GEMS, 3, 2, false, "Gems"},
      {"energy, short", Stock::FANTASY, 5, 0, false, "Energy"},
      {"the unit itself from the stock", 102, 1, 1, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    stock->SetStockValue(c.currency, c.holding);
    Replace* r = ShopUnit("102", {6, 6}, c.currency, c.price);
    const int countBefore = uc->unitsCount["102"];
    r->DeniedConfirmReplace(false);
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(c.currency), c.bought ? c.holding - c.price : c.holding);
    EXPECT_EQ(uc->unitsCount["102"], countBefore + (c.bought ? 1 : 0));
    EXPECT_EQ(Opened(), c.route[0] ? std::vector<std::string>{c.route} : std::vector<std::string>{});
    EXPECT_EQ(Wall(6, 6), c.bought);
    if (c.bought) {
      ASSERT_TRUE(r->gameObject());
      EXPECT_FALSE(r->fromShop);
      EXPECT_EQ(uc->unitData.Find(std::to_string(r->id))->x, 6);
      eng::Destroy(r->Root());
      for (int x = 6; x < 8; ++x)
        for (int y = 6; y < 8; ++y) island->Node(x, y)->isWall = false;
      RunFrames(1);
    } else {
      EXPECT_FALSE(eng::FindObject("Island1/102(Clone)")) << "an unpaid unit is dropped";
    }
  }
}

TEST_F(BuyTest, TakeChecksThePriceOnEveryWayIn) {
  // A tap on a zone cover or on another unit ends the placement with Take directly.
  stock->SetStockValue(Stock::COINS, 4);
  Replace* r = ShopUnit("102", {6, 6}, Stock::COINS, 10);
  r->Take(false);
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 4);
  EXPECT_EQ(uc->unitsCount["102"], 0);
  EXPECT_FALSE(Wall(6, 6));
}

TEST_F(BuyTest, AShopUnitFreesNoCellsWhenPlacementStarts) {
  PlaceUnit("100", {0, 0}, 10);  // its wall covers cell (0, 0)
  ShopUnit("102", {0, 0}, Stock::COINS, 1);
  EXPECT_TRUE(Wall(0, 0));
}

TEST_F(BuyTest, AShopUnitLargerThanTheIslandGetsNoTilesAndIsDroppedUnpaid) {
  stock->SetStockValue(Stock::COINS, 10);
  Replace* r = ShopUnit("105", {6, 6}, Stock::COINS, 1);
  EXPECT_FALSE(r->FootprintFits());
  EXPECT_TRUE(r->grid.empty()) << "no tile for each of its 10^10 cells";
  r->DeniedConfirmReplace(false);
  RunFrames(1);
  EXPECT_FALSE(eng::FindObject("Island1/105(Clone)"));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 10);
  EXPECT_EQ(uc->unitsCount["105"], 0);
  EXPECT_FALSE(Wall(6, 6));
}

TEST_F(BuyTest, ConfirmBarLayouts) {
  struct Case {
    const char* name;
    const char* type;
    bool fromShop, tile;
    float confirm, cancel, rotate, del;  // 99: hidden
  };
  const Case cases[] = {
      {"a decoration on the map", "Decor", false, false, -1.15f, -0.375f, 0.375f, 1.15f},
      {"a decoration from the shop", "Decor", true, false, -0.9f, -0.13f, 0.65f, 99},
      {"a building on the map", "Building", false, false, -0.768f, 0, 99, 0.78f},
      {"a tile from the shop", "Decor", true, true, -0.4f, 0.4f, 99, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replace* r = c.fromShop ? ShopUnit("102", {6, 6}, Stock::COINS, 1, c.type, c.tile)
                            : PlaceUnit("102", {6, 6}, 10, c.type);
    if (!c.fromShop) {
      RunFrames(1);
      Lift(r);
    }
    auto* bar = eng::FindObject("ConfirmReplaceBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parent(), r->gameObject());
    auto* panel = bar->GetComponent<ConfirmReplacePanel>();
    auto check = [](ConfirmReplace* b, float x) {
      const bool shown = b->GetComponent<eng::BoxCollider>()->enabled();
      if (x == 99) {
        EXPECT_FALSE(shown) << b->gameObject()->name();
      } else {
        EXPECT_TRUE(shown) << b->gameObject()->name();
        EXPECT_FLOAT_EQ(b->gameObject()->localPosition().x, x) << b->gameObject()->name();
      }
    };
    RunFrames(1);
    check(panel->confirm.get(), c.confirm);
    check(panel->cancel.get(), c.cancel);
    check(panel->rotate.get(), c.rotate);
    check(panel->deleteButton.get(), c.del);
    panel->cancel->MouseUp();
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_EQ(bar->position(), Replace::kParkedBar);
    if (!c.fromShop) eng::Destroy(r->Root());
    for (auto& n : island->nodes) n = {};
    RunFrames(1);
  }
}

TEST_F(BuyTest, ChainPlacementSetsTheNextCopyDownWhereItFits) {
  stock->SetStockValue(Stock::COINS, 10);
  Replace* first = ShopUnit("102", {6, 6}, Stock::COINS, 2);
  first->DeniedConfirmReplace(false);
  RunFrames(1);
  auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  island->Node(10, 6)->isWall = true;
  EXPECT_FALSE(panel->DuplicateUnitSid(first, {9, 6}, "102")) << "a wall under the footprint";
  ASSERT_TRUE(panel->DuplicateUnitSid(first, {8, 6}, "102"));
  Replace* next = app->activeUnitForReplace->GetComponentInChildren<Replace>(true);
  ASSERT_NE(next, first);
  EXPECT_TRUE(next->isUp);
  EXPECT_TRUE(next->fromShop);
  EXPECT_FALSE(next->isStart);
  EXPECT_EQ(next->positionInGrid, (eng::Vec2{8, 6}));
  EXPECT_EQ(next->priceCount, 2);
  EXPECT_EQ(eng::FindObject("ConfirmReplaceBar")->parent(), next->gameObject()) << "the bar waits on the copy";
  next->DeniedConfirmReplace(false);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 6);
  EXPECT_TRUE(Wall(9, 7));
}

TEST_F(BuyTest, TheTutorialShineFollowsTheTutorialField) {
  uc->tutorialPhase = 3;
  Replace* field = ShopUnit("160", {6, 6}, Stock::COINS, 0);
  auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  const eng::Vec3 size = panel->confirm->GetComponent<eng::BoxCollider>()->size;
  panel->SetConfirmButtonShine(true);
  EXPECT_TRUE(panel->confirmShine);
  EXPECT_FLOAT_EQ(panel->confirm->GetComponent<eng::BoxCollider>()->size.x, size.x * 1.25f);
  panel->SetConfirmButtonShine(false);
  EXPECT_FALSE(panel->confirmShine);
  EXPECT_FLOAT_EQ(panel->confirm->GetComponent<eng::BoxCollider>()->size.x, size.x);
  uc->tutorialPhase = -1;
  panel->SetConfirmButtonShine(true);
  EXPECT_FALSE(panel->confirmShine) << "no shine outside the tutorial";
  field->DeniedConfirmReplace(true);
}

TEST_F(BuyTest, DeletingADecorationRemovesItAndItsRecordAtOnce) {
  Replace* r = PlaceUnit("102", {6, 6}, 10, "Decor");
  uc->ReplaceUnit(r->gameObject());
  ++uc->unitsCount["102"];
  RunFrames(1);
  Lift(r);
  auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  panel->deleteButton->MouseUp();
  RunFrames(1);
  EXPECT_FALSE(eng::FindObject("Island1/102(Clone)"));
  EXPECT_FALSE(uc->unitData.ContainsKey("10"));
  EXPECT_EQ(uc->unitsCount["102"], 0);
  EXPECT_FALSE(app->replaceMode);
  EXPECT_TRUE(eng::FindObject("ConfirmReplaceBar")) << "the bar outlives the unit";
}

}  // namespace
}  // namespace sky::test
