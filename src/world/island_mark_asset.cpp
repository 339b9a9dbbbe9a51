/*
 * Turns an island map document into a checked grid of cell values and back again. Loading looks
 * the name up among the resources, parses the JSON and passes it to the same check that other
 * callers can use directly. A problem with the size or the list rejects the whole map, while a bad
 * start cell costs just that cell.
 */
#include "world/island_mark_asset.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {
namespace json = boost::json;

std::optional<IslandMarkAsset> IslandMarkAsset::FromJson(const json::value& doc, std::string_view what) {
  auto fail = [&](const std::string& why) {
    eng::log::error("Island map " + std::string(what) + ": " + why);
    return std::nullopt;
  };
  const json::value* w = eng::json::find(doc, "mapWidth");
  const json::value* h = eng::json::find(doc, "mapHeight");
  const json::value* list = eng::json::find(doc, "mapList");
  if (!w || !h || !list || !list->is_array()) return fail("it is not an island map asset");
  IslandMarkAsset a;
  a.mapWidth = eng::json::asInt(*w);
  a.mapHeight = eng::json::asInt(*h);
  // Bounding both sides before they are multiplied keeps the product at 4096 x 4096 = 16777216
  // cells at most.
  if (a.mapWidth <= 0 || a.mapHeight <= 0 || a.mapWidth > 4096 || a.mapHeight > 4096)
    return fail("bad size " + std::to_string(a.mapWidth) + " x " + std::to_string(a.mapHeight));
  const auto& arr = list->get_array();
  // A 2 x 3 map needs 6 values; a longer list is accepted and its extra values are kept, so ToJson
  // writes them out again.
  if (arr.size() < std::size_t(a.mapWidth) * std::size_t(a.mapHeight)) return fail("the map list is short");
  a.mapList.reserve(arr.size());
  for (const auto& v : arr) a.mapList.push_back(eng::json::asInt(v));
  // Without a usable start cell the field stays empty and the map still loads.
  if (const json::value* start = eng::json::find(doc, "startCell")) {
    const json::value* x = eng::json::find(*start, "x");
    const json::value* y = eng::json::find(*start, "y");
    if (x && y && x->is_number() && y->is_number() && eng::json::asInt(*x) >= 0 && eng::json::asInt(*x) < a.mapWidth &&
        eng::json::asInt(*y) >= 0 && eng::json::asInt(*y) < a.mapHeight)
      a.startCell = eng::Vec2{float(eng::json::asInt(*x)), float(eng::json::asInt(*y))};
    else
      eng::log::error("Island map " + std::string(what) + ": \"startCell\" is no cell of the map; the camera starts over its middle");
  }
  return a;
}

std::optional<IslandMarkAsset> IslandMarkAsset::Load(std::string_view islandName) {
  const std::string path = kFolder + std::string(islandName);
  if (!eng::Resources::IsValidPath(path) || !eng::Resources::Exists(path)) {
    eng::log::error("Island map " + path + " is missing");
    return std::nullopt;
  }
  auto doc = eng::Resources::LoadJson(path);
  if (!doc) return std::nullopt;
  return FromJson(*doc, path);
}

json::value IslandMarkAsset::ToJson() const {
  json::object o;
  o.emplace("mapWidth", mapWidth);
  o.emplace("mapHeight", mapHeight);
  json::array a;
  a.reserve(mapList.size());
  for (int v : mapList) a.emplace_back(v);
  o.emplace("mapList", std::move(a));
  // The cell is written as whole numbers, the form FromJson reads, and left out when there is
  // none.
  if (startCell) o.emplace("startCell", json::object{{"x", int(startCell->x)}, {"y", int(startCell->y)}});
  return o;
}

}  // namespace sky
