// Loot table rolls with a random source the test controls, and the converter's asset.
#include <boost/json/value.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/app.h"
#include "engine/json.h"
#include "stock/treasures.h"
#include "stock_fixture.h"

namespace sky::test {
namespace {

// Each group holds named tables, and a table is four arrays read side by side, one row per index:
// item, count, probability and tries. In "t" the rows for 1001 give 2 and 3, which is why the roll
// expects 5. "1003h" is a marker that SetUp replaces with 1003.
constexpr const char* kTables = R"({"treasures": {
  "t": {"t": {"item": ["1001", "1002", "1001"], "count": ["2", "1", "3"], "probability": ["100", "100", "100"], "try": ["1", "1", "1"]}},
  "zero": {"zero": {"item": ["1001"], "count": ["1"], "probability": ["0"], "try": ["1000"]}},
  "none": {"none": {"item": ["1001"], "count": ["1"], "probability": ["100"], "try": ["0"]}},
  "hidden": {"hidden": {"item": ["1003h"], "count": ["1"], "probability": ["100"], "try": ["5"]}},
  "res": {"kick": {"item": ["1001"], "count": ["1"], "probability": ["100"], "try": ["1"]},
          "res": {"item": ["1002"], "count": ["1"], "probability": ["100"], "try": ["1"]}},
  "own": {"own": {"item": ["1002"], "count": ["1"], "probability": ["100"], "try": ["1"]},
          "guestkick": {"item": ["3"], "count": ["7"], "probability": ["100"], "try": ["1"]}},
  "Buildings": {"guestkick": {"item": ["4"], "count": ["2"], "probability": ["100"], "try": ["1"]}},
  "coll": {"coll": {"item": ["900"], "count": ["3"], "probability": ["100"], "try": ["1"]}},
  "extra": {"extra": {"item": ["900"], "count": ["1"], "probability": ["100"], "try": ["1"]},
            "x": {"item": [], "count": [], "probability": [], "try": []}},
  "one": {"one": {"item": ["9", "2"], "count": ["4", "5"], "probability": ["100", "10"], "try": ["1", "1"]}}
}})";

// Fixture for the rolls: loads the game's own tables, adds those of kTables and replaces the
// random source, so a test decides each draw through the draws member.
class LootTables : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    config = R"({"storage": {
      "3": {"type": "Material", "visible": "1"}, "4": {"type": "Material", "visible": "1"},
      "1001": {"type": "Material", "visible": "1"}, "1002": {"type": "Material", "visible": "1"},
      "1003": {"type": "Material", "visible": "0"},
      "900": {"type": "Collection", "visible": "1"},
      "901": {"type": "Material", "visible": "1", "collection": "900"},
      "902": {"type": "Material", "visible": "1", "collection": "900"},
      "903": {"type": "Material", "visible": "1", "collection": ""},
      "9": {"type": "Material", "visible": "1"}, "2": {"type": "Material", "visible": "1"}
    }})";
    LoadIsland();
    t = Treasures::instance();
    t->LoadTreasure();
    // Counted before the test's groups are added, so it tells whether the game's own asset brought
    // any.
    builtIn = t->treasures.treasures.size();
    std::string tables = kTables;
    tables.replace(tables.find("1003h"), 5, "1003");
    t->treasures.UpdateData(*eng::json::parse(tables));
    // The extra item of "extra": a collection id, kept as it is.
    t->treasures.treasures.at("extra").treasuresData[0].additionalItems = {900, 1002};
    // Runs parallel to additionalItems: one of 900, or six of 1002.
    t->treasures.treasures.at("extra").treasuresData[0].additionalItemsCount = {1, 6};
    t->BuildCollections();
    // With no draws set, the source answers with the highest value it may give; otherwise the
    // values of draws are used in turn.
    t->random = [this](int n) { return draws.empty() ? n - 1 : next(n); };
  }
  // Starts again at the first value once draws is used up, and folds each value into 0 to n - 1.
  // Assigning draws does not reset i, so a test that depends on the position sets i to 0 itself.
  int next(int n) {
    const int r = draws[i++ % draws.size()];
    return r % n;
  }

  Treasures* t = nullptr;
  std::size_t builtIn = 0;  // groups of the game's own asset
  std::vector<int> draws;
  std::size_t i = 0;
};

TEST_F(LootTables, Rolls) {
  struct Case {
    const char* treasure;
    std::vector<int> draws;
    std::map<int, int> drop;
  };
  // Every value from 0 to 999 once, for the 1000 tries of "zero". Only the draw 0 passes a
  // probability of 0, so exactly one piece drops.
  std::vector<int> everyDraw;
  for (int r = 0; r < 1000; ++r) everyDraw.push_back(r);
  const Case cases[] = {
      {"t", {999}, {{1001, 5}, {1002, 1}}},  // a probability of 100 always passes; rows of one item add up
      {"zero", everyDraw, {{1001, 1}}},      // probability 0 passes once in 1000
      {"none", {0}, {}},                     // no tries, no drop
      {"hidden", {0}, {}},                   // an item hidden in the configuration never drops
      {"res", {0}, {{1001, 1}}},             // the kick table rolls, not the group's own
      {"\"res\"", {0}, {{1001, 1}}},         // quotes around the id are dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treasure);
    draws = c.draws;
    i = 0;
    auto drop = t->Generate(c.treasure, false);
    // A group that exists gives a value even when nothing drops, as "none" and "hidden" show with
    // an empty map. Only an unknown id gives no value at all.
    ASSERT_TRUE(drop.has_value());
    EXPECT_EQ(*drop, c.drop);
  }
  EXPECT_FALSE(t->Generate("missing", false).has_value());
}

// At home the flag adds the group's own table to its kick table. In a friend's world it selects
// the guest table instead: the group's own if it has one, else that of "Buildings", else no drop.
// Without the flag the friend's world makes no difference.
TEST_F(LootTables, TheAdditionalFlag) {
  draws = {0};
  EXPECT_EQ(*t->Generate("res", true), (std::map<int, int>{{1001, 1}, {1002, 1}}));
  App::instance()->isFriendWorld = true;
  EXPECT_EQ(*t->Generate("own", true), (std::map<int, int>{{3, 7}}));
  EXPECT_EQ(*t->Generate("res", true), (std::map<int, int>{{4, 2}}));  // the buildings' guest table
  t->treasures.treasures.erase("Buildings");
  EXPECT_FALSE(t->Generate("res", true).has_value());
  EXPECT_EQ(*t->Generate("res", false), (std::map<int, int>{{1001, 1}}));
}

TEST_F(LootTables, CollectionsDropAsSinglePiecesAndTheExtraItemComesAfter) {
  draws = {0, 1, 1};
  EXPECT_EQ(t->collections.at("900"), (std::vector<int>{901, 902}));
  // The first draw passes the row and its count of 3 asks for three pieces. Their draws are 1, 1
  // and, starting over, 0, which pick 902, 902 and 901.
  EXPECT_EQ(*t->Generate("coll", false), (std::map<int, int>{{901, 1}, {902, 2}}));
  draws = {0, 0, 0};  // the row, the piece, then the first extra item
  EXPECT_EQ(*t->Generate("extra", false), (std::map<int, int>{{900, 1}, {901, 1}}));
}

TEST_F(LootTables, OneItemAndTheTableQueries) {
  struct Case {
    int draw, item, count;
  };
  // The limit for item 2 is its probability times ten, inclusive: 10 lets the draws 0 to 100
  // through, and from 101 on item 9 is given.
  for (const Case& c : {Case{100, 2, 5}, Case{0, 2, 5}, Case{101, 9, 4}, Case{999, 9, 4}}) {
    SCOPED_TRACE(c.draw);
    draws = {c.draw};
    i = 0;
    EXPECT_EQ(t->GenerateOneItem("one"), (std::map<int, int>{{c.item, c.count}}));
  }
  // The queries do not roll: this one lists both rows with their counts, whatever their
  // probability.
  EXPECT_EQ(t->GetItemsFromTreasure("one"), (std::map<int, int>{{2, 5}, {9, 4}}));
  EXPECT_EQ(t->GetProbabilitySidFromTreasure("one", 2), 10);
  EXPECT_EQ(t->GetProbabilitySidFromTreasure("one", 3), -1);
  EXPECT_EQ(t->GetProbabilitySidFromTreasure("\"one\"", 2), -1);  // only the roll drops quotes
  EXPECT_TRUE(t->GenerateOneItem("missing").empty());
}

TEST_F(LootTables, BrokenTablesGiveNoDrop) {
  // Leaves two counts for three items. The whole table is refused and the mismatch is logged,
  // instead of rolling the rows that are still complete.
  t->treasures.treasures.at("t").treasuresData[0].count.pop_back();
  EXPECT_FALSE(t->Generate("t", false).has_value());
  EXPECT_TRUE(Logged("differ in length"));
}

TEST_F(LootTables, ThePrimeTimeWatchIsBuiltButNotStarted) {
  TreasurePrimeTime::PrimeTimeData data;
  data.primeData = {{3600, 7200}};
  // 1,700,006,400 is 19,676 x 86,400, so it is a midnight in UTC, and the prime time runs from
  // 3600 to 7200 seconds after it.
  const std::int64_t today = 1'700'006'400;
  EXPECT_FALSE(data.IsPrimeTime(today, today + 100));
  // Before the prime time this is the wait until it starts, 3600 - 100 = 3500; during it, the time
  // until it ends, 7200 - 4000 = 3200.
  EXPECT_EQ(data.GetNearestPrimeTime(today, today + 100), 3500);
  EXPECT_TRUE(data.IsPrimeTime(today, today + 4000));
  EXPECT_EQ(data.GetNearestPrimeTime(today, today + 4000), 3200);
  EXPECT_GT(builtIn, 0u);
  ASSERT_TRUE(t->primeTime);
  EXPECT_FALSE(t->primeTime->isPrimeTime);
  EXPECT_EQ(t->primeTime->CalculateAdditionalChance(900), 0);
}

// Fails when the configuration was changed without running the converter again. The comparison is
// on the exact text, so a change of formatting counts too.
TEST(TreasureAssetFile, IsTheConverterOutputOfTheConfiguration) {
  auto read = [](const char* rel) {
    // Opened as binary so that line ends reach the comparison unchanged on every platform.
    std::ifstream f(std::string(SKY_SOURCE_DIR) + "/assets/" + rel, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  };
  const auto config = eng::json::parse(read("dataJSON/game.json"));
  ASSERT_TRUE(config);
  TreasureAsset asset;
  asset.UpdateData(*config);
  EXPECT_EQ(asset.ToText(), read("GameDataSO/Treasures/treasure.json"))
      << "run treasure_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Treasures/treasure.json";
  // The file reads back to the same tables.
  const TreasureAsset back = TreasureAsset::FromJson(*eng::json::parse(read("GameDataSO/Treasures/treasure.json")));
  // Both sides are written out as JSON, which compares every field the asset saves.
  EXPECT_EQ(eng::json::serialize(back.ToJson()), eng::json::serialize(asset.ToJson()));
  EXPECT_EQ(back.treasures.at("appletree").treasuresData[0].additionalItems, (std::vector<int>{901, 902}));
}

}  // namespace
}  // namespace sky::test
