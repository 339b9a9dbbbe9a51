// Islands attached to a world after the player's save exists.
#include <gtest/gtest.h>

#include "engine/json.h"
#include "engine/resources.h"
#include "save/save_document.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The result is used without a check, so the text must be valid JSON.
json::value parse(std::string_view text) { return *eng::json::parse(text); }

// The highest id is looked for in the world and in the pending changes together, and ids written
// as texts are allowed. Here the world reaches 120 and the changes 135, so numbering starts at
// 136. The skipped u2 uses up no number, which gives u3 137 and u4 138.
TEST(AdditionalIslandUnitsTest, IdsFollowTheHighestInUse) {
  const json::value world = parse(R"({"units": {"a": {"id": 120}, "b": {"id": "7"}, "c": {"sid": "1"}}})");
  const json::value island = parse(R"({"units": {
      "u1": {"sid": "101", "islandName": "North"}, "u2": {"sid": "102"},
      "u3": {"sid": "103", "islandName": "North"}, "u4": {"sid": "103", "islandName": "North"}},
      "isOpenZone": "1"})");
  json::object changes = parse(R"({"135": {"id": 135}, "zone3": {"id": 3}})").as_object();
  ASSERT_TRUE(save_document::AddAdditionalIslandUnits(world, island, "5", changes, nullptr));

  EXPECT_EQ(changes.at("136").at("sid"), "101");
  EXPECT_EQ(changes.at("136").at("id"), "136");  // written as a text
  EXPECT_EQ(changes.at("137").at("sid"), "103");
  EXPECT_EQ(changes.at("138").at("id"), "138");
  EXPECT_FALSE(changes.contains("139"));  // the unit without an island name is not added
  // The zone's key and id both come from the island's name, "5", and it is added because
  // isOpenZone is "1".
  EXPECT_EQ(eng::json::getInt(changes.at("zone5"), "id"), 5);
  EXPECT_EQ(changes.at("zone5").at("islandName"), "North");
  EXPECT_TRUE(changes.at("zone5").at("formulaId").is_null());
}

// Refusal is all or nothing. In the last case the unit itself could be added, but the zone cannot
// get an id from "North", so the unit is left out too. The changes start with one entry and must
// still have just that one.
TEST(AdditionalIslandUnitsTest, NothingToAddChangesNothing) {
  struct Case {
    const char* name;
    const char* world;
    const char* island;
    const char* islandName;
  };
  const Case cases[] = {
      {"a world without units", R"({"zones": {}})", R"({"units": {"u": {"islandName": "N"}}})", "5"},
      {"an island without units", R"({"units": {}})", R"({"isOpenZone": "1"})", "5"},
      {"no unit has an island name", R"({"units": {}})", R"({"units": {"u": {"sid": "1"}}})", "5"},
      {"a zone to open under a name that is no number", R"({"units": {}})",
       R"({"units": {"u": {"islandName": "N"}}, "isOpenZone": "1"})", "North"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::object changes = parse(R"({"1": {"id": 1}})").as_object();
    std::string why;
    // The reason is optional for the caller: the test above passes nullptr in its place.
    EXPECT_FALSE(save_document::AddAdditionalIslandUnits(parse(c.world), parse(c.island), c.islandName, changes, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(changes.size(), 1u);
  }
}

class AdditionalIslandsTest : public SaveTest {
 protected:
  // The info text maps each island to the world it joins: 5 to 81 and 6 to 82. Only island 5 opens
  // a zone.
  void SetUp() override {
    SaveTest::SetUp();
    eng::Resources::AddText("Worlds/AdditionalIslands/AdditionalIslandsInfo", R"({"5": "81", "6": "82"})");
    eng::Resources::AddText("Worlds/AdditionalIslands/Islands/5", R"({"5": {"isOpenZone": "1", "units": {
        "a": {"sid": "101", "x": 1, "z": 1, "islandName": "Isle5"},
        "b": {"sid": "102", "x": 2, "z": 2, "islandName": "Isle5"}}}})");
    eng::Resources::AddText("Worlds/AdditionalIslands/Islands/6",
                            R"({"6": {"units": {"a": {"sid": "103", "islandName": "Isle6"}}}})");
  }
  // The stored map of the islands that have joined so far, which is what keeps a later load from
  // adding them again.
  static json::value Record() { return Stored("AdditionalIslands"); }
};

// Loading 81 takes in island 5 and leaves 6 alone, as that one belongs to 82. The two new units
// are the only ones there, so their ids are 1 and 2, and uc->id ends at 2.
TEST_F(AdditionalIslandsTest, EachIslandJoinsItsWorldOnce) {
  UserController* uc = LoadIsland("81");
  EXPECT_EQ(Record(), parse(R"({"5": "81"})"));
  EXPECT_EQ(uc->unitsCount["101"], 1);
  EXPECT_EQ(uc->unitsCount["102"], 1);
  EXPECT_EQ(uc->id, 2);
  const json::value stored = Stored("UserCurrendWorld");
  EXPECT_TRUE(eng::json::path(stored, {"81", "zones", "5"}));

  // Entering the home world again adds nothing more.
  uc = LoadIsland("81");
  // A second join would raise this count to 2.
  EXPECT_EQ(uc->unitsCount["101"], 1);
  EXPECT_EQ(uc->unitData.Count(), 2u);

  // The other island waits for its own world (a travel there leaves no pending changes behind).
  eng::Prefs::DeleteKey("CurrentSceneChanges");
  Store("UserCurrendWorld", R"({"82": {"isTreasureIsland": 0, "zones": {}, "islandStock": {},
      "units": {"9": {"sid": "100", "id": 9}}}})");
  uc = LoadIsland("82");
  // The new island is added to the record beside the old one. Losing the entry for 5 would let it
  // join world 81 a second time.
  EXPECT_EQ(Record(), parse(R"({"5": "81", "6": "82"})"));
  EXPECT_EQ(uc->unitsCount["103"], 1);
  // The highest id in world 82 is 9, so the island's unit becomes 10.
  EXPECT_TRUE(uc->unitData.ContainsKey("10"));
}

// If the island were recorded while its world is missing, later loads would take it as done and
// its units would never arrive. It has to stay out of the record until the units are really in.
TEST_F(AdditionalIslandsTest, IslandIsRecordedOnlyOnceItsUnitsWereAdded) {
  // The stored current world is another island: world 81 has no document to add to yet.
  Store("UserCurrendWorld", R"({"90": {"isTreasureIsland": 0, "zones": {}, "islandStock": {}, "units": {}}})");
  LoadIsland("81");
  EXPECT_FALSE(eng::Prefs::HasKey("AdditionalIslands"));
  EXPECT_TRUE(Logged("additional island 5 waits"));

  // With the document for 81 in place, the next load picks up the waiting island.
  Store("UserCurrendWorld", eng::json::serialize(Default("DefaultSaveData/WorldSave")));
  UserController* uc = LoadIsland("81");
  EXPECT_EQ(Record(), parse(R"({"5": "81"})"));
  EXPECT_EQ(uc->unitData.Count(), 2u);
}

// The record, the pending changes and the world must be written together or not at all. A record
// without the units would lose the island.
TEST_F(AdditionalIslandsTest, ASceneThatEndsUpWithSavingOffWritesNoneOfThem) {
  // The stock is read after the islands are added; its damage turns saving off for the scene.
  json::value user = Default("DefaultSaveData/Save");
  user.as_object()["tPhase"] = -1;
  // An amount that is not a number is the damage that turns saving off.
  user.as_object()["stock"] = parse(R"({"2": "x"})");
  Store("User", eng::json::serialize(user));
  Store("UserCurrendWorld", eng::json::serialize(Default("DefaultSaveData/WorldSave")));
  // Kept as text, so the later comparison would notice any rewrite of the world.
  const std::string world = eng::Prefs::GetString("UserCurrendWorld");
  UserController* uc = LoadIsland("81");
  ASSERT_TRUE(uc->DontSave);
  // Saving explicitly gives any write still pending its chance to appear before the keys are
  // checked.
  eng::Prefs::Save();
  EXPECT_FALSE(eng::Prefs::HasKey("AdditionalIslands"));
  EXPECT_FALSE(eng::Prefs::HasKey("CurrentSceneChanges"));
  EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), world);

  // With the stock readable again the island joins in full, which works because the failed load
  // left no record of it.
  user.as_object()["stock"] = parse(R"({"2": 3})");
  Store("User", eng::json::serialize(user));
  uc = LoadIsland("81");
  EXPECT_FALSE(uc->DontSave);
  EXPECT_EQ(Record(), parse(R"({"5": "81"})"));
  EXPECT_EQ(uc->unitData.Count(), 2u);
}

// Two reasons to add nothing: the island on screen is not the player's own, or the record cannot
// be read, so there is no telling what has joined already.
TEST_F(AdditionalIslandsTest, NothingIsAddedOnAFriendsIslandOrOverABrokenRecord) {
  SetFriendWorld(true);
  LoadIsland("81");
  EXPECT_FALSE(eng::Prefs::HasKey("AdditionalIslands"));
  EXPECT_FALSE(eng::Prefs::HasKey("CurrentSceneChanges"));
  SetFriendWorld(false);

  Store("AdditionalIslands", "{broken");
  UserController* uc = LoadIsland("81");
  EXPECT_TRUE(uc->unitData.empty());
  // The broken text stays as it was. Replacing it with a fresh record would forget the islands it
  // listed.
  EXPECT_EQ(eng::Prefs::GetString("AdditionalIslands"), "{broken");
}

}  // namespace
}  // namespace sky::test
