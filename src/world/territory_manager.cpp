/*
 * Answers which lands sell an item by reading the "storage" configuration afresh on each call,
 * with no state of its own. TerritoryOfMat goes through the lands of FindWorlds and asks
 * IsSidOnTerritoryShop about each, while WorldsSelling works on a list its caller supplies and
 * applies stricter rules about treasure islands.
 */
#include "world/territory_manager.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/singleton.h"

namespace sky {
namespace json = boost::json;

TerritoryManager* TerritoryManager::Instance() { return &eng::Lazy<TerritoryManager>::Get(); }

namespace {
std::vector<std::string> Lands(const json::value* storage) {
  std::vector<std::string> out;
  if (!storage || !storage->is_object()) return out;
  for (const auto& kv : storage->as_object()) {
    if (!kv.value().is_object()) continue;
    // Only the text "0" hides a land.
    if (eng::json::getString(kv.value(), "visible") == "0") continue;
    if (eng::json::getString(kv.value(), "type") == "Lands") out.emplace_back(kv.key());
  }
  return out;
}
}  // namespace

std::vector<std::string> TerritoryManager::FindWorlds() const { return Lands(App::GetJsonData("storage")); }

bool TerritoryManager::IsSidOnTerritoryShop(const std::string& ter_sid, const std::string& matSid) const {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* shop = storage ? eng::json::path(*storage, {ter_sid, "shop"}) : nullptr;
  if (!shop || !shop->is_object()) return false;
  for (const auto& group : shop->as_object()) {
    const json::value* v = group.value().is_object() ? eng::json::find(group.value(), matSid) : nullptr;
    // The item may be in any shop group, but its value must be the text "1"; a number 1 does not
    // count here, unlike in WorldsSelling.
    if (v && v->is_string() && v->as_string() == "1") return true;
  }
  return false;
}

std::optional<std::string> TerritoryManager::TerritoryOfMat(const std::string& matSid) const {
  for (const std::string& land : FindWorlds())
    if (IsSidOnTerritoryShop(land, matSid)) return land;
  return std::nullopt;
}

std::vector<std::string> TerritoryManager::WorldsSelling(const json::value* storage, const std::vector<std::string>& worlds,
                                                         const std::string& sid, const std::string& group) {
  std::vector<std::string> out;
  for (const std::string& land : worlds) {
    const json::value* record = storage ? eng::json::find(*storage, land) : nullptr;
    if (!record) continue;
    if (const json::value* t = eng::json::find(*record, "treasure"); t && !t->is_null()) {
      const std::string text = eng::json::asString(*t);
      // A treasure value that is null, empty or "false" leaves the land in; any other, such as
      // "1", drops it.
      if (!text.empty() && text != "false") continue;
    }
    const json::value* v = eng::json::path(*record, {"shop", group, sid});
    // Compared after parsing, so both a number and a text can match.
    if (v && eng::json::parseInt64(eng::json::asString(*v)) == 1) out.push_back(land);
  }
  return out;
}

// Only the width grows, and it stops at 850 from five rows on.
std::pair<float, float> TerritoryManager::WorldWindowSize(int rows) {
  if (rows <= 2) return {484, 294};
  if (rows == 3) return {588, 294};
  if (rows == 4) return {720, 294};
  return {850, 294};
}

}  // namespace sky
