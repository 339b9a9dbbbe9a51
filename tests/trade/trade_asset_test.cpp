// The trade asset's import from a configuration's "trades" (the trades converter runs it), the
// shipped asset against its source, and what the shipped orders let a player do.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/json.h"
#include "engine/resources.h"
#include "trade/trade_data.h"
#include "trade/trade_manager.h"
#include "trade_fixture.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Read as binary so that line ends reach the comparison with ToText() unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Wraps the two fragments in the smallest configuration UpdateData is given here. By default
// material 10, worth 7 experience, is the one material known, so an order for another material
// without its own second reward cannot be completed. Errors of the import pass through to the
// caller.
TradeDataAsset Import(std::string_view trades, std::string_view storage = R"({"10": {"experience": "7"}})") {
  TradeDataAsset asset;
  asset.UpdateData(*eng::json::parse(R"({"storage": )" + std::string(storage) + R"(, "trades": )" +
                                     std::string(trades) + "}"));
  return asset;
}

// An import that succeeds gives "", which no expected message equals, so a missing error fails the
// comparison. Exceptions other than runtime_error are not caught here and fail the test by
// themselves.
std::string ImportError(std::string_view trades) {
  try {
    Import(trades);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// An order whose "aRew" is absent or unreadable gets sid 4 with the material's experience. That is
// 7 for material 10 even when 3 pieces are asked for, so the amount is not multiplied by the
// count.
TEST(TradeAssetImport, TheSecondRewardIsTheOrdersOwnOrExperienceAsMuchAsTheMaterialIsWorth) {
  struct Case {
    const char* order;
    TradeDataOrder expected;
    bool event;
  };
  // An empty "aRew" object counts as the order's own and gives 0 and 0, without falling back to
  // experience. With several entries the last one wins: {"4": 2, "5": "1"} gives 5 and 1, and
  // {"11": 1, "10": "2"} asks for 2 of material 10. Numbers are accepted both plain and as
  // strings.
  const Case cases[] = {
      {R"({"ID": 1, "rew": {"10": 3}, "cost": "30"})", {1, 10, 3, 3, 30, 4, 7}, false},
      {R"({"ID": 2, "rew": {"10": 3}, "cost": 30, "aRew": {"4": "many"}})", {2, 10, 3, 3, 30, 4, 7}, false},
      {R"({"ID": 3, "rew": {"10": 3}, "cost": 30, "aRew": "5"})", {3, 10, 3, 3, 30, 4, 7}, false},
      {R"({"ID": 4, "rew": {"10": 3}, "cost": 30, "aRew": {}})", {4, 10, 3, 3, 30, 0, 0}, false},
      {R"({"ID": 5, "rew": {"10": 3}, "cost": 30, "aRew": {"4": 2, "5": "1"}})", {5, 10, 3, 3, 30, 5, 1}, false},
      {R"({"ID": "6", "rew": {"11": 1, "10": "2"}, "cost": 30, "aRew": {"2514": 3}})", {6, 10, 2, 3, 30, 2514, 3}, true},
      {R"({"ID": 7, "rew": {}, "cost": 0, "aRew": {"5": 1}})", {7, 0, 0, 3, 0, 5, 1}, false},
  };
  for (const Case& c : cases) {
    // The pool names 2514 as its event currency, so an order paying 2514 belongs in eventOrders
    // and the others in orders.
    const TradeDataAsset asset = Import(std::string(R"({"p": {"sLvl": 1, "eLvl": 9, "eCurrID": 2514, "lNumOrd": 4,
                                                              "orders": {"o": )") + c.order + "}}}");
    // This has to stop the test on failure, because the first pool is taken by index on the next
    // line.
    ASSERT_EQ(asset.poolList.size(), 1u);
    const TradeDataPoolItem& pool = asset.poolList[0];
    const auto& list = c.event ? pool.eventOrders : pool.orders;
    ASSERT_EQ(list.size(), 1u) << c.order;
    EXPECT_EQ(list[0], c.expected) << c.order;
    // The other list must stay empty: an order goes to one list, never to both.
    EXPECT_EQ((c.event ? pool.orders : pool.eventOrders).size(), 0u) << c.order;
  }
}

// The asset has one event for all pools, made of a currency from "eCurrID" and a start level from
// "lNumOrd". A pool changes the two together or not at all.
TEST(TradeAssetImport, TheLastPoolNamingBothEventKeysSetsTheEvent) {
  struct Case {
    const char* trades;
    int startLevel, rewardSid;
    std::size_t eventOrders;  // of the last pool
  };
  // In the third case pool b names a currency but no level, so the asset keeps 4 and 2514 from
  // pool a. Yet b's own order pays 2889, the currency b names, and so it is sorted into b's event
  // orders. A currency that is not a number, such as "soon", leaves both values at 0.
  const Case cases[] = {
      {R"({"a": {"sLvl": 1, "eLvl": 3, "orders": {}}})", 0, 0, 0},
      {R"({"a": {"sLvl": 1, "eLvl": 3, "eCurrID": 2514, "lNumOrd": "4", "orders": {}},
           "b": {"sLvl": 1, "eLvl": 3, "eCurrID": "2889", "lNumOrd": "6", "orders": {}}})", 6, 2889, 0},
      // A currency without a level still decides which orders are event orders.
      {R"({"a": {"sLvl": 1, "eLvl": 3, "eCurrID": 2514, "lNumOrd": 4, "orders": {}},
           "b": {"sLvl": 1, "eLvl": 3, "eCurrID": 2889,
                 "orders": {"1": {"ID": 1, "rew": {"10": 1}, "cost": 5, "aRew": {"2889": 1}}}}})", 4, 2514, 1},
      {R"({"a": {"sLvl": 1, "eLvl": 3, "eCurrID": "soon", "lNumOrd": 4, "orders": {}}})", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TradeDataAsset asset = Import(c.trades);
    EXPECT_EQ(asset.eventOrdersStartLevel, c.startLevel) << c.trades;
    EXPECT_EQ(asset.eventRewardSid, c.rewardSid) << c.trades;
    // The pools keep the order of the configuration, so back() is the pool written last.
    EXPECT_EQ(asset.poolList.back().eventOrders.size(), c.eventOrders) << c.trades;
  }
}

// A broken pool stops the whole import with an exception instead of being skipped, and the message
// names the pool, the order if there is one, and the key.
TEST(TradeAssetImport, AMissingRequiredKeyFailsNamingThePool) {
  struct Case {
    const char* pool;
    const char* message;
  };
  // The last case lacks no key of its own. Without "aRew" the order falls back to experience, and
  // the default storage does not know material 12, so there is no amount to pay.
  const Case cases[] = {
      {R"({"eLvl": 9, "orders": {}})", R"(pool "late": has no "sLvl")"},
      {R"({"sLvl": 1, "orders": {}})", R"(pool "late": has no "eLvl")"},
      {R"({"sLvl": 1, "eLvl": 9})", R"(pool "late": has no "orders")"},
      {R"({"sLvl": 1, "eLvl": 9, "orders": {"x": {"rew": {"10": 1}, "cost": 5}}})", R"(pool "late": order "x" has no "ID")"},
      {R"({"sLvl": 1, "eLvl": 9, "orders": {"x": {"ID": 1, "cost": 5}}})", R"(pool "late": order "x" has no "rew")"},
      {R"({"sLvl": 1, "eLvl": 9, "orders": {"x": {"ID": 1, "rew": {"10": 1}}}})", R"(pool "late": order "x" has no "cost")"},
      {R"({"sLvl": "one", "eLvl": 9, "orders": {}})", R"(pool "late": "sLvl" is not a whole number: "one")"},
      {R"({"sLvl": 1, "eLvl": 9, "orders": {"x": {"ID": 1, "rew": {"12": 1}, "cost": 5}}})",
       R"(pool "late": order "x" pays experience, but material 12 has no "experience")"},
  };
  // A valid pool "early" stands before the faulty one, so a message that named the first pool
  // instead of the failing one would be noticed.
  for (const Case& c : cases)
    EXPECT_EQ(ImportError(std::string(R"({"early": {"sLvl": 1, "eLvl": 3, "orders": {}}, "late": )") + c.pool + "}"),
              c.message);
}

TEST(TradeAssetFile, IsTheConverterOutputOfTheConfigurationAndReadsBackTheSame) {
  const auto config = eng::json::parse(ReadAsset("dataJSON/game.json"));
  ASSERT_TRUE(config);
  TradeDataAsset asset;
  asset.UpdateData(*config);
  const std::string file = ReadAsset("GameDataSO/Trades/trades.json");
  // The texts are compared byte for byte, so an edit to the trades in game.json, or to the way
  // ToText() writes them, needs the converter run again.
  EXPECT_EQ(asset.ToText(), file)
      << "run trades_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Trades/trades.json";
  // The shipped file is read back and written out once more, which shows that FromJson loses
  // nothing that ToJson writes.
  const TradeDataAsset back = TradeDataAsset::FromJson(*eng::json::parse(file));
  EXPECT_EQ(eng::json::serialize(back.ToJson()), eng::json::serialize(asset.ToJson()));
}

// The asset is parsed once for the run and kept: a new text (an update, another test's asset) must
// be read anew, and a broken one must not bring the last good asset back.
TEST(TradeAssetFile, LoadReadsAChangedAssetAnewAndABrokenOneAsNoPools) {
  // Makes an asset of one pool with one order. The id tells the tests which text was read:
  // asset(22, 2) starts at level 2 and holds order 22.
  const auto asset = [](int id, int level) {
    return Import(R"({"p": {"sLvl": )" + std::to_string(level) + R"(, "eLvl": 9, "orders": {")" + std::to_string(id) +
                  R"(": {"ID": )" + std::to_string(id) + R"(, "rew": {"10": 3}, "cost": 30}}}})");
  };
  // Gives 0 for an asset without pools or orders, which cannot be mistaken for the ids 11 and 22.
  const auto firstOrder = [](const TradeDataAsset& a) {
    return a.poolList.empty() || a.poolList.front().orders.empty() ? 0 : a.poolList.front().orders.front().ID;
  };
  eng::Resources::AddText(TradeDataAsset::kAssetPath, asset(11, 1).ToText());
  EXPECT_EQ(firstOrder(TradeDataAsset::Load()), 11);
  EXPECT_EQ(firstOrder(TradeDataAsset::Load()), 11) << "the same text again";
  eng::Resources::AddText(TradeDataAsset::kAssetPath, asset(22, 2).ToText());
  EXPECT_EQ(firstOrder(TradeDataAsset::Load()), 22) << "a changed text";
  eng::Resources::AddText(TradeDataAsset::kAssetPath, "{ broken");
  EXPECT_TRUE(TradeDataAsset::Load().poolList.empty()) << "a broken text";
  // This is the same text that was good before the broken one. It has to be read again, because
  // the failed load in between left no pools.
  eng::Resources::AddText(TradeDataAsset::kAssetPath, asset(22, 2).ToText());
  EXPECT_EQ(firstOrder(TradeDataAsset::Load()), 22) << "the good text after the broken one";
  eng::Resources::Reset();
}

// The shipped board as players meet it.
class ShippedTrades : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    LoadIsland();
    // Replaces the fixture's small asset after the island is loaded. The board LoadIsland made
    // still comes from the old one, so the test starts a new board before each draw.
    trades->tradeDataAsset = TradeDataAsset::FromJson(*eng::json::parse(ReadAsset("GameDataSO/Trades/trades.json")));
    // Without a substitute the draws differ from run to run, so the test may check rules that hold
    // for any draw, but no particular ids.
    trades->random = nullptr;  // the game's own draw
  }
};

// For every player level the board must fill to its limit without asking for one material twice,
// and hold event orders exactly from the start level on.
TEST_F(ShippedTrades, EveryLevelOfTheFirstSessionsFillsABoardOfNineWithEventOrdersFromTheirLevel) {
  const TradeDataAsset& asset = trades->tradeDataAsset;
  EXPECT_TRUE(asset.eventRewardSid == 2514 || asset.eventRewardSid == 2889) << "a currency the item search leads to";
  const auto config = eng::json::parse(ReadAsset("dataJSON/game.json"));
  const int levels = static_cast<int>(config->at("levels").as_array().size());
  // A start level above the last player level would mean that no player ever sees an event order,
  // and the check by level below would still pass.
  EXPECT_LE(asset.eventOrdersStartLevel, levels) << "the event orders are reached";
  for (int level = 1; level <= levels; ++level) {
    for (int run = 0; run < 20; ++run) {  // a few draws of each level
      uc->userLevel = level;
      // The event is switched on at every level, so the absence of event orders below the start
      // level can come only from the level rule.
      trades->isActiveBonusEventValute = true;
      trades->activeOrders.emplace();
      trades->CreateOrder(TradeManager::MAX_ORDERS, 0, 0);
      // Stops at the first short board and names the level, instead of repeating the failure for
      // the draws that follow.
      ASSERT_EQ(trades->Count(), TradeManager::MAX_ORDERS) << "level " << level;
      int events = 0;
      std::set<int> materials;
      for (const TradeItemData& o : trades->Orders()) {
        events += trades->IsEventOrder(o);
        materials.insert(o.itemSid);
        EXPECT_TRUE(config->at("storage").as_object().contains(std::to_string(o.itemSid))) << o.id;
      }
      // A set drops repeats, so nine entries from nine orders mean that no two orders want the
      // same material.
      EXPECT_EQ(materials.size(), 9u);
      EXPECT_EQ(events, level >= asset.eventOrdersStartLevel ? TradeManager::EVENT_ORDERS : 0) << "level " << level;
    }
  }
}

}  // namespace
}  // namespace sky::test
