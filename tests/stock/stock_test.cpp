// Adding and taking goods: which table a count lives in, what a short take does, the events and
// the energy held in the storehouses.
#include <boost/json/value.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/label.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock_fixture.h"
#include "ui/top_panel.h"
#include "units/storehouse.h"

namespace sky::test {
namespace {

// Only groups the tests; each one loads its own island, so counts never carry over.
class StockCounts : public StockTest {};

// An add has two possible targets: table 0 is the global one and table 1 the treasure island's.
// Goods go to table 1 only when the island is a treasure island and putToGlobal is false.
// Currencies and workers go to table 0 in either case.
TEST_F(StockCounts, AddGoesToTheTableOfTheIslandUnlessItIsACurrency) {
  struct Case {
    const char* name;
    bool treasure;
    int sid, count;
    bool putToGlobal;
    int global, island;
  };
  const Case cases[] = {
      {"coins on the home island", false, 3, 100, false, 100, 0},
      {"goods on the home island", false, 1001, 5, false, 5, 0},
      {"coins on a treasure island stay global", true, 3, 100, false, 100, 0},
      {"a currency by its configuration stays global", true, 3001, 4, false, 4, 0},
      {"workers stay global", true, 164, 2, false, 2, 0},
      {"goods on a treasure island are the island's", true, 1001, 5, false, 0, 5},
      {"goods put home from a treasure island", true, 1001, 5, true, 5, 0},
      {"an id the configuration lacks is kept", false, 9999, 3, false, 3, 0},
      {"an add beyond the capacity is not refused", false, 1002, 500000, false, 500000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland("81", c.treasure);
    // Far below the 500000 of the last case, which is stored in full: Add does not enforce the
    // capacity.
    stock->limit = 10;
    stock->Add(c.sid, c.count, c.putToGlobal);
    // These are copies, so the [] below may enter a missing id as 0 without changing the stock.
    auto global = stock->GetStockByWorldState(0), island = stock->GetStockByWorldState(1);
    EXPECT_EQ(global[c.sid], c.global);
    EXPECT_EQ(island[c.sid], c.island);
    // Adding to the global table from a treasure island has to leave the flag as it was, or later
    // reads would use the wrong table.
    EXPECT_EQ(user->isTreasureIsland, c.treasure ? 1 : 0);
  }
}

// Item 1001 is held in both tables, 3 on the island and 7 at home, and a read gives the count of
// the current table, never the sum of 10. GetStock returns the current table alone, so the 50
// coins are missing from it although GetMaterialCount finds them.
TEST_F(StockCounts, ReadsOnATreasureIslandSeeItsOwnGoodsAndTheGlobalCurrencies) {
  LoadIsland("900", true);
  stock->Add(1001, 3, false);
  stock->Add(1001, 7, true);
  stock->Add(3, 50, false);
  EXPECT_EQ(stock->GetMaterialCount(1001), 3);
  EXPECT_EQ(stock->GetMaterialCount(3), 50);
  EXPECT_EQ(stock->GetStock(), (std::map<int, int>{{1001, 3}}));
  // Only the flag changes; the same stock object now answers from the home table.
  SetTreasure(false);
  EXPECT_EQ(stock->GetMaterialCount(1001), 7);
}

// Reading a currency changes the stock: asking for 285 leaves a zero entry behind, while asking
// for 1001 leaves none. Code that goes through the stock has to expect such zero entries.
TEST_F(StockCounts, ReadingAnAbsentCountEntersOnlyCurrencies) {
  LoadIsland();
  EXPECT_EQ(stock->GetMaterialCount(1001), 0);
  EXPECT_EQ(stock->GetMaterialCount(285), 0);
  EXPECT_EQ(stock->GetStock(), (std::map<int, int>{{285, 0}}));
}

// A take never fails or goes below zero: 9 taken from 2 leave 0. Goods lose their entry at zero,
// whereas coins and gems keep theirs.
TEST_F(StockCounts, Take) {
  struct Case {
    const char* name;
    int sid, held, take;
    int left;
    bool entryStays;
  };
  const Case cases[] = {
      {"part of the goods", 1001, 5, 2, 3, true},
      {"all of the goods removes the entry", 1001, 2, 2, 0, false},
      {"more than held empties the goods", 1001, 2, 9, 0, false},
      {"gems short keep their entry", 5, 3, 7, 0, true},
      {"coins to zero keep their entry", 3, 10, 10, 0, true},
      {"an item never held", 1002, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // The item never held gets no entry at all, which differs from an entry of zero.
    if (c.held) stock->Add(c.sid, c.held, false);
    std::vector<int> minus, hard;
    stock->StockMinusEvent.Add([&](Stock*, const StockAddEventArgs& a) { minus.push_back(a.Count); });
    // This event is static and outlives the stock of each case, unlike StockMinusEvent, which
    // belongs to the object.
    Stock::OnHardSpend().Add([&](int n) { hard.push_back(n); });
    stock->Take(c.sid, c.take);
    EXPECT_EQ(stock->GetMaterialCount(c.sid), c.left);
    EXPECT_EQ(stock->GetStock().contains(c.sid), c.entryStays);
    EXPECT_EQ(minus, std::vector<int>{-c.take});  // the asked amount, also when less was held
    // Only gems raise the hard spend, and with the asked amount: 7, although just 3 were held.
    EXPECT_EQ(hard, c.sid == 5 ? std::vector<int>{c.take} : std::vector<int>{});
    // The handler refers to a vector local to this pass of the loop, so it has to go before that
    // vector does.
    Stock::OnHardSpend().Clear();
  }
}

// A count wrapped past the int turned the largest count of coins plus 10 into a debt of
// -2147483639: counts stop at the int's ends, with a log line, by every way in.
TEST_F(StockCounts, CountsSaturateAtTheLargestValue) {
  constexpr int kMax = 2147483647;
  struct Case {
    const char* name;
    int sid, held;
    std::map<int, int> add;  // through AddAll when it holds more than one pair, else Add
    int count;
    const char* logged;
  };
  // The logged number is what did not fit: 5 held plus the largest count loses 5, and one below
  // the largest plus 2 loses 1. Landing exactly on the largest count loses nothing and expects no
  // line.
  const Case cases[] = {
      {"coins plus 10", 3, kMax, {{3, 10}}, kMax, "Stock: item 3 stops at the largest count 2147483647 (10 more are not kept)"},
      {"goods plus the largest count", 1001, 5, {{1001, kMax}}, kMax, "Stock: item 1001 stops at the largest count 2147483647 (5 more"},
      {"both of an AddAll", 1001, kMax - 1, {{3, 1}, {1001, 2}}, kMax, "Stock: item 1001 stops at the largest count 2147483647 (1 more"},
      {"up to the largest exactly", 3, kMax - 10, {{3, 10}}, kMax, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    stock->Add(c.sid, c.held, false);
    // A single pair takes the Add path and two pairs take the AddAll path, so the limit is checked
    // on both.
    if (c.add.size() == 1)
      stock->Add(c.add.begin()->first, c.add.begin()->second, false);
    else
      stock->AddAll(c.add);
    EXPECT_EQ(stock->GetMaterialCount(c.sid), c.count);
    if (*c.logged) EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(c.count, stock->GetStockByWorldState(0)[c.sid]) << "what the save writes";
  }
}

// CheckMaterial answers for the price as a whole: 1001 is covered, but one of 1002 against two
// makes it false. Take would simply empty a short count, so callers have to check before they
// take.
TEST_F(StockCounts, SpendingChecksFirstSoAShortPriceTakesNothing) {
  LoadIsland();
  stock->AddAll({{1001, 3}, {1002, 1}});
  const std::map<int, int> price{{1001, 2}, {1002, 2}};
  ASSERT_FALSE(stock->CheckMaterial(price));
  EXPECT_EQ(stock->GetMaterialCount(1001), 3);
  EXPECT_TRUE(stock->CheckMaterial(1001, 3));
  EXPECT_FALSE(stock->CheckMaterial(1001, 4));
  EXPECT_TRUE(stock->CheckMaterial(1002));
  EXPECT_FALSE(stock->CheckMaterial({{164, 1}}));  // workers count the free ones, not the stock
  stock->Add(164, 5, false);
  // Five workers in the stock still do not cover a price of one, because their stock count is not
  // what is compared.
  EXPECT_FALSE(stock->CheckMaterial({{164, 1}}));
}

// Listeners of OnUpdate see the finished result of a batch, after the event of each pair, and are
// called once however many pairs there are.
TEST_F(StockCounts, AddAllRaisesOnUpdateOnceAfterEveryPair) {
  LoadIsland();
  std::vector<std::string> seen;
  stock->StockAddEvent.Add([&](Stock*, const StockAddEventArgs& a) { seen.push_back("add " + std::to_string(a.SID)); });
  Stock::OnUpdate().Add([&] { seen.push_back("update"); });
  stock->AddAll({{2, 10}, {3, 5}});
  EXPECT_EQ(seen, (std::vector<std::string>{"add 2", "add 3", "update"}));
  seen.clear();
  // Mixes a covered take, a short one and an item never held: 10 - 4 leaves 6, 9 from 5 leaves 0,
  // and 1001 gains no entry. The batch does not stop at the short one.
  stock->TakeAll({{2, 4}, {3, 9}, {1001, 1}});
  EXPECT_EQ(seen, std::vector<std::string>{"update"});
  EXPECT_EQ(stock->GetMaterialCount(2), 6);
  EXPECT_EQ(stock->GetMaterialCount(3), 0);
  EXPECT_FALSE(stock->GetStock().contains(1001));
}

// A negative value is stored as 0. Removing energy leaves its zero entry, while 1001 disappears.
// Items 3, 4 and 5 were never entered, and removing them does not create them.
TEST_F(StockCounts, SetAndRemoveKeepTheBaseCurrencies) {
  LoadIsland();
  stock->SetStockValue(2, -4);
  EXPECT_EQ(stock->GetMaterialCount(2), 0);
  stock->SetStockValue(1001, 6);
  for (int sid : {2, 3, 4, 5, 1001}) stock->RemoveKeyFromStock(sid);
  EXPECT_EQ(stock->GetStock(), (std::map<int, int>{{2, 0}}));
}

// Storehouses are served in list order. Of 20 added, the first takes 5 to reach its 50 and the
// second gets the other 15. Taking 60 then empties the first of 50 and draws 10 from the second,
// leaving 5.
TEST_F(StockCounts, EnergyFillsAndDrainsTheStorehousesInOrder) {
  LoadIsland();
  std::vector<Storehouse*> houses;
  for (int held : {45, 0}) {
    auto* s = eng::GameObject::Create("Storehouse")->AddComponent<Storehouse>();
    s->capacity = 50;
    s->fantasyInStorehouse = held;
    stock->fantasyStorehouses.emplace_back(s);
    houses.push_back(s);
  }
  stock->Add(2, 20, false);
  EXPECT_EQ(houses[0]->fantasyInStorehouse, 50);
  EXPECT_EQ(houses[1]->fantasyInStorehouse, 15);
  // Sets the count without touching the storehouses: the take that follows still finds 50 and 15
  // in them.
  stock->SetStockValue(2, 100);
  stock->Take(2, 60);
  EXPECT_EQ(houses[0]->fantasyInStorehouse, 0);
  EXPECT_EQ(houses[1]->fantasyInStorehouse, 5);
  // A short take empties the count but drains nothing.
  stock->Take(2, 1000);
  EXPECT_EQ(houses[1]->fantasyInStorehouse, 5);
}

// The badge adds up pieces, not kinds: two of 6001 and one of 2314 make 3. Item 9999, which the
// configuration lacks, is passed over without an exception.
TEST_F(StockCounts, TheBadgeCountsGoodsPlacedFromTheStock) {
  LoadIsland();
  stock->AddAll({{3, 10}, {1001, 4}, {4001, 2}, {5001, 1}, {6001, 2}, {2314, 1}, {9999, 8}});
  EXPECT_EQ(stock->DraggedMaterialsInStock(), 3);  // the decor pieces only
}

// No frame is run between a change and its check, so the panel has to be updated within Add and
// Take themselves. At zero the round is hidden.
TEST_F(StockCounts, TheBadgeFollowsEveryChangeAtOnce) {
  LoadIsland();
  auto* top = eng::GameObject::Create("TopPanel")->AddComponent<TopPanel>();
  top->roundForStock = eng::GameObject::Create("Round");
  top->labelForStock = eng::GameObject::Create("Count")->AddComponent<eng::ui::Label>();
  stock->Add(6001, 2, false);
  EXPECT_TRUE(top->roundForStock->activeSelf());
  EXPECT_EQ(top->labelForStock->text(), "2");
  stock->Take(6001, 1);
  EXPECT_EQ(top->labelForStock->text(), "1") << "within the same frame";
  stock->Take(6001, 1);
  EXPECT_FALSE(top->roundForStock->activeSelf());
}

// A refused change leaves no trace except one log line: no count moves and no event is raised.
// Otherwise a negative take would add goods and a negative add would remove them.
TEST_F(StockCounts, ANegativeCountIsRefusedByEveryAddAndTake) {
  struct Case {
    const char* name;
    void (*change)(Stock*);
  };
  const Case cases[] = {
      {"Add", [](Stock* s) { s->Add(1001, -3, false); }},
      {"Add from the hold", [](Stock* s) {
         bool placed = false;
         s->Add(1001, -3, placed, true);
       }},
      {"Take", [](Stock* s) { s->Take(1001, -3); }},
      {"Take of gems", [](Stock* s) { s->Take(5, -3); }},
      {"AddAll", [](Stock* s) { s->AddAll({{1001, -3}}); }},
      {"TakeAll", [](Stock* s) { s->TakeAll({{1001, -3}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // Both items start above zero, so a change in either direction would be noticed.
    stock->AddAll({{1001, 5}, {5, 5}});
    int events = 0;
    stock->StockAddEvent.Add([&](Stock*, const StockAddEventArgs&) { ++events; });
    stock->StockMinusEvent.Add([&](Stock*, const StockAddEventArgs&) { ++events; });
    Stock::OnHardSpend().Add([&](int) { ++events; });
    // Loading may log lines of its own, so the check compares against the number just before the
    // call and expects exactly one more.
    const std::size_t lines = LoggedLines().size();
    c.change(stock);
    EXPECT_EQ(stock->GetMaterialCount(1001), 5);
    EXPECT_EQ(stock->GetMaterialCount(5), 5);
    EXPECT_EQ(events, 0);
    ASSERT_EQ(LoggedLines().size(), lines + 1);
    EXPECT_NE(LoggedLines().back().find("the count -3 of item"), std::string::npos) << LoggedLines().back();
    Stock::OnHardSpend().Clear();
  }
}

}  // namespace
}  // namespace sky::test
