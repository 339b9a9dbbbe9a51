// The farm contest's configuration: the importer's node forms, the built asset that the game reads
// (it must be what the converter makes of the readable source), and what a broken asset does.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/json.h"
#include "engine/resources.h"
#include "events/farm_contest_data.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Binary mode keeps the bytes as they are, which the exact comparison with ToText needs. A file
// that can't be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using Contest = FarmContestDataAsset;

TEST(FarmContestImport, NodesReadAsTheirRecords) {
  // Numbers may come as strings or as plain numbers. Mission "7" becomes item 30, count 5,
  // additional count 2, points 12, ID 7: the last "mat" member wins over item 10. An empty
  // "addmat" gives a count of 0, as in mission "3".
  const Contest::Category c = Contest::GetCategory(json::parse(R"({
    "ID": "2", "name": "cat:2", "BSView": "Dairy", "require": {"77": 1, "2422": 1},
    "task": {"7": {"mat": {"10": 3, "30": "5"}, "addmat": {"999": 2}, "points": "12"},
             "3": {"mat": {"60": 1}, "addmat": {}, "points": 4}},
    "reward": {"a": {"place": 100, "rewView": "cup", "rewDescription": "d:100", "mat": {"3": 300, "5": 2}},
               "b": {"place": "10", "mat": {"5": 20}}}})"));
  EXPECT_EQ(c.ID, 1) << "the configuration numbers categories from 1";
  EXPECT_EQ(c.additionalMaterialSid, 2422) << "the last member of \"require\"";
  ASSERT_EQ(c.missions.size(), 2u);
  // The last "mat" member is the needed item; "addmat" gives only a count (the item is the category's).
  EXPECT_EQ(c.missions[0], (Contest::Category::Mission{30, 5, 2, 12, 7}));
  EXPECT_EQ(c.missions[1], (Contest::Category::Mission{60, 1, 0, 4, 3})) << "missions in document order";
  ASSERT_EQ(c.rewards.size(), 2u);
  // Unlike a mission, a reward keeps all its "mat" members, in two parallel lists: item 3 goes
  // with 300 and item 5 with 2.
  EXPECT_EQ(c.rewards[0].rewardsSid, (std::vector<int>{3, 5}));
  EXPECT_EQ(c.rewards[0].rewardsCount, (std::vector<int>{300, 2}));
  // This reward has neither "rewView" nor "rewDescription", so both may be left out.
  EXPECT_EQ(c.rewards[1].needPlace, 10);
  EXPECT_EQ(Contest::GetHelp(json::parse(R"({"order": 2, "BSView": "pic", "text": "t:2"})")),
            (Contest::Help{2, "pic", "t:2"}));
}

// Each text has one fault, and the error must contain the path or the name of the member at fault,
// so that the source can be mended from the message alone.
TEST(FarmContestImport, BadValuesNameTheirPlace) {
  const struct {
    const char* what;
    const char* category;
    const char* place;
  } cases[] = {
      {"a count that is no number", R"({"ID": 1, "require": {"5": 1}, "task": {"1": {"mat": {"10": "x"}, "points": 1}}, "reward": {}})",
       "task/1/mat/10"},
      {"no needed item", R"({"ID": 1, "require": {"5": 1}, "task": {"1": {"mat": {}, "points": 1}}, "reward": {}})", "task/1/mat"},
      {"no points", R"({"ID": 1, "require": {"5": 1}, "task": {"1": {"mat": {"10": 1}}}, "reward": {}})", "points"},
      {"no additional item", R"({"ID": 1, "require": {}, "task": {}, "reward": {}})", "category/1/require"},
  };
  for (const auto& c : cases) {
    try {
      // A typo in the test's own JSON would also throw a kind of runtime_error, and would then
      // fail on the missing place.
      Contest::GetCategory(json::parse(c.category));
      ADD_FAILURE() << c.what << ": read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(FarmContestImport, CategoriesOutOfOrderAreRefused) {
  // The first category bears ID 2 where 1 is due. Categories are found by their position, so a gap
  // must stop the import.
  const json::value source = json::parse(R"({"ID": 1, "startLevel": 5, "tstart": 1, "tend": 2, "help": {},
    "category": {"1": {"ID": 2, "require": {"5": 1}, "task": {}, "reward": {}}}})");
  EXPECT_THROW(Contest::Import(source), std::runtime_error);
}

// Load reads through the engine's resources and needs the engine fixture; the import tests above
// work on JSON alone.
class FarmContestAsset : public EngineTest {};

TEST_F(FarmContestAsset, TheBuiltAssetIsWhatTheConverterMakesOfTheSource) {
  const auto source = eng::json::parse(ReadFile(AssetsRoot() / "dataJSON/farmContest.json"));
  ASSERT_TRUE(source);
  const Contest imported = Contest::Import(*source);
  EXPECT_EQ(ReadFile(AssetsRoot() / "GameDataSO/FarmContest/farmContest.json"), imported.ToText())
      << "run tools/farm_contest_converter on assets/dataJSON/farmContest.json";
  const auto loaded = Contest::Load();
  ASSERT_TRUE(loaded);
  // Loading the written text must give back an equal record, so nothing may get lost between
  // ToText and Load.
  EXPECT_EQ(*loaded, imported);
  // What the game relies on.
  EXPECT_EQ(loaded->startLevel, 5);
  ASSERT_EQ(loaded->categories.size(), 3u);
  EXPECT_GE(loaded->help.size(), 3u);
  for (const auto& c : loaded->categories) {
    EXPECT_EQ(c.missions.size(), 4u);
    ASSERT_EQ(c.rewards.size(), 3u);
    // The tiers run from the widest to the narrowest: 100, 50, 10.
    EXPECT_EQ(c.rewards[0].needPlace, 100);
    EXPECT_EQ(c.rewards[1].needPlace, 50);
    EXPECT_EQ(c.rewards[2].needPlace, 10);
    // Were the two items the same, one stock entry would have to cover both of a mission's needs.
    for (const auto& m : c.missions) EXPECT_NE(m.needMaterialSid, c.additionalMaterialSid);
  }
}

TEST_F(FarmContestAsset, ABrokenAssetSwitchesTheContestOff) {
  // Three depths of damage: no JSON at all, missing members, and a member of the wrong type. Each
  // must give an empty result, not an exception.
  for (const char* text : {"not json", R"({"ID": 1})", R"({"ID": 1, "startLevel": "five"})"}) {
    eng::Resources::AddText(Contest::kAssetPath, text);
    EXPECT_FALSE(Contest::Load()) << text;
  }
}

}  // namespace
}  // namespace sky::test
