#include "world/island_mark_asset.h"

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
  if (a.mapWidth <= 0 || a.mapHeight <= 0 || a.mapWidth > 4096 || a.mapHeight > 4096)
    return fail("bad size " + std::to_string(a.mapWidth) + " x " + std::to_string(a.mapHeight));
  const auto& arr = list->get_array();
  if (arr.size() < std::size_t(a.mapWidth) * std::size_t(a.mapHeight)) return fail("the map list is short");
  a.mapList.reserve(arr.size());
  for (const auto& v : arr) a.mapList.push_back(eng::json::asInt(v));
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
  return o;
}

}  // namespace sky
