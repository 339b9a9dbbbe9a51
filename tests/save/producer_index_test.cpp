// The index of producers by material.
#include <gtest/gtest.h>

#include "engine/json.h"
#include "engine/resources.h"
#include "stock/treasures.h"
#include "save/materials_productors.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

// A treasure holds several tables, told apart by dataId. A resource drops from "kick", giving 50
// and 51 but not 59; other producers use the table named like the treasure itself, which is how t2
// gives 80.
constexpr const char* kTreasures = R"({"treasures": {
  "t1": [{"dataId": "kick", "item": ["50", "51"]}, {"dataId": "t1", "item": ["59"]}],
  "t2": [{"dataId": "t2", "item": ["80"]}]
}})";

// Entries 600, 601 and 701 lack something the index needs and add no producer. Plant 203 is not
// visible and is not listed itself; field 700 opens it at two levels and is listed twice for its
// materials.
constexpr const char* kStorage = R"({
  "200": {"type": "Resource", "treasure": "t1", "visible": "1", "out": "52"},
  "201": {"type": "Animal", "treasure": "", "visible": "1", "outs": {"53": 1}},
  "500": {"type": "Timetribute"},
  "202": {"type": "Building", "devel": {"craft": {"1": ["12"], "2": ["12", "13"]}}},
  "300": {"type": "Rooms", "outs": {"60": 1}},
  "301": {"type": "Missionhouse", "rooms": ["299", "300"]},
  "400": {"type": "Building", "price": {"3": 100}, "devel": {"craft": {"1": ["20"]}}},
  "401": {"type": "Building", "price": {"3": 5, "5": 10}, "devel": {"craft": {"1": ["20"]}}},
  "402": {"type": "Building", "price": {"3": 50}, "devel": {"craft": {"1": ["20"]}}},
  "403": {"type": "Building", "devel": {"craft": {"1": ["20"]}}},
  "450": {"type": "Qboss", "treasure": ""},
  "600": {"type": "Pet"},
  "601": {"type": "Invader", "treasure": "nope"},
  "602": {"type": "Lamp", "devel": {"req": {"1": {"treasure": "t2"}}}},
  "203": {"type": "Fplant", "visible": "0", "outs": {"90": 1}, "treasure": "t2"},
  "700": {"type": "Field", "devel": {"open": {"1": {"203": 1}, "2": {"203": 1}}}},
  "701": {"type": "Field"},
  "800": {"type": "Feeder", "animalBonus": ["t2"]}
})";

// Maps a recipe to its output. Building 202 has recipe 12 at levels 1 and 2, so it appears twice
// under 45.
constexpr const char* kCrafting = R"({"12": {"out": "45"}, "13": {"out": "46"}, "20": {"out": "70"}})";

TEST(ProducerIndexTest, RulesAndOrder) {
  const auto storage = *eng::json::parse(kStorage);
  const auto crafting = *eng::json::parse(kCrafting);
  const TreasureAsset treasures = TreasureAsset::FromJson(*eng::json::parse(kTreasures));
  MaterialsProductors index = BuildMaterialsProductors(storage, &crafting, treasures);
  // Sorting needs the storage again, for the prices. 400 and 402 cost item 3 alone and move to the
  // front, the later one first; 401 also costs item 5 and 403 has no price, so they keep their
  // order behind them.
  SortMaterialsProductors(index, storage);

  using List = std::vector<std::string>;
  const std::pair<const char*, List> expected[] = {
      {"50", {"200"}},  {"51", {"200"}},  {"52", {"200"}},  // a resource: its "kick" table and its output
      {"53", {"201"}},                                      // an animal without treasure: its outputs only
      {"500", {"500"}},                                     // a tribute house produces itself
      {"45", {"202", "202"}},                               // once per place of the recipe
      {"46", {"202"}},
      {"60", {"301"}},                                      // the mission house, not the room
      {"70", {"402", "400", "401", "403"}},                 // coins first (last visited first), then the rest
      {"80", {"602", "700", "700", "800"}},                 // lamp by its level's treasure, field by its plant's
      {"90", {"700", "700"}},
  };
  for (const auto& [material, producers] : expected) {
    SCOPED_TRACE(material);
    auto it = index.find(material);
    // Stops before the iterator is read, which would be invalid at end().
    ASSERT_NE(it, index.end());
    EXPECT_EQ(it->second, producers);
  }
  // Together with the loop above, this rules out materials nobody expected.
  EXPECT_EQ(index.size(), std::size(expected));
  EXPECT_EQ(index.count("59"), 0u);  // the resource's other table is not its drop
}

class ProducerIndexSceneTest : public SaveTest {};

TEST_F(ProducerIndexSceneTest, EntriesLackingMembersAreSkippedWithALogLine) {
  // Both texts must be replaced before the load, which builds the index from them.
  eng::Resources::AddText("GameDataSO/Treasures/treasure", kTreasures);
  eng::Resources::AddText("dataJSON/game", std::string(R"({"storage": )") + kStorage + R"(, "crafting": )" +
                                               kCrafting + R"(, "levels": [{"experience": 0}, {"experience": 10}]})");
  UserController* uc = LoadIsland("81");
  // Gaps in the game data are skipped and logged; unlike gaps in the player's documents, they do
  // not turn saving off.
  EXPECT_FALSE(uc->DontSave);
  // Matched exactly as the log writes it, spelling included.
  EXPECT_TRUE(Logged("storage entry 600 lacks \"treausre\""));
  EXPECT_TRUE(Logged("storage entry 601 names the missing treasure nope"));
  EXPECT_TRUE(Logged("storage entry 701 lacks \"devel\""));
  EXPECT_EQ(uc->materialsProductors.at("70").front(), "402");
  // Repeats count: 602, 700 twice and 800.
  EXPECT_EQ(uc->materialsProductors.at("80").size(), 4u);
}

}  // namespace
}  // namespace sky::test
