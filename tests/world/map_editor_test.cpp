/*
 * Follows a map from the editor's grid to a file and on to the asset an island is built from. In
 * memory the grid is indexed by row, while the file lists it column after column; saving and
 * loading each turn it round. The converter takes the file's order as it is, since the island's
 * asset uses the same one. Brushes change the grid through the map, which reports the painted
 * cells by an event.
 */
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/json.h"
#include "engine/resources.h"
#include "world/map_editor.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class MapEditorTest : public WorldTest {};

// The cells are numbered along the rows, giving (1, 2), (3, 4), (5, 6). Read down the columns that
// is 1, 3, 5, 2, 4, 6, the order expected in the file, and loading restores 1 to 6.
TEST_F(MapEditorTest, MapsAreSavedColumnAfterColumnAndLoadBackInRows) {
  Map map;
  map.CreateMap(2, 3);
  int v = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) map.SetMapBlock(c, r, ++v);
  const auto file = TempDir() / "map.json";
  ASSERT_TRUE(MapHelper::Instance().SaveMap(file, map.Grid, 2, 3, "Model", {1, 2, 3}, {1, 1, 1}, {0, 0, 45}));
  std::ifstream in(file);
  const json::value saved = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(saved.at("mapArray"), json::parse("[1, 3, 5, 2, 4, 6]"));
  EXPECT_EQ(saved.at("modelName"), "Model");
  const MapSave ms = MapHelper::Instance().LoadMap(file);
  EXPECT_EQ(ms.mapArray, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ms.objPosition.y, 2);
  EXPECT_EQ(ms.objRotation.z, 45);
  // A smaller map saved over a larger one leaves only the new text.
  map.CreateMap(1, 1);
  // The second text is shorter than the first. If the file were not emptied on opening, the tail
  // of the old text would remain and break the parse.
  ASSERT_TRUE(MapHelper::Instance().SaveMap(file, map.Grid, 1, 1, "Model"));
  EXPECT_EQ(MapHelper::Instance().LoadMap(file).mapArray, (std::vector<int>{0}));
  EXPECT_THROW(MapHelper::Instance().LoadMap(TempDir() / "missing.json"), std::exception);
}

// Radius 1 is the centre alone, while radius 2 reaches cells whose column and row distances sum to
// 2. At corner (0, 0) six of those lie on the map and the rest are left out without an error.
TEST_F(MapEditorTest, BrushesPaintWithinTheirRadiusAndInsideTheMap) {
  struct Case {
    int radius, col, row;
    std::set<std::pair<int, int>> painted;  // (column, row)
  };
  const Case cases[] = {
      {1, 2, 2, {{2, 2}}},
      {2, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}},
      {1, 9, 0, {}},  // outside: nothing at all
  };
  for (const auto& c : cases) {
    Map map;
    map.CreateMap(5, 5);
    std::set<std::pair<int, int>> painted;
    // Collecting from the event catches cells painted beyond the expected set; the loop over the
    // grid below would not notice them.
    map.MapBlockSetEvent.Add([&](const SetMapBlockEventArgs& e) { painted.insert({e.Col, e.Row}); });
    RadiusBrush(c.radius).putMarker(map, c.col, c.row, 7);
    EXPECT_EQ(painted, c.painted) << c.radius << " at " << c.col << "," << c.row;
    for (auto [col, row] : c.painted) EXPECT_EQ(map.Grid[row][col], 7);
  }
}

TEST_F(MapEditorTest, ASavedMapBecomesTheAssetTheIslandReads) {
  // The list has five entries for a 2 by 2 map. The surplus 9 is dropped, whereas a list that is
  // too short is refused by the asset's own reader.
  const std::string text =
      R"({"modelName":"A","objPosition":{"x":0,"y":0,"z":0},"objScale":{"x":1,"y":1,"z":1},)"
      R"("objRotation":{"x":0,"y":0,"z":0},"mapWidth":2,"mapHeight":2,"mapArray":[0,1,2,3,9]})";
  auto asset = IslandMarkAssetFromSavedMap(text, "A");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->mapList, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(IslandMarkAssetFromSavedMap("{}", "B"));
  // A saved map without one of its keys is refused with a message, never an abort.
  for (const char* missing : {"mapWidth", "mapHeight", "mapArray"}) {
    // Parsed afresh for each key, so exactly one is missing at a time.
    auto doc = eng::json::parse(text);
    ASSERT_TRUE(doc);
    doc->as_object().erase(missing);
    EXPECT_FALSE(IslandMarkAssetFromSavedMap(eng::json::serialize(*doc), "C")) << missing;
  }
  EXPECT_FALSE(IslandMarkAssetFromSavedMap("[1, 2]", "D"));
  // The home island's asset is the converted saved map.
  auto saved = eng::Resources::LoadText("Islands/StartIsland");
  auto shipped = eng::Resources::LoadJson("Islands/IslandsSO/StartIsland");
  ASSERT_TRUE(saved && shipped);
  // Ties two shipped resources together: after an edit to the saved map this fails until the asset
  // is converted again.
  EXPECT_EQ(IslandMarkAssetFromSavedMap(*saved, "StartIsland")->ToJson(), *shipped);
}

}  // namespace
}  // namespace sky::test
