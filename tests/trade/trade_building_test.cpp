// The trade building and its order window: the marks by board position, the tap in each state, the
// help, the cards (sale, swap, speed-up, countdowns, two cards for one material) and the shared
// construction cycle as the building runs it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "input/replace.h"
#include "support/bundle_pictures.h"
#include "support/golden.h"
#include "world/island.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "trade/port.h"
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "trade/trade_window.h"
#include "trade_fixture.h"
#include "units/storehouse.h"
#include "units/unit_pool.h"
#include "ui/glow_controller.h"
#include "ui/window_manager.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Twelve orders of levels 1 to 9 over twelve materials, so that a draw fills a board of nine.
std::string BigAsset() {
  // The first eight orders want materials 10 to 17 and the last four 98 to 101 (90 + i), so no two
  // orders of the pool compete for one material.
  json::array orders;
  for (int i = 0; i < 12; ++i)
    orders.push_back(json::object{{"ID", 100 + i}, {"needMaterialSid", i < 8 ? 10 + i : 90 + i}, {"needMaterialCount", 2},
                                  {"firstRewardSid", 3}, {"firstRewardCount", 20}, {"secondRewardSid", 4},
                                  {"secondRewardCount", 3}});
  // The event list is empty, so the orders that pay an event currency are the ones a test places
  // by hand.
  return eng::json::serialize(json::object{
      {"eventOrdersStartLevel", 0}, {"eventRewardSid", 0},
      {"poolList", json::array{json::object{{"startLevel", 1}, {"endLevel", 10}, {"orders", orders},
                                            {"eventOrders", json::array{}}}}}});
}

// Order ID wanting COUNT of material SID, paying COINS and 2 of REWARD, opening at OPEN.
TradeItemData Order(int id, int sid, int count, int open = kT0, int reward = 4, int coins = 30) {
  // The 3 is the first reward, which the sale test reads as coins. Material 4, the default second
  // reward, is experience. A test passes an event currency such as 2514 in its place to get an
  // event card.
  return TradeItemData(id, sid, count, 3, coins, reward, 2, open);
}

// Fixture for a restored trade building with its order window. A test normally calls Building,
// which fills the board before the building exists, then Open, and then works on the window's
// cards directly.
class TradeBuilding : public TradeTest {
 protected:
  // Both the larger asset and the draw rule must be in place before LoadIsland: the scene creates
  // the trade manager there, and the draw rule is copied into it right after the load.
  void SetUp() override {
    TradeTest::SetUp();
    eng::Resources::AddText("GameDataSO/Trades/trades", BigAsset());
    draw = [](int n) { return n - 1; };  // never the order just removed, which heads the pool
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // One idle worker, which a running construction step can take. The cycle tests count on it.
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows();
    SetNow(kT0);
    // Forgets whatever the load itself reported, so Reports counts start at zero for the test.
    QuestManager::instance()->reported.clear();
  }
  // The building restored at LEVEL with its nine marks, picked; the board holds ORDERS.
  Trade* Building(const std::vector<TradeItemData>& orders, int level = 1, int upgrade = 0, int placement = 9) {
    // The board is set before the restore because the restore already runs frames with the
    // building alive. The result is null if the unit did not survive those frames.
    Board(orders);
    auto* t = static_cast<Trade*>(Restore("179", "Trade", {2, 2}, placement, level, upgrade));
    if (!t) return nullptr;
    for (int i = 0; i < Trade::kMarks; ++i) {
      auto* mark = eng::GameObject::Create("Mark" + std::to_string(i), t->gameObject());
      t->marks[i] = mark;
    }
    // The marks were attached after the restore had run its frames, so they are brought up to date
    // by hand.
    t->UpdateMarks();
    Pick(t);
    return t;
  }
  void Board(const std::vector<TradeItemData>& orders) {
    // A fresh board drops every earlier order, including those a window drew in an earlier loop
    // pass. The order of the Add calls gives the board positions that Marks and CardIds are
    // compared with.
    trades->activeOrders.emplace();
    for (const TradeItemData& o : orders) trades->activeOrders->Add(o);
  }
  // One character per mark in board position, 'x' for shown: "x.x......" means that the first and
  // third orders can be filled.
  std::string Marks(const Trade* t) const {
    std::string out;
    for (const auto& m : t->marks) out += m->activeSelf() ? 'x' : '.';
    return out;
  }
  // Goes through the building's own tap handling, so the building's state decides what opens.
  // Callers check that the window is there and shown before relying on it.
  TradeWindow* Open(Trade* t) {
    t->Clicked();
    return wm->GetTyped<TradeWindow>("TradeWindow");
  }
  // The ids in the order of the window's cards, so a comparison checks the positions as well as
  // the contents.
  std::vector<int> CardIds(const TradeWindow* w) const {
    std::vector<int> out;
    for (const TradeItem* c : w->tradeItems) out.push_back(c->tradeItemData.id);
    return out;
  }
  // Adds up the matching entries since SetUp cleared the list, so a result of 2 would reveal an
  // event that was sent twice.
  int Reports(const std::string& controller, const std::string& event) const {
    int n = 0;
    for (const auto& r : QuestManager::instance()->reported) n += r.controller == controller && r.event == event;
    return n;
  }
  WindowManager* wm = nullptr;
};

TEST_F(TradeBuilding, AMarkShowsForEachOpenOrderTheStockFillsByBoardPosition) {
  struct Case {
    const char* what;
    std::vector<TradeItemData> orders;
    std::vector<std::pair<int, int>> stock;
    const char* marks;
  };
  // In the first case order 2 wants 2 of material 11 and the stock holds 1, so position two stays
  // dark. Positions eight and nine have no order. Together that reads "x.xxxxx..".
  const Case cases[] = {
      {"seven orders: the last two marks stay hidden", {Order(1, 10, 3), Order(2, 11, 2), Order(3, 12, 1),
        Order(4, 13, 1), Order(5, 14, 1), Order(6, 20, 1), Order(7, 21, 1)},
       {{10, 3}, {11, 1}, {12, 5}, {13, 1}, {14, 1}, {20, 1}, {21, 1}}, "x.xxxxx.."},
      {"a closed order with enough stock has no mark", {Order(1, 10, 3, kT0 + 60), Order(2, 11, 2)},
       {{10, 9}, {11, 2}}, ".x......."},
      {"none of the material", {Order(1, 10, 1)}, {}, "........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stock outlives each pass, so every material used by the cases is emptied before the pass
    // sets its own amounts.
    for (int sid : {10, 11, 12, 13, 14, 20, 21}) stock->SetStockValue(sid, 0);
    for (auto [sid, n] : c.stock) stock->SetStockValue(sid, n);
    Trade* t = Building(c.orders);
    ASSERT_TRUE(t);
    t->UpdateMarks();
    EXPECT_EQ(Marks(t), c.marks);
    // The next pass restores a building under the same placement 9, so this one is destroyed and a
    // frame is run first.
    eng::Destroy(t->gameObject());
    RunFrames(1);
  }
}

TEST_F(TradeBuilding, MarksFollowTheStockAsItChanges) {
  Trade* t = Building({Order(1, 10, 3)});
  EXPECT_EQ(Marks(t), ".........");
  // The test does not call UpdateMarks after this line: the change of stock alone has to light the
  // mark.
  stock->Add(10, 3, false);
  EXPECT_EQ(Marks(t), "x........");
}

TEST_F(TradeBuilding, ATapOpensTheOrderWindowToppingTheBoardUpToNineInBoardOrder) {
  Trade* t = Building({Order(1, 10, 3), Order(2, 11, 2)});
  TradeWindow* w = Open(t);
  ASSERT_TRUE(w && w->isShown());
  EXPECT_EQ(trades->Count(), TradeManager::MAX_ORDERS);
  // The cards are compared with the manager's own iteration order, so the drawn orders must also
  // appear in the board's sequence, after the two placed by hand.
  EXPECT_EQ(CardIds(w), [&] {
    std::vector<int> ids;
    for (const TradeItemData& o : trades->Orders()) ids.push_back(o.id);
    return ids;
  }());
  EXPECT_EQ(CardIds(w).front(), 1);
  EXPECT_FALSE(w->GlowEvent->activeSelf());
  // The window slides in to "LeftPosition" and out again; hiding destroys the cards.
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(w->gameObject()->localPosition().x, 0);
  w->CloseWindow();
  RunSeconds(1.5);
  EXPECT_FALSE(w->isShown());
  // The window object outlives its closing and only its cards go, which is why w can still be read
  // here and in other tests after CloseWindow.
  EXPECT_TRUE(w->tradeItems.empty());
  EXPECT_TRUE(wm->openWindows.empty());
}

TEST_F(TradeBuilding, DuringTheTutorialTheBoardIsNotToppedUpAndAnUnbuiltBuildingOffersItsConstruction) {
  // The pool could fill nine places, so a count of one below shows that this phase holds the
  // top-up back.
  uc->tutorialPhase = 3;
  Trade* t = Building({Order(1, 10, 3)});
  TradeWindow* w = Open(t);
  ASSERT_TRUE(w && w->isShown());
  EXPECT_EQ(trades->Count(), 1);
  EXPECT_EQ(w->tradeItems.size(), 1u);
  w->CloseWindow();
  RunSeconds(1.5);
  // With level 0 the same tap takes the other branch and leads to the construction window.
  t->unitLevel = 0;
  t->Clicked();
  EXPECT_TRUE(wm->GetWindow("ConstructWindow")->isShown());
  EXPECT_FALSE(w->isShown());
}

TEST_F(TradeBuilding, ASaleReportsOncePaysIntoTheStockAndTheSameCardShowsTheNewOrderASecondLater) {
  // The stock of 5 covers the 3 wanted and leaves 2, so the label reads "5/3" before the sale and
  // the count is 2 after it.
  stock->SetStockValue(10, 5);
  Trade* t = Building({Order(1, 10, 3, kT0, 4, 30)});
  TradeWindow* w = Open(t);
  TradeItem* card = w->tradeItems.front();
  ASSERT_TRUE(card->canSold);
  EXPECT_EQ(card->haveNeedLabel->text(), "5/3");
  EXPECT_TRUE(card->tick->activeSelf());
  const int coins = stock->GetMaterialCount(3), exp = stock->GetMaterialCount(4);
  StatisticsCollector* stats = StatisticsCollector::instance();
  // Starts a new log, so the sale counter read below belongs to this sale.
  stats->CreateNewStatLog();
  card->Sold();
  EXPECT_EQ(stock->GetMaterialCount(10), 2);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 30);
  EXPECT_EQ(stock->GetMaterialCount(4), exp + 2);
  EXPECT_EQ(Reports("trades", "sell"), 1);
  EXPECT_EQ(stats->Counter(StatisticsCollector::SectionKey(StatisticType::Action), {"trade", "sold", "1"}), 1);
  EXPECT_FALSE(trades->Order(1));
  // The replacement is drawn during the sale itself, so the board is back at nine at once. Only
  // the card waits a second before it shows the new order.
  EXPECT_EQ(trades->Count(), TradeManager::MAX_ORDERS);
  EXPECT_TRUE(card->afterSoldLabel->gameObject()->activeSelf());
  card->Sold();  // the card is spent until it shows its next order
  EXPECT_EQ(Reports("trades", "sell"), 1);
  RunSeconds(1.1);
  EXPECT_FALSE(card->afterSoldLabel->gameObject()->activeSelf());
  // The new order is stored under the manager's latest key, and the card's id has to match it, or
  // later actions on the card would address another order.
  EXPECT_EQ(card->tradeItemData.id, trades->lastKey);
  EXPECT_TRUE(card->open->activeSelf()) << "the new order is open at once";
  EXPECT_EQ(w->tradeItems.front(), card);
  // The board as saved holds the new order in the sold one's place.
  const json::value saved = trades->GetSaveData();
  // The saved object is keyed by order id in board order. Its first key being the new id shows
  // that the replacement took over position one and was not appended.
  EXPECT_EQ(saved.as_object().begin()->key(), std::to_string(trades->lastKey));
}

TEST_F(TradeBuilding, TwoCardsForOneMaterialWithStockForOneTheSecondSalePaysNothingAndTurnsGrey) {
  // Three pieces cover either order but not both, and each card counts as sellable when the window
  // opens.
  stock->SetStockValue(10, 3);
  Trade* t = Building({Order(1, 10, 3), Order(2, 10, 3)});
  TradeWindow* w = Open(t);
  TradeItem* first = w->tradeItems[0];
  TradeItem* second = w->tradeItems[1];
  ASSERT_TRUE(first->canSold && second->canSold);
  first->Sold();
  // Read after the first sale, so the second one must leave exactly this amount.
  const int coins = stock->GetMaterialCount(3);
  second->Sold();
  EXPECT_EQ(stock->GetMaterialCount(3), coins) << "no reward without the goods";
  EXPECT_TRUE(trades->Order(2)) << "the order stays on the board";
  EXPECT_FALSE(second->canSold);
  // The colour tags turn the stock count red once it falls below the need: 0 held, 3 wanted.
  EXPECT_EQ(second->haveNeedLabel->text(), "[FF0000]0[ffffff]/3");
  EXPECT_EQ(Reports("trades", "sell"), 1);
}

TEST_F(TradeBuilding, ASaleOrSwapThatDrawsNoOrderLeavesTheCardEmpty) {
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale" : "swap");
    stock->SetStockValue(10, 3);
    Trade* t = Building({Order(1, 10, 3), Order(2, 11, 2)});
    TradeWindow* w = Open(t);
    // Cleared only after the window has topped the board up to nine, so the failing draw is the
    // replacement. The count then drops from 9 to 8.
    trades->tradeDataAsset.poolList.clear();  // nothing left to draw
    const int orders = trades->Count();
    TradeItem* card = w->tradeItems.front();
    if (sale)
      card->Sold();
    else
      card->ChangeTradeItem();
    RunSeconds(1.1);
    // Id 0 stands for an empty card. The manager's last key still names an earlier order, so a
    // card that simply looked that key up would show the wrong one.
    EXPECT_EQ(card->tradeItemData.id, 0) << "no order shown under the last key (" << trades->lastKey << ")";
    EXPECT_FALSE(card->open->activeSelf());
    EXPECT_FALSE(card->close->activeSelf());
    EXPECT_EQ(trades->Count(), orders - 1);
    // Tried on the empty card: after the sale the stock is already 3 - 3 = 0, after the swap it is
    // still 3, and neither figure may move.
    card->Sold();
    EXPECT_EQ(stock->GetMaterialCount(10), sale ? 0 : 3) << "an empty card sells nothing";
    w->CloseWindow();
    RunSeconds(1.5);
    eng::Destroy(t->gameObject());
    RunFrames(1);
    // Loads the pool again after it was cleared, so the second pass can top up its board.
    trades->LoadTradeData();
  }
}

TEST_F(TradeBuilding, ASwapDrawsAnOrderThatOpensInTenMinutesAndCountsDown) {
  Trade* t = Building({Order(1, 10, 3)});
  TradeWindow* w = Open(t);
  TradeItem* card = w->tradeItems.front();
  card->ChangeTradeItem();
  EXPECT_FALSE(trades->Order(1));
  EXPECT_EQ(card->tradeItemData.id, trades->lastKey);
  // A swapped-in order opens 600 seconds from now, which the label shows as "10:00". A sale's
  // replacement, by contrast, is open at once.
  EXPECT_EQ(card->tradeItemData.openTime, kT0 + 600);
  EXPECT_TRUE(card->close->activeSelf());
  EXPECT_EQ(card->leftTimeLabel->text(), "10:00");
  // The closed card has to join the countdown list, as its label would otherwise stand still.
  EXPECT_EQ(w->timerItems, std::vector<TradeItem*>{card});
  RunSeconds(1.1);
  EXPECT_EQ(card->leftTimeLabel->text(), "09:59");
}

TEST_F(TradeBuilding, ASpeedUpOpensAClosedOrderForOneGemAndWithoutOneOpensTheBank) {
  struct Case {
    int gems;
    bool opens;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.gems);
    stock->SetStockValue(5, c.gems);
    // The count of bank openings carries over between passes, so it is reset before each one.
    BankWindowSpecial::ForgetOpenings();
    SetNow(kT0);
    Trade* t = Building({Order(1, 10, 3, kT0 + 3700)});
    TradeWindow* w = Open(t);
    TradeItem* card = w->tradeItems.front();
    // 3700 seconds are 1 hour, 1 minute and 40 seconds, and the label shows only the last two
    // parts.
    EXPECT_EQ(card->leftTimeLabel->text(), "01:40") << "whole hours are dropped";
    card->SpeedTradeItem();
    // Holds in both passes: one gem is spent down to 0, or there was none and nothing is taken.
    EXPECT_EQ(stock->GetMaterialCount(5), 0);
    EXPECT_EQ(card->open->activeSelf(), c.opens);
    // Checks the manager's order and not the card's copy. A change made only on the card would be
    // lost when the window is next built from the board.
    EXPECT_EQ(trades->Order(1)->openTime, c.opens ? kT0 : kT0 + 3700) << "the board keeps the opening";
    EXPECT_EQ(w->timerItems.empty(), c.opens);
    const BankWindowSpecial& bank = *BankWindowSpecial::instance();
    EXPECT_EQ(bank.opened, c.opens ? 0 : 1);
    if (!c.opens) EXPECT_EQ(bank.lastCurrency, "Gems");
    w->CloseWindow();
    RunSeconds(1.5);
    eng::Destroy(t->gameObject());
    RunFrames(1);
  }
}

TEST_F(TradeBuilding, CardsReachingZeroInOnePassAllLeaveTheTimerList) {
  Trade* t = Building({Order(1, 10, 3, kT0 + 1), Order(2, 11, 2, kT0 + 1), Order(3, 12, 1, kT0 + 5)});
  TradeWindow* w = Open(t);
  ASSERT_EQ(w->timerItems.size(), 3u);
  // The clock is moved and CountDown called directly, so exactly one pass handles both expiries.
  SetNow(kT0 + 1);
  w->CountDown();
  // The two expiring cards are neighbours in the list, so a loop that skipped an entry after each
  // removal would leave the second behind. The third still has 4 seconds to go.
  EXPECT_EQ(w->timerItems, std::vector<TradeItem*>{w->tradeItems[2]});
  EXPECT_TRUE(w->tradeItems[0]->open->activeSelf());
  EXPECT_TRUE(w->tradeItems[1]->open->activeSelf());
}

TEST_F(TradeBuilding, TheHelpGlowsTheSellableOrEventCardsAndASaleOrSwapPutsTheGlowOut) {
  stock->SetStockValue(10, 3);
  Trade* t = Building({Order(1, 10, 3), Order(2, 11, 2, kT0, 2514), Order(3, 12, 1)});
  t->OnHelp(nullptr);
  TradeWindow* w = wm->GetTyped<TradeWindow>("TradeWindow");
  ASSERT_TRUE(w && w->isShown());
  // The glow is read one frame after the help has opened the window.
  RunFrames(1);
  auto glowing = [&] {
    std::vector<int> ids;
    for (TradeItem* c : w->tradeItems)
      if (c->glowControl->IsVisible()) ids.push_back(c->tradeItemData.id);
    return ids;
  };
  // Order 1 is the only one with goods in stock. Order 2 pays an event currency, but the plain
  // help goes by what can be sold.
  EXPECT_EQ(glowing(), std::vector<int>{1});
  w->tradeItems[0]->Sold();
  EXPECT_TRUE(glowing().empty());
  w->CloseWindow();
  RunSeconds(1.5);
  // The event help picks cards by what they pay, so order 2 glows although the stock holds none of
  // its material 11.
  t->OnEventHelp(2514);
  RunFrames(1);
  EXPECT_EQ(glowing(), std::vector<int>{2});
  EXPECT_TRUE(w->GlowEvent->activeSelf());
  w->tradeItems[1]->ChangeTradeItem();
  EXPECT_TRUE(glowing().empty());
}

// The item search leads the event currencies to the trading post under placement 855: every window
// shuts, the post becomes the picked unit and its window shows the cards paying that currency.
TEST_F(TradeBuilding, TheItemSearchLeadsTheEventCurrenciesToThePostUnderItsPlacement) {
  // The expected glow list also says whether the window should open, so each case needs no
  // separate flag.
  struct Case {
    const char* sid;
    int placement;
    std::vector<int> glowing;  // empty: the order window stays shut
  };
  const Case cases[] = {
      {"2514", Helper::kTradeBoardPlacement, {2}},
      {"2889", Helper::kTradeBoardPlacement, {3}},
      {"2514", 9, {}},  // no post under the placement the search looks up
      {"10", Helper::kTradeBoardPlacement, {}},  // an ordinary good is not searched at the post
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + " with the post under " + std::to_string(c.placement));
    Trade* t = Building({Order(1, 10, 3), Order(2, 11, 2, kT0, 2514), Order(3, 12, 1, kT0, 2889)}, 1, 0, c.placement);
    ASSERT_TRUE(t);
    // Building has just picked the post. Clearing that makes the later check show that the search
    // itself picked it.
    App::instance()->pickedUnit = nullptr;
    Helper::ItemDoubleHelp(c.sid);
    RunFrames(1);
    TradeWindow* w = wm->GetTyped<TradeWindow>("TradeWindow");
    // An earlier pass may have left a closed window behind, so finding the window is not enough
    // and it must also be shown.
    const bool shown = w && w->isShown();
    EXPECT_EQ(shown, !c.glowing.empty());
    if (shown) {
      std::vector<int> glowing;
      for (TradeItem* card : w->tradeItems)
        if (card->glowControl->IsVisible()) glowing.push_back(card->tradeItemData.id);
      EXPECT_EQ(glowing, c.glowing);
      EXPECT_TRUE(w->GlowEvent->activeSelf());
      EXPECT_EQ(App::instance()->pickedUnit.get(), t->gameObject());
      w->CloseWindow();
      RunSeconds(3.5);
    }
    eng::Destroy(t->gameObject());
    RunFrames(1);
  }
}

// ---- Pictures ----

class TradePictures : public TradeBuilding {
 protected:
  // The base set-up installs an empty language table, so the real texts and the camera have to
  // come after it.
  void SetUp() override {
    TradeBuilding::SetUp();
    SetUpPictures();
  }
};

TEST_F(TradePictures, TheWindowWithAFillableAGreyAndAClosedCardMatchesItsPicture) {
  uc->tutorialPhase = 3;  // the board as it stands, not topped up
  // 5 of 3 wanted makes the first card fillable, 1 of 2 turns the second grey, and the third is
  // closed by its opening time of kT0 + 600.
  stock->SetStockValue(10, 5);
  stock->SetStockValue(11, 1);
  Trade* t = Building({Order(1, 10, 3, kT0, 4, 30), Order(2, 11, 2, kT0, 4, 20), Order(3, 12, 1, kT0 + 600)});
  Open(t);
  // Leaves the window time to finish sliding in, since a frame taken during the slide would not
  // match.
  RunSeconds(1.2);
  ExpectFrameMatchesGolden("trade_order_window", 720, 1280);
}

TEST_F(TradePictures, TheShippedBuildingMarksTheOrdersItsStockFills) {
  // Builds from the shipped template instead of the bare object that Restore makes, so the marks
  // come from the asset itself.
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/179.json");
  const auto tpl = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(tpl);
  Board({Order(1, 10, 3), Order(2, 11, 2), Order(3, 12, 1), Order(4, 13, 1, kT0 + 60), Order(5, 14, 1)});
  stock->SetStockValue(10, 3);
  stock->SetStockValue(12, 1);
  stock->SetStockValue(13, 1);
  stock->SetStockValue(14, 1);
  eng::GameObject* go = eng::Instantiate(*tpl, eng::FindObject("Island1"));
  // Repeats by hand the steps of RestoreRecord: register one expected unit, place it, then free
  // its block state.
  UnitPool::Instance()->RegistrateLoadUnits(1);
  island()->PlaceOnIsland(go, UnitData("179", 9, 3, 3, 1, 1, 0, 0, {"0"}, 0, "Island1"));
  go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
  RunSeconds(0.5);
  Trade* t = go->GetComponentInChildren<Trade>();
  ASSERT_TRUE(t);
  // Order 2 has none of material 11 in stock. Order 4 has its goods but opens only at kT0 + 60.
  // Both positions stay dark.
  EXPECT_EQ(Marks(t), "x.x.x....");
  eng::Camera::main()->gameObject()->setPosition(t->gameObject()->position() + eng::Vec3{0, 0.4f, -10});
  ExpectFrameMatchesGolden("trade_building_marks", 720, 1280);
}

// ---- The construction cycle, as each building that shares it runs it ----

// A building of the cycle: its template type, item id (a construction level of 60 s needing one
// worker, then one of 120 s) and where it keeps its cycle.
struct CycleCase {
  const char* type;
  const char* sid;
  // The cycle is a separate member of each building class, so each case brings a cast that must
  // agree with its type name.
  const ConstructionCycle& (*cycle)(Unit*);
  float bubbleLift;  // world units the bubble floats above the sprite's height
};

// Runs every test below once per building type. It builds on TradeBuilding for the island and the
// idle worker.
class ConstructionCycleTest : public TradeBuilding, public ::testing::WithParamInterface<CycleCase> {
 protected:
  // The upgrade argument is the time at which the running step finishes, so a value below the
  // clock means a step that is already over.
  Unit* Restored(int level, int upgrade) {
    auto* u = Restore(GetParam().sid, GetParam().type, {2, 2}, 9, level, upgrade);
    Pick(u);
    return u;
  }
  static const ConstructionCycle& Cycle(Unit* u) { return GetParam().cycle(u); }
  static ConstructConfirm* Bubble(Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
};

TEST_P(ConstructionCycleTest, AFinishInThePastIsReadyAtOnceWithoutWorkers) {
  Unit* u = Restored(0, kT0 - 10);
  ASSERT_TRUE(u);
  EXPECT_TRUE(u->needCollect);
  EXPECT_FALSE(u->cantClick);
  EXPECT_TRUE(u->attachedFurry.empty());
  ASSERT_TRUE(Bubble(u));
}

TEST_P(ConstructionCycleTest, ARunningStepHoldsWorkersCountsDownAndThenWaitsForTheCollect) {
  Unit* u = Restored(0, kT0 + 3);
  ASSERT_TRUE(u);
  EXPECT_TRUE(u->cantClick);
  EXPECT_EQ(u->attachedFurry.size(), 1u) << "level 1 needs a worker";
  // The start is worked out backwards from the finish: kT0 + 3 less the 60 seconds of the first
  // level gives kT0 - 57.
  EXPECT_EQ(Cycle(u).startTime, kT0 + 3 - 60);
  ConstructConfirm* bubble = Bubble(u);
  ASSERT_TRUE(bubble);
  // With a sprite 1 unit high and a lift of 0.7 the bubble sits at 1.7 * 0.9 = 1.53.
  EXPECT_NEAR(bubble->gameObject()->localPosition().y, (u->spriteHeight() + GetParam().bubbleLift) * 0.9f, 1e-4);
  // One second past the finish, after which the frames below let the countdown notice it.
  SetNow(kT0 + 4);
  RunSeconds(4);
  EXPECT_TRUE(u->needCollect);
  EXPECT_FALSE(u->cantClick);
  EXPECT_TRUE(u->attachedFurry.empty());
  // The collect through the bubble raises the level, reports and clears the record's timers.
  const int exp = stock->GetMaterialCount(4);
  // While a collect is pending, a tap collects and raises the level from 0 to 1.
  u->Clicked();
  EXPECT_EQ(u->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(4), exp + 5);
  EXPECT_FALSE(u->needCollect);
  EXPECT_EQ(u->upgrade, 0);
  EXPECT_EQ(u->formulaId.front(), "0");
  EXPECT_EQ(Reports(Unit::Lower(GetParam().type), "reward"), 1);
  // The change list is keyed by placement id, here 9. The record must carry the new level and no
  // finish time, or a reload would bring the finished step back.
  const UnitData* saved = uc->currentUnitChanges.Find("9");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 1);
  EXPECT_EQ(saved->upgrade, 0);
}

TEST_P(ConstructionCycleTest, ASpeedUpEndsTheStepNow) {
  Unit* u = Restored(0, kT0 + 300);
  ASSERT_TRUE(u && u->cantClick);
  SetNow(kT0 + 10);
  u->EndCycle();
  EXPECT_TRUE(u->needCollect);
  EXPECT_FALSE(u->cantClick);
  // The finish moves from kT0 + 300 to the moment of the speed-up, so the record agrees with the
  // ready state.
  EXPECT_EQ(u->upgrade, kT0 + 10);
  EXPECT_TRUE(Bubble(u)->ready);
  RunSeconds(2);
  EXPECT_TRUE(u->needCollect) << "the stopped countdown does not end the step again";
}

TEST_P(ConstructionCycleTest, WithoutTheLevelsTimeTheStartIsKeptAndTheStepGoesOn) {
  Unit* u = Restored(2, kT0 + 5);  // "req" has no third entry
  ASSERT_TRUE(u);
  // Without a duration there is nothing to subtract from the finish, so the start stays 0. The
  // finish time alone still ends the step.
  EXPECT_EQ(Cycle(u).startTime, 0);
  EXPECT_TRUE(u->cantClick);
  SetNow(kT0 + 6);
  RunSeconds(6);
  EXPECT_TRUE(u->needCollect);
}

// The building type becomes the test name's suffix, so each type may appear only once in the list.
INSTANTIATE_TEST_SUITE_P(Buildings, ConstructionCycleTest,
                         ::testing::Values(CycleCase{"Trade", "179",
                                                     [](Unit* u) -> const ConstructionCycle& {
                                                       return static_cast<Trade*>(u)->cycle;
                                                     },
                                                     0.7f},
                                           CycleCase{"Port", "789",
                                                     [](Unit* u) -> const ConstructionCycle& {
                                                       return static_cast<Port*>(u)->cycle;
                                                     },
                                                     0},
                                           CycleCase{"Storehouse", "397",
                                                     [](Unit* u) -> const ConstructionCycle& {
                                                       return static_cast<Storehouse*>(u)->cycle;
                                                     },
                                                     0.7f}),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
}  // namespace sky::test
