/*
 * Holds the painted grid and converts it to and from the saved file. Edits go through SetMapBlock,
 * which stores the id and then tells listeners, so a view can follow the grid without polling it.
 * In memory a grid is indexed by row and then column, while the file runs column after column, so
 * ToJson and FromJson each reorder the values. IslandMarkAssetFromSavedMap instead passes the
 * array on in file order.
 */
#include "world/map_editor.h"

#include <boost/json/value.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/json.h"
#include "engine/log.h"

namespace sky {
namespace json = boost::json;

// Raises no event, so a view has to rebuild itself after this call. A negative size leaves no
// cells, and Inside then rejects every position.
const std::vector<std::vector<int>>& Map::CreateMap(int width, int height) {
  MapWidth = width;
  MapHeight = height;
  Grid.assign(std::size_t(std::max(height, 0)), std::vector<int>(std::size_t(std::max(width, 0)), mapDefaultID));
  return Grid;
}

// Cells off the map are ignored without an event. The value is stored before the event, so a
// listener that reads Grid sees the new id; the event is raised even if the id did not change.
void Map::SetMapBlock(int col, int row, int id) {
  if (!Inside(col, row)) return;
  Grid[row][col] = id;
  MapBlockSetEvent.Invoke(SetMapBlockEventArgs{id, row, col});
}

void Map::ClearMapWith(int id) {
  for (auto& row : Grid) std::fill(row.begin(), row.end(), mapDefaultID);
  ClearMapWithEvent.Invoke(id);
}

// A centre off the map paints nothing, even where the diamond would reach onto it.
void RadiusBrush::putMarker(Map& map, int col, int row, int marker) {
  if (!map.Inside(col, row)) return;
  map.SetMapBlock(col, row, marker);
  if (Radius < 2) return;
  // i is the column distance and j the row offset left over for it. With Radius 2 at column 5, row
  // 5: i = 0 paints rows 3 to 7 of column 5, i = 1 rows 4 to 6 of columns 4 and 6, i = 2 row 5 of
  // columns 3 and 7, 13 cells in all. The centre column is visited twice, which only repeats its
  // events.
  for (int i = 0; i <= Radius; ++i)
    for (int j = i - Radius; j <= Radius - i; ++j) {
      if (map.Inside(col + i, row + j)) map.SetMapBlock(col + i, row + j, marker);
      if (map.Inside(col - i, row + j)) map.SetMapBlock(col - i, row + j, marker);
    }
}

MapHelper& MapHelper::Instance() {
  static MapHelper h;
  return h;
}

namespace {
json::object vec(eng::Vec3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
eng::Vec3 readVec(const json::value& doc, const char* key) {
  const json::value& v = doc.at(key);
  return {eng::json::getFloat(v, "x"), eng::json::getFloat(v, "y"), eng::json::getFloat(v, "z")};
}
}  // namespace

json::value MapHelper::ToJson(const std::vector<std::vector<int>>& grid, int width, int height,
                              const std::string& modelName, eng::Vec3 position, eng::Vec3 scale, eng::Vec3 rotation) {
  json::object o;
  o["modelName"] = modelName;
  o["objPosition"] = vec(position);
  o["objScale"] = vec(scale);
  o["objRotation"] = vec(rotation);
  o["mapWidth"] = width;
  o["mapHeight"] = height;
  json::array a;
  a.reserve(std::size_t(width) * height);
  // The column is the outer loop, as the file format demands: at height 3, column 1 row 2 becomes
  // entry 1 * 3 + 2 = 5. The checked at() throws if the sizes exceed the grid.
  for (int c = 0; c < width; ++c)
    for (int r = 0; r < height; ++r) a.emplace_back(grid.at(r).at(c));
  o["mapArray"] = std::move(a);
  return o;
}

bool MapHelper::SaveMap(const std::filesystem::path& path, const std::vector<std::vector<int>>& grid, int width,
                        int height, const std::string& modelName, eng::Vec3 position, eng::Vec3 scale,
                        eng::Vec3 rotation) {
  // Serialising is inside the try as well, so a grid smaller than the given sizes ends as a logged
  // false, not as an exception for the caller.
  try {
    const std::string text = eng::json::serialize(ToJson(grid, width, height, modelName, position, scale, rotation));
    // Written beside and moved over, so a failed write never leaves half a map.
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot open " + tmp.string());
      out << text;
      if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    // The stream's block has ended, so the file is closed before it is renamed.
    std::filesystem::rename(tmp, path);
    return true;
  } catch (const std::exception& e) {
    eng::log::error(std::string("MapHelper.SaveMap: ") + e.what());
    return false;
  }
}

MapSave MapHelper::FromJson(const json::value& doc) {
  MapSave ms;
  ms.mapWidth = eng::json::asInt(doc.at("mapWidth"));
  ms.mapHeight = eng::json::asInt(doc.at("mapHeight"));
  ms.modelName = eng::json::asString(doc.at("modelName"));
  ms.objPosition = readVec(doc, "objPosition");
  ms.objRotation = readVec(doc, "objRotation");
  ms.objScale = readVec(doc, "objScale");
  const json::array& a = doc.at("mapArray").as_array();
  // Checked before the copy below, which indexes without bounds checks. A longer array is accepted
  // and its surplus ignored. The product is taken in size_t, so large sizes do not overflow int.
  if (ms.mapWidth < 0 || ms.mapHeight < 0 || a.size() < std::size_t(ms.mapWidth) * ms.mapHeight)
    throw std::runtime_error("the map array does not fit the map's size");
  ms.mapArray.assign(std::size_t(ms.mapWidth) * ms.mapHeight, 0);
  // Turns columns into rows: for a map 2 wide and 3 high, column 0 row 2 is read from entry 0 * 3
  // + 2 = 2 and stored at 2 * 2 + 0 = 4.
  for (int c = 0; c < ms.mapWidth; ++c)
    for (int r = 0; r < ms.mapHeight; ++r)
      ms.mapArray[std::size_t(r) * ms.mapWidth + c] = eng::json::asInt(a[std::size_t(c) * ms.mapHeight + r]);
  return ms;
}

MapSave MapHelper::LoadMap(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no map file " + path.string());
  // Line breaks are dropped while joining; JSON allows them only between tokens, so the meaning is
  // unchanged.
  std::string text, line;
  while (std::getline(in, line)) text += line;
  auto doc = eng::json::parse(text);
  if (!doc) throw std::runtime_error("the map file " + path.string() + " is not JSON");
  return FromJson(*doc);
}

std::optional<IslandMarkAsset> IslandMarkAssetFromSavedMap(std::string_view text, std::string_view what) {
  auto doc = eng::json::parse(text);
  if (!doc || !doc->is_object()) {
    eng::log::error("Island map " + std::string(what) + " is not a saved map");
    return std::nullopt;
  }
  json::object asset;
  using Key = std::pair<const char*, const char*>;  // saved map key, asset key
  // Only these three keys are carried over, and mapArray is renamed to mapList. The model's name
  // and placement are not part of the asset.
  for (const auto& [key, as] : {Key{"mapWidth", "mapWidth"}, Key{"mapHeight", "mapHeight"}, Key{"mapArray", "mapList"}}) {
    const json::value* v = eng::json::find(*doc, key);
    if (!v) {
      eng::log::error("Island map " + std::string(what) + " has no \"" + key + "\"");
      return std::nullopt;
    }
    asset[as] = *v;
  }
  auto a = IslandMarkAsset::FromJson(asset, what);
  // Entries past width * height are cut off, so the list's length agrees with the sizes.
  if (a) a->mapList.resize(std::size_t(a->mapWidth) * a->mapHeight);
  return a;
}

}  // namespace sky
