#pragma once
// The island map editor's data: the painted grid, the brush, and the saved map file that the
// authoring step turns into an island map asset.
//
// Saved map file: {"modelName", "objPosition", "objScale", "objRotation" ({"x","y","z"} each),
//   "mapWidth", "mapHeight", "mapArray": values column after column (entry column * mapHeight + row)}.
#include <boost/json/fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "world/island_mark_asset.h"

namespace sky {

struct SetMapBlockEventArgs {
  int ID = 0;
  int Row = 0;
  int Col = 0;
};

class Map {
 public:
  int mapDefaultID = 0;
  std::vector<std::vector<int>> Grid;  // [row][column]
  int MapWidth = 0;
  int MapHeight = 0;
  eng::Event<const SetMapBlockEventArgs&> MapBlockSetEvent;
  eng::Event<int> ClearMapWithEvent;

  const std::vector<std::vector<int>>& CreateMap(int width, int height);
  void SetMapBlock(int col, int row, int id);
  void ClearMapWith(int id);
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < MapWidth && row < MapHeight; }
};

class Brush {
 public:
  virtual ~Brush() = default;
  virtual void putMarker(Map& map, int col, int row, int marker) = 0;
};

// Paints every cell within a Manhattan distance of Radius; radius 1 paints the cell alone.
class RadiusBrush : public Brush {
 public:
  explicit RadiusBrush(int radius = 1) : Radius(radius) {}
  int Radius;
  void putMarker(Map& map, int col, int row, int marker) override;
};

struct MapSave {
  std::string modelName;
  eng::Vec3 objPosition, objScale{1, 1, 1}, objRotation;
  int mapWidth = 0;
  int mapHeight = 0;
  std::vector<int> mapArray;  // as saved: column after column; LoadMap turns it into rows
};

class MapHelper {
 public:
  static MapHelper& Instance();
  // The saved file's JSON of a grid [row][column].
  static boost::json::value ToJson(const std::vector<std::vector<int>>& grid, int width, int height,
                                   const std::string& modelName, eng::Vec3 position, eng::Vec3 scale,
                                   eng::Vec3 rotation);
  // Writes the file (replacing an older one whole); a failure is logged with "MapHelper.SaveMap: ".
  bool SaveMap(const std::filesystem::path& path, const std::vector<std::vector<int>>& grid, int width, int height,
               const std::string& modelName, eng::Vec3 position = {}, eng::Vec3 scale = {1, 1, 1},
               eng::Vec3 rotation = {});
  // Reads a saved file; mapArray comes back in rows (entry row * mapWidth + column). Throws on a
  // missing file or text that is not such a map.
  MapSave LoadMap(const std::filesystem::path& path);
  static MapSave FromJson(const boost::json::value& doc);
};

// The island map asset of a saved map file's text (the first mapWidth * mapHeight entries of
// "mapArray", in file order); none, logged, when the text is not a saved map.
std::optional<IslandMarkAsset> IslandMarkAssetFromSavedMap(std::string_view text, std::string_view what);

}  // namespace sky
