// The profile push record: what the server keeps per user id. Member order is part of the format.
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include "core/device_info.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "events/calendar_window_controller.h"
#include "events/game_rating_manager.h"
#include "offers/rewarded_video_manager.h"
#include "offers/sales_manager.h"
#include "periphery/statistics_collector.h"
#include "progression/achivement_manager.h"
#include "progression/mbox_manager.h"
#include "quests/quest_item_data.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/freebie_manager.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

// Keys become decimal text in ascending numeric order, since the map is sorted and the object
// keeps insertion order: {12: 1, 7: 2} gives {"7": 2, "12": 1}. An empty map gives {}.
json::object sidCountsToJson(const std::map<int, int>& counts) {
  json::object o;
  o.reserve(counts.size());
  for (const auto& [sid, count] : counts) o.emplace(std::to_string(sid), count);
  return o;
}

// A text or null when unset.
json::value textOrNull(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return json::value(*text);
}

// The member of the saved "User" document, or null.
const json::value* savedMember(std::string_view member) {
  // The result points into the saved document, so callers copy or serialize it at once and do not
  // keep it. Null stands both for a missing controller and for a missing member.
  const UserController* uc = UserController::instance();
  return uc ? uc->savedUserDocument().if_contains(member) : nullptr;
}

// What a feature holds, else what the save last wrote for it, else EMPTY: features that have not
// landed hold nothing, and the server should get the player's real state rather than a blank.
json::value heldOrSaved(std::optional<json::value> held, std::string_view savedName, json::value empty) {
  // EMPTY has two jobs: it is the last resort, and its kind is the kind a saved value must have.
  // With an empty array passed for "collectedReward", a saved object under that name is ignored
  // and [] is sent. A held value is taken as it is, whatever its kind.
  if (held) return std::move(*held);
  if (const json::value* saved = savedMember(savedName); saved && saved->kind() == empty.kind()) return *saved;
  return empty;
}

}  // namespace

// Members appear in the order they are first assigned, so moving a line here changes the format.
// Without a UserController its levels become 0 and its lists empty, but a Stock must exist, as it
// is read without a test. The call is not a pure read: it may store the create time and call
// ConnectToGooglePlay.
json::object SocialNetworking::PushUserData() {
  UserController* uc = UserController::instance();
  Stock* stock = Stock::instance();
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  json::object user;

  user["uID"] = uId;
  user["platform"] = StatisticsCollector::GetPlatform();
  const int vip = eng::Prefs::GetInt(kVipKey, 0);
  // "pay" is present only from vip 1 upwards, while "vip" further down is written for every
  // player, 0 included.
  if (vip >= 1) user["pay"] = vip;
  user["friends"] = eng::Prefs::GetInt(kAllFriendsCountKey, 0);
  // A stored 0 means that no time has been set yet. The time is stored in the same step, so one
  // record carries "createtime" and later ones leave the member out.
  if (eng::Prefs::GetInt(kCreateTimeKey, 0) == 0) {
    const auto now = static_cast<int>(UnixTime::CurrentTime());
    eng::Prefs::SetInt(kCreateTimeKey, now);
    user["createtime"] = now;
  }
  // Until the neighbors are loaded these five members are absent, which differs from null: inside
  // the branch an unset id, sex or aka is sent as null. "year" travels as text, so an unknown age
  // is "0". "aka" is the raw field; the "user" default is there only if GetAka has stored it
  // before.
  if (friends && friends->IsNeighborsLoaded()) {
    user["fk"] = textOrNull(platformId);
    user["year"] = std::to_string(year);
    user["sex"] = textOrNull(sex);
    user["photo"] = EncodingPhotoLink(UserPictureLink());
    user["aka"] = textOrNull(aka);
  } else if (CheckNeedConectionToGameServices()) {
    ConnectToGooglePlay();
  }
  user["level"] = uc ? uc->userLevel : 0;
  // These are the numbers of the open zones. The "worlds" member beside "user" in the full record
  // is a different thing and holds the island data.
  json::array zones;
  if (uc)
    for (int zone : uc->openZones) zones.emplace_back(zone);
  user["worlds"] = std::move(zones);
  user["shipHold"] = sidCountsToJson(stock->shipSidAndCount);
  user["shipLevel"] = uc ? uc->shipLevel : 0;
  user["portLevel"] = uc ? uc->portLevel : 0;
  user["buyedCharacters"] = uc ? uc->openCharacters.SaveList() : json::array();
  json::object instances;
  // Each room's data stays a JSON string; it is not parsed into nested members.
  if (uc)
    for (const auto& [room, text] : uc->instanceData) instances[room] = text;
  user["instances"] = std::move(instances);
  user["vip"] = vip;
  user["shop"] = sidCountsToJson(stock->shopData);
  MBoxManager* chests = MBoxManager::instance();
  // A null manager and a manager that holds nothing are treated alike: both lead to the saved
  // member and then to {}.
  user["mBox"] = heldOrSaved(chests ? chests->GetChestData() : std::nullopt, "mBox", json::object());
  const RewardedVideoManager* ads = RewardedVideoManager::instance();
  user["rewardedVideo"] = heldOrSaved(ads ? ads->GetSaveData() : std::nullopt, "rewardedVideo", json::object());
  json::object device;
  const DeviceInfo info;  // built afresh: it carries the server time now
  for (const auto& [key, text] : info.GetDeviceInfo()) device[key] = text;
  user["deviceInfo"] = std::move(device);
  json::array newQuests;
  if (QuestManager* quests = QuestManager::instance())
    for (int id : quests->GetNewQuests()) newQuests.emplace_back(id);
  user["newUpdateQuests"] = std::move(newQuests);
  user["calendarGifts"] =
      heldOrSaved(CalendarWindowController::GetCalendarDataToSave(), "calendarGifts", json::object());
  user["collectedReward"] =
      heldOrSaved(CalendarWindowController::GetRewardDataToSave(), "collectedReward", json::array());
  user["orders"] = eng::Prefs::GetInt(kZeroPriceCountKey, 0);
  user["additionalIslands"] = eng::Prefs::GetString("AdditionalIslands", "");
  // These two travel as JSON texts inside strings.
  for (const char* member : {"event", "Clicker"})
    if (const json::value* saved = savedMember(member)) user[member] = eng::json::serialize(*saved);
  // The archive name serves three times: as the key asked of SalesManager, as the saved member to
  // fall back on and as the member written here.
  for (const char* archive : {"actions", "sales", "bigsale", "bulks"})
    user[archive] = heldOrSaved(SalesManager::instance()->ArchiveSaveData(archive), archive, json::object());
  user["newSale"] = eng::Prefs::GetString("newSale", "");
  const FreebieManager* ladder = FreebieManager::instance();
  std::optional<std::string> freebie = ladder ? ladder->GetLastRewardToSave() : std::nullopt;
  // The saved text is used only when the ladder gives nothing, and only if it is a string. An
  // empty text from the ladder still counts as given. With neither source "-1" is sent.
  if (!freebie)
    if (const json::value* saved = savedMember("freebie"); saved && saved->is_string())
      freebie = std::string(saved->get_string());
  user["freebie"] = freebie.value_or("-1");
  user["RushCooldownFriends"] = eng::Prefs::GetString("RushCooldownFriends", "");
  user["RushChoosedFriends"] = eng::Prefs::GetString("RushChoosedFriends", "");
  user["RushLastKick"] = eng::Prefs::GetInt("RushLastKick", 0);
  user["RushTimeOfLastKick"] = eng::Prefs::GetInt("RushTimeOfLastKick", 0);
  user["gameRatingSave"] =
      heldOrSaved(GameRatingManager::instance() ? GameRatingManager::instance()->gameRatingSaveData() : std::nullopt,
                  "gameRatingSave", json::object());
  return user;
}

// The caller's storage is passed down so that the island data can be built directly in its arena.
// It must outlive the returned value.
json::value SocialNetworking::PushUserWorld(const json::storage_ptr& sp) {
  return WorldManager::instance()->GetWorldData(sp);
}

json::array SocialNetworking::PushFriendsList() const {
  json::array ids;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    for (const auto& [key, data] : friends->GetAllFriends()) ids.emplace_back(key);
  return ids;
}

// Uses the same friend keys as PushFriendsList, here with the name and the friend's socKey, which
// goes out as "uid".
json::object SocialNetworking::PushFriendsData() const {
  json::object out;
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    for (const auto& [key, data] : friends->GetAllFriends())
      out[key] = json::object{{"aka", data.aka}, {"uid", data.socKey}};
  return out;
}

json::object SocialNetworking::PushUserQuests() const {
  json::object out;
  const UserController* uc = UserController::instance();
  if (!uc) return out;
  // One unreadable record is logged and left out; the remaining quests are still pushed.
  for (const auto& [id, text] : uc->questData) {
    const std::optional<QuestItemData> record = QuestItemData::FromSavedText(text);
    if (!record) {
      eng::log::error("SocialNetworking: the saved record of quest " + id + " cannot be read; it is not pushed");
      continue;
    }
    json::object quest;
    quest["finished"] = record->finish;
    // Missions are numbered by their position, not by their stored number: the pairs (4, 2) and
    // (9, 0) become "1": 2 and "2": 0. The result therefore depends on the order in which
    // missionAndCount is walked.
    int mission = 1;
    for (const auto& [number, count] : record->missionAndCount) quest[std::to_string(mission++)] = count;
    out[id] = std::move(quest);
  }
  return out;
}

json::object SocialNetworking::PushUserStock() const { return sidCountsToJson(Stock::instance()->GetStock(false)); }

std::optional<json::object> SocialNetworking::PushUnitData(const std::string& unitId) const {
  const UserController* uc = UserController::instance();
  const UnitData* record = uc ? uc->unitData.Find(unitId) : nullptr;
  if (!record) return std::nullopt;
  // The nesting is built from the inside out, each finished level being moved into the next. The
  // controller is known to exist from here on, because the record was found through it.
  json::object units;
  units[unitId] = record->ToJson();
  json::object world;
  world["units"] = std::move(units);
  json::object worlds;
  worlds[uc->SceneName()] = std::move(world);
  json::object data;
  data["worlds"] = std::move(worlds);
  return data;
}

json::value SocialNetworking::PushUserAchivements() const {
  return heldOrSaved(AchivementManager::instance()->achivementsSaveData(), "achivements", json::object());
}

// The same map that PushUserData writes as "shop"; the full record takes it from there and does
// not call this.
json::object SocialNetworking::PushShopData() const { return sidCountsToJson(Stock::instance()->shopData); }

std::string SocialNetworking::BuildPushRecord() {
  // The island documents are the bulk of it: built in one arena, dropped in one go.
  json::monotonic_resource arena;
  // The pointer does not own the arena, so the arena has to be declared before everything that
  // uses it and is destroyed last. Only the worlds are given this storage; the other parts are
  // built on the default one and copied in when assigned, because a move between different
  // storages is a copy. The returned text is a string of its own and refers to nothing in the
  // arena.
  json::storage_ptr sp(&arena);
  json::object record(sp);
  record["user"] = PushUserData();
  record["worlds"] = PushUserWorld(sp);
  record["ach"] = PushUserAchivements();
  record["friendsIDs"] = PushFriendsList();
  record["friends"] = PushFriendsData();
  record["quests"] = PushUserQuests();
  record["stock"] = PushUserStock();
  return eng::json::serialize(record);
}

}  // namespace sky
