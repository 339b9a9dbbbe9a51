#pragma once
// The island map asset: the cell values of one island's grid, as the map editor's authoring step
// writes them under "Islands/IslandsSO/<island object name>".
//   {"mapWidth": columns, "mapHeight": rows, "mapList": [values, column after column]}
// The value of cell (x, y) is mapList[x * mapHeight + y]; 0 is a wall, any other value a zone map id.
// An optional "startCell" {"x", "y"} is where the camera first stands (else over the map's middle).
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace sky {

struct IslandMarkAsset {
  static constexpr const char* kFolder = "Islands/IslandsSO/";

  int mapWidth = 0;
  int mapHeight = 0;
  std::vector<int> mapList;
  std::optional<eng::Vec2> startCell = std::nullopt;

  // Null (logged) when the document lacks a field, a size is not positive or the list is short.
  static std::optional<IslandMarkAsset> FromJson(const boost::json::value& doc, std::string_view what);
  // The asset of the map ISLANDNAME (an island object's name, or the map its world names) among the built-in resources; null (logged) when it is
  // missing or broken. The name is only looked up among the known resources.
  static std::optional<IslandMarkAsset> Load(std::string_view islandName);
  boost::json::value ToJson() const;
};

}  // namespace sky
