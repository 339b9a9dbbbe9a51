#include "world/world_manager.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/app.h"
#include "core/game_data.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "social/friend_data.h"
#include "stock/stock.h"
#include "save/user_controller.h"

namespace sky {
namespace json = boost::json;

namespace {

json::object countsToJson(const std::map<int, int>& counts, const json::storage_ptr& sp) {
  json::object o(sp);
  for (const auto& [sid, count] : counts) o.emplace(std::to_string(sid), count);
  return o;
}

// The document of WORLDNAME inside a text of the form {"<name>": document}, or null.
std::optional<json::value> templateWorld(std::string_view worldName) {
  const std::string text = WorldManager::ReadNewWorld(worldName);
  if (text.empty()) return std::nullopt;
  auto doc = eng::json::parse(text);
  if (!doc) {
    eng::log::error("WorldManager: the template of world " + eng::log::cut(worldName) + " is not JSON");
    return std::nullopt;
  }
  if (const json::value* w = eng::json::find(*doc, worldName); w && w->is_object()) return *w;
  return std::nullopt;
}

}  // namespace

namespace {

constexpr const char* kRecordInts[] = {"id", "x", "z", "rotation", "level", "upgrade", "crafted", "capacity"};

bool fits32(double d) { return d >= double(INT32_MIN) && d <= double(INT32_MAX); }

// A number as a record stores it: a JSON number or a text holding one.
std::optional<double> storedNumber(const json::value& v) {
  if (v.is_int64()) return double(v.get_int64());
  if (v.is_uint64()) return double(v.get_uint64());
  if (v.is_double()) return v.get_double();
  if (v.is_string()) return eng::json::parseDouble(v.get_string());
  return std::nullopt;
}

// An integer the record's int can hold: a JSON integer, a whole double or a text holding one.
bool storedInt32(const json::value& v) {
  if (v.is_int64()) return v.get_int64() >= INT32_MIN && v.get_int64() <= INT32_MAX;
  if (v.is_uint64()) return v.get_uint64() <= std::uint64_t(INT32_MAX);
  if (v.is_double()) return std::trunc(v.get_double()) == v.get_double() && fits32(v.get_double());
  if (v.is_string()) {
    const auto i = eng::json::parseInt64(v.get_string());
    return i && *i >= INT32_MIN && *i <= INT32_MAX;
  }
  return false;
}

}  // namespace

bool WorldManager::IsReadableRecord(const json::value& record) {
  if (!record.is_object()) return false;
  for (const char* key : {"id", "x", "z"}) {
    const json::value* v = eng::json::find(record, key);
    if (!v || !storedInt32(*v)) return false;
  }
  return NumbersFit(record);
}

bool WorldManager::NumbersFit(const json::value& record) {
  if (!record.is_object()) return true;
  for (const char* key : kRecordInts)
    if (const json::value* v = eng::json::find(record, key))
      if (const auto d = storedNumber(*v); d && !fits32(*d)) return false;
  return true;
}

WorldManager* WorldManager::instance() { return eng::SceneInstance<WorldManager>::GetOrCreate("WorldManager"); }

std::string WorldManager::ReadNewWorld(std::string_view worldName) {
  const std::string path = "Worlds/" + std::string(worldName);
  if (!eng::Resources::IsValidPath(path) || !eng::Resources::Exists(path)) return {};
  auto text = eng::Resources::LoadText(path);
  return text ? game_data::JoinLines(*text) : std::string();
}

std::size_t WorldManager::UnitCount(const json::value& world, const json::value* changes) {
  const json::value* units = eng::json::find(world, "units");
  const json::object* records = units ? units->if_object() : nullptr;
  std::size_t count = records ? records->size() : 0;
  if (const json::object* pending = changes ? changes->if_object() : nullptr)
    for (const auto& [key, change] : *pending) {
      if (std::string_view(key).find("zone") != std::string_view::npos || (records && records->contains(key))) continue;
      const json::value* id = eng::json::find(change, "id");
      if (id && eng::json::asInt(*id) != 0) ++count;
    }
  return count;
}

json::value WorldManager::EmptyWorld() {
  json::object o;
  o.emplace("isTreasureIsland", 0);
  o.emplace("zones", json::object());
  o.emplace("islandStock", json::object());
  o.emplace("units", json::object());
  return o;
}

namespace {

// A part of the player's documents the game cannot read as it is must not be saved back in another
// form (as {}, a zeroed record or nothing): the load stops, saving goes off and the stored texts
// stay as they are. A friend's document is never saved: what cannot be read is skipped.
void brokenPart(bool friendWorld, const std::string& what) {
  if (!friendWorld) throw std::runtime_error(what);
  eng::log::warning("WorldManager: " + what + "; skipped");
}

}  // namespace

std::string WorldManager::StoredIslandMap(const std::string& scene) {
  // Read while the next scene is built, when the scene's App (and its friend flag) may still be the
  // last scene's: whether the scene is a friend's is what the friend data says, as the new App takes it.
  if (FriendData::instance()->isFriendIsland()) {
    const json::value* world = eng::json::path(FriendData::instance()->GetFriendData(), {"data", "json", "worlds", scene});
    return world && world->is_object() ? eng::json::getString(*world, "islandMap") : std::string();
  }
  const std::optional<json::value> worlds = eng::json::parse(UserController::StoredOrDefaultText("UserCurrendWorld"));
  const json::value* world = worlds ? eng::json::find(*worlds, scene) : nullptr;
  // After a refused travel save an island other than the stored current one loads as all islands hold it.
  std::optional<json::value> all;
  if (!world && UserController::travelSaveRefused()) {
    all = eng::json::parse(UserController::StoredOrDefaultText("AllWorlds"));
    world = all ? eng::json::path(*all, {"worlds", scene}) : nullptr;
  }
  return world && world->is_object() ? eng::json::getString(*world, "islandMap") : std::string();
}

void WorldManager::LoadCurrentWorld() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const std::string scene = uc->SceneName();
  const bool friendWorld = uc->IsFriendWorld();

  const json::value* found = friendWorld
                                ? eng::json::path(FriendData::instance()->GetFriendData(), {"data", "json", "worlds", scene})
                                : eng::json::find(uc->userCurrentWorldFile(), scene);
  json::value fallback;
  // A world that is there but no document is a damaged record, not a new world: the player's own
  // stops the load (saving stays off), so the built-in island is never saved over it.
  if (found && !found->is_object()) {
    brokenPart(friendWorld, "the stored world " + eng::log::cut(scene) + " is " +
                                eng::log::cut(eng::json::serialize(*found)) + ", not a world document");
    found = nullptr;
  }
  if (!found) {
    if (auto t = templateWorld(scene)) {
      fallback = std::move(*t);
    } else if (friendWorld) {
      // Nothing to show of the friend's island: the load ends before any record is handed over.
      throw std::runtime_error("WorldManager: the friend's world " + eng::log::cut(scene) +
                               " has neither a document nor a template");
    } else {
      eng::log::warning("WorldManager: no document for world " + eng::log::cut(scene) + "; it starts empty");
      fallback = EmptyWorld();
    }
    found = &fallback;
  }
  const json::value& world = *found;

  // Checked before anything is taken, so a broken part leaves nothing half loaded.
  const json::value* units = eng::json::find(world, "units");
  if (units && !units->is_object()) {
    brokenPart(friendWorld, "the world document of " + eng::log::cut(scene) + " has \"units\" that is not an object");
    units = nullptr;
  }
  if (units)
    for (const auto& [key, value] : units->get_object())
      if (!value.is_object())
        brokenPart(friendWorld, "the unit record " + eng::log::cut(key) + " of world " + eng::log::cut(scene) +
                                    " is not an object");
  const json::value* changes = friendWorld ? nullptr : uc->currentSceneChangesFile();
  if (changes && changes->is_object())
    for (const auto& [key, value] : changes->get_object())
      if (!value.is_object())
        brokenPart(friendWorld, "the \"CurrentSceneChanges\" entry " + eng::log::cut(key) + " is not a unit record");
  // Refused before any record is read: nothing of it is restored, and the player's own stays stored as it is.
  if (const std::size_t count = UnitCount(world, changes); count > kMaxUnits)
    throw std::runtime_error("the world " + eng::log::cut(scene) + " holds " + std::to_string(count) + " units, more than the " +
                             std::to_string(kMaxUnits) + " a world may hold; it is not loaded");

  uc->loadedLevelName = scene;
  unreadableUnits.clear();
  // A unit's key names its id: a later purchase must not take the id of a record kept unread.
  int highest = 0;
  auto keepUnread = [&](std::string_view key, const json::value& value) {
    unreadableUnits.emplace_back(std::string(key), eng::json::serialize(value));
    if (const auto k = eng::json::parseInt64(key); k && *k > highest && *k <= INT32_MAX) highest = int(*k);
  };
  // A pending change holding a number its record cannot keep (it would read as 0, and as a removal)
  // is the unit's newest state all the same: it takes the unit's place in the world, kept as stored,
  // neither restored nor counted.
  std::vector<std::string> unreadChanges;
  if (changes && changes->is_object())
    for (const auto& [key, value] : changes->get_object())
      if (!NumbersFit(value)) {
        eng::log::error("WorldManager: the \"CurrentSceneChanges\" entry " + eng::log::cut(key) + " of world " +
                        eng::log::cut(scene) + " holds a number outside the 32-bit range; it is kept untouched");
        unreadChanges.emplace_back(key);
      }
  auto replacedByUnreadChange = [&](std::string_view key) {
    return std::find(unreadChanges.begin(), unreadChanges.end(), key) != unreadChanges.end();
  };
  UnitRecords records;
  uc->unitsCount.clear();
  if (units) {
    for (const auto& [key, value] : units->get_object()) {
      if (!value.is_object() || replacedByUnreadChange(key)) continue;  // a friend's is logged above
      if (!IsReadableRecord(value)) {
        // Kept as it is, so a later build that can read it still finds it; never restored or counted.
        eng::log::error("WorldManager: unit " + eng::log::cut(key) + " of world " + eng::log::cut(scene) +
                        " cannot be read (its id and cells must be integers, its numbers fit 32 bits); it is "
                        "kept untouched");
        keepUnread(key, value);
        continue;
      }
      UnitData record = UnitData::FromJson(value);
      ++uc->unitsCount[record.SidKey()];
      highest = std::max(highest, record.id);
      // The id decides the key, as every later write stores it: a record kept under another key
      // would be written twice after a change.
      records.Set(std::to_string(record.id), std::move(record));
    }
  }
  for (const std::string& key : unreadChanges) keepUnread(key, changes->get_object().at(key));
  uc->SetUnitData(std::move(records), json::array());
  uc->id = std::max(uc->id, highest);
  uc->isTreasureIsland = eng::json::getInt(world, "isTreasureIsland");
  // The spawn flags belong to the world they were set in: a friend's stay with the friend's document.
  if (!friendWorld)
    for (const char* counter : {"freezersSpawned", "invaders2199Spawned"})
      if (const json::value* v = eng::json::find(world, counter)) eng::Prefs::SetInt(counter, eng::json::asInt(*v));

  islandMap = eng::json::getString(world, "islandMap");
  zonesData.Clear();
  if (const json::value* zones = eng::json::find(world, "zones"); zones && zones->is_object())
    for (const auto& [zone, island] : zones->get_object()) zonesData.Set(zone, eng::json::asString(island));
  if (!zonesData.ContainsKey("1")) zonesData.Set("1", "StartIsland");

  if (!changes || !changes->is_object()) return;
  for (const auto& [key, value] : changes->get_object()) {
    if (replacedByUnreadChange(key)) continue;
    const UnitData record = UnitData::FromJson(value);
    if (record.id == 0) {
      uc->currentUnitChanges.Set(key, UnitData::Removal(record.sid.value_or("")));
    } else if (std::string_view(key).find("zone") != std::string_view::npos) {
      uc->currentUnitChanges.Set("zone" + std::to_string(record.id),
                                 UnitData::Zone(record.id, record.islandName.value_or("")));
    } else {
      uc->currentUnitChanges.Set(std::to_string(record.id), record);
      uc->id = std::max(uc->id, record.id);
    }
  }
}

json::value WorldManager::CurrentDocument(bool withSpawnCounters, const json::storage_ptr& sp) const {
  const UserController* uc = UserController::instance();
  json::object o(sp);
  o.emplace("isTreasureIsland", uc ? uc->isTreasureIsland : 0);
  json::object zones(sp);
  for (const auto& [zone, island] : zonesData) zones.emplace(zone, island);
  o.emplace("zones", std::move(zones));
  o.emplace("islandStock", countsToJson(Stock::instance()->GetStockByWorldState(1), sp));
  if (!islandMap.empty()) o.emplace("islandMap", islandMap);
  if (withSpawnCounters) {
    o.emplace("freezersSpawned", eng::Prefs::GetInt("freezersSpawned", 0));
    o.emplace("invaders2199Spawned", eng::Prefs::GetInt("invaders2199Spawned", 0));
  }
  json::value units = uc ? ToJson(uc->unitData, sp) : json::value(json::object(sp));
  for (const auto& [key, raw] : unreadableUnits)
    if (!units.get_object().contains(key))
      if (auto v = eng::json::parse(raw)) units.get_object().emplace(key, json::value(*v, sp));
  o.emplace("units", std::move(units));
  return o;
}

json::value WorldManager::GetCurrentWorld() { return GetCurrentWorld({}); }

json::value WorldManager::GetCurrentWorld(const json::storage_ptr& sp) {
  if (UserController* uc = UserController::instance()) uc->MergeUnitData();
  return CurrentDocument(false, sp);
}

json::value WorldManager::GetWorldData() { return GetWorldData({}); }

void WorldManager::LoadWorlds() {
  UserController* uc = UserController::instance();
  // The last read goes in one piece (no node is freed on its own), and a new arena takes the next.
  // The documents go before their arena does.
  std::destroy_at(&allWorldsData);
  std::destroy_at(&worldData);
  documentsArena_ = std::make_unique<json::monotonic_resource>();
  const json::storage_ptr arena(documentsArena_.get());
  std::construct_at(&allWorldsData, arena);
  std::construct_at(&worldData, arena);
  unitData.Clear();
  if (!uc) return;
  currentScene = uc->SceneName();
  const json::value* worlds = eng::json::find(uc->userWorldsJsonFile(), "worlds");
  if (!worlds || !worlds->is_object()) return;
  allWorldsData.reserve(worlds->get_object().size() + 1);
  for (const auto& [name, doc] : worlds->get_object()) {
    // The world's units raise the player's id, so a new unit never takes an id another world holds.
    unitData.Clear();
    if (const json::value* units = eng::json::find(doc, "units"); units && units->is_object())
      for (const auto& [key, record] : units->get_object())
        if (IsReadableRecord(record)) {
          UnitData d = UnitData::FromJson(record);
          uc->id = std::max(uc->id, d.id);
          unitData.Set(std::to_string(d.id), std::move(d));
        }
    // Kept as stored (with its spawn flags and what this build cannot read); GetWorldData puts the
    // loaded world of the player's own islands in its place.
    allWorldsData.emplace(name, doc);
  }
}

json::value WorldManager::GetWorldData(const json::storage_ptr& sp) {
  // Kept in the manager's own memory: the caller's (a save's arena) does not outlive the save.
  LoadWorlds();
  const UserController* uc = UserController::instance();
  if (uc) {
    worldData = std::move(CurrentDocument(true, worldData.storage()).as_object());
    if (!uc->IsFriendWorld()) allWorldsData[currentScene] = worldData;
  }
  return json::value(allWorldsData, sp);
}

}  // namespace sky
