// The stock's saved records: what a load keeps, what stops it, and the round trip.
#include <boost/json/value.hpp>

#include <map>

#include "engine/json.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock_fixture.h"

namespace sky::test {
namespace {

class Records : public StockTest {
 protected:
  // Dereferences the parser's result at once, so the text has to be well-formed JSON. The damaged
  // records below are therefore valid JSON with wrong contents.
  static boost::json::value parse(std::string_view text) { return *eng::json::parse(text); }
};

// A zero is kept for coins but dropped for goods, and 9999 is dropped because the configuration
// lacks it. Energy may load as a negative count, and fantasyForStorehouse takes over the same -5.
TEST_F(Records, LoadKeepsBaseCurrenciesAndKnownGoods) {
  LoadIsland();
  stock->LoadStock(parse(R"({"2": -5, "3": 0, "1001": 0, "1002": 4, "9999": 3})"));
  EXPECT_EQ(stock->GetStock(), (std::map<int, int>{{2, -5}, {3, 0}, {1002, 4}}));
  EXPECT_EQ(stock->fantasyForStorehouse, -5);
}

// Entries are stored one by one in the order of the record, so those ahead of the damage stay and
// those behind it are lost: in the first case 3 is kept, while 1002 never gets in. Ids are
// compared as numbers, which makes "01002" a repeat of "1002".
TEST_F(Records, DamagedRecordsStopTheLoad) {
  struct Case {
    const char* name;
    const char* record;
    std::map<int, int> kept;
  };
  const Case cases[] = {
      {"a count that is no number", R"({"3": 5, "1001": "lots", "1002": 1})", {{3, 5}}},
      {"a count written as text", R"({"3": 5, "1002": "4"})", {{3, 5}}},
      {"an id that is no number", R"({"3": 5, "coins": 1})", {{3, 5}}},
      {"no object", R"([1, 2])", {}},
      {"a fraction", R"({"3": 1.5})", {}},
      {"one id written twice", R"({"1002": 2, "01002": 3})", {{1002, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    EXPECT_THROW(stock->LoadStock(parse(c.record)), std::exception);
    EXPECT_EQ(stock->GetStock(), c.kept);
  }
}

// Unlike the stock, these two loads are all or nothing. The valid "10": 2 ahead of the damage must
// not show up afterwards.
TEST_F(Records, DamagedShopAndHoldRecordsStopTheLoadAndKeepTheLastOnes) {
  const char* const damaged[] = {
      R"({"10": "2"})",            // a count written as text
      R"({"10": 2.5})",            // a fraction
      R"({"10": 2, "010": 3})",    // one id written twice
      R"({"10": 2, "x": 3})",      // an id that is no number
  };
  for (const char* record : damaged) {
    SCOPED_TRACE(record);
    LoadIsland();
    // Good records go in first, so the checks can tell an untouched table from one that was
    // emptied or half replaced.
    stock->LoadShop(parse(R"({"100": 3})"));
    stock->LoadShip(parse(R"({"11": 5})"));
    EXPECT_THROW(stock->LoadShop(parse(record)), std::exception);
    EXPECT_THROW(stock->LoadShip(parse(record)), std::exception);
    EXPECT_EQ(stock->shopData, (std::map<int, int>{{100, 3}}));
    EXPECT_EQ(stock->shipSidAndCount, (std::map<int, int>{{11, 5}}));
    EXPECT_EQ(stock->shipValue, 5);
  }
}

// The pointer is null until the first load, so code that reads it has to check for that.
TEST_F(Records, TheStockKeepsTheRecordItLoaded) {
  LoadIsland();
  EXPECT_EQ(stock->stockData, nullptr);
  stock->LoadStock(parse(R"({"3": 5})"));
  ASSERT_NE(stock->stockData, nullptr);
  EXPECT_EQ(*stock->stockData, parse(R"({"3": 5})"));
}

TEST_F(Records, ATreasureIslandLoadsBothTables) {
  LoadIsland("900", true);
  // LoadStock fills the table that the treasure flag selects at that moment. The flag is turned
  // off for the home record and on again for the island's; without the switch both records would
  // go to one table.
  SetTreasure(false);
  stock->LoadStock(parse(R"({"3": 9, "1001": 7})"));
  SetTreasure(true);
  stock->LoadStock(parse(R"({"1001": 3})"));
  EXPECT_EQ(stock->GetMaterialCount(1001), 3);
  // Coins are read from the home table even while the treasure flag is on, so the island's record
  // does not need them.
  EXPECT_EQ(stock->GetMaterialCount(3), 9);
  EXPECT_EQ(stock->GetStockByWorldState(0), (std::map<int, int>{{3, 9}, {1001, 7}}));
}

TEST_F(Records, ShopAndShipHold) {
  LoadIsland();
  stock->LoadShip(parse(R"({"10": 2, "11": 5})"));
  // The fill is the sum of the counts, 2 + 5, not the number of different goods.
  EXPECT_EQ(stock->shipValue, 7);
  stock->LoadShop(parse(R"({"100": 3})"));
  EXPECT_EQ(stock->shopData, (std::map<int, int>{{100, 3}}));
}

// The hold's total once wrapped to a negative fill; it is summed wide and stops at the largest count.
TEST_F(Records, AShipsHoldTotalIsSummedWithoutOverflow) {
  struct Case {
    const char* hold;
    int total;
    const char* logged;
  };
  // The first hold passes the limit by 1 and the second reaches it exactly, which needs no log
  // line. The smallest int is written as -2147483647 - 1 because 2147483648 alone does not fit an
  // int.
  for (const Case& c : {Case{R"({"80": 2147483647, "90": 1})", 2147483647, "Stock: the ship's hold stops at the largest count 2147483647 (1 more are not kept)"},
                        Case{R"({"80": 2147483646, "90": 1})", 2147483647, ""},
                        Case{R"({"80": -2147483648, "90": -1})", -2147483647 - 1, "Stock: the ship's hold stops at the smallest count"}}) {
    SCOPED_TRACE(c.hold);
    LoadIsland();
    stock->LoadShip(parse(c.hold));
    EXPECT_EQ(stock->shipValue, c.total);
    if (*c.logged) EXPECT_TRUE(Logged(c.logged));
    // Only the total is limited; the separate counts keep the values they were stored with.
    EXPECT_EQ(stock->shipSidAndCount.at(80), parse(c.hold).at("80").to_number<int>()) << "the hold itself as stored";
  }
}

TEST_F(Records, RoundTripGivesTheSameCounts) {
  LoadIsland();
  // Includes a zero count of a base currency, since a load treats zeros of currencies and of goods
  // differently.
  stock->AddAll({{2, 5}, {3, 10}, {4, 0}, {1001, 2}});
  stock->Add(5, 1, false);
  const auto saved = stock->GetStockByWorldState(0);
  boost::json::object record;
  for (const auto& [sid, n] : saved) record[std::to_string(sid)] = n;
  // A fresh island starts with an empty stock, so every count compared below can only come from
  // the record.
  LoadIsland();
  stock->LoadStock(record);
  EXPECT_EQ(stock->GetStockByWorldState(0), saved);
}

}  // namespace
}  // namespace sky::test
