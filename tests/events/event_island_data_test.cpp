// The event island's data asset: the import of the configuration's "eventisland" (its Android
// dates, its level, the parallel id and cell lists), what a broken entry yields, and the shipped
// asset being the import of the shipped configuration.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/json.h"
#include "events/event_island_data.h"
#include <filesystem>

namespace sky::test {
namespace {

// The result is used unchecked, so each text must be well-formed JSON; what the cases break is the
// values inside it.
boost::json::value ParseText(const std::string& text) { return *eng::json::parse(text); }

TEST(EventIslandData, TheImportReadsTheEntryOne) {
  const struct Case {
    const char* name;
    const char* config;
    // The Android dates alone count: the first case also carries 5 and 6 for iOS, and they must
    // not show up here.
    std::int64_t start, end;
    // Dates and level stand or fall together. With the level missing, the readable dates 100 and
    // 200 still give 0 and 0, and the level falls back to 3.
    int level;
    // Each position is id, x, z, paired by index from the two lists. They are read apart from the
    // dates, so 2876 at (1, 2) survives the date "soon". A cell that does not read drops its id: x
    // "a" leaves 2879 out.
    std::vector<UnitPosition> event, byDefault;
  } cases[] = {
      {"dates and level as texts, y read as the grid's z",
       R"({"eventisland": {"1": {"tstartAndroid": "100", "tendAndroid": "200", "tstartIOS": "5", "tendIOS": "6",
          "level": "4", "obj": {"sid": ["2876", "2877"], "pos": [{"x": "1", "y": "2"}, {"x": 3, "y": 4}]},
          "defobj": {"sid": [2879], "pos": [{"x": "0", "y": "1"}]}}}})",
       100, 200, 4, {{2876, 1, 2}, {2877, 3, 4}}, {{2879, 0, 1}}},
      {"a date that does not read: no event, level 3",
       R"({"eventisland": {"1": {"tstartAndroid": "soon", "tendAndroid": "200", "level": "4",
          "obj": {"sid": ["2876"], "pos": [{"x": "1", "y": "2"}]}, "defobj": {"sid": [], "pos": []}}}})",
       0, 0, 3, {{2876, 1, 2}}, {}},
      {"a missing level: no event, level 3",
       R"({"eventisland": {"1": {"tstartAndroid": "100", "tendAndroid": "200",
          "obj": {"sid": [], "pos": []}, "defobj": {"sid": [], "pos": []}}}})",
       0, 0, 3, {}, {}},
      {"more ids than cells: the extra id is left out",
       R"({"eventisland": {"1": {"tstartAndroid": 1, "tendAndroid": 2, "level": 2,
          "obj": {"sid": ["2876", "2877"], "pos": [{"x": "1", "y": "1"}]}, "defobj": {"sid": ["2879"], "pos": [{"x": "a", "y": "1"}]}}}})",
       1, 2, 2, {{2876, 1, 1}}, {}},
      {"no entry one", R"({"eventisland": {"2": {}}})", 0, 0, 3, {}, {}},
      {"no event island", R"({"storage": {}})", 0, 0, 3, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventIslandDataAsset asset;
    asset.sidsToPlace = {{1, 1, 1}};  // an earlier import is cleared
    asset.UpdateData(ParseText(c.config));
    EXPECT_EQ(asset.startEventTime, c.start);
    EXPECT_EQ(asset.endEventTime, c.end);
    EXPECT_EQ(asset.level, c.level);
    EXPECT_EQ(asset.sidsToPlace, c.event);
    EXPECT_EQ(asset.defaultSids, c.byDefault);
    // Writing and reading back compares the whole asset, so a field lost on either way shows in
    // every case, the empty ones included.
    EXPECT_EQ(EventIslandDataAsset::FromJson(ParseText(asset.ToText())), asset) << "the asset's text reads back";
  }
}

TEST(EventIslandData, APositionsTextNamesItsIdAndCell) {
  EXPECT_EQ(UnitPosition(2876, 3, 4).ToString(), "Sid: 2876 pos: 3 4");
}

// PATH is relative to the assets folder under SKY_SOURCE_DIR, so the test reads the source tree's
// own copy.
std::string ReadAsset(const std::string& path) {
  std::ifstream in(std::filesystem::path(SKY_SOURCE_DIR) / "assets" / path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both sides are compared as parsed values, so the layout of the shipped text does not matter. A
// change to the island's entry in the configuration needs the asset converted again.
TEST(EventIslandData, TheShippedAssetIsTheImportOfTheShippedConfiguration) {
  EventIslandDataAsset fromConfig;
  fromConfig.UpdateData(ParseText(ReadAsset("dataJSON/game.json")));
  const EventIslandDataAsset shipped =
      EventIslandDataAsset::FromJson(ParseText(ReadAsset("GameDataSO/EventIsland/eventIsland.json")));
  EXPECT_EQ(shipped, fromConfig) << "run event_island_converter --source assets/dataJSON/game.json --out "
                                    "assets/GameDataSO/EventIsland/eventIsland.json";
  // Two empty imports would also be equal. The counts and the date order rule that out, since a
  // failed import has 0 for both dates.
  EXPECT_EQ(shipped.sidsToPlace.size(), 3u);
  EXPECT_EQ(shipped.defaultSids.size(), 3u);
  EXPECT_LT(shipped.startEventTime, shipped.endEventTime);
}

}  // namespace
}  // namespace sky::test
