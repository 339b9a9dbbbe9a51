// What a shop row shows and whether the item can be taken out: the locks and the prices.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "shop/shop_rules.h"

namespace sky::test {
namespace {

// Feeds a small item configuration to the shop's rules and checks their answers as plain values,
// with no scene or window involved. The fixture parses this text anew for each test and adds a
// player whose level, island, owned units and stock the tests change before they ask.
// EvaluateShopItem answers for one item and FillShopGroups for the lists of the tabs, so the same
// entry is often checked from both sides. Entry 82 restricts what that island sells: in its lists
// an item can be marked 1, marked 0 or left out.
const char* const kStorage = R"({
  "3": {"type": "Coins"}, "5": {"type": "Gems"}, "2": {"type": "Energy"}, "2889": {"type": "Material"},
  "200": {"type": "Building", "market": "4", "order": "2", "price": {"3": "100"}},
  "201": {"type": "Building", "market": "4", "order": "1", "price": {"3": "250"}, "level": "5"},
  "202": {"type": "Building", "market": "4", "order": "2", "price": {"5": "7"}},
  "203": {"type": "Building", "market": "4", "order": "3", "price": {"2": "4"}},
  "204": {"type": "Building", "market": "4", "order": "4", "price": {"2889": "3"}},
  "300": {"type": "Animal", "market": "5", "order": "1",
          "instance": {"cost": [{"3": "10"}, {"3": "20"}, {"3": "30"}], "level": [1, 5, 8], "p": [0, 4, 10]}},
  "160": {"type": "Field", "market": "15", "order": "1", "price": {"3": "10"},
          "instance": {"cost": [{"3": "99"}], "level": [50], "p": [1]}},
  "700": {"type": "Character", "market": "7", "order": "1", "price": {"5": "30"}},
  "701": {"type": "BFloors", "market": "7", "order": "2", "price": {"3": "5"}, "countonmap": "2", "level": "3"},
  "589": {"type": "Material", "market": "13", "order": "1", "price": {"5": "1"}},
  "500": {"type": "Decor", "market": "3", "order": "1", "price": {"3": "30"}},
  "501": {"type": "Decor", "market": "3", "order": "1", "price": {"3": "30"}},
  "789": {"type": "Port", "market": "14", "order": "1", "price": {"3": "30"}},
  "900": {"type": "Collection", "market": "13", "order": "1"},
  "901": {"type": "Decor", "market": "3", "order": "9", "visible": "0"},
  "902": {"type": "Decor", "market": "99", "order": "1"},
  "82": {"shop": {"3": {"500": "0", "501": "1"}, "4": {"200": "1"}}}
})";

// The members are initialised before the constructor body runs, so the lambdas set there can refer
// to stock and heroes although these are declared below it.
struct ShopRulesTest : ::testing::Test {
  boost::json::value storage = boost::json::parse(kStorage);
  ShopPlayer player;
  ShopRulesTest() {
    player.level = 5;
    player.scene = "81";
    // Both lookups read the fixture's maps at the moment they are called, so a test can change
    // stock or heroes without setting up the player again. An item missing from the map counts as
    // 0.
    player.stockCount = [this](int sid) { return stock.count(sid) ? stock.at(sid) : 0; };
    player.heroOwned = [this](int sid) { return heroes.count(sid) > 0; };
  }
  std::map<int, int> stock{{3, 100}, {5, 7}, {2, 3}, {2889, 2}};
  std::set<int> heroes;
};

TEST_F(ShopRulesTest, LocksTable) {
  // The field owned goes into unitsCount, keyed by the item's text id. The field opened goes into
  // shopData and pairs an item with the level that was opened early: {300, 8} lets the third unit,
  // which asks for level 8, be bought at level 7.
  struct Case {
    const char* name;
    int sid, group, level;
    std::map<std::string, int, std::less<>> owned;
    std::map<int, int> opened;
    const char* scene;
    bool hero;
    bool canBuy, showLevel, showOpen, notSold, limit;
    const char* count;
  };
  // For item 300 the number of units owned picks the entry for the next one. With one owned, the
  // level list [1, 5, 8] asks for 5, so level 4 shows both the level and the early opening; with
  // three owned the list is used up and the limit is reached. Item 201 has a single plain level,
  // so it shows the level but offers no early opening.
  const Case cases[] = {
      {"plain item, level reached", 200, 4, 5, {}, {}, "81", false, true, false, false, false, false, ""},
      {"plain item below its level", 201, 4, 4, {}, {}, "81", false, false, true, false, false, false, ""},
      {"per count, first unit", 300, 5, 1, {}, {}, "81", false, true, false, false, false, false, "0/3"},
      {"per count, second unit below level", 300, 5, 4, {{"300", 1}}, {}, "81", false, false, true, true, false, false,
       "1/3"},
      {"per count, opened early for gems", 300, 5, 7, {{"300", 2}}, {{300, 8}}, "81", false, true, false, false, false,
       false, "2/3"},
      {"per count, early opening outgrown", 300, 5, 9, {{"300", 2}}, {{300, 8}}, "81", false, true, false, false, false,
       false, "2/3"},
      {"per count, all allowed units owned", 300, 5, 9, {{"300", 3}}, {}, "81", false, false, false, false, false, true,
       "3/3"},
      {"not sold on this island (0)", 500, 3, 5, {}, {}, "82", false, false, false, false, true, false, ""},
      {"left out of this island's list", 200, 3, 5, {}, {}, "82", false, false, false, false, true, false, ""},
      {"listed on this island", 501, 3, 5, {}, {}, "82", false, true, false, false, false, false, ""},
      {"hero already owned", 700, 7, 5, {}, {}, "81", true, false, false, false, false, true, ""},
      {"hero not owned", 700, 7, 5, {}, {}, "81", false, true, false, false, false, false, ""},
      {"count limit not reached", 701, 7, 5, {{"701", 1}}, {}, "81", false, true, false, false, false, false, "1/2"},
      {"count limit reached", 701, 7, 5, {{"701", 2}}, {}, "81", false, false, false, false, false, true, "2/2"},
      {"the field ignores its instance data", 160, 15, 1, {}, {}, "81", false, true, false, false, false, false, ""},
      {"bought to stock, never dragged", 589, 13, 5, {}, {}, "81", false, false, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each player field that the table varies is overwritten here and heroes is emptied, so no
    // case inherits anything from the one before.
    player.level = c.level;
    player.unitsCount = c.owned;
    player.shopData = c.opened;
    player.scene = c.scene;
    heroes.clear();
    if (c.hero) heroes.insert(c.sid);
    const ShopItemView v = EvaluateShopItem(storage, c.sid, c.group, player);
    EXPECT_EQ(v.canBuy, c.canBuy);
    EXPECT_EQ(v.showLevel, c.showLevel);
    EXPECT_EQ(v.showOpen, c.showOpen);
    EXPECT_EQ(v.notSold, c.notSold);
    EXPECT_EQ(v.limitReached, c.limit);
    EXPECT_EQ(v.countText, c.count);
    if (c.sid != 589) { EXPECT_EQ(v.dimmed, !c.canBuy); }  // 589 keeps its full colour
  }
}

TEST_F(ShopRulesTest, EarlyOpeningPriceIsTheNextUnitsGems) {
  player.level = 4;
  player.unitsCount = {{"300", 1}};
  // One unit owned makes the second the next, so the price is the second entry of "p" in [0, 4,
  // 10], which is 4.
  EXPECT_EQ(EvaluateShopItem(storage, 300, 5, player).openPrice, 4);
  player.level = 5;
  player.unitsCount = {{"300", 2}};
  // Level 5 is still below the 8 that the third unit asks for, so its opening price, the third
  // entry, applies: 10.
  EXPECT_EQ(EvaluateShopItem(storage, 300, 5, player).openPrice, 10);
}

TEST_F(ShopRulesTest, PricesInEachCurrencyWithEnoughAndTooLittle) {
  struct Case {
    const char* name;
    int sid, what, amount, holding;
    const char* text;
  };
  // Holding exactly the price is enough, as 100 of 100 coins shows, while 99 is short. Only the
  // price in item 2889 puts the amount held in front of the amount asked; coins, gems and energy
  // show the price alone.
  const Case cases[] = {
      {"coins, enough", 200, 3, 100, 100, "100"},  {"coins, one short", 200, 3, 100, 99, "100"},
      {"gems, enough", 202, 5, 7, 7, "7"},         {"gems, short", 202, 5, 7, 6, "7"},
      {"energy, enough", 203, 2, 4, 4, "4"},       {"energy, short", 203, 2, 4, 3, "4"},
      {"item 2889 with its stock", 204, 2889, 3, 2, "[c]2/[/c]3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the currency under test is replaced. The player's level stays at the fixture's 5, and
    // none of these items asks for a level, so the price is the only thing that varies.
    stock[c.what] = c.holding;
    const ShopItemView v = EvaluateShopItem(storage, c.sid, 4, player);
    EXPECT_EQ(v.priceWhat, c.what);
    EXPECT_EQ(v.priceCount, c.amount);
    EXPECT_EQ(v.priceText, c.text);
    EXPECT_EQ(v.priceShort, c.holding < c.amount);
    if (v.priceShort) { EXPECT_EQ(v.priceColor, (eng::Color{238 / 255.f, 116 / 255.f, 98 / 255.f, 1})); }
    EXPECT_TRUE(v.canBuy) << "a short price still lets the drag start; the drag opens the dialog";
  }
}

TEST_F(ShopRulesTest, GroupsFollowOrderThenDocumentAndSkipWhatIsNotSold) {
  ShopGroups g = FillShopGroups(storage, "81", nullptr);
  // Order 1 puts 201 first although it stands after 200 in the text. Items 200 and 202 share order
  // 2 and keep their places in the text.
  EXPECT_EQ(g.groups["4"], (std::vector<int>{201, 200, 202, 203, 204}));
  EXPECT_EQ(g.groups["3"], (std::vector<int>{500, 501}));
  EXPECT_EQ(g.groups["14"], (std::vector<int>{789})) << "the port is listed on the home island";
  EXPECT_EQ(g.groups["13"], (std::vector<int>{589})) << "collections are never listed";
  // Item 902 belongs to no tab's group, so the flat list is where it could still turn up by
  // mistake.
  EXPECT_EQ(std::count(g.allItems.begin(), g.allItems.end(), 902), 0) << "a market no tab has";
  // The callback answers whether an item has a template, and here it refuses 202 alone. The call
  // above passes nullptr, and there nothing is dropped for lack of one.
  ShopGroups away = FillShopGroups(storage, "82", [](const std::string& sid) { return sid != "202"; });
  EXPECT_TRUE(away.groups["14"].empty()) << "the port only on the home island";
  // Both items have order 1 and 500 comes first in the text, so only the mark 0 moves it back. It
  // stays listed, though the locks table expects it to be reported as not sold here.
  EXPECT_EQ(away.groups["3"], (std::vector<int>{501, 500})) << "an item marked 0 sorts after its group";
  // Item 201 is missing from this island's list for market 4 and yet keeps its place: building the
  // groups does not remove such items.
  EXPECT_EQ(away.groups["4"], (std::vector<int>{201, 200, 203, 204})) << "no template, not listed";
}

// The result is the position of a tab, not the market's own number: market 3 is on tab 4 and
// market 13 on tab 6. Text that names no known market gives kNoTab.
TEST(ShopMarkets, DecodeMarket) {
  EXPECT_EQ(DecodeMarket("14"), 0);
  EXPECT_EQ(DecodeMarket("3"), 4);
  EXPECT_EQ(DecodeMarket("13"), 6);
  EXPECT_EQ(DecodeMarket(""), kNoTab);
  EXPECT_EQ(DecodeMarket("99"), kNoTab);
}

}  // namespace
}  // namespace sky::test
