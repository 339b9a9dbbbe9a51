/*
 * Builds the catcher minigame's data from the server configuration, writes it out as JSON and
 * reads it back, and checks the player's saved progress. UpdateData takes the configuration's own
 * member names and joins the listed items with their "storage" entries, while ToJson, ToText and
 * FromJson share a second set of names, mostly those of the fields. A field added to the asset
 * therefore needs its writer and FromJson changed together, and UpdateData too if the server
 * supplies it. Load goes through FromJson, which refuses an asset whose rooms cannot be used.
 */
#include "minigames/catcher_data.h"

#include <boost/json.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {
namespace json = boost::json;

namespace {

// Gives null both for a missing member and for one that is no object, so callers need a single
// test.
const json::object* CatcherObject(const json::value& v, std::string_view key) {
  const json::value* m = eng::json::find(v, key);
  return m ? m->if_object() : nullptr;
}

// The text of member KEY ("" for a missing or null one, digits for a number).
std::string CatcherText(const json::value& v, std::string_view key) {
  const json::value* m = eng::json::find(v, key);
  return m && !m->is_null() ? eng::json::asString(*m) : std::string();
}

// Anything but an array gives an empty list. Elements are not filtered, so positions match the
// source, which the paired reward lists need.
std::vector<int> CatcherIntList(const json::value* v) {
  std::vector<int> out;
  if (const json::array* a = v ? v->if_array() : nullptr)
    for (const json::value& n : *a) out.push_back(eng::json::asInt(n));
  return out;
}

std::vector<std::string> CatcherTextList(const json::value* v) {
  std::vector<std::string> out;
  if (const json::array* a = v ? v->if_array() : nullptr)
    for (const json::value& n : *a) out.push_back(eng::json::asString(n));
  return out;
}

template <class T>
json::array CatcherArray(const std::vector<T>& list) {
  json::array a;
  for (const T& x : list) a.emplace_back(x);
  return a;
}

// Translates a room from the server's names to the asset's. levelVisualEffects is not read here
// and stays as CatcherRoomData starts it.
CatcherRoomData ImportRoom(const json::value& room) {
  CatcherRoomData r;
  r.order = eng::json::getInt(room, "order");
  r.roomTime = eng::json::getInt(room, "time");
  r.needPointsCount = eng::json::getInt(room, "pointsCount");
  if (const json::object* reward = CatcherObject(room, "reward"))
    for (const auto& [sid, count] : *reward) {
      // Both lists grow together, so index i of one belongs to index i of the other: {"7": 10,
      // "3": 200} gives sids 7, 3 and counts 10, 200. The key is wrapped in a JSON value so that
      // asInt can read its digits.
      r.rewardSids.push_back(eng::json::asInt(json::value(sid)));
      r.rewardCouns.push_back(eng::json::asInt(count));
    }
  r.goodFalingObjectsProcent = eng::json::getInt(room, "goodMaterials");
  r.fallingSpeed = eng::json::getFloat(room, "lSpeed");
  r.fallingSids = CatcherIntList(eng::json::find(room, "material"));
  return r;
}

// Looks up an id that may be a number or text, since asString turns either into the key. A missing
// or malformed entry is logged and gives null, on which the caller drops that item and goes on
// with the rest; with no "storage" at all that happens to all of them.
const json::value* StorageEntry(const json::object* storage, const json::value& id, const char* what) {
  const std::string sid = eng::json::asString(id);
  const json::value* entry = storage ? storage->if_contains(sid) : nullptr;
  if (!entry || !entry->is_object()) {
    eng::log::error(std::string("CatcherDataAsset: ") + what + " " + sid + " has no \"storage\" entry; left out");
    return nullptr;
  }
  return entry;
}

// These names are the ones FromJson reads back, not the server's: the time is "roomTime" here and
// "time" in the configuration.
json::object RoomJson(const CatcherRoomData& r) {
  return {{"order", r.order},
          {"roomTime", r.roomTime},
          {"needPointsCount", r.needPointsCount},
          {"rewardSids", CatcherArray(r.rewardSids)},
          {"rewardCouns", CatcherArray(r.rewardCouns)},
          {"goodFalingObjectsProcent", r.goodFalingObjectsProcent},
          {"fallingSpeed", r.fallingSpeed},
          {"levelVisualEffects", CatcherArray(r.levelVisualEffects)},
          {"fallingSids", CatcherArray(r.fallingSids)}};
}

json::object FallingJson(const CatcherFallingObjectData& f) {
  return {{"sid", f.sid},           {"pointsCount", f.pointsCount}, {"fallingSpeed", f.fallingSpeed},
          {"name", f.name},         {"view", f.view},               {"description", f.description}};
}

// The effect is written as its number, which FromJson accepts from 0 to 3.
json::object BoosterJson(const CatcherBoosterData& b) {
  return {{"sid", b.sid},   {"description", b.description},         {"price", b.price},
          {"time", b.time}, {"count", b.count},                     {"labelSpriteName", b.labelSpriteName},
          {"effectType", static_cast<int>(b.effectType)}};
}

// Holds the plain fields and leaves out the lists. ToJson and ToText both start from it, so the
// two outputs cannot differ in these members.
json::object HeadJson(const CatcherDataAsset& a) {
  return {{"ID", a.ID},
          {"openLevel", a.openLevel},
          {"iconView", a.iconView},
          {"bSView", a.bSView},
          {"lableView", a.lableView},
          {"title", a.title},
          {"description", a.description},
          {"keyValuteSid", a.keyValuteSid},
          {"ticketSid", a.ticketSid},
          {"liveSid", a.liveSid},
          {"continueCost", a.continueCost},
          {"androidStartTime", a.androidStartTime},
          {"androidEndTime", a.androidEndTime},
          {"iosStartTime", a.iosStartTime},
          {"iosEndTime", a.iosEndTime},
          {"tryContinueWindow", a.tryContinueWindow},
          {"startLives", a.startLives}};
}

}  // namespace

// Overwrites the asset in place. A configuration without "catcher", or without a usable entry,
// returns before the first assignment and leaves the old data whole. tryContinueWindow and the two
// help lists are not touched, so they keep what the asset had.
void CatcherDataAsset::UpdateData(const json::value& config) {
  const json::value* catcher = eng::json::find(config, "catcher");
  if (!catcher || catcher->is_null()) return;
  const json::value* entry = eng::json::find(*catcher, std::to_string(kEntryId));
  if (!entry || !entry->is_object()) {
    eng::log::error("CatcherDataAsset: the configuration's \"catcher\" has no entry \"1\"");
    return;
  }
  const json::object* storage = CatcherObject(config, "storage");
  const json::value& e = *entry;
  ID = kEntryId;
  openLevel = eng::json::getInt(e, "level");
  iconView = CatcherText(e, "IconView");
  bSView = CatcherText(e, "BSView");
  lableView = CatcherText(e, "labelview");
  title = CatcherText(e, "name");
  description = CatcherText(e, "description");
  keyValuteSid = eng::json::getInt(e, "kCurrency");
  // Reset first because the asset may hold an earlier value. The last key of "require" wins:
  // {"10": 1, "11": 2} gives 11. The test for an empty object is needed, as end() - 1 would
  // otherwise point at nothing.
  ticketSid = 0;
  if (const json::object* require = CatcherObject(e, "require"); require && !require->empty())
    ticketSid = eng::json::asInt(json::value((require->end() - 1)->key()));
  // "sLife" is a list, of which the first element is used; an empty or missing list gives 0.
  const std::vector<int> lives = CatcherIntList(eng::json::find(e, "sLife"));
  liveSid = lives.empty() ? 0 : lives.front();
  // Zeroed before the lookup, so a configuration that drops "lifePrice" does not leave the
  // previous cost behind.
  continueCost = 0;
  if (const json::object* price = CatcherObject(e, "lifePrice")) continueCost = eng::json::getInt(*price, "5");
  // Each time member is an object keyed by platform. A missing member gives 0, and the value is
  // read as 64 bits to match the fields.
  auto time = [&](const char* key, const char* platform) -> std::int64_t {
    const json::value* t = eng::json::find(e, key);
    return t ? eng::json::getInt64(*t, platform) : 0;
  };
  androidStartTime = time("tStart", "Android");
  androidEndTime = time("tEnd", "Android");
  iosStartTime = time("tStart", "iOS");
  iosEndTime = time("tEnd", "iOS");
  startLives = eng::json::getInt(e, "startLifes");
  // Emptied before filling, here and for the two lists below, so that running the update again
  // replaces the entries instead of doubling them.
  rooms.clear();
  // Rooms keep the order of the JSON object. Their keys are dropped; the number a room carries
  // comes from its own "order".
  if (const json::object* list = CatcherObject(e, "rooms"))
    for (const auto& [key, room] : *list) rooms.push_back(ImportRoom(room));
  fallingObjects.clear();
  // "mList" holds ids alone; points, speed and texts come from the item's storage entry.
  if (const json::array* list = eng::json::find(e, "mList") ? eng::json::find(e, "mList")->if_array() : nullptr)
    for (const json::value& id : *list)
      if (const json::value* item = StorageEntry(storage, id, "falling item")) {
        CatcherFallingObjectData f;
        f.sid = eng::json::asInt(id);
        f.pointsCount = eng::json::getInt(*item, "pointsPrice");
        f.fallingSpeed = eng::json::getFloat(*item, "fallingSpeed");
        f.name = CatcherText(*item, "title");
        f.view = CatcherText(*item, "preview");
        f.description = CatcherText(*item, "description");
        fallingObjects.push_back(std::move(f));
      }
  boosters.clear();
  if (const json::array* list = eng::json::find(e, "boostList") ? eng::json::find(e, "boostList")->if_array() : nullptr)
    for (const json::value& id : *list)
      if (const json::value* item = StorageEntry(storage, id, "booster")) {
        CatcherBoosterData b;
        b.sid = eng::json::asInt(id);
        if (const json::object* price = CatcherObject(*item, "price")) b.price = eng::json::getInt(*price, "5");
        // Read only when the member has text, so a booster without a time keeps the default of
        // CatcherBoosterData.
        if (!CatcherText(*item, "time").empty()) b.time = eng::json::getInt(*item, "time");
        const int effect = eng::json::getInt(*item, "effect");
        // The range is tested before the cast, so the enum gets no value outside its four: an
        // effect of 7 becomes spawnIgnore.
        b.effectType = effect >= 0 && effect <= 3 ? static_cast<CatcherBoosterData::EffectType>(effect)
                                                  : CatcherBoosterData::EffectType::spawnIgnore;
        // The effect chooses which member is the count, "target" for spawnIgnore and "lifesCount"
        // for the others, so effectType has to be settled first.
        b.count = eng::json::getInt(*item, b.effectType == CatcherBoosterData::EffectType::spawnIgnore ? "target" : "lifesCount");
        b.labelSpriteName = CatcherText(*item, "sticker");
        boosters.push_back(std::move(b));
      }
}

json::value CatcherDataAsset::ToJson() const {
  json::object o = HeadJson(*this);
  json::array r, f, b;
  for (const auto& x : rooms) r.push_back(RoomJson(x));
  for (const auto& x : fallingObjects) f.push_back(FallingJson(x));
  for (const auto& x : boosters) b.push_back(BoosterJson(x));
  o["rooms"] = std::move(r);
  o["fallingObjects"] = std::move(f);
  o["boosters"] = std::move(b);
  o["helpSripteName"] = CatcherArray(helpSripteName);
  o["helpDescription"] = CatcherArray(helpDescription);
  return o;
}

// Writes the same members as ToJson, but lays out the text by hand.
std::string CatcherDataAsset::ToText() const {
  // One room, item or booster a line, so that a changed one shows as one changed line.
  std::string head = eng::json::serialize(HeadJson(*this));
  // Drops the closing brace so the lists can be appended inside the same object; the brace comes
  // back in the return. The head always has members, so the comma that opens each list is valid
  // JSON.
  head.pop_back();
  std::string out = head;
  auto list = [&](const char* name, auto& items, auto toJson) {
    out += std::string(",\n \"") + name + "\": [";
    // The separator goes before an item: a bare line break for the first, a comma and a break for
    // later ones. That leaves no trailing comma, and an empty list comes out as [].
    for (std::size_t i = 0; i < items.size(); ++i) out += std::string(i ? ",\n  " : "\n  ") + eng::json::serialize(toJson(items[i]));
    out += "]";
  };
  list("rooms", rooms, RoomJson);
  list("fallingObjects", fallingObjects, FallingJson);
  list("boosters", boosters, BoosterJson);
  out += ",\n \"helpSripteName\": " + eng::json::serialize(CatcherArray(helpSripteName));
  out += ",\n \"helpDescription\": " + eng::json::serialize(CatcherArray(helpDescription));
  return out + "}\n";
}

// Only "rooms" is required to be there as an array; without it there is no asset. "fallingObjects"
// and "boosters" may be missing and then stay empty.
std::optional<CatcherDataAsset> CatcherDataAsset::FromJson(const json::value& v) {
  const json::value* rooms = eng::json::find(v, "rooms");
  if (!v.is_object() || !rooms || !rooms->is_array()) {
    eng::log::error("CatcherMiniGame: the catcher asset has no \"rooms\"; no catcher");
    return std::nullopt;
  }
  CatcherDataAsset a;
  a.ID = eng::json::getInt(v, "ID");
  a.openLevel = eng::json::getInt(v, "openLevel");
  a.iconView = eng::json::getString(v, "iconView");
  a.bSView = eng::json::getString(v, "bSView");
  a.lableView = eng::json::getString(v, "lableView");
  a.title = eng::json::getString(v, "title");
  a.description = eng::json::getString(v, "description");
  a.keyValuteSid = eng::json::getInt(v, "keyValuteSid");
  a.ticketSid = eng::json::getInt(v, "ticketSid");
  a.liveSid = eng::json::getInt(v, "liveSid");
  a.continueCost = eng::json::getInt(v, "continueCost");
  a.androidStartTime = eng::json::getInt64(v, "androidStartTime");
  a.androidEndTime = eng::json::getInt64(v, "androidEndTime");
  a.iosStartTime = eng::json::getInt64(v, "iosStartTime");
  a.iosEndTime = eng::json::getInt64(v, "iosEndTime");
  a.tryContinueWindow = eng::json::getInt(v, "tryContinueWindow");
  a.startLives = eng::json::getInt(v, "startLives");
  for (const json::value& r : rooms->get_array()) {
    CatcherRoomData d;
    d.order = eng::json::getInt(r, "order");
    d.roomTime = eng::json::getInt(r, "roomTime");
    d.needPointsCount = eng::json::getInt(r, "needPointsCount");
    d.rewardSids = CatcherIntList(eng::json::find(r, "rewardSids"));
    d.rewardCouns = CatcherIntList(eng::json::find(r, "rewardCouns"));
    d.goodFalingObjectsProcent = eng::json::getInt(r, "goodFalingObjectsProcent");
    d.fallingSpeed = eng::json::getFloat(r, "fallingSpeed");
    d.levelVisualEffects = CatcherTextList(eng::json::find(r, "levelVisualEffects"));
    d.fallingSids = CatcherIntList(eng::json::find(r, "fallingSids"));
    // The two lists are matched by index, so 3 sids with 2 counts would leave a reward without an
    // amount. One such room rejects the whole asset, not just the room.
    if (d.rewardSids.size() != d.rewardCouns.size()) {
      eng::log::error("CatcherMiniGame: a room of the catcher asset has rewards without counts; no catcher");
      return std::nullopt;
    }
    a.rooms.push_back(std::move(d));
  }
  // The braces fill the struct by position, so their order has to follow the field order of
  // CatcherFallingObjectData; two swapped integers would still compile.
  if (const json::value* list = eng::json::find(v, "fallingObjects"); list && list->is_array())
    for (const json::value& f : list->get_array())
      a.fallingObjects.push_back({eng::json::getInt(f, "sid"), eng::json::getInt(f, "pointsCount"),
                                  eng::json::getFloat(f, "fallingSpeed"), eng::json::getString(f, "name"),
                                  eng::json::getString(f, "view"), eng::json::getString(f, "description")});
  if (const json::value* list = eng::json::find(v, "boosters"); list && list->is_array())
    for (const json::value& b : list->get_array()) {
      CatcherBoosterData d;
      d.sid = eng::json::getInt(b, "sid");
      d.description = eng::json::getString(b, "description");
      d.price = eng::json::getInt(b, "price");
      d.time = eng::json::getInt(b, "time");
      d.count = eng::json::getInt(b, "count");
      d.labelSpriteName = eng::json::getString(b, "labelSpriteName");
      const int effect = eng::json::getInt(b, "effectType");
      // The same fallback as in the import, repeated because the asset is a file of its own and
      // may hold any number.
      d.effectType = effect >= 0 && effect <= 3 ? static_cast<CatcherBoosterData::EffectType>(effect)
                                                : CatcherBoosterData::EffectType::spawnIgnore;
      a.boosters.push_back(std::move(d));
    }
  a.helpSripteName = CatcherTextList(eng::json::find(v, "helpSripteName"));
  a.helpDescription = CatcherTextList(eng::json::find(v, "helpDescription"));
  return a;
}

// A missing asset and one that does not parse are logged apart, though the caller gets nullopt for
// both, as it does when FromJson refuses the content.
std::optional<CatcherDataAsset> CatcherDataAsset::Load() {
  if (!eng::Resources::Exists(kAssetPath)) {
    eng::log::error(std::string("CatcherMiniGame: no data asset ") + kAssetPath);
    return std::nullopt;
  }
  const auto doc = eng::Resources::LoadJson(kAssetPath);
  if (!doc) {
    eng::log::error(std::string("CatcherMiniGame: the data asset ") + kAssetPath + " is no JSON");
    return std::nullopt;
  }
  return FromJson(*doc);
}

// Accepts a record only when all three members are there, all read as numbers, and the ID is the
// one asked for. For id 1, {"ID": 1, "canEnter": 1, "openRoom": 0} passes; with "openRoom" -1 or
// "ID" 2 it gives nullopt.
std::optional<CatherSaveData> CatherSaveData::FromJson(const json::value& member, int id) {
  if (!member.is_object()) return std::nullopt;
  const json::value* savedId = eng::json::find(member, "ID");
  const json::value* canEnter = eng::json::find(member, "canEnter");
  const json::value* openRoom = eng::json::find(member, "openRoom");
  if (!savedId || !canEnter || !openRoom) return std::nullopt;
  // Doubles as the default for unreadable values, so a stored -1 is treated like text that is no
  // number.
  constexpr int kBad = -1;
  const int readId = eng::json::asInt(*savedId, kBad), enter = eng::json::asInt(*canEnter, kBad),
            room = eng::json::asInt(*openRoom, kBad);
  // A value that does not read, or a room before the first, is no record.
  if (readId != id || enter == kBad || room < 0 || readId == kBad) return std::nullopt;
  // Filled by position: the room comes before the entry flag, the reverse of the order in which
  // they were read.
  return CatherSaveData{id, room, enter};
}

}  // namespace sky
