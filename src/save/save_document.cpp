/*
 * Holds the rules for reading, ordering and extending saved JSON documents, without touching the
 * store or the scene. One group deals with the members of the "User" document, including the
 * special handling of "newSale". The other finds the additional islands that a record lacks and
 * merges an island's units into the pending changes under new ids. Results come back as values,
 * except for the changes object and the reason text that AddAdditionalIslandUnits fills in.
 */
#include "save/save_document.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <unordered_set>

#include "engine/json.h"
#include "units/unit_data.h"

namespace sky::save_document {
namespace json = boost::json;

// This one list gives both the order and the membership test of IsUserMember, so adding a name
// here affects both.
const std::vector<std::string_view>& UserMemberOrder() {
  static const std::vector<std::string_view> order = {
      "islandStock", "shop", "stock", "shipHold", "shipLevel", "shipUpgrade", "trades2", "buyedCharacters", "instances",
      "openZones", "levels", "quests", "achivements", "event", "Clicker", "boss", "actions", "sales", "bigsale",
      "bulks", "tPhase", "lastLevel", "mBox", "portLevel", "endedInst", "showRateWind", "showFBWind",
      "newUpdateQuests", "calendarGifts", "collectedReward", "freebie", "ResourcesUpdateCapacity2837", "newSale",
      "rewardedVideo", "gameRatingSave", "questRewards"};
  return order;
}

bool IsUserMember(std::string_view key) {
  const auto& order = UserMemberOrder();
  return std::find(order.begin(), order.end(), key) != order.end();
}

std::string RepairNewSale(std::string text) {
  static constexpr std::string_view broken = "\"newSale\":,";
  static constexpr std::string_view mended = "\"newSale\":\"\",";
  // The search resumes after the inserted text, so each occurrence is handled once:
  // {"newSale":,"boss":1} becomes {"newSale":"","boss":1}. Only this exact spelling, without
  // spaces and with the comma, is matched.
  for (std::size_t at = text.find(broken); at != std::string::npos; at = text.find(broken, at + mended.size()))
    text.replace(at, broken.size(), mended);
  return text;
}

std::string NewSaleStoreText(const json::value& value) {
  // Strings are taken out first because serialising one would put quotes and escapes around it.
  if (const json::string* s = value.if_string()) return std::string(*s);
  return eng::json::serialize(value);
}

std::vector<std::string> NewAdditionalIslands(const json::value& islandsInfo, const json::value& record,
                                              std::string_view worldName) {
  std::vector<std::string> out;
  const json::object* info = islandsInfo.if_object();
  if (!info) return out;
  // A record that is not an object counts as empty, so every island of the world is then reported
  // as new.
  const json::object* added = record.if_object();
  for (const auto& [island, world] : *info) {
    if (added && added->contains(island)) continue;
    if (eng::json::asString(world) == worldName) out.emplace_back(island);
  }
  return out;
}

namespace {
// Looks at the "id" members, not at the keys, and skips records without one. With no ids the
// result is 0, so numbering starts at 1.
int highestId(const json::object& records) {
  int highest = 0;
  for (const auto& [key, record] : records)
    if (const json::value* id = eng::json::find(record, "id")) highest = std::max(highest, eng::json::asInt(*id));
  return highest;
}
}  // namespace

// New records are collected in a separate object and moved to changes only after the last check,
// so a failure leaves changes as it was.
bool AddAdditionalIslandUnits(const json::value& world, const json::value& island, const std::string& islandName,
                              json::object& changes, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const json::value* worldUnits = eng::json::find(world, "units");
  if (!worldUnits || !worldUnits->is_object()) return fail("the world's document has no units");
  const json::value* units = eng::json::find(island, "units");
  if (!units || !units->is_object()) return fail("the island's document has no units");

  // Both sources count, because pending changes may already use ids above those of the world. With
  // 40 as the highest in the world and 42 in changes, the first new unit gets 43.
  int next = std::max(highestId(worldUnits->get_object()), highestId(changes));
  json::object added;
  std::optional<std::string> mapName;
  for (const auto& [key, unit] : units->get_object()) {
    const json::value* name = eng::json::find(unit, "islandName");
    if (!name || name->is_null()) continue;
    if (!mapName) mapName = eng::json::asString(*name);
    json::value record = unit;
    record.as_object()["id"] = std::to_string(++next);
    added[std::to_string(next)] = std::move(record);
  }
  if (added.empty()) return fail("the island has no unit with an island name");

  if (eng::json::getString(island, "isOpenZone") == "1") {
    auto zoneId = eng::json::parseInt64(islandName);
    if (!zoneId) return fail("the island's name is not a zone number, but its zone is to be opened");
    // The "zone" prefix keeps this key apart from the numeric unit keys: island "12" gives
    // "zone12". The map name is that of the first unit taken over.
    added["zone" + islandName] = UnitData::Zone(static_cast<int>(*zoneId), mapName.value_or("")).ToJson();
  }
  // An entry already in changes under the same key is replaced.
  for (auto& [key, record] : added) changes[key] = std::move(record);
  return true;
}

}  // namespace sky::save_document
