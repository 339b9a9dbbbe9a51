#include "offers/rewarded_video_manager.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/random.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/rewarded_video.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "offers/ads_gift_window.h"
#include "offers/ads_windows.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr std::int64_t kVideoDay = 86400;

int videoInt(const json::value& obj, std::string_view key) {
  const json::value* v = eng::json::find(obj, key);
  return v ? eng::json::asInt(*v) : 0;
}

std::int64_t videoClockNow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->serverTime : 0;
}

int videoNextMidnight(std::int64_t t) { return static_cast<int>(t - t % kVideoDay + kVideoDay); }

}  // namespace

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
  s.rewardID = videoInt(v, "rewardID");
  s.coldawnEndTime = videoInt(v, "coldawnEndTime");
  s.currVideoCount = videoInt(v, "currVideoCount");
  s.dailyVideoCount = videoInt(v, "dailyVideoCount");
  s.resetDailyVidoCountTime = videoInt(v, "resetDailyVidoCountTime");
  s.getFirstAdsReward = videoInt(v, "getFirstAdsReward");
  return s;
}

RewardedVideoManager::RewardedVideoManager() {
  // The record belongs to the scene that read it: the next scene reads the saved one again.
  sceneToken_ = eng::SceneManager::sceneLoaded().Add([this](eng::Scene&) {
    prepared_ = false;
    canShow = false;
    callBackMethod = nullptr;
  });
}

RewardedVideoManager::~RewardedVideoManager() {
  if (sceneToken_) eng::SceneManager::sceneLoaded().Remove(sceneToken_);
}

void RewardedVideoManager::Prepare() {
  if (!prepared_) Initialization();
  if (serviceAllowed_) StartShowPass();
}

void RewardedVideoManager::Initialization() {
  prepared_ = true;
  LoadData();
  serviceAllowed_ = !UserController::OnTreasureIsland() && !App::InFriendWorld();
  if (!serviceAllowed_) return;
  if (eng::Platform::Ads().IsInitialized())
    eng::log::info("RewardedVideoManager: the advertising service is already initialised");
  else
    eng::log::info(std::string("RewardedVideoManager: game id ") + kGameId + ", test mode " +
                   (enableTestMode ? "enabled" : "disabled"));
  IsCanShowAds();
}

void RewardedVideoManager::StartShowPass() {
  eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (ads.IsInitialized() && ads.IsReady("")) return;
  ads.Init(kGameId, enableTestMode);
  eng::log::info(std::string("Return Initialized is ") + (ads.IsInitialized() ? "True" : "False") + " IsReady " +
                 (ads.IsReady("") ? "True" : "False"));
}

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
    ResetSaveData(false);
    return;
  }
  save = RewardedVideoSaveData::FromJson(*eng::json::find(*user, kSaveMember));
}

bool RewardedVideoManager::CheckSaveValid(const json::value& user) const {
  const json::value* record = eng::json::find(user, kSaveMember);
  if (!record || !record->is_object() || record->as_object().empty() || !data) return false;
  const json::value* id = eng::json::find(*record, "ID");
  return id && eng::json::asInt(*id, data->ID - 1) == data->ID;
}

void RewardedVideoManager::ResetSaveData(bool getFirstReward) {
  RewardedVideoSaveData s;
  s.ID = data ? data->ID : 0;
  s.resetDailyVidoCountTime = videoNextMidnight(videoClockNow());
  s.rewardID = -1;
  s.getFirstAdsReward = getFirstReward ? 1 : 0;
  save = s;
}

std::optional<json::value> RewardedVideoManager::GetSaveData() const {
  if (!save) return std::nullopt;
  return save->ToJson();
}

void RewardedVideoManager::IsCanShowAds() {
  if (!save || !data) return;
  const std::int64_t now = videoClockNow();
  if (save->resetDailyVidoCountTime != 0 && save->resetDailyVidoCountTime < videoNextMidnight(now)) ResetSaveData(true);
  if (canShow) {
    if (save->currVideoCount < data->oneTimeMaxVideCount && save->dailyVideoCount < kDailyLimit) return;
    if (save->currVideoCount >= data->oneTimeMaxVideCount) {
      save->coldawnEndTime = static_cast<int>(now + data->coldawnTime);
      save->currVideoCount = 0;
    }
    canShow = false;
    return;
  }
  const UserController* uc = UserController::instance();
  if (save->coldawnEndTime - now > 0 || save->dailyVideoCount > kDailyLimit - 1 || !uc || uc->userLevel < kMinLevel)
    return;
  canShow = true;
}

void RewardedVideoManager::ShowWindow() {
  Prepare();
  IsCanShowAds();
  const eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (canShow && ads.IsInitialized() && ads.IsReady("")) {
    WindowManager* wm = WindowManager::instance();
    AdsMainWindow* w = wm ? wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName) : nullptr;
    if (!w) return;
    w->gameObject()->SetActive(true);
    w->Initialization(GetRewardItemsAndCount(), [this] { ShowVideo(); });
    return;
  }
  OpenSimpleWindow();
}

void RewardedVideoManager::OpenSimpleWindow() const {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  w->gameObject()->SetActive(true);
  w->Initialization(window_services::Text(kNoVideoTitle), window_services::Text(kNoVideoText), "tip_fur", false, "");
}

std::string RewardedVideoManager::GetTreasureName() {
  if (!save || !data) return {};
  if (save->getFirstAdsReward == 0) return data->firstTreasure;
  if (data->treasures.empty()) {
    eng::log::error("RewardedVideoManager: the setup lists no treasures");
    return {};
  }
  if (save->rewardID < 0 || save->rewardID >= static_cast<int>(data->treasures.size()))
    save->rewardID = std::uniform_int_distribution<int>(0, static_cast<int>(data->treasures.size()) - 1)(Rng());
  return data->treasures[static_cast<std::size_t>(save->rewardID)];
}

std::map<int, int> RewardedVideoManager::GetRewardItemsAndCount() {
  const std::string name = GetTreasureName();
  Treasures* t = Treasures::instance();
  return t && !name.empty() ? t->GetItemsFromTreasure(name) : std::map<int, int>{};
}

void RewardedVideoManager::ShowVideo() { ShowAds(kVideoKind, nullptr); }

void RewardedVideoManager::ShowAds(std::string_view videoType, CallBackMethod method) {
  Prepare();
  eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (!ads.IsInitialized() || !ads.IsReady("")) return;
  callBackMethod = std::move(method);
  eng::log::info(std::string("RewardedVideoManager: showing a video of ") +
                 (videoType.empty() ? std::string("the default placement") : std::string(videoType)));
  ads.Show(videoType, [this](eng::platform::AdResult r) { HandleShowResult(r); });
}

void RewardedVideoManager::HandleShowResult(eng::platform::AdResult result) {
  CallBackMethod method = std::move(callBackMethod);
  callBackMethod = nullptr;
  switch (result) {
    case eng::platform::AdResult::Finished:
      OpenGiftWindow();
      eng::log::info("RewardedVideoManager: the video was watched to the end");
      if (method) method(true);
      break;
    case eng::platform::AdResult::Skipped:
    case eng::platform::AdResult::Failed:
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
  const std::string name = GetTreasureName();
  Treasures* t = Treasures::instance();
  const std::map<int, int> gifts = t && !name.empty() ? t->GenerateOneItem(name) : std::map<int, int>{};
  w->Initialize(gifts);
  if (Stock* stock = Stock::instance(); stock && !gifts.empty()) stock->AddAll(gifts);
  if (!save) return;  // no setup: nothing to count
  ++save->currVideoCount;
  ++save->dailyVideoCount;
  save->rewardID = -1;
  save->getFirstAdsReward = 1;
  IsCanShowAds();
  if (StatisticsCollector* stats = StatisticsCollector::instance(); stats && !gifts.empty())
    stats->AddToStat(StatisticType::RewardedVideo, gifts.begin()->second,
                     {std::to_string(save->dailyVideoCount - 1), std::to_string(gifts.begin()->first)}, 1, true);
}

void RewardedVideoReward::GiveReward(const std::map<int, int>& sidAndCount) {
  WindowManager* wm = WindowManager::instance();
  AdsGiftWindow* w = wm ? wm->GetTyped<AdsGiftWindow>(AdsGiftWindow::kTemplateName) : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialize(sidAndCount);
}

}  // namespace sky
