/*
 * Looks up HFloors records by item id and turns the whole collection into JSON. ToText serializes
 * what ToJson builds, and ToJson passes each record to the JsonOf overloads, which work down
 * through its tables and lists. Keys come out in the order of the initializer lists, so reordering
 * those changes the text.
 */
#include "kick_buildings/game_data_model.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "engine/log.h"

namespace sky {
namespace json = boost::json;

namespace GameDataModel {
namespace {

json::value JsonOf(int v) { return v; }
json::value JsonOf(const std::string& v) { return json::string(v); }
// JSON keys are strings, so an entry 5 -> 20 becomes "5": 20.
json::value JsonOf(const DictInt_Int& d) {
  json::object o;
  for (const auto& [k, v] : d) o[std::to_string(k)] = v;
  return o;
}
// Declared ahead so that the list template below can see the overloads for its element types.
json::value JsonOf(const HFloorsLevels& l);
json::value JsonOf(const HFloorsKicks& k);
template <class T>
json::value JsonOf(const std::optional<T>& v);
template <class T>
json::value JsonOf(const std::vector<T>& list) {
  json::array a;
  for (const T& e : list) a.push_back(JsonOf(e));
  return a;
}
json::value JsonOf(const HFloorsLevels& l) {
  return json::object{{"count", l.count}, {"icon", JsonOf(l.icon)}, {"items", JsonOf(l.items)}};
}
json::value JsonOf(const HFloorsLevelsData& d) { return json::object{{"HFloorsLevelsList", JsonOf(d.HFloorsLevelsList)}}; }
json::value JsonOf(const HFloorsKicks& k) {
  return json::object{{"material", JsonOf(k.material)}, {"count", JsonOf(k.count)}, {"kicks", JsonOf(k.kicks)},
                      {"buy", JsonOf(k.buy)},           {"bonus", JsonOf(k.bonus)}, {"order", JsonOf(k.order)},
                      {"limit", JsonOf(k.limit)}};
}
json::value JsonOf(const HFloorsKicksData& d) { return json::object{{"HFloorsKicksList", JsonOf(d.HFloorsKicksList)}}; }
template <class T>
json::value JsonOf(const std::optional<T>& v) {
  // None becomes null while an empty list becomes [], so the two stay distinct. The template
  // stands after the record overloads because its call must see them.
  return v ? JsonOf(*v) : json::value(nullptr);
}

json::value JsonOf(const HFloorsData& r) {
  return json::object{{"ID", r.ID},
                      {"Sid", r.Sid},
                      {"Type", r.Type},
                      {"Time", r.Time},
                      {"Treasure", JsonOf(r.Treasure)},
                      {"Price", JsonOf(r.Price)},
                      {"CountOnMap", r.CountOnMap},
                      {"Title", JsonOf(r.Title)},
                      {"HFloorsLevels", JsonOf(r.HFloorsLevels)},
                      {"HFloorsKicks", JsonOf(r.HFloorsKicks)}};
}

}  // namespace

const HFloorsData* HFloorsDataModel::GetData(int ID) const {
  if (!hFloorsData) {
    eng::log::error("Error");
    return nullptr;
  }
  return hFloorsData->Find(ID);
}

json::value HFloorsDataModel::ToJson() const {
  // No collection gives null under the key; an empty one gives an empty object.
  if (!hFloorsData) return json::object{{"hFloorsData", nullptr}};
  json::object records;
  for (const auto& [sid, record] : *hFloorsData) records[std::to_string(sid)] = JsonOf(record);
  return json::object{{"hFloorsData", std::move(records)}};
}

std::string HFloorsDataModel::ToText() const { return json::serialize(ToJson()) + "\n"; }

}  // namespace GameDataModel
}  // namespace sky
