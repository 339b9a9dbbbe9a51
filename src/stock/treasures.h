#pragma once
// Stand-in for the loot tables until the stock and rewards land; their issue replaces this file.
// It reads only what the index of producers needs: which items each table can drop.
//
// The data asset "GameDataSO/Treasures/treasure" is read as
//   {"treasures": {"<treasure id>": [{"dataId": "<table name>", "item": ["<item id>", ...]}, ...]}}
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace sky {

struct TreasureData {
  std::string dataId;
  std::vector<std::string> item;  // the item ids the table can drop
};

struct TreasureRoot {
  std::vector<TreasureData> treasure;
  // The table whose dataId is TREASUREID, or null.
  const TreasureData* GetTreasure(std::string_view treasureId) const;
};

struct TreasureAsset {
  std::map<std::string, TreasureRoot, std::less<>> treasures;
  // Reads the asset's JSON form; entries of the wrong shape are skipped with a warning.
  static TreasureAsset FromJson(const boost::json::value& v);
};

class Treasures : public eng::Component {
 public:
  static constexpr const char* kAssetPath = "GameDataSO/Treasures/treasure";
  static Treasures* instance();

  TreasureAsset treasures;
  // Loads the asset; a missing or broken one leaves no tables (logged).
  void LoadTreasure();
  // Rolls TREASURE into items; the loot tables have no counts yet, so nothing is rolled.
  std::map<int, int> Generate(const std::string& /*treasure*/, bool /*needAdditional*/) { return {}; }
};

}  // namespace sky
