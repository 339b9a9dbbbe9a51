/*
 * Checks the island's grid from its arithmetic up to whole scenes: cell and depth conversion,
 * placement, taking and freeing cells, path finding, and the map assets the grid is built from.
 * The plain tests call static functions, while the scene fixture builds an Island on a bare object
 * straight from an asset. Node walls and the path grid are separate state, so a changed wall
 * affects paths after UpdatePathGrid has run. The later tests cover converted unit lists, resource
 * names and the choice between an island's own map and one its world names.
 */
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <optional>

#include "core/app.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "save/user_controller.h"
#include "units/unit.h"
#include "workers/hero.h"
#include "world/area.h"
#include "world/grid_cell.h"
#include "world/home_island.h"
#include "world/island.h"
#include "world/island_mark_asset.h"
#include "world/world_fixture.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {

// A cell and the island position expected for it. The cases follow x = (cx - cy) * 0.220875 and y
// = -(cx + cy) * 0.121125, so cell (10, 4) lands at 6 and -14 of those steps.
struct ConversionCase {
  eng::Vec2 cell;
  eng::Vec2 local;
};

// Fractions and signs are dropped before converting: (2.9, 1.2) gives the position of (2, 1), and
// (-2, 0) that of (2, 0). Callers therefore cannot tell a negative cell from its positive twin by
// the result.
TEST(IslandGrid, CellsConvertToIslandPositions) {
  const ConversionCase cases[] = {
      {{0, 0}, {0, 0}},
      {{1, 0}, {0.220875f, -0.121125f}},
      {{0, 1}, {-0.220875f, -0.121125f}},
      {{2.9f, 1.2f}, Island::ConvertToWorldDimention({2, 1})},  // truncated
      {{-2, 0}, Island::ConvertToWorldDimention({2, 0})},      // mirrored
      {{3, 3}, {0, -0.72675f}},
      {{10, 4}, {6 * 0.220875f, -14 * 0.121125f}},
  };
  for (const auto& c : cases) {
    const eng::Vec2 p = Island::ConvertToWorldDimention(c.cell);
    EXPECT_NEAR(p.x, c.local.x, 1e-5) << c.cell.x << "," << c.cell.y;
    EXPECT_NEAR(p.y, c.local.y, 1e-5) << c.cell.x << "," << c.cell.y;
  }
}

// The divisors are twice the steps of the forward conversion, so the two quotients are -(x + y) /
// 2 and (x - y) / 2. For cell (10, 4) they are -7 and 3, which gives u = -10 and v = -4.
TEST(IslandGrid, IslandPositionsGoBackToTheirCells) {
  // u = py / 0.24225 - px / 0.44175 and v = py / 0.24225 + px / 0.44175 give minus the cell.
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) {
      const eng::Vec2 p = Island::ConvertToWorldDimention({float(x), float(y)});
      const float u = p.y / 0.24225f - p.x / 0.44175f;
      const float v = p.y / 0.24225f + p.x / 0.44175f;
      // The tolerance absorbs float rounding; it is far below half a cell, so a neighbouring cell
      // could not pass.
      EXPECT_NEAR(-u, x, 1e-3);
      EXPECT_NEAR(-v, y, 1e-3);
    }
}

// The expected depths all equal 20 * (x + y + footprint.x). Position (3, 4) with footprint (2, 1)
// gives 20 * 9 = 180, and (2.5, 1.5) with (1, 3) gives 20 * 5 = 100, so the footprint's second
// side does not count.
struct DepthCase {
  eng::Vec2 position;
  eng::Vec2 footprint;
  int depth;
};

// The eighths are there for the ties: 20 * 1.125 is 22.5 and 20 * 1.375 is 27.5. Rounding halves
// up would give 23 for the first, so the pair pins rounding to the even neighbour.
TEST(IslandGrid, DepthRuleForWholeAndHalfPositions) {
  const DepthCase cases[] = {
      {{3, 4}, {2, 1}, 180},
      {{0, 0}, {1, 1}, 20},
      {{10, 2}, {3, 3}, 300},
      {{0.5f, 0}, {1, 1}, 30},
      {{0.25f, 0}, {1, 1}, 25},
      {{0.125f, 0}, {1, 1}, 22},   // 22.5 goes to the even 22
      {{0.375f, 0}, {1, 1}, 28},   // 27.5 goes to the even 28
      {{2.5f, 1.5f}, {1, 3}, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grid::Depth(c.position, c.footprint), c.depth) << c.position.x << "," << c.position.y;
}

class IslandGridScene : public WorldTest {
 protected:
  // BuildGrid is called directly, so the nodes exist without a scene load or a frame having run.
  Island* MakeIsland(const IslandMarkAsset& asset) {
    auto* island = eng::GameObject::Create("Grid")->AddComponent<Island>();
    island->BuildGrid(asset);
    return island;
  }
  // Fills the map with zone 1, because a cell of zone 0 starts as a wall. The cast makes the
  // product a size_t before it is used as the vector's length.
  Island* Plain(int w, int h) {
    IslandMarkAsset a{w, h, std::vector<int>(std::size_t(w) * h, 1)};
    return MakeIsland(a);
  }
};

// The index of a cell is x * rows + y. Node (1, 1) is entry 1 * 3 + 1 = 4, a 5; reading row by row
// would take entry 1 * 4 + 1 = 5 and find a 6.
TEST_F(IslandGridScene, MapListIsReadColumnAfterColumn) {
  Island* island = MakeIsland({4, 3, {0, 5, 5, 0, 5, 6, 5, 5, 6, 0, 0, 6}});
  EXPECT_EQ(island->cells, 4);
  EXPECT_EQ(island->rows, 3);
  EXPECT_EQ(island->Node(1, 1)->zoneId, 5);
  EXPECT_EQ(island->Node(3, 2)->zoneId, 6);
  EXPECT_EQ(island->Node(2, 2)->zoneId, 6);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {3, 0}, {3, 1}}) {
    EXPECT_EQ(island->Node(x, y)->zoneId, 0);
    EXPECT_TRUE(island->Node(x, y)->isWall);
  }
  EXPECT_FALSE(island->Node(1, 1)->isWall);
  EXPECT_EQ(island->GetUnitMapId({2, 1}), "5");
  // A position off the grid answers with the id of an empty cell instead of failing, so callers
  // need no range check first.
  EXPECT_EQ(island->GetUnitMapId({9, 9}), "0");  // outside the grid
}

// The two checks have different edges. On 10 cells checkPlace wants position + size below 10, so 7
// + 2 passes and 8 + 2 does not, and it lets a negative position through. IsNormPosition lets the
// sum reach 10 but refuses a negative position.
TEST_F(IslandGridScene, PlacementChecksAtTheEdges) {
  Island* island = Plain(10, 10);
  struct Case {
    eng::Vec2 position, size;
    bool place;
  };
  for (const Case& c : {Case{{8, 0}, {2, 2}, false}, Case{{7, 0}, {2, 2}, true}, Case{{-3, 0}, {2, 2}, true},
                        Case{{0, 8}, {1, 2}, false}, Case{{0, 7}, {1, 2}, true}})
    EXPECT_EQ(island->checkPlace(c.position, c.size), c.place) << c.position.x << "," << c.position.y;
  for (const Case& c : {Case{{9, 0}, {2, 1}, false}, Case{{8, 0}, {2, 1}, true}, Case{{-1, 0}, {1, 1}, false},
                        Case{{0, 9.5f}, {1, 1}, false}})
    EXPECT_EQ(island->IsNormPosition(c.position, c.size, false), c.place) << c.position.x << "," << c.position.y;
  island->Node(3, 3)->isWall = true;
  // The last argument decides whether walls count. The 2 by 2 footprint at (2, 2) covers (3, 3),
  // so it is refused with true and accepted with false. checkPlace has no such switch and sees the
  // wall.
  EXPECT_FALSE(island->IsNormPosition({2, 2}, {2, 2}, true));
  EXPECT_TRUE(island->IsNormPosition({2, 2}, {2, 2}, false));
  EXPECT_FALSE(island->checkPlace({2, 2}, {2, 2}));
}

TEST_F(IslandGridScene, HeroesAreListedButLeaveTheCellFreeBuildingsBlockIt) {
  Island* island = Plain(10, 10);
  auto* heroGo = eng::GameObject::Create("Hero");
  Unit* hero = heroGo->AddComponent<Hero>();
  // A hero is entered in the cell's list without making it a wall, so others can still walk there.
  // Taking the same cell twice must not list him twice, or one Free could leave a stale entry
  // behind.
  island->Take({4, 4}, {1, 1}, hero);
  island->Take({4, 4}, {1, 1}, hero);  // once per cell
  EXPECT_FALSE(island->Node(4, 4)->isWall);
  ASSERT_EQ(island->Node(4, 4)->obj.size(), 1u);
  Unit* house = eng::GameObject::Create("House")->AddComponent<Unit>();
  // A footprint of (2, 1) extends along x: it covers (4, 4) and (5, 4) but not (4, 5).
  island->Take({4, 4}, {2, 1}, house);
  EXPECT_TRUE(island->Node(4, 4)->isWall);
  EXPECT_TRUE(island->Node(5, 4)->isWall);
  EXPECT_FALSE(island->Node(4, 5)->isWall);
  EXPECT_EQ(island->Node(4, 4)->obj.size(), 2u);
  // A blocking footprint that leaves the grid takes the cells inside; a non-blocking one fails.
  island->Take({9, 9}, {2, 2}, house);
  EXPECT_TRUE(island->Node(9, 9)->isWall);
  // The footprint reaches x = 10, one past the last column. For a unit that does not block, this
  // is an exception the caller has to expect.
  EXPECT_THROW(island->Take({9, 9}, {2, 1}, hero), Island::OutOfGrid);
  // Freeing takes out the given unit alone. The house had made the cell a wall, so the wall goes
  // with it, while the hero stays listed.
  island->Free({4, 4}, {2, 1}, house);
  EXPECT_FALSE(island->Node(4, 4)->isWall);
  EXPECT_EQ(island->Node(4, 4)->obj.size(), 1u);
}

TEST_F(IslandGridScene, PathGridGoesAroundWallsAndKnowsNoWayThrough) {
  Island* island = Plain(6, 6);
  // Column 3 is walled for y 0 to 4, which leaves (3, 5) as the one way across.
  for (int y = 0; y < 5; ++y) island->Node(3, y)->isWall = true;
  island->UpdatePathGrid();
  auto path = island->aStar.FindPath({0, 0}, {5, 0});
  ASSERT_TRUE(path);
  // The path holds both its start and its goal. The extra parentheses keep the comma inside the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(path->front(), (GridCell{0, 0}));
  EXPECT_EQ(path->back(), (GridCell{5, 0}));
  for (const auto& c : *path) EXPECT_FALSE(island->Node(c.x, c.y)->isWall);
  // Walls set after the rebuild reach the walkers only with the next one.
  island->Node(3, 5)->isWall = true;
  // The gap at (3, 5) is closed by now, yet the old route is still found, because aStar works on
  // what the last UpdatePathGrid gave it.
  EXPECT_TRUE(island->aStar.FindPath({0, 0}, {5, 0}));
  island->UpdatePathGrid();
  EXPECT_FALSE(island->aStar.FindPath({0, 0}, {5, 0}));
  EXPECT_FALSE(island->aStar.FindPath({0, 0}, {3, 0}));  // into a wall
}

TEST(IslandMapAsset, BrokenAssetsAreRefused) {
  namespace json = boost::json;
  // In turn: three ids for four cells, a width of zero whose empty list would otherwise fit, no
  // width at all, and a document that is not an object.
  for (const char* text : {R"({"mapWidth": 2, "mapHeight": 2, "mapList": [1, 1, 1]})",
                           R"({"mapWidth": 0, "mapHeight": 2, "mapList": []})",
                           R"({"mapHeight": 2, "mapList": [1, 1]})", R"([1, 2])"}) {
    EXPECT_FALSE(IslandMarkAsset::FromJson(json::parse(text), "test")) << text;
  }
  // A number written as text, here the width "2", is accepted like a plain one.
  auto ok = IslandMarkAsset::FromJson(json::parse(R"({"mapWidth": "2", "mapHeight": 1, "mapList": [3, 0]})"), "t");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->mapList, (std::vector<int>{3, 0}));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The island's own offset is added to the old coordinates: x 1 + 2 = 3 and z 2 + 3 = 5. Of the
// four entries two survive: x 11 is dropped on an island of 10 cells while 10 is kept, and the
// bare 5 is no record.
TEST_F(IslandGridScene, OldUnitListsConvertToThisIslandsRecords) {
  Island* island = Plain(10, 10);
  island->islandName = "Conv";
  island->x = 2;
  island->y = 3;
  eng::Resources::AddText("ToConvert/Conv", R"([{"sid": "500", "id": 40, "x": 1, "z": 2, "formulaId": ["9"]},
    {"sid": "500", "x": 11, "z": 0}, 5, {"sid": "160", "x": 10, "z": 10}])");
  const auto out = boost::json::parse(island->ConvertUnitsFromFlash());
  // Records are keyed by a new count over the kept entries, so the old id 40 becomes "1" and the
  // last entry "2", with no gaps for those left out.
  ASSERT_EQ(out.as_object().size(), 2u);
  const auto& first = out.at("1");
  EXPECT_EQ(first.at("x"), 3);
  EXPECT_EQ(first.at("z"), 5);
  EXPECT_EQ(first.at("islandName"), "Conv");
  EXPECT_TRUE(first.at("formulaId").as_array().empty());
  EXPECT_EQ(out.at("2").at("sid"), "160");
  EXPECT_TRUE(Logged("Deserialize error"));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

class ResourceNamesTest : public WorldTest {};

TEST_F(ResourceNamesTest, NamesFromOutsideAreLookedUpNeverJoinedIntoPaths) {
  // Parent steps, an absolute path, a backslash and an empty name must all miss. The plain name is
  // tried afterwards to show that the misses come from the spelling and not from an absent
  // resource.
  for (const char* name : {"../Islands/IslandsSO/StartIsland", "/etc/passwd", "Start\\Island", ""})
    EXPECT_FALSE(IslandMarkAsset::Load(name)) << name;
  EXPECT_TRUE(IslandMarkAsset::Load("StartIsland"));
  // An unknown world is reported as an empty string, so callers have to test for that before
  // parsing.
  EXPECT_EQ(WorldManager::ReadNewWorld("../Worlds/81"), "");
  EXPECT_NE(WorldManager::ReadNewWorld("81"), "");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(AreaRecord, OneCellWhenEmptyAndWholeCellsFromAVector) {
  EXPECT_EQ(Area(), Area(1, 1));
  // Fractions are cut off, not rounded: 2.9 becomes 2 where rounding would give 3.
  EXPECT_EQ(Area::ToArea({2.9f, 1.2f}), Area(2, 1));
  EXPECT_EQ(Area::ToArea({-1.5f, 3}), Area(-1, 3)) << "toward zero";
  EXPECT_EQ(Area::AreaToVector2(Area(3, 2)), (eng::Vec2{3, 2}));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Where the camera first stands on a map: its start cell when the asset names one inside the map,
// else (with a log line for a broken one) over the middle.
TEST(IslandMapAsset, AStartCellInsideTheMapIsKeptAndAnyOtherIsDropped) {
  namespace json = boost::json;
  // The start cell is a piece of JSON pasted in after the map list, hence its leading comma. The
  // map is 4 wide and 2 high, so x runs from 0 to 3: 3 is kept and 4 is the first one outside.
  struct Case {
    const char* startCell;
    std::optional<eng::Vec2> kept;
  } cases[] = {
      {"", std::nullopt},
      {R"(, "startCell": {"x": 3, "y": 1})", eng::Vec2{3, 1}},
      {R"(, "startCell": {"x": 4, "y": 0})", std::nullopt},
      {R"(, "startCell": {"x": -1, "y": 0})", std::nullopt},
      {R"(, "startCell": {"x": "a", "y": 0})", std::nullopt},
      {R"(, "startCell": [3, 1])", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startCell);
    const std::string text = std::string(R"({"mapWidth": 4, "mapHeight": 2, "mapList": [1, 1, 1, 1, 1, 1, 1, 1])") + c.startCell + "}";
    auto asset = IslandMarkAsset::FromJson(json::parse(text), "t");
    // A bad start cell must cost no more than itself; refusing the whole asset would leave the
    // island without a map.
    ASSERT_TRUE(asset) << "the map itself stays readable";
    EXPECT_EQ(asset->startCell, c.kept);
    // Written back as the authoring step writes it, it reads the same.
    auto again = IslandMarkAsset::FromJson(asset->ToJson(), "t");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->startCell, c.kept);
  }
}

class GrownIslandTest : public WorldTest {};

// A world that names its island's map keeps naming it in every document the game writes of it, so
// the grown island stays grown; a world that names none writes none.
TEST_F(GrownIslandTest, TheWorldsMapIsReadAndWrittenBack) {
  for (const char* map : {"GrownMap", ""}) {
    SCOPED_TRACE(map);
    boost::json::object world;
    world["isTreasureIsland"] = 0;
    world["zones"] = boost::json::object{{"1", "TestIsland"}};
    // Tests the first character, so the empty name leaves the key out altogether instead of
    // writing an empty value.
    if (*map) world["islandMap"] = map;
    world["units"] = boost::json::object{{"1", UnitRecord(1, "600", 2, 2)}};
    ASSERT_TRUE(LoadWorld("world", world));
    EXPECT_EQ(WorldManager::StoredIslandMap("world"), map) << "read before the scene is built";
    WorldManager* worlds = WorldManager::instance();
    EXPECT_EQ(worlds->islandMap, map);
    const boost::json::value written = worlds->GetCurrentWorld();
    EXPECT_EQ(eng::json::getString(written, "islandMap"), map);
    // Looks at the key itself, because getString gives an empty string for a missing key too and
    // could not tell the two apart.
    EXPECT_EQ(written.as_object().contains("islandMap"), *map != 0);
  }
}

// The map a world names is the island's only when it is there: a missing one, or a name that is
// no resource's, leaves the island on its own map (with a log line), never without ground.
TEST_F(GrownIslandTest, AMapTheWorldNamesButTheGameLacksLeavesTheIslandOnItsOwn) {
  // The two maps differ in size, so the grid's cells and rows alone tell which one was used.
  AddMap("TestIsland", 4, 4, 1);
  AddMap("GrownMap", 6, 5, 1);
  struct Case {
    const char* named;
    int cells, rows;
  } cases[] = {
      {"GrownMap", 6, 5},
      {"", 4, 4},
      {"NoSuchMap", 4, 4},
      {"../IslandsSO/GrownMap", 4, 4},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // A new scene name per case gives each builder its own registration and forces a real load
    // instead of finding the former scene.
    const std::string scene = "grown" + std::to_string(n++);
    // Copied into a string that the builder captures by value, as the builder runs later, when the
    // scene is loaded.
    const std::string named = c.named;
    eng::SceneManager::Register(scene, [named](eng::Scene&) {
      eng::GameObject::Create("App")->AddComponent<App>();
      BuildLandIsland("TestIsland", {{"1", "1", {}}}, named);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
    eng::SceneManager::LoadScene(scene);
    RunFrames(2);
    Island* island = eng::FindObjectOfType<Island>();
    ASSERT_TRUE(island);
    EXPECT_EQ(island->cells, c.cells);
    EXPECT_EQ(island->rows, c.rows);
  }
}

}  // namespace
}  // namespace sky::test
