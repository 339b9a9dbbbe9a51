// The rules behind the travel map, the zone window and the land shops, as tables of cases.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "core/app.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "save/ordered_dict.h"
#include "support/engine_fixture.h"
#include "world/open_zone_window.h"
#include "world/territory_manager.h"
#include "world/travel_window.h"

namespace sky::test {
namespace {
namespace json = boost::json;

TEST(TravelEntryRules, TheFirstRuleThatAppliesDecides) {
  struct Case {
    const char* what;
    // In the order of the initialisers below: the land's level, the player's level, treasure
    // island, opened by the port, current island, friend's visit, home button, required building
    // present.
    TravelEntryFacts facts;
    TravelEntry expected;
  };
  // Rows that satisfy several rules fix their order. The level comes first. Being on the current
  // island closes the map even for the home button, and the home button goes ahead of the missing
  // building. A missing building in turn stops a treasure island that the port has opened.
  const Case cases[] = {
      {"plain land", {0, 1, false, false, false, false, false, true}, TravelEntry::Travel},
      {"level above the player's", {5, 4, false, false, false, false, false, true}, TravelEntry::LevelTooLow},
      {"level equal to the player's", {4, 4, false, false, false, false, false, true}, TravelEntry::Travel},
      {"level beats every other rule", {5, 1, true, false, true, false, true, false}, TravelEntry::LevelTooLow},
      {"treasure island the port has not opened", {0, 1, true, false, false, false, false, true}, TravelEntry::TreasureClosed},
      {"treasure island the port opened", {0, 1, true, true, false, false, false, true}, TravelEntry::TreasureFlight},
      {"current island closes the map", {0, 1, false, false, true, false, false, true}, TravelEntry::CloseMap},
      {"current island on a friend's visit goes on", {0, 1, false, false, true, true, false, true}, TravelEntry::Travel},
      {"home button", {0, 1, false, false, false, false, true, true}, TravelEntry::Home},
      {"home button on home closes the map", {0, 1, false, false, true, false, true, true}, TravelEntry::CloseMap},
      {"required building missing", {0, 1, false, false, false, false, false, false}, TravelEntry::NeedsBuilding},
      {"required building missing on a treasure island", {0, 1, true, true, false, false, false, false}, TravelEntry::NeedsBuilding},
      {"home button ignores the building", {0, 1, false, false, false, false, true, false}, TravelEntry::Home},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideTravelEntry(c.facts), c.expected) << c.what;
}

TEST(TravelEntryRules, PortLevelsOpenTheLandsListedUpToThem) {
  // Each array element is one port level, counted from 1, and the map's value is the level that
  // opens the land. At level 2 the first two elements are read: 1310 gets 1, and 1400 and 1401 get
  // 2.
  const json::value port = json::parse(R"({"devel": {"open": [{"1310": "1"}, {"1400": "1", "1401": "1"}]}})");
  EXPECT_TRUE(TravelWindow::PortOpenLevels(&port, 0).empty()) << "port level 0 opens nothing";
  EXPECT_EQ(TravelWindow::PortOpenLevels(&port, 1), (std::map<std::string, int>{{"1310", 1}}));
  EXPECT_EQ(TravelWindow::PortOpenLevels(&port, 2), (std::map<std::string, int>{{"1310", 1}, {"1400", 2}, {"1401", 2}}));
  bool complete = false;
  TravelWindow::PortOpenLevels(&port, 2, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(TravelWindow::PortOpenLevels(&port, 3, &complete).size(), 3u) << "a level beyond the list keeps what was read";
  EXPECT_FALSE(complete) << "but the list is broken: no open flag changes";
  // 1310 appears at both levels. Reading stops at the repeated land, so 1400, which follows it in
  // the same element, is not added, and the list counts as incomplete just like one that is too
  // short.
  const json::value twice = json::parse(R"({"devel": {"open": [{"1310": "1"}, {"1310": "1", "1400": "1"}]}})");
  EXPECT_EQ(TravelWindow::PortOpenLevels(&twice, 2, &complete), (std::map<std::string, int>{{"1310", 1}}));
  EXPECT_FALSE(complete);
}

TEST(TravelEntryRules, TimeWindowsNeedAllFourKeys) {
  const json::value land = json::parse(R"({"tstartAndroid": "100", "tendAndroid": "200", "tstartIOS": "0", "tendIOS": "0"})");
  struct Case {
    std::int64_t now;
    bool shown;
  };
  // Both ends belong to the window: 100 and 200 are shown, 99 and 201 are not. The Android pair
  // decides here, as an iOS pair of 0 to 0 would have hidden them all.
  for (const Case& c : {Case{99, false}, Case{100, true}, Case{200, true}, Case{201, false}})
    EXPECT_EQ(TravelWindow::InTimeWindow(land, c.now), c.shown) << c.now;
  const json::value three = json::parse(R"({"tstartAndroid": "100", "tendAndroid": "200", "tstartIOS": "0"})");
  // 5000 lies far outside 100 to 200, yet the land is shown: with tendIOS absent no window applies
  // at all.
  EXPECT_TRUE(TravelWindow::InTimeWindow(three, 5000));
  const json::value bad = json::parse(R"({"tstartAndroid": "x", "tendAndroid": "200", "tstartIOS": "0", "tendIOS": "0"})");
  EXPECT_TRUE(TravelWindow::InTimeWindow(bad, 5000)) << "a broken time keeps the button";
}

TEST(ZoneWindowRules, RefusalsAndMaterials) {
  const json::value storage = json::parse(R"({
    "3": {"type": "Material"}, "27": {"type": "Material"},
    "900": {"type": "Zones"}, "901": {"type": "Zones"}
  })");
  // Zone 901 is open and 900 is not, so the same kind of requirement is met in one case and
  // refused in the other.
  OrderedDict<std::string> open;
  open.Set("901", "Island");
  struct Case {
    const char* what;
    const char* entry;
    int level;
    ZoneOpening::Refusal refusal;
    std::vector<std::pair<int, int>> need;
  };
  // A refusal returns an empty list even when a material was read before it: {"3": 5, "900": 1}
  // and {"3": 5, "27": "two"} both give no rows. An open zone is a met condition, not something to
  // pay, so it gets no row either.
  const Case cases[] = {
      {"materials", R"({"price": {"5": 20}, "require": {"3": 500, "27": 10}})", 1, ZoneOpening::Refusal::None, {{3, 500}, {27, 10}}},
      {"later version", R"({"updavailable": "0", "require": {"3": 5}})", 9, ZoneOpening::Refusal::LaterVersion, {}},
      {"level above the player's", R"({"level": "5", "require": {"3": 5}})", 4, ZoneOpening::Refusal::Level, {}},
      {"level reached", R"({"level": "5", "require": {"3": 5}})", 5, ZoneOpening::Refusal::None, {{3, 5}}},
      {"closed zone first", R"({"require": {"3": 5, "900": 1}})", 1, ZoneOpening::Refusal::NeedsZone, {}},
      {"open zone not listed", R"({"require": {"901": 1, "27": 2}})", 1, ZoneOpening::Refusal::None, {{27, 2}}},
      {"a count written as text", R"({"require": {"27": "2"}})", 1, ZoneOpening::Refusal::None, {{27, 2}}},
      {"a count that is no number", R"({"require": {"3": 5, "27": "two"}})", 1, ZoneOpening::Refusal::BadConfig, {}},
      {"a level that is no number is no requirement", R"({"level": "x", "require": {"27": 2}})", 1, ZoneOpening::Refusal::None, {{27, 2}}},
  };
  for (const Case& c : cases) {
    const json::value entry = json::parse(c.entry);
    const ZoneOpening z = ZoneOpening::Read(&entry, &storage, c.level, open);
    EXPECT_EQ(z.refusal, c.refusal) << c.what;
    EXPECT_EQ(z.need, c.need) << c.what;
  }
  const json::value priced = json::parse(R"({"price": {"5": 20}, "require": {"3": 500}})");
  // The price is read apart from the materials: {"5": 20} gives item 5 and count 20, and adds
  // nothing to need.
  const ZoneOpening z = ZoneOpening::Read(&priced, &storage, 1, open);
  EXPECT_EQ(z.priceWhat, 5);
  EXPECT_EQ(z.priceCount, 20);
}

TEST(ZoneWindowRules, RowLabelsAndSizes) {
  // The arguments are item, needed and owned. Item 3 shows one number, 500 when 800 are owned and
  // 0 when there are none; item 27 shows owned over needed, as in 4/10.
  EXPECT_EQ(OpenZoneWindow::RowLabel(3, 500, 800), "500");
  EXPECT_EQ(OpenZoneWindow::RowLabel(3, 500, 0), "0");
  EXPECT_EQ(OpenZoneWindow::RowLabel(27, 10, 4), "4/10");
  EXPECT_EQ(OpenZoneWindow::RowLabel(27, 10, 0), "0/10");
  // The width does not simply grow with the rows: two rows take 882, three take 782, and from four
  // on it is 882 again. The second size stays 56 narrower, so 682 goes with 626.
  const std::pair<int, float> widths[] = {{0, 682}, {1, 682}, {2, 882}, {3, 782}, {4, 882}, {6, 882}};
  for (auto [rows, width] : widths) {
    EXPECT_EQ(OpenZoneWindow::Sizes(rows).first.x, width) << rows;
    EXPECT_EQ(OpenZoneWindow::Sizes(rows).second.x, width - 56) << rows;
  }
}

class LandShopsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lands differ in one respect each: 81 has no treasure key, 112 says "false", 113 is
    // hidden, 1310 is a treasure island and 114 has an empty treasure text. SerializeJSON has to
    // follow, since the tests read the parsed data.
    eng::Resources::AddText("dataJSON/game", R"({"storage": {
      "81": {"type": "Lands", "visible": "1", "shop": {"4": {"200": "1"}}},
      "10": {"type": "Material", "visible": "1"},
      "112": {"type": "Lands", "visible": "1", "treasure": "false", "shop": {"4": {"201": "1", "202": "01"}}},
      "113": {"type": "Lands", "visible": "0", "shop": {"4": {"201": "1"}}},
      "1310": {"type": "Lands", "visible": "1", "treasure": "1", "shop": {"2": {"95": "1"}, "4": {"201": "1"}}},
      "114": {"type": "Lands", "visible": "1", "treasure": "", "shop": {"4": {"202": "1"}}}
    }})");
    App::SerializeJSON();
  }
};

TEST_F(LandShopsTest, WorldsAndTheLandThatSellsAnItem) {
  TerritoryManager* tm = TerritoryManager::Instance();
  // The order is that of the configuration, not of the numbers, so 114 comes last. The hidden land
  // 113 and the material 10 are left out.
  EXPECT_EQ(tm->FindWorlds(), (std::vector<std::string>{"81", "112", "1310", "114"}));
  EXPECT_TRUE(tm->IsSidOnTerritoryShop("112", "201"));
  EXPECT_FALSE(tm->IsSidOnTerritoryShop("112", "202")) << "only the text \"1\" counts here";
  EXPECT_FALSE(tm->IsSidOnTerritoryShop("999", "201"));
  EXPECT_EQ(tm->TerritoryOfMat("95"), std::optional<std::string>("1310")) << "treasure islands are found";
  // 112, 113 and 1310 all list item 201. The first visible one in the order of the configuration
  // is the answer.
  EXPECT_EQ(tm->TerritoryOfMat("201"), std::optional<std::string>("112"));
  EXPECT_FALSE(tm->TerritoryOfMat("777"));

  const json::value* storage = App::GetJsonData("storage");
  const auto worlds = tm->FindWorlds();
  EXPECT_EQ(TerritoryManager::WorldsSelling(storage, worlds, "201", "4"), (std::vector<std::string>{"112"}))
      << "the treasure island is not listed";
  EXPECT_EQ(TerritoryManager::WorldsSelling(storage, worlds, "202", "4"), (std::vector<std::string>{"112", "114"}))
      << "a leading zero counts for the list; an empty treasure text is an ordinary land";
  EXPECT_TRUE(TerritoryManager::WorldsSelling(storage, worlds, "777", "4").empty());
  // Up to two rows share the smallest width, 484; three take 588, four 720 and five 850.
  const std::pair<int, float> sizes[] = {{0, 484}, {2, 484}, {3, 588}, {4, 720}, {5, 850}};
  for (auto [rows, width] : sizes) EXPECT_EQ(TerritoryManager::WorldWindowSize(rows).first, width) << rows;
}

}  // namespace
}  // namespace sky::test
