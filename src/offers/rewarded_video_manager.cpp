/*
 * Decides when a rewarded video is offered, plays it and pays for it. LoadData fills data (the
 * setup) and save (the player's counts) first, since the other steps work from both. The CheckAds
 * loop then starts new days and lets IsCanShowAds switch canShow, which the icon and ShowWindow
 * follow. An accepted offer goes through ShowVideo and ShowAds to HandleShowResult, and a video
 * watched to the end goes on to OpenGiftWindow, which grants the goods, advances the counts and
 * saves. StartShow runs beside this and keeps the service initialised.
 */
#include "offers/rewarded_video_manager.h"

#include <boost/json.hpp>

#include <stdexcept>
#include <string>

#include "core/app.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/rewarded_video.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/templates.h"
#include "offers/ads_gift_window.h"
#include "offers/ads_windows.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/top_panel.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr std::int64_t kVideoDay = 86400;

// FALLBACK serves a missing key and is also handed to asInt for a value that is there.
int videoInt(const json::value& obj, std::string_view key, int fallback = 0) {
  const json::value* v = eng::json::find(obj, key);
  return v ? eng::json::asInt(*v, fallback) : fallback;
}

// A configuration number given as text (or as a number); throws for anything else.
int configInt(const json::value& entry, std::string_view key) {
  const json::value* v = eng::json::find(entry, key);
  if (!v) throw std::runtime_error("\"" + std::string(key) + "\" is missing");
  // A number must be stored as a signed integer: 30 passes, 30.0 is a double and reaches the throw
  // at the end. The text "30" goes through parseInt64 instead.
  if (v->is_int64()) return static_cast<int>(v->as_int64());
  if (v->is_string())
    if (auto n = eng::json::parseInt64(std::string(v->as_string())); n) return static_cast<int>(*n);
  throw std::runtime_error("\"" + std::string(key) + "\" is not a whole number");
}

// Without a clock the time is 0, so callers need no null check.
std::int64_t videoClockNow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->serverTime : 0;
}

// The first multiple of a day strictly after T: 90000 gives 90000 - 3600 + 86400 = 172800, and
// 86400, itself a midnight, gives 172800 too.
int videoNextMidnight(std::int64_t t) { return static_cast<int>(t - t % kVideoDay + kVideoDay); }

}  // namespace

// Lenient, unlike UpdateData: only a value that is not an object is refused. A missing number
// becomes 0 and a missing list leaves treasures without entries.
std::optional<RewardedVideoDataAsset> RewardedVideoDataAsset::FromJson(const json::value& v) {
  if (!v.is_object()) {
    eng::log::error("RewardedVideoManager: the rewarded-video setup is not an object");
    return std::nullopt;
  }
  RewardedVideoDataAsset d;
  d.ID = videoInt(v, "ID");
  if (const json::value* list = eng::json::find(v, "treasures"); list && list->is_array())
    for (const json::value& t : list->as_array()) d.treasures.push_back(eng::json::asString(t));
  d.coldawnTime = videoInt(v, "coldawnTime");
  d.oneTimeMaxVideCount = videoInt(v, "oneTimeMaxVideCount");
  d.firstTreasure = eng::json::getString(v, "firstTreasure");
  return d;
}

json::value RewardedVideoDataAsset::ToJson() const {
  json::array list;
  for (const std::string& t : treasures) list.emplace_back(t);
  return json::object{{"ID", ID},
                      {"treasures", std::move(list)},
                      {"coldawnTime", coldawnTime},
                      {"oneTimeMaxVideCount", oneTimeMaxVideCount},
                      {"firstTreasure", firstTreasure}};
}

std::string RewardedVideoDataAsset::ToText() const {
  // Held in a local because the loop walks its members by reference; they must outlive the whole
  // loop.
  const json::value all = ToJson();
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : all.get_object()) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    // The key goes through the serializer as well, so it is quoted and escaped like any JSON text.
    out += eng::json::serialize(json::value(json::string(key))) + ": " + eng::json::serialize(value);
  }
  out += "\n}\n";
  return out;
}

// All or nothing: the values are read into locals first, and any missing or mistyped one throws
// std::runtime_error with this object unchanged. ID is not touched, so records saved under it
// still pass CheckSaveValid. The key names, "viewCouunt" included, must match the configuration
// letter for letter.
void RewardedVideoDataAsset::UpdateData(const json::value& config) {
  const json::value* storage = eng::json::find(config, "storage");
  const json::value* entry = storage ? eng::json::find(*storage, RewardedVideoManager::kConfigEntry) : nullptr;
  if (!entry || !entry->is_object())
    throw std::runtime_error(std::string("the configuration has no \"storage\" \"") +
                             RewardedVideoManager::kConfigEntry + "\" object");
  const json::value* list = eng::json::find(*entry, "treasures");
  if (!list || !list->is_array()) throw std::runtime_error("\"treasures\" is not an array");
  std::vector<std::string> names;
  for (const json::value& t : list->as_array()) {
    if (!t.is_string()) throw std::runtime_error("an entry of \"treasures\" is not a text");
    names.emplace_back(t.as_string());
  }
  const json::value* first = eng::json::find(*entry, "sTreasure");
  if (!first || !first->is_string()) throw std::runtime_error("\"sTreasure\" is not a text");
  const int cool = configInt(*entry, "coolDown");
  const int count = configInt(*entry, "viewCouunt");
  // Nothing from the configuration is checked after this point, so a refused entry cannot leave
  // half of the fields updated.
  treasures = std::move(names);
  coldawnTime = cool;
  oneTimeMaxVideCount = count;
  firstTreasure = std::string(first->as_string());
}

// FromJson reads these same keys. A key renamed on one side only would silently come back as its
// fallback.
json::value RewardedVideoSaveData::ToJson() const {
  return json::object{{"ID", ID},
                      {"rewardID", rewardID},
                      {"coldawnEndTime", coldawnEndTime},
                      {"currVideoCount", currVideoCount},
                      {"dailyVideoCount", dailyVideoCount},
                      {"resetDailyVidoCountTime", resetDailyVidoCountTime},
                      {"getFirstAdsReward", getFirstAdsReward}};
}

RewardedVideoSaveData RewardedVideoSaveData::FromJson(const json::value& v) {
  RewardedVideoSaveData s;
  s.ID = videoInt(v, "ID");
  // -1 means that no treasure is drawn yet; a fallback of 0 would name the first of the list.
  s.rewardID = videoInt(v, "rewardID", -1);
  s.coldawnEndTime = videoInt(v, "coldawnEndTime");
  s.currVideoCount = videoInt(v, "currVideoCount");
  s.dailyVideoCount = videoInt(v, "dailyVideoCount");
  s.resetDailyVidoCountTime = videoInt(v, "resetDailyVidoCountTime");
  s.getFirstAdsReward = videoInt(v, "getFirstAdsReward");
  return s;
}

RewardedVideoManager* RewardedVideoManager::instance() { return eng::SceneInstance<RewardedVideoManager>::Get(); }

void RewardedVideoManager::VisitFields(eng::FieldVisitor& v) { v.Field("enableTestMode", enableTestMode); }

void RewardedVideoManager::Start() { StartCoroutine(DelayedInitialization(), "Initialization"); }

eng::Routine RewardedVideoManager::DelayedInitialization() {
  co_await eng::Wait(kStartDelay);
  // Initialization may have been run by another caller during the delay; a second run would reload
  // the counts and start the loops twice.
  if (!initialized_) Initialization();
}

void RewardedVideoManager::Initialization() {
  initialized_ = true;
  // Loaded before the test for an island or a friend's world, so GetSaveData has the player's
  // counts to return there too, although no video is offered.
  LoadData();
  if (UserController::OnTreasureIsland() || App::InFriendWorld()) return;
  if (!data) {
    // Nothing to offer without the setup: the icon stays hidden and no check runs.
    CheckCanShowIcon();
    return;
  }
  eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  const std::string gameId = GameSettings::Get().adsGameId;
  if (!ads.IsSupported()) {
    eng::log::warning("RewardedVideoManager: the platform has no rewarded-video service");
  } else if (ads.IsInitialized()) {
    eng::log::info("RewardedVideoManager: the advertising service is already initialised");
  } else {
    eng::log::info("RewardedVideoManager: game id " + gameId + ", test mode " +
                   (enableTestMode ? "enabled" : "disabled"));
    StartCoroutine(StartShow(gameId), "StartShow");
  }
  // The icon and its loop do not depend on the service's state: canShow follows counts, times and
  // level. When no video is ready, ShowWindow answers with the message instead.
  CheckCanShowIcon();
  StartCoroutine(CheckAds(), "CheckAds");
}

eng::Routine RewardedVideoManager::CheckAds() {
  for (;;) {
    // The stored time is the midnight after the record was made, so it falls behind once the day
    // changes. A record made at 90000 holds 172800: at 172799 the next midnight is still 172800
    // and nothing happens, at 172800 it is 259200 and the record is replaced. Passing true marks
    // the first reward as taken, so the new day draws from the list instead of paying
    // firstTreasure.
    if (save && save->resetDailyVidoCountTime != 0 && save->resetDailyVidoCountTime < videoNextMidnight(videoClockNow()))
      ResetSaveData(true);
    // Comes after the reset, so a new day's counts are judged in the same pass.
    IsCanShowAds();
    co_await eng::Wait(kCheckEvery);
  }
}

// Has no end of its own: a service that stops being ready later gets Init again on the next pass.
eng::Routine RewardedVideoManager::StartShow(std::string gameId) {
  for (;;) {
    eng::platform::RewardedVideo& ads = eng::Platform::Ads();
    if (!ads.IsInitialized() || !ads.IsReady("")) {
      ads.Init(gameId, enableTestMode);
      eng::log::info(std::string("Return Initialized is ") + (ads.IsInitialized() ? "True" : "False") + " IsReady " +
                     (ads.IsReady("") ? "True" : "False"));
    }
    co_await eng::Wait(kInitEvery);
  }
}

// Afterwards data and save are either both set or both empty. Both are cleared first, so a failed
// reload cannot leave the old setup or counts in use.
void RewardedVideoManager::LoadData() {
  data.reset();
  save.reset();
  std::optional<json::value> doc =
      eng::Resources::Exists(kDataPath) ? eng::Resources::LoadJson(kDataPath) : std::nullopt;
  if (doc) data = RewardedVideoDataAsset::FromJson(*doc);
  if (!data) {
    eng::log::error(std::string("RewardedVideoManager: no rewarded-video setup ") + kDataPath);
    return;
  }
  UserController* uc = UserController::instance();
  const json::value* user = uc ? &uc->userJsonFile() : nullptr;
  if (!user || !CheckSaveValid(*user)) {
    // False leaves the first reward still to come. This also happens when the setup's ID differs
    // from the saved one, so a new ID restarts the counts and offers firstTreasure again.
    ResetSaveData(false);
    return;
  }
  // The result of find is used without a test because CheckSaveValid has just confirmed that the
  // member is an object.
  save = RewardedVideoSaveData::FromJson(*eng::json::find(*user, kSaveMember));
}

bool RewardedVideoManager::CheckSaveValid(const json::value& user) const {
  const json::value* record = eng::json::find(user, kSaveMember);
  if (!record || !record->is_object() || record->as_object().empty() || !data) return false;
  const json::value* id = eng::json::find(*record, "ID");
  // The fallback is chosen so that it cannot match: with a setup ID of 3, an ID that asInt cannot
  // read becomes 2 and the record is refused.
  return id && eng::json::asInt(*id, data->ID - 1) == data->ID;
}

// Replaces the whole record, so a running cooldown and a drawn treasure are dropped along with the
// counts. Fields not assigned here keep the type's defaults.
void RewardedVideoManager::ResetSaveData(bool getFirstReward) {
  RewardedVideoSaveData s;
  s.ID = data ? data->ID : 0;
  s.resetDailyVidoCountTime = videoNextMidnight(videoClockNow());
  s.rewardID = -1;
  s.getFirstAdsReward = getFirstReward ? 1 : 0;
  save = s;
}

std::optional<json::value> RewardedVideoManager::GetSaveData() const {
  // Without a setup there is no record, and the caller gets nullopt rather than a record of zeros.
  if (!save) return std::nullopt;
  return save->ToJson();
}

void RewardedVideoManager::CheckCanShowIcon() {
  if (TopPanel* top = TopPanel::instance()) top->ShowAdsIcon(canShow);
}

// Switches canShow between on and off, at most once per call. After switching off it returns, so
// the offer can come back on a later call at the earliest. Without a setup or a record nothing
// changes.
void RewardedVideoManager::IsCanShowAds() {
  if (!save || !data) return;
  const std::int64_t now = videoClockNow();
  if (canShow) {
    if (save->currVideoCount < data->oneTimeMaxVideCount && save->dailyVideoCount < kDailyLimit) return;
    // Only a full batch starts the cooldown. With oneTimeMaxVideCount 3 and coldawnTime 600, the
    // third video at 1000 sets coldawnEndTime to 1600 and the batch count to 0. When the daily
    // limit alone is reached, no cooldown is set, and dailyVideoCount keeps the offer off until
    // CheckAds replaces the record.
    if (save->currVideoCount >= data->oneTimeMaxVideCount) {
      save->coldawnEndTime = static_cast<int>(now + data->coldawnTime);
      save->currVideoCount = 0;
    }
    canShow = false;
    CheckCanShowIcon();
    return;
  }
  const UserController* uc = UserController::instance();
  // The end second itself is free: with coldawnEndTime 1600 the offer may return at 1600. The
  // player's level is tested only here, when switching on.
  if (save->coldawnEndTime - now > 0 || save->dailyVideoCount > kDailyLimit - 1 || !uc || uc->userLevel < kMinLevel)
    return;
  // The first video is exempt, since it is paid from firstTreasure and needs no list.
  if (save->getFirstAdsReward != 0 && data->treasures.empty()) {
    // Every video after the first draws from the list: with none there is nothing to pay.
    if (!reportedNoTreasures_)
      eng::log::error("RewardedVideoManager: the rewarded-video setup lists no treasures: no video is offered");
    // CheckAds comes through here again and again; the flag keeps the error to one log line.
    reportedNoTreasures_ = true;
    return;
  }
  canShow = true;
  CheckCanShowIcon();
}

void RewardedVideoManager::ShowWindow() {
  const eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (canShow && ads.IsInitialized() && ads.IsReady("")) {
    WindowManager* wm = WindowManager::instance();
    AdsMainWindow* w = wm ? wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName) : nullptr;
    if (!w) return;
    w->gameObject()->SetActive(true);
    // GetRewardItemsAndCount fixes the draw in save->rewardID, so the treasure listed here is the
    // one OpenGiftWindow later pays from, as long as the record is not reset in between.
    w->Initialization(GetRewardItemsAndCount(), [this] { ShowVideo(); });
    return;
  }
  OpenNoVideoMessage();
}

void RewardedVideoManager::OpenNoVideoMessage() const {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  w->gameObject()->SetActive(true);
  w->Initialization(window_services::Text(kNoVideoTitle), window_services::Text(kNoVideoText), kNoVideoPicture, false,
                    "");
}

// Waits at least once, then until no window is open, so the message does not cover the gift window
// that is up when this routine starts.
eng::Routine RewardedVideoManager::OpenSimpleWindow() {
  co_await eng::Wait(kMessageWait);
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kMessageWait);
  OpenNoVideoMessage();
}

// More than a getter: the first call after a reward draws a treasure and keeps its index in
// save->rewardID, and later calls return the same one until OpenGiftWindow sets it back to -1. An
// empty name means there is nothing to pay.
std::string RewardedVideoManager::GetTreasureName() {
  if (!save || !data) return {};
  if (save->getFirstAdsReward == 0) return data->firstTreasure;
  if (data->treasures.empty()) {
    eng::log::error("RewardedVideoManager: the setup lists no treasures");
    return {};
  }
  // The upper test covers an index saved under a longer list: 4 with three treasures left is drawn
  // anew from 0 to 2. The distribution includes both ends, hence the - 1, and the empty list must
  // be turned away above because a range of 0 to -1 is not allowed.
  if (save->rewardID < 0 || save->rewardID >= static_cast<int>(data->treasures.size()))
    save->rewardID = std::uniform_int_distribution<int>(0, static_cast<int>(data->treasures.size()) - 1)(Rng());
  return data->treasures[static_cast<std::size_t>(save->rewardID)];
}

std::map<int, int> RewardedVideoManager::GetRewardItemsAndCount() {
  const std::string name = GetTreasureName();
  Treasures* t = Treasures::instance();
  return t && !name.empty() ? t->GetItemsFromTreasure(name) : std::map<int, int>{};
}

// No callback is needed, because HandleShowResult opens the gift window by itself.
void RewardedVideoManager::ShowVideo() { ShowAds(kVideoKind, nullptr); }

void RewardedVideoManager::ShowAds(std::string_view videoType, CallBackMethod method) {
  eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (!ads.IsInitialized() || !ads.IsReady("")) return;
  // Set before Show, so an answer given during that call finds it. When the service is not ready
  // the method returns above, and METHOD is dropped without being called.
  callBackMethod = std::move(method);
  // The answer may come after the scene (and this manager) is gone.
  eng::Handle<RewardedVideoManager> self(this);
  ads.Show(videoType, [self](eng::platform::AdResult r) {
    if (RewardedVideoManager* m = self.get()) m->HandleShowResult(r);
  });
  eng::log::info(std::string("RewardedVideoManager: showing a video of ") +
                 (videoType.empty() ? std::string("the default placement") : std::string(videoType)) +
                 ", supported " + (ads.IsSupported() ? "True" : "False") + ", showing " +
                 (ads.IsShowing() ? "True" : "False"));
}

bool RewardedVideoManager::IsReady(std::string_view videoType) const { return eng::Platform::Ads().IsReady(videoType); }

void RewardedVideoManager::HandleShowResult(eng::platform::AdResult result) {
  // Emptied before the call below, so a callback that starts another video does not lose the
  // callback it has just stored.
  CallBackMethod method = std::move(callBackMethod);
  callBackMethod = nullptr;
  switch (result) {
    case eng::platform::AdResult::Finished:
      // Goes before the callback, which therefore runs after the goods and counts have been
      // updated.
      OpenGiftWindow();
      eng::log::info("RewardedVideoManager: the video was watched to the end");
      if (method) method(true);
      break;
    case eng::platform::AdResult::Skipped:
    case eng::platform::AdResult::Failed:
      // An unfinished video costs nothing: the counts stay, and so does save->rewardID, so the
      // next offer shows the same treasure.
      eng::log::info(std::string("RewardedVideoManager: the video was ") +
                     (result == eng::platform::AdResult::Skipped ? "skipped" : "not shown"));
      // The offer window froze the camera and is gone: nothing else would give it back.
      if (window_services::NoWindowOpen()) window_services::SwitchCamera(false);
      if (method) method(false);
      break;
  }
}

void RewardedVideoManager::OpenGiftWindow() {
  WindowManager* wm = WindowManager::instance();
  AdsGiftWindow* w = wm ? wm->GetTyped<AdsGiftWindow>(AdsGiftWindow::kTemplateName) : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  // Must be read before the record changes below: once rewardID is -1 and getFirstAdsReward is 1,
  // the same call would draw another treasure.
  const std::string name = GetTreasureName();
  Treasures* t = Treasures::instance();
  const std::map<int, int> gifts = t && !name.empty() ? t->GenerateOneItem(name) : std::map<int, int>{};
  w->Initialize(gifts);
  if (Stock* stock = Stock::instance(); stock && !gifts.empty()) stock->AddAll(gifts);
  if (!save) return;  // no setup: nothing to count
  // The video is counted even when the treasure gave no goods.
  ++save->currVideoCount;
  ++save->dailyVideoCount;
  save->rewardID = -1;
  save->getFirstAdsReward = 1;
  // Runs after the counting and before the save, so a cooldown started by this video is written
  // along with it.
  IsCanShowAds();
  // The count is sent from zero, so the day's first video reports 0. Only the entry with the
  // lowest item id is reported, and the test for empty gifts protects begin().
  if (StatisticsCollector* stats = StatisticsCollector::instance(); stats && !gifts.empty())
    stats->AddToStat(StatisticType::RewardedVideo, gifts.begin()->second,
                     {std::to_string(save->dailyVideoCount - 1), std::to_string(gifts.begin()->first)}, 1, true);
  // Goods and counts saved together: a kill now neither loses the reward nor allows the video again.
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
  // canShow is off here when this video filled the batch or the day, and the player is then told
  // that no more videos are available for now.
  if (!canShow) StartCoroutine(OpenSimpleWindow(), "OpenSimpleWindow");
}

// Only displays the goods it is given: unlike OpenGiftWindow, it makes no call to Stock, counts no
// video and saves nothing itself.
void RewardedVideoReward::GiveReward(const std::map<int, int>& sidAndCount) {
  WindowManager* wm = WindowManager::instance();
  AdsGiftWindow* w = wm ? wm->GetTyped<AdsGiftWindow>(AdsGiftWindow::kTemplateName) : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialize(sidAndCount);
}

}  // namespace sky
