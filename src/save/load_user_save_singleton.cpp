/*
 * Turns the text of a fetched save into the key-value store's documents and then restarts the game
 * on the home island. Load drives it: it parses the answer, has the load* methods build three
 * documents (home world, all worlds, player state), hands them to ResetPlayerPrefs and loads the
 * scene. The small helpers below decide how strictly a member is read: Required throws
 * RestoreError, OrDefault falls back, AsInteger gives none. The ids in missions are shared state:
 * loadQuests fills them and loadSave reads them to set the tutorial phase, so they must be cleared
 * before each build.
 */
#include "save/load_user_save_singleton.h"

#include <boost/json.hpp>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

#include "core/asset_bundle_loader.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "save/user_controller.h"

namespace sky {

namespace json = boost::json;

namespace {

// Serves as a key inside "worlds", as the stored "LastSceneName" and as the scene to load, so the
// three uses have to stay the same text.
constexpr const char* kHomeIsland = "81";

// Only null and "" count as empty. An empty object, an empty list or 0 is a real value, so {}
// satisfies Required with JsonKind::Object.
bool IsEmpty(const json::value& v) { return v.is_null() || (v.is_string() && v.get_string().empty()); }

// The server keeps some members as texts that hold JSON ("event", "Clicker", the rush lists): such a
// text becomes the JSON it holds, a text of a number becomes the number, and any other text stays
// a text. Values are never spliced into the document as raw text.
json::value Unquote(const json::value& v) {
  // Opens one level only: a text nested inside the parsed result stays a text. The text "12" comes
  // back as the number 12, and an object passes through as it is.
  if (!v.is_string()) return v;
  if (auto parsed = eng::json::parse(v.get_string())) return std::move(*parsed);
  return v;
}

// The reference points into DATA, so the parsed answer must outlive every use of the result.
// UserRecord has the same rule.
const json::object& SaveRoot(const json::value& data) {
  const json::value* root = eng::json::path(data, {"data", "json"});
  if (!root || !root->is_object()) throw RestoreError("the answer has no \"data\" -> \"json\" object");
  return root->as_object();
}

const json::object& UserRecord(const json::value& data) {
  const json::value* user = SaveRoot(data).if_contains("user");
  if (!user || !user->is_object()) throw RestoreError("the save has no \"user\" record");
  return user->as_object();
}

// The shapes Required can insist on; Any switches the check off.
enum class JsonKind { Any, Object, Array, Number };

bool HasKind(const json::value& v, JsonKind kind) {
  switch (kind) {
    case JsonKind::Object: return v.is_object();
    case JsonKind::Array: return v.is_array();
    case JsonKind::Number: return v.is_number();
    case JsonKind::Any: return true;
  }
  return true;
}

// A member the load cannot do without: missing, empty or of the wrong shape fails the restore.
json::value Required(const json::object& from, std::string_view key, std::string_view member, JsonKind kind) {
  // KEY is what gets looked up; MEMBER only names it in the error message.
  const json::value* v = from.if_contains(key);
  if (!v || IsEmpty(*v)) throw RestoreError("the save lacks \"" + std::string(member) + "\"");
  // The shape is tested after unquoting, so a level stored as the text "7" passes as a Number and
  // lands in the document as 7.
  json::value out = Unquote(*v);
  if (!HasKind(out, kind)) throw RestoreError("the save's \"" + std::string(member) + "\" has the wrong shape");
  return out;
}

// A member with a default for when it is missing, null or an empty text.
json::value OrDefault(const json::object& from, std::string_view key, json::value def) {
  // There is no shape check here: a present value of an unexpected kind is passed on and does not
  // fall back to DEF.
  const json::value* v = from.if_contains(key);
  if (!v || IsEmpty(*v)) return def;
  return Unquote(*v);
}

// Gives an int only when the value fits exactly. 12 and 12.0 give 12, while 12.5 and 3000000000
// give none; a text is parsed and held to the same range.
std::optional<int> AsInteger(const json::value& v) {
  if (v.is_int64() || v.is_uint64()) {
    std::int64_t n = v.is_int64() ? v.get_int64() : static_cast<std::int64_t>(v.get_uint64());
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_double()) {
    double d = v.get_double();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined behaviour. The isfinite test turns away NaN and the infinities.
    if (!std::isfinite(d) || std::trunc(d) != d || d < INT_MIN || d > INT_MAX) return std::nullopt;
    return static_cast<int>(d);
  }
  if (v.is_string()) {
    auto n = eng::json::parseInt64(v.get_string());
    if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
    return static_cast<int>(*n);
  }
  return std::nullopt;
}

// A stored value read back with its type, through the typed facade.
std::optional<eng::StoreValue> ReadRaw(const std::string& key) {
  // The type is found by probing: a getter that hands back the default it was given is taken to
  // mean that the key holds another type. The order is text, int, float.
  if (!eng::Prefs::HasKey(key)) return std::nullopt;
  static const std::string kNone = std::string("\x01none\x01");
  std::string s = eng::Prefs::GetString(key, kNone);
  if (s != kNone) return eng::StoreValue(std::move(s));
  // Two different defaults tell a stored int from a missing one without reserving any value. A
  // stored 5 reads as 5 and 5, even a stored INT_MIN reads the same twice, while a key of another
  // type reads as INT_MIN and INT_MAX.
  int a = eng::Prefs::GetInt(key, INT_MIN), b = eng::Prefs::GetInt(key, INT_MAX);
  if (a == b) return eng::StoreValue(a);
  float f = eng::Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(f)) return eng::StoreValue(f);
  return std::nullopt;
}

// The counterpart of ReadRaw: the variant's alternative picks the setter, so a key comes back
// under the type it was read with.
void WriteRaw(const std::string& key, const eng::StoreValue& value) {
  if (auto* s = std::get_if<std::string>(&value))
    eng::Prefs::SetString(key, *s);
  else if (auto* i = std::get_if<int>(&value))
    eng::Prefs::SetInt(key, *i);
  else
    eng::Prefs::SetFloat(key, std::get<float>(value));
}

}  // namespace

LoadUserSaveSingleton& LoadUserSaveSingleton::Instance() { return eng::Lazy<LoadUserSaveSingleton>::Get(); }

const std::vector<std::string>& LoadUserSaveSingleton::KeptKeys() {
  // Without these a restore would drop the downloaded bundles' versions (a full download again),
  // the chosen language and the sound and vibration switches.
  static const std::vector<std::string> keys = {"bundleVersionData", "sidToBundleNameDependency", "CurrentLanguage",
                                                "PlaySoundEfx",      "PlaySoundMusic",            "isVibrationOn"};
  return keys;
}

// Looks at the envelope only. A text that passes can still be refused by Load when a member inside
// is missing or misshapen.
bool LoadUserSaveSingleton::LooksLikeSave(std::string_view text) {
  auto data = eng::json::parse(text);
  if (!data || !data->is_object()) return false;
  const json::value* root = eng::json::path(*data, {"data", "json"});
  return root && root->is_object();
}

// Goes through loadAllWorlds for its checks, which is why the at() lookups find their keys. The
// result is an object with the single member "81".
json::value LoadUserSaveSingleton::loadBaseWorld(const json::value& data) const {
  json::value worlds = loadAllWorlds(data).as_object().at("worlds");
  json::object out;
  out[kHomeIsland] = worlds.as_object().at(kHomeIsland);
  return out;
}

// Keeps the "worlds" wrapper in the result, which loadBaseWorld relies on. The home island must be
// an object itself; a text holding JSON is not opened for it.
json::value LoadUserSaveSingleton::loadAllWorlds(const json::value& data) const {
  json::value worlds = Required(SaveRoot(data), "worlds", "worlds", JsonKind::Object);
  const json::value* home = worlds.as_object().if_contains(kHomeIsland);
  if (!home || !home->is_object()) throw RestoreError("the save has no home island \"81\"");
  json::object out;
  out["worlds"] = std::move(worlds);
  return out;
}

json::value LoadUserSaveSingleton::loadAchievements(const json::value& data) const {
  return OrDefault(SaveRoot(data), "ach", json::object());
}

// Builds one record per quest and appends its id to missions, which is not cleared here. A quest
// {"1":"5","2":3,"finished":"1"} becomes {"finish":1,"missionAndCount":{"1":5,"2":3}}, stored as a
// text under the quest's id.
json::value LoadUserSaveSingleton::loadQuests(const json::value& data) {
  const json::value* quests = SaveRoot(data).if_contains("quest");
  if (!quests || !quests->is_object()) throw RestoreError("the save lacks \"quest\"");
  json::object out;
  for (const auto& [id, quest] : quests->as_object()) {
    if (!quest.is_object()) throw RestoreError("the save's quest " + std::string(id) + " is not an object");
    missions.emplace_back(id);
    const json::object& q = quest.as_object();
    json::object missionAndCount;
    // Missions are expected under "1", "2" and so on without gaps, so their count is the member
    // count less "finished". The three members of the example above give 2, and the loop reads "1"
    // and "2". A number without a member is written as 0.
    std::size_t count = q.size() - (q.contains("finished") ? 1 : 0);
    for (std::size_t i = 1; i <= count; ++i) {
      std::string key = std::to_string(i);
      const json::value* n = q.if_contains(key);
      missionAndCount[key] = n ? Unquote(*n) : json::value(0);
    }
    json::object record;
    const json::value* finished = q.if_contains("finished");
    record["finish"] = finished && !IsEmpty(*finished) ? Unquote(*finished) : json::value(0);
    record["missionAndCount"] = std::move(missionAndCount);
    // The quest engine keeps each quest's progress as a JSON text.
    out[id] = json::serialize(record);
  }
  return out;
}

// Combines two levels of the answer: "stock", the quests and the achievements come from the root,
// the rest from the "user" record. Members read with Required abort the whole restore, while the
// others get a default.
json::value LoadUserSaveSingleton::loadSave(const json::value& data) {
  const json::object& root = SaveRoot(data);
  const json::object& user = UserRecord(data);
  json::object doc;
  doc["stock"] = Required(root, "stock", "stock", JsonKind::Object);
  doc["levels"] = Required(user, "level", "level", JsonKind::Number);
  // Has to run before the tutorial check further down, which looks through the ids this call puts
  // in missions.
  doc["quests"] = loadQuests(data);
  doc["achivements"] = loadAchievements(data);
  doc["shop"] = Required(user, "shop", "shop", JsonKind::Object);
  doc["shipHold"] = OrDefault(user, "shipHold", json::object());
  doc["shipLevel"] = OrDefault(user, "shipLevel", 0);
  doc["portLevel"] = Required(user, "portLevel", "portLevel", JsonKind::Number);
  doc["buyedCharacters"] = Required(user, "buyedCharacters", "buyedCharacters", JsonKind::Array);
  doc["instances"] = Required(user, "instances", "instances", JsonKind::Object);
  // These are the "worlds" of the user record, a list, and not the root's "worlds" object that
  // loadAllWorlds reads.
  doc["openZones"] = Required(user, "worlds", "worlds", JsonKind::Array);
  doc["trades"] = json::object();
  doc["actions"] = OrDefault(user, "actions", json::object());
  doc["bigsale"] = OrDefault(user, "bigsale", json::object());
  doc["sales"] = OrDefault(user, "sales", json::object());
  // An empty "newSale" is an empty text, as the load reads it; a document holds each member once.
  if (const json::value* sale = user.if_contains("newSale"))
    doc["newSale"] = IsEmpty(*sale) ? json::value("") : Unquote(*sale);
  else
    doc["newSale"] = json::object();
  doc["bulks"] = OrDefault(user, "bulks", json::object());
  bool tutorialDone = false;
  for (const auto& m : missions) tutorialDone = tutorialDone || m == QUEST_ID_AFTER_TUTORIAL;
  // A save with quest "2" in its list gets -1, any other save gets 1. The quest's presence is
  // enough; its "finish" value is not looked at.
  doc["tPhase"] = tutorialDone ? -1 : 1;
  doc["showRateWind"] = "yes";
  doc["showFBWind"] = "yes";
  doc["newUpdateQuests"] = OrDefault(user, "newUpdateQuests", json::array());
  doc["calendarGifts"] = OrDefault(user, "calendarGifts", json::object());
  doc["collectedReward"] = OrDefault(user, "collectedReward", json::array());
  doc["additionalIslands"] = OrDefault(user, "additionalIslands", json::object());
  doc["event"] = OrDefault(user, "event", json::object());
  doc["mBox"] = OrDefault(user, "mBox", json::object());
  doc["rewardedVideo"] = OrDefault(user, "rewardedVideo", json::object());
  doc["freebie"] = OrDefault(user, "freebie", json::object());
  for (const char* rush : {"RushCooldownFriends", "RushChoosedFriends", "RushLastKick", "RushTimeOfLastKick"}) {
    const json::value* v = user.if_contains(rush);
    // A present but empty member becomes {} and the loop goes on; only an absent one ends it.
    // Without "RushLastKick" the document holds just the two friends members.
    doc[rush] = v && !IsEmpty(*v) ? Unquote(*v) : json::value(json::object());
    if (!v) break;  // the rush members after a missing one are left out
  }
  doc["Clicker"] = OrDefault(user, "Clicker", json::object());
  doc["gameRatingSave"] = OrDefault(user, "gameRatingSave", json::object());
  return doc;
}

// Runs inside ResetPlayerPrefs after the store has been cleared, so a missing user record is
// caught here: a RestoreError leaving this method would skip the commit.
void LoadUserSaveSingleton::SetRush(const json::value& data) {
  const json::object* user = nullptr;
  try {
    user = &UserRecord(data);
  } catch (const RestoreError& e) {
    eng::log::warning(std::string("Rush : ") + e.what());
    return;
  }
  for (const char* key : {"RushCooldownFriends", "RushChoosedFriends"}) {
    const json::value* v = user->if_contains(key);
    if (!v) {
      eng::log::warning(std::string(key) + " : the member is missing");
      continue;
    }
    // A text is stored as it is, because serialising it would wrap it in another pair of quotes.
    // Any other value is stored as its JSON text.
    eng::Prefs::SetString(key, v->is_string() ? std::string(v->get_string()) : json::serialize(*v));
  }
  for (const char* key : {"RushLastKick", "RushTimeOfLastKick"}) {
    const json::value* v = user->if_contains(key);
    std::optional<int> n = v ? AsInteger(*v) : std::nullopt;
    if (!n) {
      eng::log::warning(std::string(key) + " : " + (v ? "not an integer" : "the member is missing"));
      continue;
    }
    eng::Prefs::SetInt(key, *n);
  }
}

// Works in three steps: read the values to carry over, clear the store, write everything back and
// commit once. A new key that must survive a restore has to be read above DeleteAll and written
// below it, or be listed in KeptKeys.
bool LoadUserSaveSingleton::ResetPlayerPrefs(const json::value& data, const json::value& baseWorld,
                                             const json::value& allWorlds, const json::value& playerSave) {
  // Everything is read and built before the store is cleared, so nothing below can fail halfway.
  const json::object empty;
  // Without a user record the lookups below run on an empty object and give none, so the method
  // needs no separate path for that case.
  const json::object* user = &empty;
  try {
    user = &UserRecord(data);
  } catch (const RestoreError&) {
  }
  auto integer = [&](const char* key) -> std::optional<int> {
    const json::value* v = user->if_contains(key);
    return v ? AsInteger(*v) : std::nullopt;
  };

  const int needConnectFB = eng::Prefs::GetInt("needConnectFB", 0);
  const int needConnectGooglePlay = eng::Prefs::GetInt("needConnectGooglePlay", 0);
  const int createtime = eng::Prefs::GetInt("createtime", 0);
  const int timeForCalendarShine = eng::Prefs::GetInt("timeForCalendarShine", 0);
  // Only keys that exist are collected, so an absent one stays absent after the restore. The four
  // integers above differ: they are written back as 0 when they were not set.
  std::vector<std::pair<std::string, eng::StoreValue>> kept;
  for (const auto& key : KeptKeys())
    if (auto v = ReadRaw(key)) kept.emplace_back(key, std::move(*v));

  // The two counters treat failure differently: an unreadable "vip" is written as 0, while an
  // unreadable "orders" leaves "zeroPriceCount" unset.
  std::optional<int> vip = integer("vip");
  if (!vip) eng::log::warning("vip not parsed, written as 0");
  std::optional<int> orders = integer("orders");
  std::optional<std::string> additionalIslands;
  if (const json::value* islands = user->if_contains("additionalIslands")) {
    json::value v = Unquote(*islands);
    if (v.is_object()) additionalIslands = json::serialize(v);
  }
  const std::string userText = json::serialize(playerSave);
  const std::string baseText = json::serialize(baseWorld);
  const std::string allText = json::serialize(allWorlds);

  eng::Prefs::DeleteAll();
  eng::Prefs::SetInt("needConnectFB", needConnectFB);
  eng::Prefs::SetInt("needConnectGooglePlay", needConnectGooglePlay);
  eng::Prefs::SetInt("createtime", createtime);
  for (const auto& [key, value] : kept) WriteRaw(key, value);
  eng::Prefs::SetString("LastSceneName", kHomeIsland);
  eng::Prefs::SetInt("clickRateButton?", 1);
  eng::Prefs::SetInt("timeForCalendarShine", timeForCalendarShine);
  eng::Prefs::SetString("User", userText);
  eng::Prefs::SetString("UserCurrendWorld", baseText);
  eng::Prefs::SetString("AllWorlds", allText);
  eng::Prefs::SetInt("vip", vip.value_or(0));
  if (orders)
    eng::Prefs::SetInt("zeroPriceCount", *orders);
  else
    eng::log::warning("Orders not parsed ");
  if (additionalIslands)
    eng::Prefs::SetString("AdditionalIslands", *additionalIslands);
  else
    eng::log::warning("AdditionalIslands is broken ");
  SetRush(data);
  // The choice is made: in the same commit, so a restored save never asks again.
  eng::Prefs::SetInt("needSyncSave", 1);
  const bool saved = eng::Prefs::Save();
  if (!saved) eng::log::error("LoadSave: the restored save could not be committed yet; the next save retries");
  // The scene still running until "81" loads must not save over the restored state, which is whole:
  // no refused travel of the old one holds the next islands back any more.
  if (UserController* uc = UserController::instance()) uc->DontSave = true;
  UserController::travelSaveRefused() = false;
  return saved;
}

bool LoadUserSaveSingleton::Load(std::string_view JSONStr) {
  // loadQuests appends, so ids left from an earlier call could otherwise mark the tutorial of this
  // save as finished.
  missions.clear();
  auto data = eng::json::parse(JSONStr);
  if (!data || !LooksLikeSave(JSONStr)) {
    eng::log::error("LoadSave: the answer is not a save; the current save is kept");
    return false;
  }
  json::value baseWorld, allWorlds, playerSave;
  try {
    baseWorld = loadBaseWorld(*data);
    allWorlds = loadAllWorlds(*data);
    playerSave = loadSave(*data);
  } catch (const std::exception& e) {
    // Catches every standard exception, not just RestoreError. The store has not been written at
    // this point, so returning is enough to keep the current save.
    eng::log::error(std::string("LoadSave: ") + e.what() + "; the current save is kept");
    return false;
  }
  // The result is not used: a failed commit is logged inside, and the home island is loaded either
  // way.
  ResetPlayerPrefs(*data, baseWorld, allWorlds, playerSave);
  AssetBundleLoader::ClearLoadedBundlesList();
  eng::SceneManager::LoadScene(kHomeIsland);
  return true;
}

std::optional<std::string> LoadUserSaveSingleton::readJSONFromFile() {
  std::ifstream in("SERVER_USER_SAVE");
  if (!in) {
    eng::log::error("Exception: cannot open SERVER_USER_SAVE");
    return std::nullopt;
  }
  // getline drops the line breaks and nothing is put in their place. JSON allows no raw line break
  // inside a string, so joining the lines does not change its texts.
  std::string out, line;
  while (std::getline(in, line)) out += line;
  // Reaching the end of the file also stops the loop but does not set bad(), so only a real read
  // error gives none. An empty file gives an empty text.
  if (in.bad()) {
    eng::log::error("Exception: cannot read SERVER_USER_SAVE");
    return std::nullopt;
  }
  return out;
}

}  // namespace sky
