#pragma once
// The rewarded video: when a video may be offered, playing it through the platform's advertising
// service, and the manager's own reward for every video watched to the end (one good of the ad
// treasure, shown in the gift window). Its record is saved with the player as "rewardedVideo".
//
// For now the manager is a plain object prepared on first use in each scene (the record read, the
// service initialised); its timed checks, the HUD's ad icon and the late "no more videos" notice
// come with the feature's own scene object.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/singleton.h"

namespace eng::platform {
enum class AdResult;
}

namespace sky {

// The rewarded-video setup, the data asset "GameDataSO/UnityAds/unityAds".
struct RewardedVideoDataAsset {
  int ID = 0;
  std::vector<std::string> treasures;  // every video after the first pays one of them
  int coldawnTime = 0;                 // seconds of cool-down once a series is used up
  int oneTimeMaxVideCount = 0;         // videos per series
  std::string firstTreasure;           // the very first video's treasure

  // Null (logged) for a document that is not an object.
  static std::optional<RewardedVideoDataAsset> FromJson(const boost::json::value& v);
};

// The saved record (integers, all 0 when made).
struct RewardedVideoSaveData {
  int ID = 0;
  int rewardID = 0;  // index into the treasures of the next video's reward; -1 when none is chosen
  int coldawnEndTime = 0;
  int currVideoCount = 0;
  int dailyVideoCount = 0;
  int resetDailyVidoCountTime = 0;
  int getFirstAdsReward = 0;

  boost::json::value ToJson() const;
  // Each stored value read as a whole number ("7" as well as 7); a missing or unreadable one is 0.
  static RewardedVideoSaveData FromJson(const boost::json::value& v);
};

class RewardedVideoManager {
 public:
  static constexpr const char* kDataPath = "GameDataSO/UnityAds/unityAds";
  static constexpr const char* kSaveMember = "rewardedVideo";
  static constexpr const char* kVideoKind = "rewardedVideo";
  // The advertising service's id of this game (not a secret: every copy of the game sends it).
  static constexpr const char* kGameId = "1537390";
  static constexpr int kDailyLimit = 25;
  static constexpr int kMinLevel = 5;
  static constexpr const char* kNoVideoTitle = "flash:1502368593263";
  static constexpr const char* kNoVideoText = "flash:1502368652416";

  using CallBackMethod = std::function<void(bool)>;

  static RewardedVideoManager* instance() { return &eng::Lazy<RewardedVideoManager>::Get(); }
  RewardedVideoManager();
  ~RewardedVideoManager();

  bool enableTestMode = false;
  CallBackMethod callBackMethod;
  std::optional<RewardedVideoSaveData> save;
  std::optional<RewardedVideoDataAsset> data;
  bool canShow = false;

  // The scene's first use: the data and the record loaded, the service initialised (not on a
  // treasure island or a friend's island).
  void Initialization();
  void LoadData();
  bool CheckSaveValid(const boost::json::value& user) const;
  void ResetSaveData(bool getFirstReward);
  // The record to save; none while no setup is loaded, so the player's saved record stays as it is.
  std::optional<boost::json::value> GetSaveData() const;
  bool isCanShow() const { return canShow; }
  // Re-evaluates canShow from the limits (and the daily reset, once a UTC midnight has passed).
  void IsCanShowAds();
  // The ad offer: the offer window with the next video's goods, or the "no video" message.
  void ShowWindow();
  std::map<int, int> GetRewardItemsAndCount();
  std::string GetTreasureName();
  void ShowVideo();
  // Plays a video of VIDEOTYPE when the service is initialised and ready; METHOD hears whether it
  // was watched to the end (after the manager's own reward). Otherwise nothing happens.
  void ShowAds(std::string_view videoType, CallBackMethod method);
  void HandleShowResult(eng::platform::AdResult result);
  // The reward of a finished video: one good of the ad treasure, into the stock and the gift window.
  void OpenGiftWindow();

 private:
  // Loads once per scene and makes one initialisation pass of the service.
  void Prepare();
  void StartShowPass();
  void OpenSimpleWindow() const;
  bool prepared_ = false;
  bool serviceAllowed_ = false;
  eng::EventToken sceneToken_ = 0;
};

// The ad building's reward: shown in the gift window (the caller pays it).
class RewardedVideoReward {
 public:
  static RewardedVideoReward* instance() { return &eng::Lazy<RewardedVideoReward>::Get(); }
  void GiveReward(const std::map<int, int>& sidAndCount);
  void GetRewardData() {}
};

}  // namespace sky
