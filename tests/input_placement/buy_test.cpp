// Units taken from the shop are paid when committed, or dropped when the player cannot pay.
#include <gtest/gtest.h>

#include <functional>

#include "core/app.h"
#include "engine/physics/colliders.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "progression/help_manager.h"
#include "quests/quest_manager.h"
#include "placement_fixture.h"
#include "farming/field_tile.h"
#include "minigames/freezer.h"
#include "save/user_controller.h"
#include "units/decor.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Runs each purchase on a loaded island. Opened and Forget work as a pair: the windows count their
// openings in shared state, so a test that compares Opened has to call Forget before each case or
// it would also see the openings of the case before.
class BuyTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
  }
  // The purchase windows and bank pages opened since the last Forget (the stand-ins keep the last one).
  std::vector<std::string> Opened() const {
    const PurchaseWindow& p = *PurchaseWindow::instance();
    const BankWindowSpecial& b = *BankWindowSpecial::instance();
    // Makes one copy of the last view for each opening. Two openings of different windows would
    // give the last name twice, and bank pages come after the windows whatever the real order, so
    // this suits cases where at most one thing opens.
    std::vector<std::string> out(p.opened, p.lastView);
    for (int i = 0; i < b.opened; ++i) out.push_back("bank " + b.lastCurrency);
    return out;
  }
  static void Forget() {
    PurchaseWindow::ForgetOpenings();
    BankWindowSpecial::ForgetOpenings();
    // A new log also drops the purchase counters, so a case that expects no statistic does not
    // find the one left by an earlier case.
    StatisticsCollector::instance()->CreateNewStatLog();
  }
};

TEST_F(BuyTest, BuyingWithEnoughAndTooLittleOfEachCurrency) {
  struct Case {
    const char* name;
    int currency;
    int price;
    int holding;
    bool bought;
    const char* route;  // what opens when the player cannot pay
    bool statistic;     // the purchase is counted as [its id, "buy", the currency]
  };
  const Case cases[] = {
      {"coins, enough", Stock::COINS, 10, 10, true, "", true},
      {"coins, one short", Stock::COINS, 10, 9, false, "bank Coins", false},
      {"gems, enough", Stock::GEMS, 3, 7, true, "", true},
      {"gems, short", Stock::GEMS, 3, 2, false, "bank Gems", false},
      {"energy, short", Stock::FANTASY, 5, 0, false, "Energy", false},
      {"energy, enough", Stock::FANTASY, 5, 5, true, "", false},
      {"the unit itself from the stock", 102, 1, 1, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    // The stock is set afresh for each case, so what is left can be worked out from the row alone:
    // 10 coins at a price of 10 leave 0, while 9 coins stay 9. The row with currency 102 pays with
    // the stock entry that has the unit's own id.
    stock->SetStockValue(c.currency, c.holding);
    Replace* r = ShopUnit("102", {6, 6}, c.currency, c.price);
    const int countBefore = uc->unitsCount["102"];
    r->DeniedConfirmReplace(false);
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(c.currency), c.bought ? c.holding - c.price : c.holding);
    EXPECT_EQ(uc->unitsCount["102"], countBefore + (c.bought ? 1 : 0));
    EXPECT_EQ(Opened(), c.route[0] ? std::vector<std::string>{c.route} : std::vector<std::string>{});
    // The purchases (the stock counts its spending apart, under "total").
    const auto bought = StatisticsCollector::instance()->Counter("objects", {"102", "buy", std::to_string(c.currency)});
    // The counter adds up the amount paid, not the number of purchases: three gems for one unit
    // give 3. Without a counted purchase there is no entry at all, which is different from an
    // entry of 0.
    EXPECT_EQ(bought, c.statistic ? std::optional<std::int64_t>(c.price) : std::nullopt);
    EXPECT_EQ(Wall(6, 6), c.bought);
    if (c.bought) {
      ASSERT_TRUE(r->gameObject());
      EXPECT_FALSE(r->fromShop);
      EXPECT_EQ(uc->unitData.Find(std::to_string(r->id))->x, 6);
      // The next case buys onto the same cells, so the unit is destroyed and the walls of its 2 x
      // 2 footprint, cells 6 to 7 on both axes, are cleared by hand.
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
  // Four coins against a price of ten. Calling Take without DeniedConfirmReplace shows that the
  // price check also holds on this path: the coins, the unit count and the cell all stay as they
  // were.
  Replace* r = ShopUnit("102", {6, 6}, Stock::COINS, 10);
  r->Take(false);
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 4);
  EXPECT_EQ(uc->unitsCount["102"], 0);
  EXPECT_FALSE(Wall(6, 6));
}

TEST_F(BuyTest, AShopUnitFreesNoCellsWhenPlacementStarts) {
  PlaceUnit("100", {0, 0}, 10);  // its wall covers cell (0, 0)
  // The shop unit starts on a cell that it never owned. If the start of its placement cleared the
  // cells below it, as lifting a placed unit does, unit 100 would lose its wall.
  ShopUnit("102", {0, 0}, Stock::COINS, 1);
  EXPECT_TRUE(Wall(0, 0));
}

TEST_F(BuyTest, AShopUnitLargerThanTheIslandGetsNoTilesAndIsDroppedUnpaid) {
  stock->SetStockValue(Stock::COINS, 10);
  Replace* r = ShopUnit("105", {6, 6}, Stock::COINS, 1);
  // The size check has to come before the tiles are made, since a tile for each cell would use up
  // the memory. The commit must then refuse the unit too, although ten coins would cover its price
  // of one.
  EXPECT_FALSE(r->FootprintFits());
  EXPECT_TRUE(r->grid.empty()) << "no tile for each of its 10^10 cells";
  r->DeniedConfirmReplace(false);
  RunFrames(1);
  EXPECT_FALSE(eng::FindObject("Island1/105(Clone)"));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 10);
  EXPECT_EQ(uc->unitsCount["105"], 0);
  EXPECT_FALSE(Wall(6, 6));
}

// A shop unit let go where its footprint reaches the island's last row or column: the spot shows
// red and the confirm is off (the commit would refuse it: a green spot there placed nothing and paid
// nothing); moved back onto free cells it is green again, and the confirm places and pays it.
TEST_F(BuyTest, AtTheIslandsEdgeAShopUnitShowsRedAndItsConfirmIsOff) {
  // Reads the first tile only, which is enough because the whole footprint is expected to change
  // colour together, even when just one of its rows or columns is at the edge.
  auto tint = [](Replace* r) { return r->grid.at(0)->GetComponentInChildren<SpriteRenderer>(true)->color; };
  const eng::Vec2 edges[] = {{6, 17}, {17, 6}};  // a 3 x 3 footprint on the last row, on the last column
  for (const eng::Vec2 edge : edges) {
    SCOPED_TRACE(testing::Message() << "at " << edge.x << "," << edge.y);
    stock->SetStockValue(Stock::COINS, 10);
    Replace* r = ShopUnit("100", {6, 6}, Stock::COINS, 3);
    auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
    auto confirmOn = [&] { return panel->confirm->GetComponent<eng::BoxCollider>()->enabled(); };
    // A drag to the cell where it already stands gives a green starting point, so the red seen
    // later must come from the edge and not from the way the unit was made.
    DragTo(r, {6, 6});
    ASSERT_TRUE(r->canPlace);
    EXPECT_EQ(tint(r), Replace::kFreeTint);
    DragTo(r, edge);
    ASSERT_EQ(r->positionInGrid, edge);
    EXPECT_FALSE(r->canPlace);
    EXPECT_EQ(tint(r), Replace::kBlockedTint);
    // The tile colours are checked straight after the drag, but the state of the button is read
    // only after a frame has run, both here and on the way back to green.
    RunFrames(1);
    EXPECT_FALSE(confirmOn()) << "the tick cannot be pressed";
    DragTo(r, {7, 7});
    EXPECT_TRUE(r->canPlace);
    EXPECT_EQ(tint(r), Replace::kFreeTint);
    RunFrames(1);
    EXPECT_TRUE(confirmOn());
    // Presses the real button instead of calling the commit, so the route from the bar to the
    // purchase is tested as well. With 10 coins and a price of 3, 7 must be left.
    panel->confirm->MouseUp();
    RunFrames(1);
    EXPECT_FALSE(r->fromShop) << "placed";
    EXPECT_EQ(r->positionInGrid, (eng::Vec2{7, 7}));
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 7) << "and paid";
    eng::Destroy(r->Root());
    for (auto& n : island->nodes) n = {};
    RunFrames(1);
  }
  // A tile's own rule says the same at the edge.
  Replace* tile = ShopUnit("103", {6, 6}, Stock::COINS, 1, "Decor", true);
  tile->CheckDecorPlace();
  EXPECT_TRUE(tile->canPlace);
  // The cell is written directly, with no drag, so the rule has to be run by hand to bring
  // canPlace and the colour up to date. Rows run from 0 to 19, so this is the last one.
  tile->positionInGrid = {6, 19};
  tile->CheckDecorPlace();
  EXPECT_FALSE(tile->canPlace);
  EXPECT_EQ(tint(tile), Replace::kBlockedTint);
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
    // A unit from the map gets its bar only once it is lifted, while a shop unit is already in
    // placement when ShopUnit returns.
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
      // 99 is a marker and not a position: a hidden button is known by its disabled collider, and
      // where it stands is not checked.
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
    // The bar is a child of the unit while it is in use. It has to be detached before the unit is
    // destroyed below, or it would go with it and the next case would have no bar.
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
  // Unit 102 covers 2 x 2 cells. From (9, 6) it would take columns 9 to 10 and hit this wall,
  // while from (8, 6) it takes columns 8 to 9, which touch neither the wall nor the first unit on
  // 6 to 7.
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
  // Two units at 2 coins each leave 6 of the 10, so the copy is paid by its own confirm and not
  // when it is made. Cell (9, 7) is the far corner of its footprint.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 6);
  EXPECT_TRUE(Wall(9, 7));
}

TEST_F(BuyTest, AConfirmedShopDecorationOrFieldOffersTheNextOneBesideIt) {
  struct Case {
    const char* name;
    std::function<Unit*(eng::GameObject*)> kind;
    int holding;   // coins before the confirm; each costs 2
    bool chained;  // the next copy waits beside the first
  };
  const Case cases[] = {
      {"a decoration, with coins for more", [](eng::GameObject* go) { return go->AddComponent<Decor>(); }, 10, true},
      {"a decoration, its last coins spent", [](eng::GameObject* go) { return go->AddComponent<Decor>(); }, 2, false},
      {"a field, with coins for more", [](eng::GameObject* go) { return go->AddComponent<FieldTile>(); }, 10, true},
      {"a plain unit never chains", nullptr, 10, false},
  };
  auto* panel = eng::FindObject("ConfirmReplaceBar")
                    ? eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>()
                    : nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->SetStockValue(Stock::COINS, c.holding);
    // The fixture calls this hook when it builds a unit, so it has to be set before ShopUnit. The
    // kind of unit decides whether a next copy is offered.
    makeUnit = c.kind;
    Replace* first = ShopUnit("102", {6, 6}, Stock::COINS, 2);
    RunFrames(1);
    panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
    panel->confirm->MouseUp();
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), c.holding - 2) << "the first one is paid";
    EXPECT_TRUE(Wall(6, 6));
    // The first unit is already committed here, so an active unit can only be the next copy. With
    // 10 coins, 8 are left and a copy is offered; with 2, none are left for another and placement
    // ends.
    Replace* next = app->activeUnitForReplace ? app->activeUnitForReplace->GetComponentInChildren<Replace>(true) : nullptr;
    EXPECT_EQ(next != nullptr, c.chained);
    if (next) {
      EXPECT_NE(next, first);
      EXPECT_EQ(next->positionInGrid, (eng::Vec2{8, 6})) << "beside it, along its length";
      EXPECT_TRUE(next->fromShop) << "not paid until confirmed";
      EXPECT_EQ(eng::FindObject("ConfirmReplaceBar")->parent(), next->gameObject()) << "the bar waits on it";
      // A waiting copy keeps placement mode on, so it is cancelled before the check below that the
      // mode is off. Without a copy the mode must already have ended by itself.
      panel->cancel->MouseUp();
      RunFrames(1);
      EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), c.holding - 2) << "a cancelled copy costs nothing";
    }
    EXPECT_FALSE(app->replaceMode);
    eng::Destroy(first->Root());
    for (auto& n : island->nodes) n = {};
    RunFrames(1);
  }
}

TEST_F(BuyTest, WhileThePavingQuestIsOpenAShopTileShowsTheSlidingFinger) {
  for (bool questOpen : {false, true}) {
    SCOPED_TRACE(questOpen ? "quest 29 open" : "quest 29 closed");
    // The list is emptied on each pass and filled before the tile is taken, because the hint
    // depends on the quest being open when the finger lets go.
    QuestManager::instance()->openQuests.Clear();
    if (questOpen) QuestManager::instance()->openQuests.Set("29", QuestItemData());
    Replace* tile = ShopUnit("103", {6, 6}, Stock::COINS, 1, "Decor", true);
    // The finger that brought it lets go of the raised tile over a free cell.
    ASSERT_TRUE(tile->isElevated);
    tile->MouseUp();
    FingerSlideTipController* tip = HelpManager::Instance()->fingerSlideTip.get();
    EXPECT_EQ(tip != nullptr, questOpen);
    if (tip) {
      EXPECT_EQ(tip->gameObject(), tile->gameObject());
      EXPECT_EQ(tip->from, (eng::Vec3{0.5f, -0.5f, 0}));
      EXPECT_EQ(tip->to, (eng::Vec3{1.57f, -1.1f, 0}));
    }
    tile->DeniedConfirmReplace(false);  // bought: the hint goes with the purchase
    EXPECT_FALSE(HelpManager::Instance()->fingerSlideTip) << "released when the tile is bought";
    RunFrames(1);
  }
  QuestManager::instance()->openQuests.Clear();
}

TEST_F(BuyTest, AConfirmedWalkerWithAnUnfreezerLooksForFreezers) {
  UnFreezer* unfreezer = nullptr;
  // The unit is built inside ShopUnit, so the hook hands its unfreezer out through a captured
  // reference. The search count is then read after the confirm, and exactly one search is
  // expected.
  makeUnit = [&unfreezer](eng::GameObject* go) {
    unfreezer = go->AddComponent<UnFreezer>();
    return go->AddComponent<Unit>();
  };
  stock->SetStockValue(Stock::COINS, 10);
  ShopUnit("102", {6, 6}, Stock::COINS, 2);
  RunFrames(1);
  ASSERT_TRUE(unfreezer);
  eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>()->confirm->MouseUp();
  EXPECT_EQ(unfreezer->searches, 1);
}

TEST_F(BuyTest, TheTutorialShineFollowsTheTutorialField) {
  uc->tutorialPhase = 3;
  Replace* field = ShopUnit("160", {6, 6}, Stock::COINS, 0);
  auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  // The size is noted before the shine starts, because the shine also makes the touch area 1.25
  // times as wide. Turning it off must bring back this very width and not leave the button larger.
  const eng::Vec3 size = panel->confirm->GetComponent<eng::BoxCollider>()->size;
  panel->SetConfirmButtonShine(true);
  EXPECT_TRUE(panel->confirmShine);
  EXPECT_FLOAT_EQ(panel->confirm->GetComponent<eng::BoxCollider>()->size.x, size.x * 1.25f);
  panel->SetConfirmButtonShine(false);
  EXPECT_FALSE(panel->confirmShine);
  EXPECT_FLOAT_EQ(panel->confirm->GetComponent<eng::BoxCollider>()->size.x, size.x);
  // The same call with true must now do nothing, which shows that the panel looks at the tutorial
  // phase itself and does not rely on its caller.
  uc->tutorialPhase = -1;
  panel->SetConfirmButtonShine(true);
  EXPECT_FALSE(panel->confirmShine) << "no shine outside the tutorial";
  field->DeniedConfirmReplace(true);
}

TEST_F(BuyTest, DeletingADecorationRemovesItAndItsRecordAtOnce) {
  Replace* r = PlaceUnit("102", {6, 6}, 10, "Decor");
  // Gives the delete something to take back: a saved record under id 10 and a count raised by one,
  // which has to return to 0.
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
  // The bar hangs on the unit when its delete button is pressed, so it must be moved off before
  // the unit goes.
  EXPECT_TRUE(eng::FindObject("ConfirmReplaceBar")) << "the bar outlives the unit";
}

}  // namespace
}  // namespace sky::test
