/*
 * Turns the configuration's island entry into dates, a level and two decoration sets, writes them
 * as the asset's JSON and reads that JSON back. UpdateData and GetFreebieLevelPool import through
 * wholeNumber and positionsOf, which accept numbers written as text. ToText, FromJson and Load
 * deal with the asset's own form, where the cell is already x and z. Unreadable input leaves zero
 * dates or shorter lists.
 */
#include "events/event_island_data.h"

#include <boost/json.hpp>

#include <optional>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {
namespace json = boost::json;

namespace {

// A whole number as the configuration writes it: a number or a text holding one.
std::optional<std::int64_t> wholeNumber(const json::value* v) {
  // Both 12 and "12" give 12, while 12.5, a missing value or an unsigned number above the signed
  // 64-bit range gives nullopt, which the callers treat as unreadable rather than as zero.
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->as_int64();
  if (v->is_uint64() && v->as_uint64() <= std::uint64_t(INT64_MAX)) return std::int64_t(v->as_uint64());
  if (v->is_string()) return eng::json::parseInt64(std::string_view(v->as_string()));
  return std::nullopt;
}

// "sid" and the parallel "pos" list of {"x", "y"}; the configuration's y is the grid's z. An element
// that does not read is left out with a log line.
std::vector<UnitPosition> positionsOf(const json::value& entry, std::string_view key) {
  std::vector<UnitPosition> out;
  const json::value* set = eng::json::find(entry, key);
  const json::value* sids = set ? eng::json::find(*set, "sid") : nullptr;
  const json::value* pos = set ? eng::json::find(*set, "pos") : nullptr;
  if (!sids || !sids->is_array() || !pos || !pos->is_array()) {
    eng::log::error("EventIslandDataAsset: \"" + std::string(key) + "\" has no \"sid\" and \"pos\" lists");
    return out;
  }
  const auto& s = sids->get_array();
  const auto& p = pos->get_array();
  if (s.size() != p.size())
    eng::log::error("EventIslandDataAsset: \"" + std::string(key) + "\" lists " + std::to_string(s.size()) +
                    " ids and " + std::to_string(p.size()) + " cells; the extra ones are left out");
  // Ids and cells are paired by index up to the shorter list: three ids with two cells give at
  // most two positions. An element left out does not shift the later pairs.
  for (std::size_t i = 0; i < s.size() && i < p.size(); ++i) {
    const auto sid = wholeNumber(&s[i]);
    const auto x = p[i].is_object() ? wholeNumber(eng::json::find(p[i], "x")) : std::nullopt;
    const auto y = p[i].is_object() ? wholeNumber(eng::json::find(p[i], "y")) : std::nullopt;
    if (!sid || !x || !y) {
      eng::log::error("EventIslandDataAsset: \"" + std::string(key) + "\" element " + std::to_string(i) +
                      " is no id with a cell; left out");
      continue;
    }
    // An id "101" with the cell x 4, y 7 becomes sid 101 at x 4, z 7.
    out.emplace_back(int(*sid), int(*x), int(*y));
  }
  return out;
}

json::array positionsJson(const std::vector<UnitPosition>& list) {
  json::array out;
  // These key names are the ones positionsFrom looks for, so the two must change together.
  for (const UnitPosition& p : list) out.push_back(json::object{{"sid", p.sid}, {"x", p.x}, {"z", p.z}});
  return out;
}

std::vector<UnitPosition> positionsFrom(const json::value& v, std::string_view key) {
  std::vector<UnitPosition> out;
  const json::value* list = eng::json::find(v, key);
  // A missing list reads as an empty set, and elements that are no objects are passed over without
  // a log line.
  if (!list || !list->is_array()) return out;
  for (const json::value& p : list->get_array())
    if (p.is_object())
      out.emplace_back(eng::json::getInt(p, "sid"), eng::json::getInt(p, "x"), eng::json::getInt(p, "z"));
  return out;
}

}  // namespace

std::string UnitPosition::ToString() const {
  return "Sid: " + std::to_string(sid) + " pos: " + std::to_string(x) + " " + std::to_string(z);
}

void EventIslandDataAsset::UpdateData(const json::value& config) {
  // Everything is reset first, so a repeated import keeps nothing from the previous one, and a
  // configuration without the entry leaves start and end both 0, a span that contains no moment.
  sidsToPlace.clear();
  defaultSids.clear();
  startEventTime = endEventTime = 0;
  level = kDefaultLevel;
  const json::value* entry = eng::json::path(config, {"eventisland", "1"});
  if (!entry || !entry->is_object()) {
    eng::log::error("EventIslandDataAsset: the configuration has no \"eventisland\".\"1\"");
    return;
  }
  GetFreebieLevelPool(*entry);
}

void EventIslandDataAsset::GetFreebieLevelPool(const json::value& entry) {
  const auto end = wholeNumber(eng::json::find(entry, "tendAndroid"));
  const auto start = wholeNumber(eng::json::find(entry, "tstartAndroid"));
  const auto lvl = wholeNumber(eng::json::find(entry, "level"));
  // All three must read: a good start and end are dropped as well when the level fails.
  if (end && start && lvl) {
    endEventTime = *end;
    startEventTime = *start;
    level = int(*lvl);
  } else {
    // The event never runs.
    eng::log::error("EventIslandDataAsset: the dates or the level of \"eventisland\" do not read; no event");
    startEventTime = endEventTime = 0;
    level = kDefaultLevel;
  }
  // Read whatever became of the dates, so the default decorations remain available when there is
  // no event.
  sidsToPlace = positionsOf(entry, "obj");
  defaultSids = positionsOf(entry, "defobj");
}

std::string EventIslandDataAsset::ToText() const {
  json::object o;
  o["sidsToPlace"] = positionsJson(sidsToPlace);
  o["startEventTime"] = startEventTime;
  o["endEventTime"] = endEventTime;
  o["level"] = level;
  o["defaultSids"] = positionsJson(defaultSids);
  return eng::json::serialize(o) + "\n";
}

EventIslandDataAsset EventIslandDataAsset::FromJson(const json::value& v) {
  EventIslandDataAsset out;
  if (!v.is_object()) {
    eng::log::error("EventIslandManager: the event island's asset is no object; no event, no decorations");
    return out;
  }
  out.sidsToPlace = positionsFrom(v, "sidsToPlace");
  out.startEventTime = eng::json::getInt64(v, "startEventTime");
  out.endEventTime = eng::json::getInt64(v, "endEventTime");
  out.level = eng::json::getInt(v, "level", kDefaultLevel);
  out.defaultSids = positionsFrom(v, "defaultSids");
  return out;
}

EventIslandDataAsset EventIslandDataAsset::Load() {
  // A missing asset and one that does not parse both return a default object: zero dates, level 3
  // and two empty sets.
  if (!eng::Resources::Exists(kAssetPath)) {
    eng::log::error(std::string("EventIslandManager: no data asset ") + kAssetPath + "; no event, no decorations");
    return {};
  }
  const auto doc = eng::Resources::LoadJson(kAssetPath);
  if (!doc) {
    eng::log::error(std::string("EventIslandManager: the data asset ") + kAssetPath + " is no JSON");
    return {};
  }
  return FromJson(*doc);
}

}  // namespace sky
