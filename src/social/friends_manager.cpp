/*
 * Keeps one record per friend, with the free guest actions left, the time they refill and the
 * times of certain actions, and stores the table as JSON text in the preferences. ReadFriendData
 * has to run before SaveFriendData will write. During a visit the count in use lives in Stock:
 * CheckFreeGifts copies it there from the record, and SaveFriendData copies it back. Times are
 * seconds of the server clock, and days end at multiples of 86400.
 */
#include "social/friends_manager.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/top_panel.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// Without a clock the time is 0, so the midnight functions still give values: 86400 for the next
// and -86400 for the previous.
std::int64_t serverNow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

// A stored number, written as a JSON number or read back from its text; 0 (logged) otherwise.
std::int32_t storedNumber(const json::value* v, const std::string& what) {
  // A missing field is normal and gives 0 without a warning.
  if (!v) return 0;
  const std::optional<std::int64_t> n =
      v->is_string() ? eng::json::parseInt64(v->get_string()) : (v->is_number() ? std::optional(eng::json::asInt64(*v)) : std::nullopt);
  // The range is tested while the value is still 64 bits wide; narrowing first would let a large
  // number pass as a different one.
  if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max()) {
    eng::log::warning("FriendsManager: the stored " + what + " is no number; 0 is taken");
    return 0;
  }
  return std::int32_t(*n);
}

}  // namespace

// ---- one friend's record

std::optional<FriendGiftData::friendActions> FriendGiftData::getEnumAction(std::string_view name) {
  if (name == "CASTLE") return friendActions::CASTLE;
  if (name == "FAIR") return friendActions::FAIR;
  if (name == "NULL") return friendActions::NULL_;
  return std::nullopt;
}

// The inverse of getEnumAction. These names are the keys in the stored table, so both have to
// change together, and renaming one makes older records lose that action on reading.
const char* FriendGiftData::ActionName(friendActions action) {
  switch (action) {
    case friendActions::CASTLE: return "CASTLE";
    case friendActions::FAIR: return "FAIR";
    case friendActions::NULL_: return "NULL";
  }
  // Reached only by a value outside the enumerators, which is then stored as "NULL".
  return "NULL";
}

// Whether the action is new or known, its time becomes the next midnight.
void FriendGiftData::AddAction(friendActions action) {
  if (actionDic.contains(action))
    RefreshAction(action);
  else
    actionDic[action] = std::int32_t(FriendsManager::NextMidnight());
}

// Unlike AddAction, this does nothing for an action that has no entry.
void FriendGiftData::RefreshAction(friendActions action) {
  if (auto it = actionDic.find(action); it != actionDic.end()) it->second = std::int32_t(FriendsManager::NextMidnight());
}

// True when the action is free to use: never recorded, or its stored midnight has passed. At that
// exact second it is still blocked.
bool FriendGiftData::CheckAction(friendActions action) const {
  auto it = actionDic.find(action);
  return it == actionDic.end() || it->second < serverNow();
}

// ---- the table

FriendsManager* FriendsManager::instance() { return eng::SceneInstance<FriendsManager>::GetOrCreate("FriendsManager"); }

std::int64_t FriendsManager::NextMidnight() {
  const std::int64_t t = serverNow();
  // Cuts the time down to the start of its day and adds one day. At 100000 the remainder is 13600,
  // so the result is 86400 + 86400 = 172800; a time exactly on midnight gives the following one.
  return t - t % kDaySeconds + kDaySeconds;
}

std::int64_t FriendsManager::PreviousDayMidnight() {
  const std::int64_t t = serverNow();
  // This is the start of yesterday, not of today: 100000 gives 86400 - 86400 = 0.
  return t - t % kDaySeconds - kDaySeconds;
}

void FriendsManager::VisitFields(eng::FieldVisitor& v) { v.Field("freeGuestActionsADay", freeGuestActionsADay); }

void FriendsManager::Awake() {
  // The first instance to wake keeps the place; a later one does not replace it.
  if (!eng::SceneInstance<FriendsManager>::Exists()) eng::SceneInstance<FriendsManager>::Set(this);
}

// The pointer leads into the table itself, so changes through it are changes to the record. It is
// null for an unknown friend.
FriendGiftData* FriendsManager::Find(const std::string& key) {
  auto it = fIdAndGiftData.find(key);
  return it == fIdAndGiftData.end() ? nullptr : &it->second;
}

// Merges the stored table into memory, skipping what it cannot read entry by entry, and refills
// the visited friend's actions when the player is on a friend's island.
void FriendsManager::ReadFriendData() {
  read_ = true;
  const std::string text = eng::Prefs::GetString(kStoreKey, "");
  if (!text.empty()) {
    const std::optional<json::value> doc = eng::json::parse(text);
    const json::object* table = doc ? doc->if_object() : nullptr;
    if (!table) eng::log::error("FriendsManager: the stored \"Friends\" is no JSON object; no records are read");
    if (table)
      for (const auto& [key, stored] : *table) {
        const std::string id(key);
        // A record already in memory wins over the stored one, so reading again does not undo
        // changes made since.
        if (fIdAndGiftData.contains(id)) continue;
        const json::object* o = stored.if_object();
        if (!o) {
          eng::log::warning("FriendsManager: the stored record of " + eng::log::cut(id) + " is no object");
          continue;
        }
        FriendGiftData record;
        // The id comes from the table key; the "friendId" written inside the record is not read
        // back.
        record.friendId = id;
        if (const json::value* name = o->if_contains("friendName")) record.friendName = eng::json::asString(*name);
        record.freeGifts = storedNumber(o->if_contains("freeGifts"), "free actions of " + id);
        record.refreshTime = storedNumber(o->if_contains("refreshTime"), "refresh time of " + id);
        if (const json::value* actions = o->if_contains("actionDic"); actions && actions->is_object())
          for (const auto& [name, at] : actions->get_object()) {
            // An unknown action name is dropped with a warning, and the rest of the record is
            // kept.
            if (auto action = FriendGiftData::getEnumAction(std::string_view(name)))
              record.actionDic[*action] = storedNumber(&at, "action time of " + id);
            else
              eng::log::warning("FriendsManager: the stored action \"" + eng::log::cut(std::string(name)) +
                                "\" of " + id + " is unknown");
          }
        fIdAndGiftData.emplace(id, std::move(record));
      }
  }
  if (App* app = App::instance(); app && app->isFriendWorld) CheckFreeGifts();
}

void FriendsManager::AddFriend(const std::string& key, const std::string& name) {
  if (fIdAndGiftData.contains(key)) return;
  FriendGiftData record;
  record.friendId = key;
  record.friendName = name;
  record.freeGifts = freeGuestActionsADay;
  // A time already past, so the first CheckFreeGifts refills the record and CheckVisitToday does
  // not yet count it as visited.
  record.refreshTime = std::int32_t(PreviousDayMidnight());
  fIdAndGiftData.emplace(key, std::move(record));
}

// Refills the visited friend's free actions once their time has passed, then hands the count to
// Stock and has the top panel update. The panel comes last so that Stock already holds the new
// count.
void FriendsManager::CheckFreeGifts() {
  const UserController* uc = UserController::instance();
  const std::string key = uc ? uc->friendID : std::string();
  if (key.empty()) return;
  // A friend met first on their island gets a record here, then its refill.
  if (!fIdAndGiftData.contains(key)) AddFriend(key, "");
  FriendGiftData& record = fIdAndGiftData[key];
  // After a refill the time is the coming midnight, so further visits on the same day keep the
  // count that is left.
  if (record.refreshTime < serverNow()) {
    record.freeGifts = freeGuestActionsADay;
    record.refreshTime = std::int32_t(NextMidnight());
  }
  if (Stock* stock = Stock::instance()) stock->freeGuestFantasy = record.freeGifts;
  if (TopPanel* top = TopPanel::instance()) top->UpdateFreeGuestActions();
}

void FriendsManager::SaveFriendData() {
  // Until the table is read in this scene, the stored one is all there is: keep it.
  if (!read_) return;
  App* app = App::instance();
  const UserController* uc = UserController::instance();
  // Only the visited friend's count is taken from Stock, and only on a friend's island; elsewhere
  // that number belongs to no record being saved.
  if (app && app->isFriendWorld && uc)
    if (FriendGiftData* visited = Find(uc->friendID))
      if (const Stock* stock = Stock::instance()) visited->freeGifts = stock->freeGuestFantasy;
  json::object table;
  for (const auto& [key, record] : fIdAndGiftData) {
    json::object o;
    o["friendId"] = record.friendId;
    o["friendName"] = record.friendName;
    o["freeGifts"] = record.freeGifts;
    o["refreshTime"] = record.refreshTime;
    json::object actions;
    // Enumerators are written by name, so the stored text does not depend on their numeric order.
    for (const auto& [action, at] : record.actionDic) actions[FriendGiftData::ActionName(action)] = at;
    o["actionDic"] = std::move(actions);
    table[key] = std::move(o);
  }
  eng::Prefs::SetString(kStoreKey, json::serialize(table));
}

// Relies on CheckFreeGifts moving refreshTime to the next midnight on a visit: a time not yet
// passed means the friend was visited today. Unknown friends give false, and nothing is added to
// the table.
bool FriendsManager::CheckVisitToday(const std::string& key) const {
  auto it = fIdAndGiftData.find(key);
  return it != fIdAndGiftData.end() && it->second.refreshTime >= serverNow();
}

}  // namespace sky
