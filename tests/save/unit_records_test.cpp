// Unit records and the pending changes of the loaded island.
#include <gtest/gtest.h>

#include "engine/json.h"
#include "input/replace.h"
#include "units/unit.h"
#include "world/world_manager.h"
#include "units/unit_data.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

TEST(UnitDataTest, JsonForm) {
  struct Case {
    const char* name;
    UnitData record;
    const char* json;
  };
  const Case cases[] = {
      {"a full record", UnitData("101", 7, 3, -2, -1, 2, 1700000000, 1700000100, {"12", "13"}, 4, "Island1"),
       R"({"sid":"101","id":7,"x":3,"z":-2,"rotation":-1,"level":2,"upgrade":1700000000,"crafted":1700000100,)"
       R"("formulaId":["12","13"],"capacity":4,"islandName":"Island1"})"},
      {"a removal", UnitData::Removal("101"),
       R"({"sid":"101","id":0,"x":0,"z":0,"rotation":0,"level":0,"upgrade":0,"crafted":0,"formulaId":null,)"
       R"("capacity":0,"islandName":null})"},
      {"a zone", UnitData::Zone(5, "North"),
       R"({"sid":null,"id":5,"x":0,"z":0,"rotation":0,"level":0,"upgrade":0,"crafted":0,"formulaId":null,)"
       R"("capacity":0,"islandName":"North"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Texts are compared, so the member order counts as well as the values, and a removal's
    // formulaId and islandName must appear as null, not be left out.
    EXPECT_EQ(eng::json::serialize(c.record.ToJson()), c.json);
    EXPECT_EQ(UnitData::FromJson(*eng::json::parse(c.json)), c.record);
  }
}

TEST(UnitDataTest, ReadsWhateverTheWriter) {
  // Numbers may come as text or with a fraction: "12" gives 12 and 3.9 is cut to 3. A null
  // capacity gives 0, the unknown member is ignored and the missing islandName stays unset.
  const UnitData d = UnitData::FromJson(*eng::json::parse(R"({"sid": 101, "id": "12", "x": 3.9, "z": "-4",
      "formulaId": [5, "6"], "capacity": null, "extra": true})"));
  EXPECT_EQ(d.sid, "101");
  EXPECT_EQ(d.id, 12);
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.z, -4);
  EXPECT_EQ(d.formulaId, (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(d.capacity, 0);
  EXPECT_EQ(d.islandName, std::nullopt);
  // A sid that carries its own quotes still gives the bare key 101.
  EXPECT_EQ(UnitData::Removal("\"101\"").SidKey(), "101");
}

// Starts from an island with two units of sid 101, ids 10 and 11. The document has to be stored
// before LoadIsland, which builds the records from it.
class UnitRecordsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    Store("UserCurrendWorld", R"({"81": {"isTreasureIsland": 0, "zones": {"1": "StartIsland"}, "islandStock": {},
        "units": {"10": {"sid": "101", "id": 10, "x": 1, "z": 1}, "11": {"sid": "101", "id": 11, "x": 2, "z": 2}}}})");
    uc_ = LoadIsland("81");
  }
  UserController* uc_ = nullptr;
};

TEST_F(UnitRecordsTest, BuyChangeDeleteLeavesOneRemovalRecord) {
  // After loading, id holds the highest unit id, so the first purchase takes 12.
  ASSERT_EQ(uc_->id, 11);
  ASSERT_EQ(uc_->unitsCount["102"], 0);
  eng::GameObject* unit = PlaceUnit("102", {4, 4});
  uc_->BuyUnit(unit);
  EXPECT_EQ(unit->GetComponent<Replace>()->id, 12);
  // The level is set on the live component, and UpdateUnit carries it into the record.
  unit->GetComponent<Unit>()->unitLevel = 2;
  uc_->UpdateUnit(unit);
  EXPECT_EQ(uc_->unitData.Find("12")->level, 2);
  uc_->DestroyUnit(unit);

  // All three changes are kept under the key "12", so each replaces the one before and the removal
  // is what stays. Its own id is 0, which leaves the key as the way to tell which unit is gone.
  ASSERT_EQ(uc_->currentUnitChanges.Count(), 1u);
  EXPECT_EQ(*uc_->currentUnitChanges.Find("12"), UnitData::Removal("102"));
  EXPECT_FALSE(uc_->unitData.ContainsKey("12"));
  uc_->MergeUnitData();
  // The record of 12 had already gone before the merge, so merging its removal must not count it
  // down a second time: 102 stays at 0 and the two loaded units remain.
  EXPECT_EQ(uc_->unitsCount["102"], 0);
  EXPECT_EQ(uc_->unitData.Count(), 2u);
  EXPECT_TRUE(uc_->currentUnitChanges.empty());
}

TEST_F(UnitRecordsTest, RecordsFromLiveUnits) {
  // Dragged from the shop: no record until the purchase is confirmed, which takes the next id.
  eng::GameObject* shop = PlaceUnit("103", {3.7f, 2.2f}, true);
  // While fromShop is set, an update leaves no pending change.
  uc_->UpdateUnit(shop);
  EXPECT_TRUE(uc_->currentUnitChanges.empty());
  shop->GetComponent<Replace>()->fromShop = false;
  uc_->BuyUnit(shop);
  const UnitData* bought = uc_->currentUnitChanges.Find("12");
  ASSERT_TRUE(bought);
  // Grid positions are cut to whole numbers, 3.7 to 3 and 2.2 to 2.
  EXPECT_EQ(bought->x, 3);
  EXPECT_EQ(bought->z, 2);
  // The purchase stores a one-entry list with "0", where a removal has null.
  EXPECT_EQ(bought->formulaId, std::vector<std::string>{"0"});

  eng::GameObject* moved = PlaceUnit("101", {-1.5f, 6.9f});
  // Id 10 belongs to a loaded unit, so the replacement changes that record instead of adding one.
  moved->GetComponent<Replace>()->id = 10;
  uc_->ReplaceUnit(moved);
  // The cut goes toward zero: -1.5 gives -1, where rounding down would give -2.
  EXPECT_EQ(uc_->unitData.Find("10")->x, -1);
  EXPECT_EQ(uc_->unitData.Find("10")->z, 6);

  eng::GameObject* placeholder = PlaceUnit("0", {1, 1});
  // Sid "0" gets no record, even though the unit has an id of its own.
  placeholder->GetComponent<Replace>()->id = 30;
  uc_->ReplaceUnit(placeholder);
  EXPECT_FALSE(uc_->unitData.ContainsKey("30"));
}

// The island's units restore by their record's island name: a unit on its template's root straight
// under the island, on a child of a root, or under the island's holder all name the island.
TEST_F(UnitRecordsTest, ARecordNamesTheIslandWhateverTheUnitsLayout) {
  eng::GameObject* island = eng::FindObject("Island1");
  ASSERT_TRUE(island);
  struct Case {
    const char* name;
    eng::GameObject* parent;
    bool onChild;
  };
  const Case cases[] = {{"root under the island", island, false},
                        {"child of a root under the island", island, true},
                        {"root under the holder", eng::FindObject("Island1/Units"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* root = eng::GameObject::Create("160(Clone)", c.parent);
    // In the child case the components sit one level deeper, so their direct parent is
    // "160(Clone)" and not the island. In the holder case the root's parent is "Units". The
    // island's name has to be found further up in both.
    eng::GameObject* body = c.onChild ? eng::GameObject::Create("Unit", root) : root;
    body->AddComponent<Unit>()->sid = "160";
    body->AddComponent<Replace>()->positionInGrid = {2, 3};
    uc_->BuyUnit(body);
    // BuyUnit leaves the id it has just given out in uc_->id, which is therefore the key of the
    // new record.
    const UnitData* record = uc_->unitData.Find(std::to_string(uc_->id));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->islandName, std::optional<std::string>("Island1"));
  }
}

TEST_F(UnitRecordsTest, Merge) {
  WorldManager* world = WorldManager::instance();
  uc_->currentUnitChanges.Set("50", UnitData::Removal("101"));  // a unit the island no longer has
  uc_->currentUnitChanges.Set("11", UnitData::Removal("101"));
  // Id 40 lies above the current 11, so the merge has to raise the counter to 40, or later
  // purchases could run into an id already in use.
  uc_->currentUnitChanges.Set("40", UnitData("102", 40, 0, 0, 1, 0, 0, 0, {"0"}, 0, "Island1"));
  uc_->currentUnitChanges.Set("10", UnitData("101", 10, 9, 9, 1, 3, 0, 0, {"0"}, 0, "Island1"));
  uc_->AddZoneToCurrentChanges("1", "Elsewhere");  // known: stays as it is
  uc_->AddZoneToCurrentChanges("7", "North");
  // Copied before the merge, which empties the pending changes, so the same set can be merged
  // again below.
  const UnitRecords changes = uc_->currentUnitChanges;

  uc_->MergeUnitData();
  EXPECT_EQ(uc_->unitData.Count(), 2u);
  EXPECT_FALSE(uc_->unitData.ContainsKey("11"));
  EXPECT_EQ(uc_->unitData.Find("10")->level, 3);
  // Two units of 101 were loaded; removing 11 leaves one, and the change to 10 doesn't count it
  // again. The removal of the unknown 50 has the same sid but must not lower the count to 0.
  EXPECT_EQ(uc_->unitsCount["101"], 1);
  EXPECT_EQ(uc_->unitsCount["102"], 1);
  EXPECT_EQ(uc_->id, 40);
  EXPECT_EQ(*world->zonesData.Find("1"), "StartIsland");
  EXPECT_EQ(*world->zonesData.Find("7"), "North");

  // The same changes once more (stored again after a merge) change nothing.
  const UnitRecords records = uc_->unitData;
  // On this pass 11 is already gone and 40 already there. The counts may move only when a record
  // is really added or removed, otherwise 101 would fall to 0 and 102 rise to 2.
  uc_->currentUnitChanges = changes;
  uc_->MergeUnitData();
  // Comparing the serialised texts also checks that the records keep their order.
  EXPECT_EQ(eng::json::serialize(ToJson(uc_->unitData)), eng::json::serialize(ToJson(records)));
  EXPECT_EQ(uc_->unitsCount["101"], 1);
  EXPECT_EQ(uc_->unitsCount["102"], 1);
}

TEST_F(UnitRecordsTest, StoredChangesComeBackAtTheNextScene) {
  // Unit 11 is a removal because its id is 0, even as a text, while "12" is a new unit whose id is
  // also a text. The zone's entry has a key of its own form, "zone7", and ends up under "7" in the
  // zones.
  Store("CurrentSceneChanges", R"({"11": {"sid": "101", "id": "0"}, "12": {"sid": "103", "id": "12", "x": 5},
      "zone7": {"id": "7", "islandName": "North"}, "10": {"sid": "101", "id": 10, "x": 4, "z": 4}})");
  // SetUp has already loaded the island once. This second load finds the stored changes, and the
  // checks use the controller it returns, not uc_.
  UserController* uc = LoadIsland("81");
  // Folded into the records and the stored island document at once; the stored changes stay
  // until the first save.
  EXPECT_TRUE(uc->currentUnitChanges.empty());
  EXPECT_EQ(uc->id, 12);
  EXPECT_EQ(uc->unitsCount["101"], 1);
  EXPECT_EQ(uc->unitsCount["103"], 1);
  const json::value world = Stored("UserCurrendWorld");
  EXPECT_FALSE(eng::json::path(world, {"81", "units", "11"}));
  EXPECT_EQ(eng::json::getInt(*eng::json::path(world, {"81", "units", "10"}), "x"), 4);
  EXPECT_EQ(*eng::json::path(world, {"81", "zones", "7"}), "North");
  EXPECT_TRUE(eng::Prefs::HasKey("CurrentSceneChanges"));

  uc->tutorialPhase = -1;
  ASSERT_TRUE(uc->SaveUserData());
  // The save writes an empty object over the old changes and keeps the key, so the next scene
  // finds nothing to fold in.
  EXPECT_EQ(eng::Prefs::GetString("CurrentSceneChanges"), "{}");
}

// Both template shapes keep the island's name in the record, or the restore would not find the unit:
// the unit's components on a child of the template's top object, or on the top object itself; a
// spawner may hand over the top object.
TEST_F(UnitRecordsTest, ARecordNamesTheIslandWhateverTheTemplatesShape) {
  eng::GameObject* island = eng::FindObject("Island1");
  struct Case {
    const char* name;
    bool nested;
    bool handTop;
  } cases[] = {{"components on the top object", false, false},
               {"components on a child", true, false},
               {"a child, the top object handed over", true, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* top = eng::GameObject::Create("Top" + std::to_string(n), island);
    eng::GameObject* body = c.nested ? eng::GameObject::Create("Unit", top) : top;
    body->AddComponent<Unit>()->sid = "102";
    // Each case gets its own grid cell, with x at 5, 6 and 7, so the units don't share a place.
    body->AddComponent<Replace>()->positionInGrid = {5.f + n, 5};
    ++n;
    // In the third case the object handed over has neither component, so BuyUnit has to find them
    // on its child.
    uc_->BuyUnit(c.handTop ? top : body);
    // The id is read from the body, where the component sits in all three shapes. Above 0 means
    // that the purchase gave one out.
    const int id = body->GetComponent<Replace>()->id;
    ASSERT_GT(id, 0);
    ASSERT_TRUE(uc_->unitData.ContainsKey(std::to_string(id)));
    EXPECT_EQ(uc_->unitData.Find(std::to_string(id))->islandName, std::optional<std::string>("Island1"));
  }
}

}  // namespace
}  // namespace sky::test
