#pragma once
// The rewarded video: when a video may be offered, playing it through the platform's advertising
// service, and the manager's own reward for every video watched to the end (one good of the ad
// treasure, shown in the gift window). Its record is saved with the player as "rewardedVideo".
//
// The manager is an object of each island scene: 2 s after its first frame it reads its setup and
// the record, and from then on checks the limits every second, keeps the service initialised and
// shows or hides the HUD's ad icon (home island only).
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/singleton.h"
#include "engine/templates.h"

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
  boost::json::value ToJson() const;
  // The asset file's text: its fields in order, one a line.
  std::string ToText() const;
  // Fills the setup from the configuration's "storage" "2349" ("treasures", "coolDown",
  // "viewCouunt", "sTreasure"); ID stays as it is. Throws when the entry is missing or malformed.
  void UpdateData(const boost::json::value& config);
  bool operator==(const RewardedVideoDataAsset&) const = default;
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
  // Each stored value read as a whole number ("7" as well as 7); a missing or unreadable one keeps
  // a fresh record's value (0, and -1 for rewardID).
  static RewardedVideoSaveData FromJson(const boost::json::value& v);
};

class RewardedVideoManager : public eng::Component {
  SKY_COMPONENT(RewardedVideoManager)

 public:
  static constexpr const char* kDataPath = "GameDataSO/UnityAds/unityAds";
  static constexpr const char* kConfigEntry = "2349";
  static constexpr const char* kSaveMember = "rewardedVideo";
  static constexpr const char* kVideoKind = "rewardedVideo";
  static constexpr int kDailyLimit = 25;
  static constexpr int kMinLevel = 5;
  static constexpr double kStartDelay = 2;
  static constexpr double kCheckEvery = 1;
  static constexpr double kInitEvery = 0.5;
  static constexpr double kMessageWait = 5;
  static constexpr const char* kNoVideoTitle = "flash:1502368593263";
  static constexpr const char* kNoVideoText = "flash:1502368652416";
  static constexpr const char* kNoVideoPicture = "tip_fur";

  using CallBackMethod = std::function<void(bool)>;

  // The scene's manager, or null in a scene without one.
  static RewardedVideoManager* instance();

  bool enableTestMode = false;
  CallBackMethod callBackMethod;
  std::optional<RewardedVideoSaveData> save;
  std::optional<RewardedVideoDataAsset> data;
  bool canShow = false;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // 2 s after the first frame: the data and the record loaded and, on the home island, the
  // service initialised and the limit checks started.
  void Initialization();
  void LoadData();
  bool CheckSaveValid(const boost::json::value& user) const;
  void ResetSaveData(bool getFirstReward);
  // The record to save; none while no setup is loaded, so the player's saved record stays as it is.
  std::optional<boost::json::value> GetSaveData() const;
  bool isCanShow() const { return canShow; }
  void CheckCanShowIcon();
  // Re-evaluates canShow from the limits and shows or hides the icon when it changes.
  void IsCanShowAds();
  // The ad icon's tap: the offer window with the next video's goods, or the "no video" message.
  void ShowWindow();
  std::map<int, int> GetRewardItemsAndCount();
  std::string GetTreasureName();
  void ShowVideo();
  // Plays a video of VIDEOTYPE when the service is initialised and ready; METHOD hears whether it
  // was watched to the end (after the manager's own reward). Otherwise nothing happens.
  void ShowAds(std::string_view videoType, CallBackMethod method);
  bool IsReady(std::string_view videoType) const;
  void HandleShowResult(eng::platform::AdResult result);
  // The reward of a finished video: one good of the ad treasure, into the stock and the gift window.
  void OpenGiftWindow();
  bool Initialized() const { return initialized_; }

 private:
  eng::Routine DelayedInitialization();
  eng::Routine CheckAds();
  eng::Routine StartShow(std::string gameId);
  // Waits until no window is open, then tells the player that no more videos are available.
  eng::Routine OpenSimpleWindow();
  void OpenNoVideoMessage() const;
  bool initialized_ = false;
  bool reportedNoTreasures_ = false;
};

// The ad building's reward: shown in the gift window (the caller pays it).
class RewardedVideoReward {
 public:
  static RewardedVideoReward* instance() { return &eng::Lazy<RewardedVideoReward>::Get(); }
  void GiveReward(const std::map<int, int>& sidAndCount);
  void GetRewardData() {}
};

}  // namespace sky
