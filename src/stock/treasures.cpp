#include "stock/treasures.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/singleton.h"

namespace sky {
namespace json = boost::json;

const TreasureData* TreasureRoot::GetTreasure(std::string_view treasureId) const {
  for (const auto& t : treasure)
    if (t.dataId == treasureId) return &t;
  return nullptr;
}

TreasureAsset TreasureAsset::FromJson(const json::value& v) {
  TreasureAsset out;
  const json::value* all = eng::json::find(v, "treasures");
  if (!all || !all->is_object()) {
    eng::log::warning("Treasures: the asset has no \"treasures\" object");
    return out;
  }
  for (const auto& [id, rootValue] : all->get_object()) {
    if (!rootValue.is_array()) {
      eng::log::warning("Treasures: treasure " + std::string(id) + " is not a list of tables; skipped");
      continue;
    }
    TreasureRoot root;
    for (const auto& t : rootValue.get_array()) {
      if (!t.is_object()) continue;
      TreasureData data;
      data.dataId = eng::json::getString(t, "dataId");
      if (const json::value* items = eng::json::find(t, "item"); items && items->is_array())
        for (const auto& item : items->get_array()) data.item.push_back(eng::json::asString(item));
      root.treasure.push_back(std::move(data));
    }
    out.treasures.emplace(std::string(id), std::move(root));
  }
  return out;
}

Treasures* Treasures::instance() { return eng::SceneInstance<Treasures>::GetOrCreate("Treasures"); }

void Treasures::LoadTreasure() {
  treasures = {};
  if (!eng::Resources::Exists(kAssetPath)) {
    static bool told = false;  // once a run: every island scene would say it again
    if (!told) eng::log::warning(std::string("Treasures: no data asset ") + kAssetPath + "; no loot tables");
    told = true;
    return;
  }
  if (auto doc = eng::Resources::LoadJson(kAssetPath)) treasures = TreasureAsset::FromJson(*doc);
}

}  // namespace sky
