/*
 * Checks how a world's JSON document is read into units, zones and spawn flags, and how it is
 * written back or refused. Most tests put a document, sometimes with pending changes, into the
 * store, load the scene "world", run a few frames, then inspect WorldManager, UserController and
 * the store. The tests about a friend hand the document to FriendData instead. Stored text and
 * friend id must be in place before the scene loads, since the load reads them. Two plain tests
 * need no scene: one measures built-in islands against the unit bound, the other judges single
 * records.
 */
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "social/friend_data.h"
#include "core/app.h"
#include "save/user_controller.h"
#include "world/world_fixture.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class WorldDocumentsTest : public WorldTest {
 protected:
  // FriendData is a singleton that outlives the test, so a friend id left set would make the next
  // test load a friend's world instead of the player's own.
  void TearDown() override {
    FriendData::instance()->friendId = "";
    WorldTest::TearDown();
  }
};

// Round trip: the two units differ in rotation, timers, formula list and capacity, so a member
// dropped or defaulted on the way through shows up as an inequality. JSON objects compare without
// regard to member order.
TEST_F(WorldDocumentsTest, ADocumentAsTheGameWritesItReadsAndBuildsBackEqual) {
  AddMap("TestIsland", 10, 10, 1);
  const json::value written = json::parse(R"({
    "isTreasureIsland": 0,
    "zones": {"1": "TestIsland", "2": "TestIsland"},
    "islandStock": {},
    "units": {
      "3": {"sid": "500", "id": 3, "x": 1, "z": 2, "rotation": 1, "level": 1, "upgrade": 0, "crafted": 0,
            "formulaId": ["12"], "capacity": 0, "islandName": "TestIsland"},
      "7": {"sid": "160", "id": 7, "x": 4, "z": 4, "rotation": -1, "level": 2, "upgrade": 1700000000,
            "crafted": 1700000100, "formulaId": [], "capacity": 3, "islandName": "TestIsland"}
    }})");
  LoadWorld("world", written);
  RunFrames(3);
  EXPECT_EQ(WorldManager::instance()->GetCurrentWorld(), written);
  // The player's id counter ends at the highest unit id read, here 7 out of 3 and 7.
  EXPECT_EQ(UserController::instance()->id, 7);
}

// One spelling of the formulaId member, as JSON text, and the list expected from it.
struct FormulaCase {
  const char* value;
  std::vector<std::string> read;
};

// Each case becomes one unit, with ids 1 to 4 on the cells (1,1) to (4,4). Entries that are no
// number are dropped and numbers become text, so ["12", "x", 5] gives "12" and "5". A bare string
// counts as a list of one, and an object gives its member values.
TEST_F(WorldDocumentsTest, FormulaListsAreReadLeniently) {
  AddMap("TestIsland", 10, 10, 1);
  const FormulaCase cases[] = {
      {R"(["12", "x", 5])", {"12", "5"}},
      {R"("7")", {"7"}},
      {R"({"a": "3"})", {"3"}},
      {R"("x")", {}},
  };
  json::object units;
  int id = 0;
  for (const auto& c : cases) {
    ++id;
    json::object r = UnitRecord(id, "500", id, id);
    r["formulaId"] = json::parse(c.value);
    units[std::to_string(id)] = r;
  }
  json::object world{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                     {"units", units}};
  UserController* uc = LoadWorld("world", world);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const UnitData* d = uc->unitData.Find(std::to_string(i + 1));
    // The list has to be present even when nothing in it was readable: "x" gives an empty list,
    // not a missing one. The assertion also guards the dereference below.
    ASSERT_TRUE(d && d->formulaId) << cases[i].value;
    EXPECT_EQ(*d->formulaId, cases[i].read) << cases[i].value;
  }
}

// The zones object is empty, so the entry "1" found afterwards was added by the load, and it names
// StartIsland although the only map added is TestIsland.
TEST_F(WorldDocumentsTest, AWorldWithoutZoneOneGetsItOnTheHomeIsland) {
  AddMap("TestIsland", 10, 10, 1);
  json::object world{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                     {"units", json::object()}};
  LoadWorld("world", world);
  EXPECT_EQ(*WorldManager::instance()->zonesData.Find("1"), "StartIsland");
}

TEST_F(WorldDocumentsTest, AFriendsSpawnFlagsNeverReachThePlayersStore) {
  AddMap("TestIsland", 10, 10, 1);
  // The two flags cover two kinds of leak: this one is already stored as 0 and must not be
  // overwritten, while the other is absent and must not be created.
  eng::Prefs::SetInt("freezersSpawned", 0);
  FriendData::instance()->friendId = "friend-1";
  json::object world{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                     {"freezersSpawned", 1}, {"invaders2199Spawned", 1}, {"units", json::object()}};
  json::object friendSave;
  // A friend's save nests its worlds under data, json and worlds, keyed by scene name.
  friendSave["data"] = json::object{{"json", json::object{{"worlds", json::object{{"world", world}}}}}};
  FriendData::instance()->SetFriendData(friendSave);
  // LoadWorld is not used here because it would write the document into the player's own store.
  RegisterScene("world");
  eng::SceneManager::LoadScene("world");
  RunFrames(2);
  EXPECT_EQ(eng::Prefs::GetInt("freezersSpawned", 0), 0);
  EXPECT_FALSE(eng::Prefs::HasKey("invaders2199Spawned"));
}

// Counterpart of the friend test: with no friend id set, the flag in the document reaches the
// store. The fallback passed to GetInt is 0, so a 1 can only have been stored.
TEST_F(WorldDocumentsTest, OwnSpawnFlagsAreTakenFromTheWorld) {
  AddMap("TestIsland", 10, 10, 1);
  json::object world{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                     {"freezersSpawned", 1}, {"units", json::object()}};
  LoadWorld("world", world);
  EXPECT_EQ(eng::Prefs::GetInt("freezersSpawned", 0), 1);
}

TEST_F(WorldDocumentsTest, AFriendsWorldWithNeitherDocumentNorTemplateHandsNothingOver) {
  AddMap("TestIsland", 10, 10, 1);
  FriendData::instance()->friendId = "friend-1";
  // The save itself is well formed, but its worlds object has no entry for the scene.
  FriendData::instance()->SetFriendData(json::parse(R"({"data": {"json": {"worlds": {}}}})"));
  RegisterScene("world");
  eng::SceneManager::LoadScene("world");
  RunFrames(2);
  UserController* uc = UserController::instance();
  EXPECT_TRUE(Logged("has neither a document nor a template"));
  EXPECT_EQ(uc->unitData.Count(), 0u);
  EXPECT_TRUE(uc->DontSave) << "a world that did not load is never saved";
}

// The bound applies to the units left after the pending changes are merged. A refused world leaves
// no units behind, sets DontSave and keeps the stored texts as they were.
TEST_F(WorldDocumentsTest, AWorldPastTheUnitBoundIsRefusedWholeAndNothingIsWritten) {
  AddMap("TestIsland", 10, 10, 1);
  const int bound = int(WorldManager::kMaxUnits);
  // Units of another island: counted and read, but this scene makes no object of them.
  auto world = [](int units) {
    json::object records;
    records.reserve(std::size_t(units));
    for (int id = 1; id <= units; ++id) records[std::to_string(id)] = UnitRecord(id, "500", id % 9, id / 9, "Elsewhere");
    return json::object{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                        {"units", std::move(records)}};
  };
  struct Case {
    const char* name;
    int units;
    const char* changes;  // "" for none
    bool refused;
  };
  // A change keyed "1" replaces a unit already counted and "zone3" is no unit, so the total stays
  // at the bound. Key 900000 is new and makes it bound + 1, though the stored world alone would
  // fit.
  const Case cases[] = {
      {"at the bound", bound, "", false},
      {"at the bound, the pending changes changing one and opening a zone", bound,
       R"({"1": {"sid": "500", "id": 1, "x": 0, "z": 0}, "zone3": {"id": 3, "islandName": "TestIsland"}})", false},
      {"one past the bound", bound + 1, "", true},
      {"at the bound, a pending change adding one", bound, R"({"900000": {"sid": "500", "id": 900000, "x": 0, "z": 0}})",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so the pending changes of one must not reach the next.
    eng::Prefs::DeleteAll();
    if (*c.changes) eng::Prefs::SetString("CurrentSceneChanges", c.changes);
    json::object current{{"world", world(c.units)}};
    // The exact text is kept, so the check after a refusal compares the stored string itself and
    // not just its parsed value.
    const std::string stored = eng::json::serialize(current);
    eng::Prefs::SetString("UserCurrendWorld", stored);
    eng::Prefs::Save();
    // The scene stays registered between cases, while each load is followed by a fresh look at the
    // UserController instance.
    if (!eng::SceneManager::IsRegistered("world")) RegisterScene("world");
    eng::SceneManager::LoadScene("world");
    RunFrames(1);
    UserController* uc = UserController::instance();
    EXPECT_EQ(uc->DontSave, c.refused);
    if (!c.refused) {
      EXPECT_EQ(uc->unitData.Count(), std::size_t(c.units));
      continue;
    }
    EXPECT_TRUE(Logged("units, more than the " + std::to_string(bound) + " a world may hold; it is not loaded"));
    EXPECT_EQ(uc->unitData.Count(), 0u);
    // An explicit save must report failure too, and the flush after it would bring out anything
    // the refused load had left pending.
    EXPECT_FALSE(uc->SaveUserData());
    eng::Prefs::Save();
    EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), stored);
    EXPECT_EQ(eng::Prefs::GetString("CurrentSceneChanges"), c.changes);
  }
}

TEST(WorldManagerUnitBound, IsAtLeastTenTimesTheLargestBuiltInIsland) {
  std::size_t largest = 0;
  // Recursive, hence std::function rather than auto. It descends through object members only, not
  // arrays, and keeps the size of the biggest "units" object at any depth.
  std::function<void(const json::value&)> walk = [&](const json::value& v) {
    const json::object* o = v.if_object();
    if (!o) return;
    if (const json::value* units = o->if_contains("units"); units && units->is_object())
      largest = std::max(largest, units->as_object().size());
    for (const auto& [key, member] : *o) walk(member);
  };
  const std::filesystem::path assets = std::filesystem::path(SKY_SOURCE_DIR) / "assets";
  int documents = 0;
  for (const char* folder : {"Worlds", "DefaultSaveData"})
    for (const auto& file : std::filesystem::recursive_directory_iterator(assets / folder)) {
      if (file.path().extension() != ".json") continue;
      std::ifstream in(file.path());
      const auto doc = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
      ASSERT_TRUE(doc) << file.path();
      walk(*doc);
      ++documents;
    }
  // These two floors keep the last check from passing on nothing: with no documents found, largest
  // would be 0 and any bound would do. At 70 units the bound must be at least 700.
  EXPECT_GE(documents, 4);
  EXPECT_GE(largest, 70u) << "the new player's home island";
  EXPECT_GE(WorldManager::kMaxUnits, 10 * largest);
}

TEST_F(WorldDocumentsTest, TheOtherWorldsAreReadWithTheirUnitsRaisingThePlayersId) {
  AddMap("TestIsland", 10, 10, 1);
  // The stored worlds: this one as it was when the player left it, and a territory with higher ids.
  json::object stored;
  // This stored copy has no units, while the world loaded below has unit 3, so the result tells
  // which of the two was used.
  stored["world"] = json::object{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                                 {"units", json::object()}};
  stored["112"] = json::object{{"isTreasureIsland", 0}, {"zones", json::object{{"1", "ValleyIsland"}}},
                               {"islandStock", json::object()}, {"freezersSpawned", 1},
                               {"units", json::object{{"40", UnitRecord(40, "500", 1, 1, "ValleyIsland")},
                                                      {"41", UnitRecord(41, "500", 2, 2, "ValleyIsland")}}}};
  eng::Prefs::SetString("AllWorlds", eng::json::serialize(json::object{{"worlds", stored}}));
  json::object here{{"isTreasureIsland", 0}, {"zones", json::object()}, {"islandStock", json::object()},
                    {"units", json::object{{"3", UnitRecord(3, "500", 4, 4)}}}};
  UserController* uc = LoadWorld("world", here);
  RunFrames(2);
  EXPECT_EQ(uc->id, 3) << "the scene start reads its own world only";
  WorldManager* wm = WorldManager::instance();
  // Reading the other worlds happens in this call, not at scene start: it raises the id from 3 to
  // 41, the highest in territory 112.
  const json::value worlds = wm->GetWorldData();
  EXPECT_EQ(uc->id, 41) << "a new unit takes no id another world holds";
  ASSERT_TRUE(worlds.as_object().contains("112"));
  EXPECT_EQ(worlds.at("112"), stored.at("112")) << "the territory as stored, its spawn flag with it";
  EXPECT_EQ(worlds.at("world").at("units").as_object().size(), 1u) << "this world as it is now";
  EXPECT_EQ(wm->allWorldsData.size(), 2u);
  EXPECT_EQ(json::value(wm->worldData), worlds.at("world"));
}

TEST(WorldManagerRecords, ReadableRecordsHaveIntegerIdsAndCells) {
  struct Case {
    const char* record;
    bool readable;
  };
  for (const Case& c : {Case{R"({"id": 1, "x": 2, "z": 3})", true}, Case{R"({"id": "1", "x": "2", "z": "-3"})", true},
                        Case{R"({"id": 1, "x": "two", "z": 3})", false}, Case{R"({"id": 1, "x": 2})", false},
                        Case{R"({"id": 1.5, "x": 2, "z": 3})", false}, Case{R"({"id": 1, "x": 2.0, "z": 3})", true}, Case{R"([1])", false},
                        // Numbers beyond the record's 32 bits would read as 0.
                        Case{R"({"id": 99999999999, "x": 2, "z": 3})", false}, Case{R"({"id": 1, "x": 1e300, "z": 3})", false},
                        Case{R"({"id": 1, "x": 2, "z": 4294967296})", false}, Case{R"({"id": "99999999999", "x": 2, "z": 3})", false},
                        Case{R"({"id": 2147483647, "x": -2147483648, "z": 3})", true},
                        Case{R"({"id": 1, "x": 2, "z": 3, "upgrade": 1099511627776})", false},
                        Case{R"({"id": 1, "x": 2, "z": 3, "crafted": "-3e10"})", false},
                        Case{R"({"id": 1, "x": 2, "z": 3, "level": "high", "capacity": null})", true}})
    EXPECT_EQ(WorldManager::IsReadableRecord(json::parse(c.record)), c.readable) << c.record;
}

// One out-of-range value and the record member it is put into. The name becomes part of the test
// name, so it must be unique and use only letters and digits.
struct HostileNumber {
  const char* what;
  const char* member;
  const char* value;  // JSON
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileNumber. Failures then show the name instead of raw bytes.
void PrintTo(const HostileNumber& c, std::ostream* os) { *os << c.what; }

// Runs each test below once per value. WithParamInterface is mixed in because the fixture already
// brings its own test base class.
class HostileRecordNumbers : public WorldDocumentsTest, public ::testing::WithParamInterface<HostileNumber> {
 protected:
  // Two benches, 1 and 2. Load plays the world of UNITS; StoredWorld is what the store holds of it.
  static json::object TwoBenches() {
    return {{"1", UnitRecord(1, "500", 1, 1)}, {"2", UnitRecord(2, "500", 3, 3)}};
  }
  // Pending changes must be in the store before this is called, as the load merges them.
  UserController* Load(const json::object& units) {
    AddMap("TestIsland", 10, 10, 1);
    UserController* uc = LoadWorld("world", json::object{{"isTreasureIsland", 0}, {"zones", json::object()},
                                                         {"islandStock", json::object()}, {"units", units}});
    RunFrames(2);
    return uc;
  }
  // Gives the whole stored document, keyed by scene name, so callers go through "world" first.
  static json::value StoredWorld() { return *eng::json::parse(eng::Prefs::GetString("UserCurrendWorld")); }
};

// A stored number the record's 32-bit member cannot hold once read as 0 (an id of 0 a removal): such
// a record is logged, kept as stored and neither restored nor counted, in the world as in the
// pending changes.
TEST_P(HostileRecordNumbers, InAWorldUnitTheRecordIsKeptUnreadAndUncounted) {
  const HostileNumber& c = GetParam();
  json::object units = TwoBenches();
  units["2"].as_object()[c.member] = json::parse(c.value);
  UserController* uc = Load(units);
  EXPECT_TRUE(Logged("WorldManager: unit 2 of world world cannot be read"));
  EXPECT_FALSE(uc->unitData.ContainsKey("2"));
  // Only unit 1 is left to count.
  EXPECT_EQ(uc->unitsCount["500"], 1);
  EXPECT_EQ(StoredWorld().at("world").at("units").at("2"), units["2"]);
  // Unit 1 is the only one restored, so reaching 2 shows that the unread record still holds its id
  // back.
  EXPECT_GE(uc->id, 2) << "a purchase does not take the kept record's id";
}

TEST_P(HostileRecordNumbers, InAPendingChangeItTakesTheUnitsPlaceKeptAsStored) {
  const HostileNumber& c = GetParam();
  // The change moves unit 2 from cell (3,3) to (4,4), so the stored record shows whether the old
  // unit or the change was kept.
  json::object change = UnitRecord(2, "500", 4, 4);
  change[c.member] = json::parse(c.value);
  json::object changes{{"2", change}, {"3", UnitRecord(3, "500", 6, 6)}};
  eng::Prefs::SetString("CurrentSceneChanges", eng::json::serialize(changes));
  UserController* uc = Load(TwoBenches());
  EXPECT_TRUE(Logged("the \"CurrentSceneChanges\" entry 2 of world world holds a number outside the 32-bit range"));
  EXPECT_FALSE(uc->unitData.ContainsKey("2")) << "neither the stale unit nor a removal";
  EXPECT_TRUE(uc->unitData.ContainsKey("3")) << "the readable change is merged";
  // Units 1 and 3; the unreadable change to unit 2 is not counted.
  EXPECT_EQ(uc->unitsCount["500"], 2);
  EXPECT_EQ(StoredWorld().at("world").at("units").at("2"), change);
  // Saved again, and after a travel in the document of all islands, it is still the stored change.
  ASSERT_TRUE(uc->SaveUserData());
  EXPECT_EQ(WorldManager::instance()->GetWorldData().at("world").at("units").at("2"), change);
}

// The values lie on both sides of the range, as numbers and as text: -2147483649 is one below the
// lowest 32-bit value, and 4294967296 is 2 to the 32nd, whose low 32 bits are all zero.
INSTANTIATE_TEST_SUITE_P(
    Numbers, HostileRecordNumbers,
    ::testing::Values(HostileNumber{"AnIdOfElevenDigits", "id", "99999999999"},
                      HostileNumber{"AnIdOfElevenDigitsInText", "id", R"("99999999999")"},
                      HostileNumber{"ACellOf1e300", "x", "1e300"}, HostileNumber{"ARowOf2To32", "z", "4294967296"},
                      HostileNumber{"AFinishTimeOf2To40", "upgrade", "1099511627776"},
                      HostileNumber{"ACapacityBelowTheRange", "capacity", "-2147483649"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace sky::test
