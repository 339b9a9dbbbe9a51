#pragma once
// The farm contest: a timed competition of the players logged in to the social network. Each
// category's missions take a needed item and the category's additional item; the game server adds
// the mission's points and ranks the players, and after the end pays rewards by place. Nothing is
// kept on the device: points, places, pages and rewards come from the server when needed.
//
// The manager starts the contest by the server clock and the player's level, shows the HUD contest
// icon with its countdown, builds the windows' models and opens the windows, completes missions,
// sells the additional item for gems, and at the end asks whether the reward can be taken and, on
// the home island, opens the final reward window and grants the rewards once.
#include <boost/json/fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "events/farm_contest_data.h"
#include "events/farm_contest_models.h"
#include "events/farm_contest_statistic.h"

namespace eng::ui {
class Label;
}

namespace sky {

class Window;

class FarmContestManager : public eng::Component {
  SKY_COMPONENT(FarmContestManager)

 public:
  static constexpr const char* kHomeScene = "81";
  // The HUD's contest icon and its countdown label (a child of the icon).
  static constexpr const char* kIconObject = "FarmContestButton";
  static constexpr const char* kIconSprite = "Icon";
  static constexpr const char* kTimerObject = "Timer";
  static constexpr const char* kDaysKey = "flash:1382952379727";
  static constexpr const char* kBuyTitleKey = "storage:2:title";
  static constexpr const char* kHelpType = "farmContestHelp";
  static constexpr int kGemPerItem = 1;
  static constexpr const char* kTierPlacesKey = "flash:1497432927236";
  static constexpr const char* kRewardsDescriptionKey = "flash:1497433452505";
  static constexpr const char* kFinalDescriptionKey = "flash:1497433536274";
  // The final row's picture for a place worse than every tier.
  static constexpr const char* kConsolationPicture = "bomjprize";

  static FarmContestManager* instance();

  std::optional<FarmContestModel> fullModel;
  std::shared_ptr<FarmContestStatistic> statistic;
  std::optional<FarmContestDataAsset> dataAsset;
  eng::Handle<Window> currentOpenWindow;
  bool isStatisticUpdateNow = false;
  int currentCategoryWindowIndex = 0;
  eng::Handle<eng::ui::Label> timerLabel;
  eng::Handle<eng::GameObject> icon;
  // The fields of the last "sendmaterials" sent.
  RequestFields lastMaterialsRequest;

  // ---- Used from outside ----
  void Initialization();
  void OpenMainWindow();
  // The help pages of the "farmContestHelp" help window: picture name and text key ("" past the end).
  std::string GetSpriteNameByIndex(int index) const;
  std::string GetTextByIndex(int index) const;

  // ---- The windows' operations ----
  void OpenHelpWindow();
  void OpenRewardWindow();
  void OpenStatisticWindow();
  void OpenCategoryWindow(int ID);
  void OpenAdditionalMaterialBuyWindow();
  void OpenFinalRewardWindow();
  // Whether the contest runs now: start <= now < end.
  bool CheckFarmContestValid() const;
  void AddPointsWebRequest(int rateID, int categoryID, int missionID);
  // The complete button of a mission row.
  void CompleteMission(int missionID);
  // One unit of SID for one gem; false when the gems are short (the bank opens).
  bool BuyAdditionalMeterialBySid(int sid);
  // The leaderboard's refresh: one "topplayers" for its category and page, while it is shown.
  void UpdateStatisticWindowCall();

  // ---- Own steps ----
  void Init();
  void EndContest();
  void TryGetReward();
  void SetIconSPrite(const std::string& spriteName);
  void UpdateTimerText(int time);
  // The countdown's text for TIME seconds left: whole days above a day, else hours, minutes, seconds.
  static std::string TimerText(int time);
  void CreateFullModel();
  void CreateRewardsWindowsModel(FarmContestModel& model);
  void UpdateRewardWindowModel();
  void CreateFinalRewardsWindowsModel();
  void UpdateFinalRewardWindow();
  void AddPoints(int categoryID, int count);
  // The "sendmaterials" reply: the category and mission it names get their items taken.
  void CompleteMissionReply(const std::string& reply, const std::string& key = {});
  // After a "getplayerinfo": the materials of a mission whose answer never came are taken when the
  // player's points show it, else forgotten.
  void SettleAwaitedMissions();
  static constexpr const char* kMissionKind = "rating/sendmaterials";
  void CompleteMission(int categoryID, int missionID, int pointsToAdd);
  FarmContestCategoryItem* GetCategoryMission(int categoryID, int missionID);
  int GetRewardIndexInCategory(int categoryIndex) const;
  // The tier of PLACE among tiers whose places are NEEDPLACES (widest first); see the rules there.
  static int RewardTierIndex(int place, const std::vector<int>& needPlaces);
  void GetFinalRewards();
  void MakeFly(int rewardId, eng::GameObject* parentTrans);
  void StartStatisticUpdate();
  void EndStatisticUpdate();
  void UpdateStatisticInModel();
  void UpdateMainWindowModel();
  void UpdateCategoryWindowModel();
  void UpdateStatisticWindow();
  void SortMissionsGridInCurrentCategory();
  // Available missions (needed item in stock) first, each group by points, highest first, stable.
  static void SortMissions(std::vector<FarmContestCategoryItem>& missions, const std::function<int(int)>& held);
  bool StatisticWindowShown() const;
  // Whether a "sendmaterials" is on its way (completions wait for its reply).
  bool SendingMaterials() const { return sendingMaterials_; }

  // Nothing calls these.
  void OpenQuest();
  void FBConnected();
  int GetFarmContestStartTime() const { return dataAsset ? dataAsset->androidStartTime : 0; }
  int GetFarmContestEndTime() const { return dataAsset ? dataAsset->androidEndTime : 0; }

  void OnDestroy() override;

 private:
  eng::Routine CheckStart();
  eng::Routine Tick();
  eng::Routine WaitForWindowClose();
  eng::Routine GenerateVisualReward(std::map<int, int> rewards);
  void CreateStatistic();
  void FindHudIcon();
  void CloseShownWindow();
  template <class W, class M>
  W* ShowWindow(const char* templateName, M& model);
  std::string TitleText() const;
  static std::int64_t Now();
  eng::EventToken updateToken_ = 0, endUpdateToken_ = 0, fbEndToken_ = 0;
  bool sendingMaterials_ = false;
  bool rewardsGranted_ = false;
  bool started_ = false;
};

void RegisterFarmContestComponents();

}  // namespace sky
