#pragma once
// The event island's data: the dates of its event, the level that shows the event's decorations,
// and its two sets of decorations (item id and grid cell). The game reads the built asset
// "GameDataSO/EventIsland/eventIsland"; the importer that fills it from the configuration's
// "eventisland" runs only in the converter tool.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sky {

struct UnitPosition {
  int sid = 0;
  int x = 0;
  int z = 0;
  UnitPosition() = default;
  UnitPosition(int s, int px, int pz) : sid(s), x(px), z(pz) {}
  std::string ToString() const;
  bool operator==(const UnitPosition&) const = default;
};

struct EventIslandDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/EventIsland/eventIsland";
  static constexpr int kDefaultLevel = 3;

  std::vector<UnitPosition> sidsToPlace;
  std::int64_t startEventTime = 0;
  std::int64_t endEventTime = 0;
  int level = kDefaultLevel;
  std::vector<UnitPosition> defaultSids;

  // The import from a configuration document (its "eventisland"."1").
  void UpdateData(const boost::json::value& config);
  void GetFreebieLevelPool(const boost::json::value& entry);

  // The asset's own text and its reading (a broken asset yields no event and no decorations).
  std::string ToText() const;
  static EventIslandDataAsset FromJson(const boost::json::value& v);
  static EventIslandDataAsset Load();
  bool operator==(const EventIslandDataAsset&) const = default;
};

}  // namespace sky
