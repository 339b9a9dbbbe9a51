// The order board: which orders a draw offers (pools by level, the event orders, the material
// rule), where a new order stands, the first frame, the level-up watch, and the saved "trades2".
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/resources.h"
#include "trade/trade_manager.h"
#include "trade_fixture.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// The ids come in board order, so comparing them checks the places of the orders as well as which
// ones are there.
std::vector<int> Ids(const TradeManager* t) {
  std::vector<int> out;
  for (const TradeItemData& o : t->Orders()) out.push_back(o.id);
  return out;
}

// The parse result is used without a check, so the text must be valid JSON. Damaged saves in these
// tests are damaged in content, not in syntax.
json::value Saved(std::string_view text) { return *eng::json::parse(text); }

TEST(TradeBoardPlaces, ANewOrderTakesThePlaceFreedLastAndOtherwiseTheEnd) {
  TradeBoard board;
  for (int id : {1, 2, 3, 4}) EXPECT_TRUE(board.Add(TradeItemData(id, 10, 1, 3, 1, 4, 1, 0)));
  // The second order 3 asks for another material, 11, and is refused all the same: the id alone
  // decides.
  EXPECT_FALSE(board.Add(TradeItemData(3, 11, 1, 3, 1, 4, 1, 0))) << "an id is on the board once";
  board.Remove(2);
  board.Remove(4);
  // Freed places are used last in, first out. After removing 2 and then 4, order 7 takes the place
  // of 4 and order 8 the place of 2, and 9 finds none and goes to the end, which gives 1, 8, 3, 7,
  // 9.
  board.Add(TradeItemData(7, 10, 1, 3, 1, 4, 1, 0));  // where 4 stood
  board.Add(TradeItemData(8, 10, 1, 3, 1, 4, 1, 0));  // where 2 stood
  board.Add(TradeItemData(9, 10, 1, 3, 1, 4, 1, 0));  // no place free: the end
  std::vector<int> ids;
  for (const TradeItemData& o : board.Orders()) ids.push_back(o.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 8, 3, 7, 9}));
  EXPECT_FALSE(board.Remove(2));
}

// Tests set the level and the event flag directly and start from a new board, so each draw depends
// on those two values and on nothing left by an earlier case.
class OrderBoard : public TradeTest {
 protected:
  // An empty board at LEVEL, with the event on or off.
  void Fresh(int level, bool eventOn) {
    // Writing the level does not raise OnLevelGet, so no swap for event orders happens behind the
    // test's back.
    uc->userLevel = level;
    trades->isActiveBonusEventValute = eventOn;
    trades->activeOrders.emplace();
  }
};

TEST_F(OrderBoard, ADrawOffersThePoolsOfThePlayersLevelAndTheEventOrdersFirst) {
  LoadIsland({{"levels", 1}});
  struct Case {
    int level;
    bool eventOn;
    std::vector<int> board;  // after CreateOrder(9) drawing the first candidate each time
    const char* why;
  };
  // Orders asking for a material already on the board are passed over, and the draw ends early
  // once no candidate is left, so a request for nine may add three or none. At level 5 with the
  // event on, 54 takes item 10, which shuts out 5 and leaves 4 and 6.
  const Case cases[] = {
      {1, false, {1, 2, 3}, "one pool"},
      {3, false, {1, 2, 3, 4, 6}, "overlapping pools merged; 5 wants the material of 1"},
      {5, false, {4, 5, 6}, "a level at a pool's end level draws nothing from it"},
      {8, false, {}, "no pool serves the level"},
      {3, true, {1, 2, 3, 4, 6}, "below the event level: ordinary orders"},
      {4, true, {51, 52, 53, 1, 2, 3, 4, 6}, "three event orders first, then ordinary ones"},
      {5, true, {52, 53, 54, 4, 6}, "54 wants item 10, so 5 cannot follow"},
  };
  for (const Case& c : cases) {
    Fresh(c.level, c.eventOn);
    trades->CreateOrder(TradeManager::MAX_ORDERS, 0, 0);
    EXPECT_EQ(Ids(trades), c.board) << "level " << c.level << ": " << c.why;
  }
}

TEST_F(OrderBoard, ADrawIsUniformOverTheCandidatesInPoolOrder) {
  LoadIsland({{"levels", 1}});
  Fresh(3, false);
  std::vector<int> counts;
  // The function gets the number of candidates and returns the index of the one to take. Recording
  // that number shows how the list shrinks between draws.
  trades->random = [&](int n) {
    counts.push_back(n);
    return n - 1;  // the last candidate
  };
  trades->CreateOrder(5, 0, 0);
  // Level 3 starts with six candidates. Taking 6 leaves five. Taking 5 also removes 1, which wants
  // the same material, so three are left, then two, then one.
  EXPECT_EQ(counts, (std::vector<int>{6, 5, 3, 2, 1}));
  EXPECT_EQ(Ids(trades), (std::vector<int>{6, 5, 4, 3, 2}));
}

TEST_F(OrderBoard, WithTheEventOnAndNoEventOrderFreeTheDrawAddsNothingThoughOrdinaryOrdersWould) {
  LoadIsland({{"levels", 1}});
  uc->userLevel = 5;
  // The board is reset, not emplaced, because LoadTrades is to build it from the save.
  trades->activeOrders.reset();
  const json::value saved = Saved(R"({"52": 10, "53": 10, "5": 10})");
  trades->LoadTrades(&saved);
  // The flag is set after the load and before the draw. With two event orders counted, fewer than
  // three, the draw looks among event orders and does not turn to ordinary ones such as 4 or 6.
  trades->isActiveBonusEventValute = true;
  trades->CreateOrder(3, 0, 0);
  // Two event orders are counted, and the only other event order (54) wants item 10, which 5 wants.
  EXPECT_EQ(Ids(trades), (std::vector<int>{52, 53, 5}));
}

TEST_F(OrderBoard, NoCountAddsNothing) {
  LoadIsland({{"levels", 1}});
  for (int count : {0, -1, -9}) {
    Fresh(1, false);
    trades->CreateOrder(count, 0, 0);
    EXPECT_EQ(trades->Count(), 0) << count;
  }
}

TEST_F(OrderBoard, NewOrdersOpenTheGivenSecondsFromNowAndTheEventCountLagsTheLastOne) {
  LoadIsland({{"levels", 1}});
  Fresh(4, true);
  SetNow(kT0 + 50);
  trades->CreateOrder(3, 0, 600);
  // The delay is added to the current clock: kT0 + 50 + 600.
  for (const TradeItemData& o : trades->Orders()) EXPECT_EQ(o.openTime, kT0 + 650) << o.id;
  EXPECT_EQ(trades->lastKey, 53);
  EXPECT_EQ(trades->activeEventOrdersCount, 2) << "counted before the last draw";
  // The count is refreshed at the start of a draw, so after three additions it still says 2. An
  // explicit recount brings it to 3.
  trades->SetEventOrdersCount();
  EXPECT_EQ(trades->activeEventOrdersCount, 3);
}

TEST_F(OrderBoard, TheFirstFrameTopsTheBoardUpSwappingForEventOrdersFromTheEventLevel) {
  struct Case {
    json::object user;
    std::vector<int> board;
    bool watches;
    const char* why;
  };
  // In the last case 1, 2 and 3 are removed in that order, and 51, 52 and 53 take the places freed
  // last first, so they stand as 53, 52, 51. The topping up that follows then adds the removed
  // orders again at the end. In the third case 5 is left out because 1 wants its material.
  const Case cases[] = {
      {{{"levels", 1}, {"trades2", json::object()}}, {1, 2, 3}, true, "an empty board filled"},
      {{{"levels", 1}, {"tPhase", 1}, {"trades2", json::object()}}, {}, false, "the tutorial fills it"},
      {{{"levels", 3}, {"trades2", Saved(R"({"3": 5, "4": 5})")}}, {3, 4, 1, 2, 6}, true,
       "below the event level the level-ups are watched"},
      {{{"levels", 4}, {"trades2", Saved(R"({"1": 5, "2": 5, "3": 5})")}}, {53, 52, 51, 1, 2, 3, 4, 6}, false,
       "three ordinary orders make room for event orders in their places"},
  };
  for (const Case& c : cases) {
    LoadIsland(c.user);
    EXPECT_EQ(Ids(trades), c.board) << c.why;
    EXPECT_EQ(trades->WaitsForLevelUp(), c.watches) << c.why;
  }
}

TEST_F(OrderBoard, ALevelUpBelowTheEventLevelChangesNothingAndTheOneReachingItSwapsOnce) {
  LoadIsland({{"levels", 2}, {"trades2", Saved(R"({"1": 5, "2": 5, "3": 5})")}});
  ASSERT_EQ(Ids(trades), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(trades->WaitsForLevelUp());
  uc->userLevel = 3;
  // The board learns of a new level through this event, not from the changed field, so each
  // level-up is written and then announced.
  UserController::OnLevelGet().Invoke();
  EXPECT_EQ(Ids(trades), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(trades->WaitsForLevelUp());
  uc->userLevel = 4;
  UserController::OnLevelGet().Invoke();
  // A level-up swaps orders but does not top up the board: it had three orders and still has
  // three.
  EXPECT_EQ(Ids(trades), (std::vector<int>{53, 52, 51}));
  for (const TradeItemData& o : trades->Orders()) EXPECT_EQ(o.openTime, kT0) << "open at once";
  EXPECT_FALSE(trades->WaitsForLevelUp());
  uc->userLevel = 5;
  UserController::OnLevelGet().Invoke();
  // Order 51 is no longer drawn at level 5, yet it stays: orders on the board are not checked
  // again at a level-up.
  EXPECT_EQ(Ids(trades), (std::vector<int>{53, 52, 51}));
}

TEST_F(OrderBoard, WithoutAnEventCurrencyNoEventOrderIsDrawnAndNoLevelUpWatched) {
  std::string asset(kTradeAsset);
  // 22 is the length of the text searched for, the key with its number. The asset must be replaced
  // before LoadIsland, which reads it.
  asset.replace(asset.find("\"eventRewardSid\": 2514"), 22, "\"eventRewardSid\": 0");
  eng::Resources::AddText("GameDataSO/Trades/trades", asset);
  LoadIsland({{"levels", 3}});
  EXPECT_FALSE(trades->isActiveBonusEventValute);
  EXPECT_FALSE(trades->WaitsForLevelUp());
  Fresh(5, trades->isActiveBonusEventValute);
  trades->CreateOrder(9, 0, 0);
  EXPECT_EQ(Ids(trades), (std::vector<int>{4, 5, 6}));
}

TEST_F(OrderBoard, TheSaveKeepsIdsOpeningTimesAndOrderAndTheSameBoardSavesTheSameText) {
  LoadIsland({{"levels", 3}});
  trades->activeOrders.reset();
  const json::value saved = Saved(R"({"6": 100, "2": 200, "4": 300})");
  trades->LoadTrades(&saved);
  // Order 2 stood in the middle, so its freed place shows whether the save keeps the order of the
  // board and not the order of ids.
  trades->RemoveOrder(2);
  SetNow(kT0 + 7);
  trades->CreateOrder(1, 0, 600);  // into the sold order's place
  const json::value user = SavedUser();
  const std::string text = eng::json::serialize(user.at("trades2"));
  // Order 1 is the first candidate and opens at kT0 + 7 + 600, or 1700000607. The keys stand in
  // board order: 6, 1, 4.
  EXPECT_EQ(text, R"({"6":100,"1":1700000607,"4":300})");
  EXPECT_EQ(eng::json::serialize(trades->GetSaveData()), text);
  // A copy is taken, since the board is dropped on the next line.
  const std::vector<TradeItemData> before = trades->Orders();
  trades->activeOrders.reset();
  trades->LoadTrades(&user.at("trades2"));
  EXPECT_EQ(trades->Orders(), before);
}

TEST_F(OrderBoard, ADamagedSavedBoardStopsTheLoadAndKeepsTheOrdersAdded) {
  LoadIsland({{"levels", 1}});
  struct Case {
    const char* saved;  // null: the save has no "trades2"
    std::vector<int> board;
  };
  // Loading stops at the first unreadable entry, so an order 2 or 3 written after it is lost while
  // 1 stays. An unknown id such as 99 is passed over and the entries after it are still read.
  const Case cases[] = {
      {nullptr, {}},
      {R"([1, 2])", {}},
      {R"({"1": 5, "x": 5, "2": 5})", {1}},
      {R"({"1": 5, "2": "soon", "3": 5})", {1}},
      {R"({"1": 5, "2": 1.5, "3": 5})", {1}},
      {R"({"1": 5, "01": 5, "3": 5})", {1}},
      {R"({"1": 5, "99": 5, "2": 5})", {1, 2}},
      {R"({"1": 5, "5": 5})", {1, 5}},  // a saved board may want one material twice
  };
  for (const Case& c : cases) {
    // Each case needs the board dropped first, or orders from the case before would remain in the
    // result.
    trades->activeOrders.reset();
    const json::value saved = c.saved ? Saved(c.saved) : json::value();
    trades->LoadTrades(c.saved ? &saved : nullptr);
    EXPECT_EQ(Ids(trades), c.board) << (c.saved ? c.saved : "no trades2");
  }
  trades->activeOrders.reset();
  const json::value events = Saved(R"({"51": 5, "52": 5})");
  trades->LoadTrades(&events);
  // When 52 is added only 51 is on the board, so the count stays at 1 although two event orders
  // end up there.
  EXPECT_EQ(trades->activeEventOrdersCount, 1) << "counted before each addition";
  EXPECT_EQ(trades->lastKey, 52);
}

}  // namespace
}  // namespace sky::test
