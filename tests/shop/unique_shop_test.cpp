// The special-currency shop: which items it lists for a currency and in what order, what a row
// allows, what a purchase pays and reports, the flying icon, the opener's picture, and how it looks
// after a purchase.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/unique_shop_window.h"
#include "shop_fixture.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "support/golden.h"
#include "ui/click_tip_on_collider.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The shop's configuration with 602 and 603, which share an "order" with 600; 602 is also sold for
// the clicker's coin 2245.
std::string UniqueShopConfig() {
  // This is not a whole JSON document but a run of entries ending in a comma, so it fits where
  // further entries follow. Item 603 has an empty price and is expected in none of the currency
  // lists below.
  return ShopConfigWith(R"(
    "602": {"type": "Decor", "title": "Crown lamp", "order": "2", "price": {"2023": "4", "2245": "1"}},
    "603": {"type": "Decor", "title": "Free bench", "order": "9", "price": ""},
    "2245": {"type": "Material", "title": "Cookies"},)");
}

// SetUp calls two virtual hooks, so a derived fixture can prepare something before the island
// loads or leave out the HUD without repeating the rest.
class UniqueShopTest : public ShopTest {
 protected:
  // The base is constructed before the members of this class, so the configuration has to be
  // static to exist by the time it is passed on.
  UniqueShopTest() : ShopTest(config_, true) {}
  void SetUp() override {
    ShopTest::SetUp();
    // Has to come before LoadIsland: the picture test switches the texts to English here, ahead of
    // the windows being loaded.
    BeforeIsland();
    LoadIsland(WithHud());
    shop = wm->GetTyped<UniqueShopWindow>("UniqueShopWindow");
    ASSERT_TRUE(shop);
  }
  virtual void BeforeIsland() {}
  virtual bool WithHud() const { return true; }
  // Opens the shop of CURRENCY the way the daily quests' button does.
  void Open(int currency, const std::string& bigSprite = "") {
    shop->gameObject()->SetActive(true);
    shop->InitWindow(currency, "flash:1467212025537", "storage:2023:title", nullptr, bigSprite, "");
    // The rows are laid out a moment after the opening, so they must not be tapped or measured
    // before this wait.
    RunSeconds(0.6);
  }
  // Gives null when the item is not listed. The tests look a row up again after an opening rather
  // than keep the pointer from the one before.
  UniqueShopItem* Row(const std::string& sid) const {
    for (eng::GameObject* go : shop->objectsToClear)
      if (auto* row = go->GetComponent<UniqueShopItem>(); row && row->itemSid == sid) return row;
    return nullptr;
  }

  static inline const std::string config_ = UniqueShopConfig();
  UniqueShopWindow* shop = nullptr;
};

TEST_F(UniqueShopTest, EachCurrencyListsItsItemsByOrderThenByTheirPlaceInTheConfiguration) {
  struct Case {
    int currency;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {2023, {"601", "602", "600"}},  // 602 and 600 share order 2: the configuration's order decides
      {2245, {"602"}},                // an item priced in two currencies is in both shops
      {5, {"51", "50", "501"}},     // 51 by its order; 50 and 501 share one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    // The list comes from a static call, so its order is checked without opening the window.
    EXPECT_EQ(UniqueShopWindow::ItemsFor(c.currency), c.items);
  }
}

TEST_F(UniqueShopTest, ReopeningWithTheSameCurrencyKeepsTheListAnotherRebuildsIt) {
  Open(2023);
  EXPECT_EQ(shop->shopSids, (std::vector<std::string>{"601", "602", "600"}));
  shop->shopSids.push_back("600");  // marks the list: a rebuild would drop this
  shop->CloseWindow();
  Open(2023);
  // Three items plus the marker: the list was kept.
  EXPECT_EQ(shop->shopSids.size(), 4u);
  shop->CloseWindow();
  Open(2245);
  EXPECT_EQ(shop->shopSids, std::vector<std::string>{"602"});
}

TEST_F(UniqueShopTest, APurchaseAddsOnePiecePaysReportsAndFliesTheIcon) {
  // Item 600 costs 5 and item 602 costs 4, so 7 is enough for either but not for both. Buying 600
  // leaves 2, which is why the lamp's row must turn grey.
  stock->SetStockValue(2023, 7);
  // The statistics and the quest reports are reset first, so the values read below come from this
  // purchase alone.
  StatisticsCollector::instance()->CreateNewStatLog();
  QuestManager::instance()->reported.clear();
  Open(2023);
  UniqueShopItem* flag = Row("600");
  UniqueShopItem* lamp = Row("602");
  ASSERT_TRUE(flag && lamp);
  EXPECT_TRUE(flag->buttonActive);
  EXPECT_TRUE(lamp->buttonActive);
  Tap(flag->button.get());
  EXPECT_EQ(stock->GetMaterialCount(600), 1);
  EXPECT_EQ(stock->GetMaterialCount(2023), 2);
  EXPECT_EQ(shop->coinsCount->text(), "2");
  EXPECT_FALSE(lamp->buttonActive) << "the rows that cost more than is left turn grey at once";
  // The counter holds the amount paid, 5, not the number of pieces, which is 1.
  EXPECT_EQ(StatisticsCollector::instance()->Counter("objects", {"600", "buy", "2023"}), 5)
      << "the purchase is counted in the day's statistics";
  ASSERT_FALSE(QuestManager::instance()->reported.empty());
  const auto& report = QuestManager::instance()->reported.back();
  EXPECT_EQ(report.controller + "/" + report.event + "/" + report.fId, "universalshop/buy/600");
  const std::vector<CollectedItem*> icons = eng::FindObjectsOfType<CollectedItem>();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0]->sid, 600);
  EXPECT_TRUE(icons[0]->achievement);
  EXPECT_EQ(icons[0]->gameObject()->parent(), TopPanel::instance()->gameObject());
  EXPECT_EQ(shop->parentTrans.get(), flag->gameObject());
  RunSeconds(7);
  // The scene is searched again because the pointers in icons no longer refer to living objects
  // once the icon has gone.
  EXPECT_TRUE(eng::FindObjectsOfType<CollectedItem>().empty()) << "it reached the top panel";
}

TEST_F(UniqueShopTest, AGreyRowTakesNoPressAndAShortPurchaseBuysNothing) {
  stock->SetStockValue(2023, 2);
  Open(2023);
  UniqueShopItem* flag = Row("600");
  ASSERT_TRUE(flag);
  EXPECT_FALSE(flag->buttonActive);
  Tap(flag->button.get());
  // Calls the purchase directly, past the grey button, to show that BuyItem itself refuses a price
  // of 5 when only 2 are held.
  EXPECT_FALSE(shop->BuyItem("600", 5, flag->gameObject()));
  EXPECT_EQ(stock->GetMaterialCount(600), 0);
  EXPECT_EQ(stock->GetMaterialCount(2023), 2);
}

TEST_F(UniqueShopTest, AnItemLimitedOnTheMapCountsTheStockAndTheUnitsPlaced) {
  struct Case {
    int held, placed;
    const char* label;
    bool button;
  };
  // Pieces in stock and units on the map add up against the limit of 2: one of each gives 2/2, and
  // the button disappears.
  const Case cases[] = {{0, 0, "0/2", true}, {1, 0, "1/2", true}, {1, 1, "2/2", false}};
  // Plenty of currency, so a missing button can only come from the limit.
  stock->SetStockValue(2023, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    stock->SetStockValue(601, c.held);
    // Nothing placed is expressed by an absent key, so the entry of the case before is removed
    // first.
    uc->unitsCount.erase("601");
    if (c.placed) uc->unitsCount["601"] = c.placed;
    Open(2023);
    UniqueShopItem* seed = Row("601");
    ASSERT_TRUE(seed);
    EXPECT_EQ(seed->unitsCount->text(), c.label);
    EXPECT_EQ(seed->button->activeSelf(), c.button);
    EXPECT_EQ(Row("600")->unitsCount->text(), "") << "no limit, no count";
    shop->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(UniqueShopTest, OnATreasureIslandABoughtItemGoesHome) {
  stock->SetStockValue(2023, 7);
  Open(2023);
  // Set after the opening, so that only the purchase runs under the treasure island's rules.
  uc->isTreasureIsland = 1;
  ASSERT_TRUE(shop->BuyItem("600", 5, Row("600")->gameObject()));
  // World state 0 is the home stock and 1 the treasure island's. The piece must land in the first,
  // and the check on the second uses count so that it does not create the entry it looks for.
  EXPECT_EQ(stock->GetStockByWorldState(0)[600], 1);
  EXPECT_EQ(stock->GetStockByWorldState(1).count(600), 0u);
  EXPECT_EQ(stock->GetMaterialCount(2023), 2) << "the currency is always the home one";
  uc->isTreasureIsland = 0;
}

TEST_F(UniqueShopTest, TheOpenersPictureIsOneOfTheKnownPictures) {
  struct Case {
    const char* name;
    bool shown;
  };
  // A name outside the known set leaves the picture hidden, and so does one written as a path into
  // another folder.
  const Case cases[] = {{"", false}, {"ErrorWork", true}, {"NoSuchPicture", false}, {"../Hud/HUD", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(2023, c.name);
    EXPECT_EQ(shop->bigSprite->gameObject()->activeSelf(), c.shown);
    shop->CloseWindow();
    RunFrames(1);
    EXPECT_FALSE(shop->bigSprite->loaded()) << "closing unloads it";
  }
}

TEST_F(UniqueShopTest, ARowTellsWhatItsItemIsAndTheGridIsLaidOutFourToALine) {
  Open(2023);
  // Guards the fixed indexes used at the end of the test.
  ASSERT_EQ(shop->objectsToClear.size(), 3u);
  for (eng::GameObject* row : shop->objectsToClear) {
    auto* tip = row->GetComponent<ClickTipOnCollider>();
    ASSERT_TRUE(tip);
    // The tooltip keeps the item as a number and the row as text, so one is converted before they
    // are compared.
    EXPECT_EQ(std::to_string(tip->sid), row->GetComponent<UniqueShopItem>()->itemSid);
    EXPECT_TRUE(tip->needDescription);
  }
  // Laid out after 0.1 s: one line of three, side by side.
  EXPECT_FLOAT_EQ(shop->objectsToClear[1]->localPosition().x - shop->objectsToClear[0]->localPosition().x, 170.f);
  EXPECT_FLOAT_EQ(shop->objectsToClear[2]->localPosition().y, shop->objectsToClear[0]->localPosition().y);
}

// The shop as a player sees it, in English, over the island (the HUD is hidden under a window).
class UniqueShopPicture : public UniqueShopTest {
 protected:
  void BeforeIsland() override { UseEnglishTexts(); }
  bool WithHud() const override { return false; }
};

TEST_F(UniqueShopPicture, AfterAPurchase) {
  SeedIconRandom(7);  // the icon's bounce, the same in every run
  stock->SetStockValue(2023, 7);
  Open(2023);
  Tap(Row("601")->button.get());
  // The frame is taken half a second after the tap, while the purchase is still playing out, so
  // this wait is part of what the golden picture shows and changing it changes the frame.
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("shop_unique_after_purchase", 720, 1280);
}

}  // namespace
}  // namespace sky::test
