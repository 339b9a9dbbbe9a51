/*
 * Loads small worlds from JSON into a scene and checks what ends up on the island's grid. The
 * restore cases build unit records, wrap them with World, hand them to LoadWorld and run three
 * frames, after which the same outcome is read from several sides: the unit's Replace, the
 * island's cells, the player's unit data and the stored world document. Handlers of the load
 * signal are added before the load, because the signal is raised while those frames run. The
 * remaining cases build a grid directly, or join two islands that give one zone different map ids.
 */
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/replace.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/world_fixture.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// The default zones entry opens zone 1 on TestIsland. On a map filled with 1 this makes restored
// units FREE; on a mixed map, units on other values stay BLOCKED. The arguments are taken by
// value, so a caller that passes its own object by name still holds the unchanged records to
// compare with afterwards.
json::object World(json::object units, json::object zones = {{"1", "TestIsland"}}) {
  json::object w;
  w["isTreasureIsland"] = 0;
  w["zones"] = std::move(zones);
  w["islandStock"] = json::object();
  w["units"] = std::move(units);
  return w;
}

Unit* UnitOf(int id) { return UnitPool::Instance()->GetUnit(id); }
// Null when the pool has no unit with this id, so callers assert the result before they read a
// position from it.
Replace* PlaceOf(int id) { return UnitOf(id) ? UnitOf(id)->replace() : nullptr; }

// Adds nothing to WorldTest but a suite name, and serves as the base of the footprint cases below,
// which run the same kind of load with parameters.
class RestoreTest : public WorldTest {};
class IslandGridSizes : public WorldTest {};

TEST_F(RestoreTest, TwoHundredUnitsComeBackOntoTheirCellsAndTheSignalComesOnce) {
  AddMap("TestIsland", 40, 40, 1);
  json::object units;
  // Twenty units to a row, two cells apart: i = 25 gives (10, 2), and the last, i = 199, gives
  // (38, 18), inside the 40 x 40 map. The odd rows and columns stay empty, which the path checks
  // at the end rely on.
  for (int i = 0; i < 200; ++i) units[std::to_string(i + 1)] = UnitRecord(i + 1, "500", (i % 20) * 2, (i / 20) * 2);
  int signals = 0;
  UnitPool::OnAllUnitsLoad().Add([&] { ++signals; });
  LoadWorld("world", World(units));
  RunFrames(3);
  EXPECT_EQ(signals, 1);
  Island* island = eng::FindObject("TestIsland")->GetComponent<Island>();
  for (int i = 0; i < 200; ++i) {
    Replace* r = PlaceOf(i + 1);
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->positionInGrid.x, float((i % 20) * 2));
    EXPECT_EQ(r->positionInGrid.y, float((i / 20) * 2));
    EXPECT_EQ(r->blockState, IReplace::BlockState::FREE);  // zone 1 is open
    EXPECT_TRUE(island->Node((i % 20) * 2, (i / 20) * 2)->isWall);
    EXPECT_EQ(r->gameObject()->root()->parent(), nullptr);
    // The unit does not hang directly under the island: one object stands between them, so the
    // island is its parent's parent.
    EXPECT_EQ(r->gameObject()->parent()->parent(), island->gameObject());
  }
  EXPECT_EQ(island->openZones, (std::vector<std::string>{"1"}));
  // (0, 0) and (2, 2) hold units 1 and 22, so a path between them is refused. (1, 1) and (3, 3)
  // lie on the empty odd rows and columns, where a way exists.
  EXPECT_FALSE(island->aStar.FindPath({0, 0}, {2, 2}));
  EXPECT_TRUE(island->aStar.FindPath({1, 1}, {3, 3}));
}

TEST_F(RestoreTest, UnitOutsideTheGridIsRepairedToTheFirstFreePlace) {
  AddMap("TestIsland", 10, 10, 1);
  json::object units;
  units["1"] = UnitRecord(1, "160", 0, 0);   // takes (0..1, 0..1)
  units["2"] = UnitRecord(2, "160", 9, 9);   // leaves the grid
  LoadWorld("world", World(units));
  RunFrames(3);
  Island* island = eng::FindObject("TestIsland")->GetComponent<Island>();
  Replace* r = PlaceOf(2);
  ASSERT_TRUE(r);
  // Column by column from (0, 0): (0, 2) is the first place a 2 x 2 fits.
  EXPECT_EQ(r->positionInGrid.x, 0);
  // At (0, 0) and (0, 1) the 2 x 2 would overlap unit 1, whose cells reach row 1. Unit 2 therefore
  // ends on (0..1, 2..3), and the two corners of that square are checked next.
  EXPECT_EQ(r->positionInGrid.y, 2);
  EXPECT_TRUE(island->Node(0, 2)->isWall);
  EXPECT_TRUE(island->Node(1, 3)->isWall);
  EXPECT_FALSE(island->Node(9, 9)->isWall);  // the old cell is given back
  EXPECT_TRUE(Logged("Unit was recovered sid : 160 ReplaceId :2 NewPos :(0.0, 2.0)"));
  // The repaired place also has to reach the player's unit data, or the next save would still hold
  // 9. A record's z is the grid's y.
  EXPECT_EQ(UserController::instance()->unitData.Find("2")->z, 2);
}

TEST_F(RestoreTest, CoordinatesAtTheIntegerLimitsAreRepairedLikeAnyUnitOutsideTheGrid) {
  // Far out a float no longer steps by whole cells: the footprint loops must neither stall nor
  // visit nothing (which would leave the unit unrepaired).
  struct Case {
    int x, z;
  };
  // The last case is an ordinary miss; the others are beyond what a float can count in ones.
  // 2147483647 becomes 2147483648 as a float, and 16777217 becomes 16777216, where adding 1
  // changes nothing. The smallest int is written as a subtraction because 2147483648 does not fit
  // an int literal.
  const Case cases[] = {{2147483647, 0}, {0, 2147483647}, {2147483000, 2147483000}, {-2147483647 - 1, 0},
                        {0, -2147483647 - 1}, {16777217, 3}, {-5, 3}};
  AddMap("TestIsland", 10, 10, 1);
  json::object units;
  int id = 0;
  // The id is raised before it is used as the key, so the records get ids 1 to 7 and case i - 1
  // belongs to unit i in the loop below.
  for (const Case& c : cases) ++id, units[std::to_string(id)] = UnitRecord(id, "200", c.x, c.z);
  LoadWorld("world", World(units));
  RunFrames(3);
  Island* island = eng::FindObject("TestIsland")->GetComponent<Island>();
  UserController* uc = UserController::instance();
  // Each 3 x 1 building goes to the first free place, column by column: (0, 0), (0, 1), ...
  for (int i = 1; i <= id; ++i) {
    SCOPED_TRACE(std::to_string(cases[i - 1].x) + ", " + std::to_string(cases[i - 1].z));
    Replace* r = PlaceOf(i);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->positionInGrid, (eng::Vec2{0, float(i - 1)}));
    // Column 2 is the far end of a 3 x 1 building that starts in column 0, so this shows that the
    // whole footprint was taken. Unit 7, for example, stands at (0, 6) and covers (0..2, 6).
    EXPECT_TRUE(island->Node(2, i - 1)->isWall);
    EXPECT_EQ(uc->unitData.Find(std::to_string(i))->z, i - 1);
  }
}

TEST_F(RestoreTest, RecordsAreKeptUnderTheirIdWhateverKeyStoredThem) {
  struct Case {
    const char* key;
    int id;
  };
  const Case cases[] = {{"7", 3}, {"cart", 4}, {"5", 5}};  // key and id disagree, a word, they agree
  AddMap("TestIsland", 10, 10, 1);
  json::object units;
  // The id doubles as the x coordinate, so the three units stand on different cells of row 1 and
  // none of them needs a repair that would move it.
  for (const Case& c : cases) units[c.key] = UnitRecord(c.id, "500", c.id, 1);
  LoadWorld("world", World(units));
  RunFrames(3);
  UserController* uc = UserController::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(uc->unitData.Find(std::to_string(c.id)));
    ASSERT_TRUE(PlaceOf(c.id));
    // After a move the world holds the unit once, under its id.
    PlaceOf(c.id)->positionInGrid = {float(c.id), 6};
    // Moving the unit is what writes it back into the world document. Had the loader kept the old
    // key, this write would add a second record beside it.
    uc->ReplaceUnit(PlaceOf(c.id)->gameObject());
  }
  EXPECT_EQ(uc->unitData.Count(), std::size(cases));
  const json::value world = WorldManager::instance()->GetCurrentWorld();
  const json::object& stored = world.at("units").as_object();
  // Three records are expected: "3", "4" and "5". If those left under "7" and "cart" had stayed
  // beside the new ones, there would be five.
  EXPECT_EQ(stored.size(), std::size(cases));
  for (const Case& c : cases) {
    ASSERT_TRUE(stored.contains(std::to_string(c.id))) << c.key;
    EXPECT_EQ(eng::json::asInt(stored.at(std::to_string(c.id)).at("z")), 6) << c.key;
  }
}

TEST_F(RestoreTest, RotatedUnitsTurnTheirFootprintAndAreMirrored) {
  AddMap("TestIsland", 10, 10, 1);
  json::object units;
  units["1"] = UnitRecord(1, "200", 2, 2);
  // With rotation -1 the 3 x 1 building stands as 1 x 3. From (2, 2) it covers (2, 2), (2, 3) and
  // (2, 4), and leaves (3, 2), which it would take unturned, free.
  units["1"].as_object()["rotation"] = -1;
  units["2"] = UnitRecord(2, "600", 6, 6);
  LoadWorld("world", World(units));
  RunFrames(3);
  Unit* u = UnitOf(1);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->lengthXwidth().x, 1);
  EXPECT_EQ(u->lengthXwidth().y, 3);
  EXPECT_LT(u->gameObject()->localScale().x, 0);
  Island* island = eng::FindObject("TestIsland")->GetComponent<Island>();
  EXPECT_TRUE(island->Node(2, 4)->isWall);
  EXPECT_FALSE(island->Node(3, 2)->isWall);
  // The list holds the unit of type Resource and not the building, although both were restored by
  // the same load.
  ASSERT_EQ(island->createdResources.size(), 1u);
  EXPECT_EQ(island->createdResources[0].get(), PlaceOf(2));
}

TEST_F(RestoreTest, UnitsInClosedZonesStayBlockedUntilTheirZoneOpens) {
  // The cells are listed column by column, with z running fastest. Index 3 is therefore (0, 3) and
  // has value 3, while (0, 0) has value 1. In each column rows 0 and 1 belong to zone 1 and rows 2
  // and 3 to zone 3.
  IslandMarkAsset a{4, 4, {1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3, 3}};
  eng::Resources::AddText("Islands/IslandsSO/TestIsland", eng::json::serialize(a.ToJson()));
  json::object units;
  units["1"] = UnitRecord(1, "500", 0, 0);
  units["2"] = UnitRecord(2, "500", 0, 3);
  LoadWorld("world", World(units));
  RunFrames(3);
  EXPECT_EQ(PlaceOf(1)->blockState, IReplace::BlockState::FREE);
  EXPECT_EQ(PlaceOf(2)->blockState, IReplace::BlockState::BLOCKED);
  Island* island = eng::FindObject("TestIsland")->GetComponent<Island>();
  std::vector<std::string> raised;
  island->OnZoneOpen.Add([&](const std::string& m) { raised.push_back(m); });
  island->OpenIslandZone("3", false);
  EXPECT_EQ(PlaceOf(2)->blockState, IReplace::BlockState::FREE);
  island->OpenIslandZone("3", false);  // again: nothing recorded twice, the event still comes
  EXPECT_EQ(raised, (std::vector<std::string>{"3", "3"}));
  EXPECT_EQ(island->openZones, (std::vector<std::string>{"1", "3"}));
  UserController* uc = UserController::instance();
  // The player's list holds zone numbers while the island's holds map ids as text. Both are
  // checked, because the second call must add to neither.
  EXPECT_EQ(std::count(uc->openZones.begin(), uc->openZones.end(), 3), 1);
  EXPECT_TRUE(uc->currentUnitChanges.ContainsKey("zone3"));
  EXPECT_EQ(*WorldManager::instance()->zonesData.Find("3"), "TestIsland");
  EXPECT_TRUE(island->IsThisGridIsOpen(0, 3));
  EXPECT_EQ(island->GetUnitZoneId({0, 3}), 3);
}

TEST_F(RestoreTest, AnUnreadableRecordIsKeptUntouchedAndDoesNotHoldTheSignalBack) {
  AddMap("TestIsland", 10, 10, 1);
  json::object units;
  units["1"] = UnitRecord(1, "500", 1, 1);
  units["2"] = UnitRecord(2, "500", 2, 2);
  // The text replaces a number that the loader needs, so this record fails to read while unit 1
  // beside it stays valid.
  units["2"].as_object()["x"] = "two";
  int signals = 0;
  UnitPool::OnAllUnitsLoad().Add([&] { ++signals; });
  LoadWorld("world", World(units));
  RunFrames(3);
  EXPECT_EQ(signals, 1);
  EXPECT_TRUE(Logged("unit 2 of world world cannot be read"));
  const json::value doc = WorldManager::instance()->GetCurrentWorld();
  // The whole record is compared, the text in x included: the loader may skip it but must not drop
  // or correct it.
  EXPECT_EQ(doc.at("units").at("2"), units["2"]);
}

// One parameter set. The sizes are text because the configuration writes them so, and logged is
// the middle part of the expected message, between "its " and "; its record is kept".
struct HostileFootprint {
  const char* what;
  const char* w;
  const char* h;
  int rotation;
  const char* logged;
};

// GoogleTest finds this by argument lookup and prints the case's name when a test fails, instead
// of the raw bytes of the struct.
void PrintTo(const HostileFootprint& c, std::ostream* os) { *os << c.what; }

class HostileFootprintTest : public RestoreTest, public ::testing::WithParamInterface<HostileFootprint> {};

// A footprint larger than the island can stand nowhere: the load refuses it before walking a cell
// (100000 x 100000 walked 10^10 cells for ever), leaves the unit out, and keeps its record.
TEST_P(HostileFootprintTest, IsRefusedBeforeAnyCellAndItsRecordKept) {
  const HostileFootprint& c = GetParam();
  json::value config = json::parse(kWorldConfig);
  // Adds sid 700 to a copy of the fixture's configuration. The text has to be in place before
  // LoadWorld, since the scene that starts there works from it.
  config.at("storage").as_object()["700"] = json::object{{"type", "Building"}, {"area", {{"w", c.w}, {"h", c.h}}}};
  eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
  AddMap("TestIsland", 10, 10, 1);
  json::object units;
  units["1"] = UnitRecord(1, "500", 1, 1);
  units["2"] = UnitRecord(2, "700", 2, 2);
  units["2"].as_object()["rotation"] = c.rotation;
  int signals = 0;
  UnitPool::OnAllUnitsLoad().Add([&] { ++signals; });
  LoadWorld("world", World(units));
  RunFrames(3);
  EXPECT_TRUE(Logged(std::string("unit 2 (sid 700) is not placed: its ") + c.logged + "; its record is kept"));
  EXPECT_EQ(signals, 1) << "the other unit still completes the load";
  EXPECT_TRUE(PlaceOf(1));
  EXPECT_FALSE(UnitOf(2));
  Island* island = eng::FindObject("TestIsland")->GetComponent<Island>();
  EXPECT_FALSE(island->Node(2, 2)->isWall) << "no cell was taken";
  // Reads the store itself rather than the manager, so this covers what the next start would find.
  // The document maps a scene's name to its world.
  const auto stored = eng::json::parse(eng::Prefs::GetString("UserCurrendWorld"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at("world").at("units").at("2"), units["2"]);
}

// Sizes are reported after the turn: 3 x 1000000000 with rotation -1 is logged as (1000000000.0,
// 3.0). The last case is a single cell too wide for the 10 x 10 grid and fixes the limit. The
// final argument turns each case's name into the test's name, for which GoogleTest accepts no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Footprints, HostileFootprintTest,
    ::testing::Values(
        HostileFootprint{"FarLargerThanAnyIsland", "100000", "100000", 1, "footprint (100000.0, 100000.0) cannot fit the 10 x 10 grid"},
        HostileFootprint{"ABillionCellsLong", "1000000000", "3", 1, "footprint (1000000000.0, 3.0) cannot fit the 10 x 10 grid"},
        HostileFootprint{"TurnedABillionCellsDeep", "3", "1000000000", -1, "footprint (1000000000.0, 3.0) cannot fit the 10 x 10 grid"},
        HostileFootprint{"OneCellWiderThanTheIsland", "11", "1", 1, "footprint (11.0, 1.0) cannot fit the 10 x 10 grid"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(IslandGridSizes, FootprintsThatCannotFitAreRefusedBeforeAnyCell) {
  struct Case {
    eng::Vec2 size;
    bool fits;
  };
  AddMap("Sizes", 10, 8, 1);
  auto* island = eng::GameObject::Create("Sizes")->AddComponent<Island>();
  island->BuildGrid(*IslandMarkAsset::Load("Sizes"));
  Unit* house = eng::GameObject::Create("House")->AddComponent<Unit>();
  const float inf = std::numeric_limits<float>::infinity();
  // 10 x 8 fills the grid exactly and still fits; 11 and 9 are one cell too many. NaN has its own
  // case because comparisons such as NaN > 10 are false, so a check that looks only for sizes that
  // are too large would let it through.
  for (const Case& c : {Case{{10, 8}, true}, Case{{11, 1}, false}, Case{{1, 9}, false}, Case{{1e10f, 3}, false},
                        Case{{inf, 1}, false}, Case{{1, std::nanf("")}, false}}) {
    SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
    EXPECT_EQ(island->FitsGrid(c.size), c.fits);
    if (c.fits) continue;
    EXPECT_FALSE(island->IsNormPosition({0, 0}, c.size, false));
    EXPECT_FALSE(island->checkPlace({0, 0}, c.size));
    // The two questions above answer false, but Take changes cells and so throws instead. The cell
    // check after it shows that nothing was marked before the throw.
    EXPECT_THROW(island->Take({0, 0}, c.size, house), Island::OutOfGrid);
    EXPECT_FALSE(island->Node(0, 0)->isWall);
  }
  // So far out that a float no longer tells the cells apart: outside, without a walk.
  EXPECT_FALSE(island->IsNormPosition({2e9f, 0}, {1, 1}, false));
  EXPECT_FALSE(island->checkPlace({-2e9f, 0}, {1, 1}));
  // Here the size fits and just the position is far outside. Take and Free must then return
  // without an exception, which would end the test as a failure, and without counting through
  // cells.
  island->Take({2e9f, 2e9f}, {1, 1}, house);
  island->Free({2e9f, 2e9f}, {1, 1}, house);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Two islands that know zone 12 under different map ids: 3 on A, whose cells are all 3, and 7 on
// B, whose cells are all 7. A lists B as adjacent and not the other way round, so the test opens
// the zone from A.
class AdjacentIslandsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AddMap("A", 4, 4, 3);
    AddMap("B", 4, 4, 7);
    eng::SceneManager::Register("pair", [](eng::Scene&) {
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* a = eng::GameObject::Create("A")->AddComponent<Island>();
      auto* b = eng::GameObject::Create("B")->AddComponent<Island>();
      a->zoneManager.zoneStructure = {{"12", "3", {}}};
      b->zoneManager.zoneStructure = {{"12", "7", {}}};
      a->adjacentIslands = {b};
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  }
};

TEST_F(AdjacentIslandsTest, OpeningAZoneOpensItOnTheAdjacentIslandWithItsOwnMapId) {
  boost::json::object units;
  units["1"] = WorldTest::UnitRecord(1, "500", 1, 1, "B");
  // The zones object is empty, so nothing is open at the start and the unit on B comes back
  // BLOCKED.
  boost::json::object world{{"isTreasureIsland", 0}, {"zones", boost::json::object()},
                            {"islandStock", boost::json::object()}, {"units", units}};
  boost::json::object current{{"pair", world}};
  eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(current));
  eng::SceneManager::LoadScene("pair");
  RunFrames(3);
  Island* a = eng::FindObject("A")->GetComponent<Island>();
  Island* b = eng::FindObject("B")->GetComponent<Island>();
  EXPECT_TRUE(b->openZones.empty());
  EXPECT_EQ(PlaceOf(1)->blockState, IReplace::BlockState::BLOCKED);
  std::vector<std::string> onA, onB;
  a->OnZoneOpen.Add([&](const std::string& m) { onA.push_back(m); });
  b->OnZoneOpen.Add([&](const std::string& m) { onB.push_back(m); });
  // One call on A has to do both: open map id 3 there, and pass zone id 12 on so that B looks up
  // its own map id, 7.
  a->OpenIslandZone("12", true);
  EXPECT_EQ(a->openZones, (std::vector<std::string>{"3"}));
  EXPECT_EQ(b->openZones, (std::vector<std::string>{"7"}));
  EXPECT_EQ(onA, (std::vector<std::string>{"3"}));
  EXPECT_EQ(onB, (std::vector<std::string>{"7"}));
  UserController* uc = UserController::instance();
  // Two islands opened, but it is one zone: the player's list gets 12 once, and the world names A,
  // where the opening began.
  EXPECT_EQ(std::count(uc->openZones.begin(), uc->openZones.end(), 12), 1);
  EXPECT_EQ(*WorldManager::instance()->zonesData.Find("12"), "A");
  EXPECT_EQ(PlaceOf(1)->blockState, IReplace::BlockState::FREE);
  // The next start lists the same map ids from the world's zones.
  const boost::json::value doc = WorldManager::instance()->GetCurrentWorld();
  EXPECT_EQ(doc.at("zones").at("12"), "A");
  // The zones are read again on islands that already have them open. The lists must stay at one
  // entry, which shows that loading does not add duplicates.
  a->LoadOpenZone();
  b->LoadOpenZone();
  EXPECT_EQ(a->openZones, (std::vector<std::string>{"3"}));
  EXPECT_EQ(b->openZones, (std::vector<std::string>{"7"}));
  EXPECT_EQ(a->zoneManager.GetNearestZoneSid(), 12);
  EXPECT_EQ(IslandZoneManager().GetNearestZoneSid(), 0);
}

}  // namespace
}  // namespace sky::test
