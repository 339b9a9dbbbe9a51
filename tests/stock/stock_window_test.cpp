// The stock window, its item widgets and the sell window, played through their templates; and the
// screenshots of the window with a few goods and of the sell window.
#include <gtest/gtest.h>

#include "support/golden.h"

#include <algorithm>

#include "core/app.h"
#include "core/lang.h"
#include "engine/device.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "progression/help_manager.h"
#include "quests/quest_manager.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/material_search.h"
#include "stock/stock.h"
#include "stock/stock_item.h"
#include "stock/stock_sell_window.h"
#include "stock/stock_window.h"
#include "stock/treasures.h"
#include "stock_fixture.h"
#include "ui/glow_controller.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/simple_window.h"
#include "ui/ui_objects_pool.h"
#include "ui/window_manager.h"

namespace sky::test {

// Goods with titles and prices: 1xxx materials, 1101/1102 of mtype "6", 6xxx decor kept in store.
inline constexpr std::string_view kWindowConfig = R"({
  "storage": {
    "2": {"preview": "energy", "type": "Energy"}, "3": {"preview": "coins", "type": "Coins", "title": "Coins"},
    "4": {"preview": "experience", "type": "Exp"}, "5": {"preview": "gems", "type": "Gems"},
    "164": {"preview": "workers", "type": "Furry"},
    "566": {"preview": "chest", "type": "Decor", "title": "Gift box", "enabled": "1", "visible": "1"},
    "1001": {"preview": "wood", "type": "Material", "mtype": "1", "title": "Wood",
            "cost": "20", "enabled": "1", "visible": "1"},
    "1002": {"preview": "stone", "type": "Material", "mtype": "1", "title": "Stone",
            "cost": "5", "enabled": "1", "visible": "1"},
    "1003": {"preview": "apple", "type": "Material", "mtype": "1", "title": "Apple",
            "cost": "0", "enabled": "1", "visible": "1"},
    "1004": {"preview": "milk", "type": "Material", "mtype": "1", "title": "Milk",
            "enabled": "1", "visible": "1"},
    "1005": {"preview": "eggs", "type": "Material", "mtype": "1", "title": "Egg",
            "cost": "3", "enabled": "1", "visible": "1"},
    "1006": {"preview": "flour", "type": "Material", "mtype": "1", "title": "Flour",
            "cost": "3", "enabled": "1", "visible": "1"},
    "1101": {"type": "Material", "mtype": "6", "title": "Hammer", "cost": "9", "enabled": "1", "visible": "1"},
    "1102": {"type": "Material", "mtype": "6", "title": "Saw", "cost": "9", "enabled": "1", "visible": "1"},
    "3158": {"type": "Decor", "title": "Barrel", "enabled": "1", "visible": "1"},
    "6001": {"preview": "bench", "type": "Decor", "title": "Bench", "enabled": "1", "visible": "1"},
    "6002": {"preview": "sky_lantern", "type": "Decor", "title": "Lamp", "enabled": "1", "visible": "1"}
  },
  "levels": [{"experience": 0}, {"experience": 1000000}]
})";

// Fixture for the window tests. SetUp builds a scene with a HUD object, a UI root and a window
// manager; a test then fills the stock with Hold, opens the window through Open and looks widgets
// up with WidgetOf or reaches the sell window through OpenSell. WidgetOf and OpenSell read the
// window's pool, so they need a window that has already been opened.
class StockWindowTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    eng::Device::SetScreenSize(720, 1280);
    RegisterWindowComponents();
    RegisterStockComponents();
    RegisterMaterialSearchComponents();
    Lang::SetTable({{"flash:1382952379767", "Stock"},
                    {"flash:1487073213840", "Item name..."},
                    {"flash:1487073420764", "Search"},
                    {"flash:1449506290859", "Drag decorations out; sell what you do not need."},
                    {"flash:1382952380131", "Sell for:"},
                    {"flash:1382952380277", "Sell"}},
                   "en");
    // Set ahead of LoadIsland, so that the island is loaded with these goods, titles and prices.
    config = kWindowConfig;
    LoadIsland();
    hud = eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    root = eng::ui::Root::Create();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    // The object stays inactive while rootToParent and windowsPrefabs are filled in, so the
    // manager first becomes active with both of them set.
    wmGo->SetActive(false);
    wm = wmGo->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    wm->windowsPrefabs = {"StockWindow", "StockSellWindow", "SimpleWindow"};
    wmGo->SetActive(true);
    RunFrames(1);
  }
  // The language table is static and would outlive the test, so it is emptied here and the next
  // test starts without these strings.
  void TearDown() override {
    Lang::Clear();
    StockTest::TearDown();
  }

  // Sets each count outright instead of adding to it: holding 2 of 1001 and later 7 leaves 7, not
  // 9. Goods left out of a later call keep their count, which lets a test add one item to a stock
  // it filled earlier.
  void Hold(std::initializer_list<std::pair<int, int>> goods) {
    for (auto [sid, count] : goods) stock->SetStockValue(sid, count);
  }
  // Opens through Stock, as the game does, and not through the window itself. Half a second is
  // enough for the list and its widgets to be there, but the slides are still running, so tests
  // that look at positions or pixels wait longer.
  StockWindow* Open() {
    stock->OpenStock();
    RunSeconds(0.5);
    return window();
  }
  StockWindow* window() { return wm->GetTyped<StockWindow>("StockWindow"); }
  StockSellWindow* sellWindow() { return wm->GetTyped<StockSellWindow>("StockSellWindow"); }
  // The pool's widget showing SID, or null.
  StockItem* WidgetOf(int sid) {
    // Inactive pool entries are passed over, so an item sold out gives null even though its widget
    // object may still sit in the pool. The widget keeps its id as text, hence the conversion of
    // SID.
    for (auto& h : window()->pool->pooledObjects)
      if (h && h->activeSelf())
        if (auto* item = h->GetComponent<StockItem>(); item && item->materialSid == std::to_string(sid)) return item;
    return nullptr;
  }
  // Clicks the sell button of the widget showing SID, so the path from the click to the window is
  // tested too. When no widget shows SID the test is marked as failed and null comes back.
  StockSellWindow* OpenSell(int sid) {
    StockItem* item = WidgetOf(sid);
    EXPECT_NE(item, nullptr) << sid;
    if (!item) return nullptr;
    item->sellButton->GetComponent<eng::ui::Button>()->OnClick();
    RunSeconds(0.4);
    return sellWindow();
  }
  // Counts the flying icons now in the scene; zero means that they have all landed or gone.
  static int Icons() {
    int n = 0;
    for (auto* go : eng::FindObjectsOfType<CollectedItem>()) n += go != nullptr;
    return n;
  }

  // These three are set by SetUp and only point into the scene; the fixture never deletes them.
  InterfaceManager* hud = nullptr;
  eng::ui::Root* root = nullptr;
  WindowManager* wm = nullptr;
};

namespace {

// Eight goods are set and six are listed: the coins (3) and the flour with count 0 are left out.
// The decor 6001 and 6002 come first in rising order, then the tools as 1102, 1101, then the
// materials 1001 and 1002.
TEST_F(StockWindowTest, ListsUnitsFirstThenToolsReversedThenMaterials) {
  Hold({{1001, 2}, {1101, 1}, {6001, 1}, {1002, 4}, {1102, 3}, {6002, 1}, {3, 50}, {1006, 0}});
  StockWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->itemsList, (std::vector<int>{6001, 6002, 1102, 1101, 1001, 1002}));
  EXPECT_EQ(w->_lastStockItemCount, 6);
  EXPECT_TRUE(wm->IsOpen(w->gameObject()));
  EXPECT_TRUE(hud->isHide);
}

TEST_F(StockWindowTest, TheListScrollsOnlyBeyondNineItems) {
  // Exactly nine goods, the largest number that leaves scrolling off. Adding 6002 later makes ten,
  // the first number that turns it on.
  Hold({{1001, 1}, {1002, 1}, {1003, 1}, {1004, 1}, {1005, 1}, {1006, 1}, {1101, 1}, {1102, 1}, {6001, 1}});
  StockWindow* w = Open();
  EXPECT_FALSE(w->_scrollView->enabled());
  w->HideWindow();
  // Hiding is not immediate. The window object turns inactive, and the HUD comes back, only once
  // the closing has had time to run.
  RunSeconds(1.5);
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_FALSE(hud->isHide);
  Hold({{6002, 1}});
  Open();
  EXPECT_TRUE(w->_scrollView->enabled());
}

// Covers two kinds of reopening. First only a count changes, from 2 to 7, so the same ids are
// listed and the label must still follow. Then a new id arrives that belongs in front, so the list
// itself has to change.
TEST_F(StockWindowTest, ReopeningShowsNewCountsAndKeepsOrRebuildsTheList) {
  Hold({{1001, 2}, {1002, 4}});
  StockWindow* w = Open();
  w->HideWindow();
  RunSeconds(1.5);
  Hold({{1001, 7}});
  Open();
  EXPECT_EQ(WidgetOf(1001)->priceLabel->text(), "x7");
  w->HideWindow();
  RunSeconds(1.5);
  Hold({{6001, 1}});
  Open();
  EXPECT_EQ(w->itemsList.front(), 6001);
  // Entry N of the pool shows entry N of itemsList, so after the rebuild the first widget must
  // have been given the new first id.
  EXPECT_EQ(w->pool->pooledObjects[0]->GetComponent<StockItem>()->materialSid, "6001");
}

TEST_F(StockWindowTest, OpenStockDoesNothingWhileAWindowIsOpen) {
  Hold({{1001, 2}});
  StockWindow* w = Open();
  // The window is switched off directly, without HideWindow, and the simple window is switched on
  // in its place. That leaves another window open while the stock window exists but is inactive,
  // so a wrongly accepted OpenStock would show up as it turning active again.
  w->gameObject()->SetActive(false);
  wm->simpleWindow()->gameObject()->SetActive(true);
  stock->OpenStock();
  RunFrames(2);
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

// Follows the order of the list through three highlights: the gift box on opening, the help's two
// goods, then one good from the search. Each newly highlighted group goes right behind the gift
// box, in the order in which it was passed.
TEST_F(StockWindowTest, HighlightMovesItemsUpAndTheGiftBoxKeepsFirstPlace) {
  Hold({{1001, 2}, {1002, 4}, {1005, 1}, {566, 1}});
  StockWindow* w = Open();  // OpenStock highlights the held gift box
  RunSeconds(0.2);
  EXPECT_EQ(w->itemsList.front(), 566);
  stock->OnHelp({1005, 1002});
  RunSeconds(0.2);
  // 1005 comes before 1002 because the help named them in that order; 1001 was not named and drops
  // to the end.
  EXPECT_EQ(w->itemsList, (std::vector<int>{566, 1005, 1002, 1001}));
  ASSERT_EQ(w->HiglightedItemsList.size(), 2u);
  EXPECT_TRUE(WidgetOf(1005)->glowControl->IsVisible());
  // Longer than the 3.7 seconds after which the search's glow is gone further down, so the two
  // kinds of glow are really told apart.
  RunSeconds(5);
  EXPECT_TRUE(WidgetOf(1005)->glowControl->IsVisible()) << "the help's glow lasts";
  // The second argument true marks a highlight that comes from the search: its glow is short, and
  // it puts no finger on units.
  w->Highlight({1001}, true);
  RunSeconds(0.2);
  EXPECT_EQ(w->itemsList[1], 1001);
  EXPECT_TRUE(WidgetOf(1001)->glowControl->Glow->activeSelf());
  RunSeconds(3.5);
  EXPECT_FALSE(WidgetOf(1001)->glowControl->Glow->activeSelf()) << "the search's glow is short";
  w->HideWindow();
  RunSeconds(1.5);
  // Closing also forgets the highlighted goods, so they do not carry over to the next opening.
  EXPECT_TRUE(w->HiglightedItemsList.empty());
}

TEST_F(StockWindowTest, TheWindowsSearchFieldHighlightsWhatItFinds) {
  // The fixture's list lacks the search controller, so it is added here before the window is first
  // opened.
  wm->windowsPrefabs.push_back("MaterialSearchController");
  Hold({{1001, 2}, {1002, 4}, {1005, 1}});
  StockWindow* w = Open();
  auto* field = w->GetComponentInChildren<SearchInStockModule>();
  ASSERT_TRUE(field) << "the field sits in the window's template";
  ASSERT_TRUE(field->inputField);
  EXPECT_FALSE(field->inputField->defaultText.empty()) << "a hint while it is empty";
  // Capitals and only a part of the title: "STO" must still find "Stone", which is 1002. Wood and
  // Egg do not contain it.
  field->inputField->setValue("STO");
  field->searchButton->GetComponent<eng::ui::Button>()->OnClick();
  RunSeconds(0.2);
  EXPECT_EQ(w->itemsList.front(), 1002);
  EXPECT_TRUE(WidgetOf(1002)->glowControl->Glow->activeSelf());
  w->HideWindow();
  RunSeconds(1.5);
  EXPECT_TRUE(field->inputField->value().empty()) << "closing clears the field";
}

// The same call is made in both modes. With the search flag no finger appears; with the help 1001
// gets none, being a material, and the two decor pieces get one each, which makes two.
TEST_F(StockWindowTest, TheHelpPutsAFingerOnUnitsTheSearchDoesNot) {
  Hold({{1001, 2}, {6001, 1}, {6002, 1}});
  StockWindow* w = Open();
  auto fingers = [] { return eng::FindObjectsOfType<FingerSlideTipController>().size(); };
  w->Highlight({1001, 6001}, true);
  RunSeconds(0.2);
  EXPECT_EQ(fingers(), 0u);
  stock->OnHelp({1001, 6001, 6002});
  RunSeconds(0.2);
  EXPECT_EQ(fingers(), 2u);
  FingerSlideTipController* last = HelpManager::Instance()->fingerSlideTip.get();
  ASSERT_NE(last, nullptr);
  // The help lists the goods as 1001, 6001, 6002, so pool entry 2 is the widget of 6002, the last
  // one to receive a finger.
  EXPECT_EQ(last->gameObject(), w->pool->pooledObjects[2].get()) << "the shared slot keeps the last";
  EXPECT_EQ(last->unit.get(), w->pool->pooledObjects[2].get()) << "the finger slides over that widget";
  EXPECT_EQ(last->to, (eng::Vec3{-212, -96, 0}));
  w->HideWindow();
  RunSeconds(1.5);
  // Closing the window must also clear the shared slot, or HelpManager would go on pointing at a
  // finger of a closed window.
  EXPECT_EQ(HelpManager::Instance()->fingerSlideTip.get(), nullptr);
}

TEST_F(StockWindowTest, WidgetsOfferWhatTheirKindAllows) {
  Hold({{1001, 2}, {1003, 4}, {1004, 1}, {6001, 1}, {3158, 1}});
  Open();
  // The expected look of one widget: whether the sell button and the drag arrow are shown, and
  // what NotMaterial returns.
  struct Case {
    int sid;
    bool sell, arrow, notMaterial;
  } cases[] = {
      {1001, true, false, false},   // a material with a price
      {1003, false, false, false},  // priced below 1
      {1004, true, false, false},   // no price at all: the button stays, the window refuses the sale
      {6001, false, true, true},    // a decor piece is dragged out
      {3158, false, true, true},
  };
  for (const auto& c : cases) {
    StockItem* item = WidgetOf(c.sid);
    ASSERT_NE(item, nullptr) << c.sid;
    EXPECT_EQ(item->sellButton->activeSelf(), c.sell) << c.sid;
    EXPECT_EQ(item->arrowToDrag->activeSelf(), c.arrow) << c.sid;
    EXPECT_EQ(item->NotMaterial(), c.notMaterial) << c.sid;
    // The name label's place depends on the sell button: x is 4 when the button is shown and 16
    // when it is not.
    EXPECT_FLOAT_EQ(item->nameLabel->gameObject()->localPosition().x, c.sell ? 4 : 16) << c.sid;
  }
  EXPECT_EQ(WidgetOf(1001)->nameLabel->text(), "Wood");
  EXPECT_EQ(WidgetOf(1001)->priceLabel->text(), "x2");
}

// Both goods behave differently at home: 1001 costs 20 and has a sell button there, and 3158 is
// decor with a drag arrow. What is missing here is therefore due to the island and not to the
// goods.
TEST_F(StockWindowTest, OnATreasureIslandNothingIsSoldAndItsBarrelsAreMaterials) {
  SetTreasure(true);
  Hold({{1001, 2}, {3158, 1}});
  Open();
  EXPECT_FALSE(WidgetOf(1001)->sellButton->activeSelf());
  EXPECT_FALSE(WidgetOf(3158)->sellButton->activeSelf());
  EXPECT_FALSE(WidgetOf(3158)->NotMaterial());
  EXPECT_FALSE(WidgetOf(3158)->arrowToDrag->activeSelf());
}

// Walks the count from one limit to the other with 25 held. Three steps of ten from 1 give 11, 21
// and then 25 instead of 31; three steps back give 15, 5 and then 1 instead of -5.
TEST_F(StockWindowTest, SellCountButtonsStayWithinOneAndTheHeldCount) {
  Hold({{1001, 25}});
  Open();
  StockSellWindow* s = OpenSell(1001);
  ASSERT_NE(s, nullptr);
  using Step = void (StockSellWindow::*)();
  // A null step presses nothing, so the first row checks the state the window opens with: 1 to
  // sell and 24 left.
  struct Case {
    Step step;
    int sell, have;
  } steps[] = {
      {nullptr, 1, 24},
      {&StockSellWindow::MinusOne, 1, 24},
      {&StockSellWindow::MinusTen, 1, 24},
      {&StockSellWindow::PlusTen, 11, 14},
      {&StockSellWindow::PlusTen, 21, 4},
      {&StockSellWindow::PlusTen, 25, 0},
      {&StockSellWindow::PlusOne, 25, 0},
      {&StockSellWindow::MinusTen, 15, 10},
      {&StockSellWindow::MinusTen, 5, 20},
      {&StockSellWindow::MinusTen, 1, 24},
      {&StockSellWindow::PlusOne, 2, 23},
      {&StockSellWindow::MinusOne, 1, 24},
  };
  int i = 0;
  for (const auto& c : steps) {
    if (c.step) (s->*c.step)();
    EXPECT_EQ(s->SellCount(), c.sell) << "step " << i;
    EXPECT_EQ(s->HaveCount(), c.have) << "step " << i;
    // The count to sell and the count left always add up to the count held when the window opened.
    EXPECT_EQ(s->StartCount() - s->SellCount(), s->HaveCount()) << "step " << i;
    ++i;
  }
  EXPECT_EQ(s->itemSellLabel->text(), "1");
  // The walk ends at one piece, so the price shown is 1 x 20.
  EXPECT_EQ(s->sellCostLabel->text(), "20");
  EXPECT_EQ(s->itemTitle->text(), "Wood");
  EXPECT_EQ(s->forAllTitle->text(), "Sell for:");
}

TEST_F(StockWindowTest, AQuestAskingForASaleProposesItsCount) {
  Hold({{1001, 25}});
  StockWindow* w = Open();
  // The quest asks for 40 but only 25 are held, so the proposal is cut to 25 and nothing is left
  // over. It is set before the sell window opens, because the proposal is already in place when
  // OpenSell returns.
  QuestManager::instance()->needSellFromQuestCount = 40;
  w->HighlightAllItems();
  StockSellWindow* s = OpenSell(1001);
  EXPECT_EQ(s->SellCount(), 25);
  EXPECT_EQ(s->HaveCount(), 0);
  EXPECT_TRUE(s->buttonParticles->activeSelf());
  s->CloseWindow();
  // Closing the window, even without a sale, resets the quest's request, so a later opening does
  // not propose it again.
  EXPECT_EQ(QuestManager::instance()->needSellFromQuestCount, 0);
}

// Two presses raise the count from 1 to 3. The sale pays 3 x 20 = 60 on top of the 10 coins held,
// which gives 70, and takes 3 of the 5 wood, which leaves 2.
TEST_F(StockWindowTest, ASalePaysTakesReportsAndFliesCoins) {
  Hold({{1001, 5}, {3, 10}});
  StockWindow* w = Open();
  StockSellWindow* s = OpenSell(1001);
  s->PlusOne();
  s->PlusOne();
  // Drops whatever was reported while the windows opened, so that the two entries checked below
  // come from the sale alone.
  QuestManager::instance()->reported.clear();
  s->sellButton->GetComponent<eng::ui::Button>()->OnClick();
  EXPECT_EQ(stock->GetMaterialCount(3), 70);
  EXPECT_EQ(stock->GetMaterialCount(1001), 2);
  const auto& r = QuestManager::instance()->reported;
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(std::tie(r[0].controller, r[0].event, r[0].fId, r[0].count),
            std::make_tuple(std::string("stock"), std::string("sell"), std::string("1001"), 3));
  EXPECT_EQ(std::tie(r[1].controller, r[1].event, r[1].fId, r[1].count),
            std::make_tuple(std::string("stock"), std::string("sell"), std::string("139"), 3));
  EXPECT_EQ(Icons(), 2);  // 60 coins
  // No frame has run since the click: the sell window closes, and the widget in the stock window
  // behind it shows the new count, within the click itself.
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(WidgetOf(1001)->priceLabel->text(), "x2");
  RunSeconds(6);
  EXPECT_EQ(Icons(), 0) << "the coins reached their counter";
}

// PlusTen is cut to the 4 stones held, so the sale empties that item. The list loses only its
// entry, the others keep their order, and the window need not be reopened.
TEST_F(StockWindowTest, SellingEverythingRemovesTheItemInPlace) {
  Hold({{1001, 2}, {1002, 4}, {1005, 1}});
  StockWindow* w = Open();
  StockSellWindow* s = OpenSell(1002);
  s->PlusTen();
  s->SellFromStock();
  EXPECT_EQ(w->itemsList, (std::vector<int>{1001, 1005}));
  EXPECT_EQ(WidgetOf(1002), nullptr);
  EXPECT_NE(WidgetOf(1005), nullptr);
}

TEST_F(StockWindowTest, NoSaleOfAnItemWithoutPriceOrOfGoodsNoLongerHeld) {
  // The coins are put at 0 so that any payment made by mistake would show.
  Hold({{1004, 3}, {1001, 3}, {3, 0}});
  Open();
  StockSellWindow* s = OpenSell(1004);
  s->SellFromStock();
  EXPECT_EQ(stock->GetMaterialCount(1004), 3);
  EXPECT_EQ(stock->GetMaterialCount(3), 0);
  s->CloseWindow();
  s = OpenSell(1001);
  // Raises the count to all 3 held. With the stock then cut to 1, the sale is refused as a whole
  // instead of being lowered to 1: neither the wood nor the coins change.
  s->PlusTen();
  stock->SetStockValue(1001, 1);  // spent elsewhere while the window was open
  s->SellFromStock();
  EXPECT_EQ(stock->GetMaterialCount(1001), 1);
  EXPECT_EQ(stock->GetMaterialCount(3), 0);
}

TEST_F(StockWindowTest, OpeningTheSellWindowEndsTheItemsGlow) {
  Hold({{1001, 2}});
  StockWindow* w = Open();
  // The help's glow is used because it lasts. A search's glow could simply run out, and its end
  // would prove nothing about the sell window.
  stock->OnHelp({1001});
  RunSeconds(0.2);
  ASSERT_TRUE(WidgetOf(1001)->glowControl->IsVisible());
  OpenSell(1001);
  EXPECT_FALSE(WidgetOf(1001)->glowControl->IsVisible());
  (void)w;
}

TEST_F(StockWindowTest, InterfaceIconsOfADropFlyOrFlyAwayWithTheHudHidden) {
  auto* source = eng::GameObject::Create("Source", root->gameObject());
  // A coroutine needs a component to run on; this one serves only as that host, and its glow is
  // not used.
  auto* owner = source->AddComponent<GlowController>();
  owner->StartCoroutine(Treasures::InstantiateBonus({{3, 10}, {1001, 4}}, source, false));
  RunSeconds(1);
  // Ten coins are shown as 3 icons, while the four pieces of wood get one icon each.
  EXPECT_EQ(Icons(), 3 + 4);
  std::vector<CollectedItem*> icons = eng::FindObjectsOfType<CollectedItem>();
  EXPECT_TRUE(std::all_of(icons.begin(), icons.end(), [](CollectedItem* c) { return c->achievement; }));
  // The icons are still in flight here. With the HUD hidden they have no counter to reach, so they
  // are switched to flying away and are gone a few seconds later.
  hud->SwitchOffInterface();
  RunFrames(1);
  icons = eng::FindObjectsOfType<CollectedItem>();
  EXPECT_TRUE(std::all_of(icons.begin(), icons.end(), [](CollectedItem* c) { return c->isFliedAway; }));
  RunSeconds(4);
  EXPECT_EQ(Icons(), 0);
}

TEST_F(StockWindowTest, TheHudsStockButtonOpensTheWindow) {
  // Registered before BuildHud, which needs the component types to be known when it creates the
  // panel.
  RegisterHudComponents();
  TopPanel* top = BuildHud(root->gameObject());
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->stock, nullptr);
  Hold({{1001, 2}});
  RunFrames(1);
  // The only test here that goes in through the HUD's own button; the others call OpenStock
  // directly.
  top->stock->GetComponent<eng::ui::Button>()->OnClick();
  RunSeconds(0.5);
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(wm->IsOpen(window()->gameObject()));
  EXPECT_NE(WidgetOf(1001), nullptr);
}

// The window slides in to the screen's right edge and stands in the middle of the screen there:
// its body, title and search field keep equal margins on both sides.
TEST_F(StockWindowTest, TheOpenWindowStandsInTheMiddleOfTheScreen) {
  Hold({{1001, 2}});
  StockWindow* w = Open();
  RunSeconds(1.2);  // the slides end
  ASSERT_NE(w, nullptr);
  for (const char* path : {"Container/Background", "TitleAnchor/Title"}) {
    SCOPED_TRACE(path);
    eng::GameObject* go = w->gameObject()->Find(path);
    ASSERT_NE(go, nullptr);
    const eng::Rect r = go->GetComponent<eng::ui::Widget>()->screenRect();
    // The right margin is the screen width of 720 less the right edge. A body at x = 60 and 600
    // wide leaves 60 on both sides; two pixels of difference are allowed.
    EXPECT_NEAR(r.x, 720 - (r.x + r.width), 2) << "left and right margins";
  }
}

// ---- Screenshots ----

TEST_F(StockWindowTest, ScreenshotOfTheWindowWithAFewGoods) {
  Hold({{1001, 12}, {1002, 40}, {1101, 1}, {6001, 1}, {1005, 7}});
  Open();
  // Lets the slides finish, so that the picture is the same on every run.
  RunSeconds(1.2);
  ExpectFrameMatchesGolden("stock_window", 720, 1280);
}

TEST_F(StockWindowTest, ScreenshotOfTheSellWindow) {
  Hold({{1001, 12}, {1002, 40}});
  Open();
  StockSellWindow* s = OpenSell(1001);
  // Raises the count to 3 of 12, so the picture shows a count other than the one the window opens
  // with: 3 to sell, 9 left, a price of 60.
  s->PlusOne();
  s->PlusOne();
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("stock_sell_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test
