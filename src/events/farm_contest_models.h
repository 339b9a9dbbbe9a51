#pragma once
// What the farm contest's windows show, built by the manager from the contest's configuration and
// refreshed from the statistics: one model per window, with the manager's operations as the
// buttons' actions.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "events/farm_contest_statistic.h"

namespace sky {

using ContestAction = std::function<void()>;

struct FarmContestMainWindowCategoryModel {
  int ID = 0;
  int placeInStatistic = -1;
  std::string titleText;
  std::string bSpriteName;
  std::function<void(int)> choiseCategory;
};

struct FarmContestMainWindowModel {
  ContestAction helpButtonAction, updateButtonAction, rewardOpenAction, statisticOpenAction;
  std::string title, description;
  std::map<int, FarmContestMainWindowCategoryModel> categoriesModels;

  void UpdateStatistic(int ID, int statisticNumber) {
    if (auto it = categoriesModels.find(ID); it != categoriesModels.end()) it->second.placeInStatistic = statisticNumber;
  }
};

struct FarmContestCategoryItem {
  std::function<void(int)> completeConcreteMission;
  std::function<bool(int)> buyMaterial;
  std::string price;
  int pointsCount = 0;
  int ID = 0;
  int needMaterialSid = 0;
  int needMaterialCount = 0;
  int additionalMaterialCount = 0;
  int additionalMaterialSid = 0;
};

struct FarmContestCategoryWindowModel {
  ContestAction helpButtonAction, rewardOpenAction, mainWindowOpenAction, buyAdditionalMaterialWindowAction,
      statisticWindowOpenAction;
  std::function<void(int)> completeConcreteMission;
  int points = 0;
  int ID = 0;
  std::string title;
  int additionalMaterialSid = 0;
  std::vector<FarmContestCategoryItem> missions;
};

struct FarmContestStatisticWindowModel {
  using Row = FarmContestStatistic::FarmContestStatisticPlayerInfo;
  struct FarmContestStatisticCategory {
    std::string categoryName;
    Row currentPlayer;
    // Page index to the rows last fetched for it; none when the last fetch stored nothing.
    std::map<int, std::optional<std::vector<Row>>> players;
  };
  ContestAction helpButtonAction, mainWindowOpenAction;
  ContestAction updateButtonAction;
  ContestAction rewardWindowOpenAction;
  std::string title;
  std::vector<FarmContestStatisticCategory> categories;

  // The stored rows of that page; null when none are stored.
  const std::vector<Row>* GetPlayersStatisticInPage(int categoryID, int page) const {
    if (categoryID < 0 || categoryID >= static_cast<int>(categories.size())) return nullptr;
    const auto& pages = categories[static_cast<std::size_t>(categoryID)].players;
    const auto it = pages.find(page);
    return it == pages.end() || !it->second ? nullptr : &*it->second;
  }
  const Row* GetCurrentPlayerStatistic(int categoryID) const {
    if (categoryID < 0 || categoryID >= static_cast<int>(categories.size())) return nullptr;
    return &categories[static_cast<std::size_t>(categoryID)].currentPlayer;
  }
};

// The rewards windows' models come with those windows; the manager only holds them.
struct FarmContestRewardsWindowModel {};
struct FarmContestFinalRewardWindowModel {};

struct FarmContestModel {
  int ID = 0;
  FarmContestMainWindowModel mainWindowModel;
  std::vector<FarmContestCategoryWindowModel> categoryWindows;
  FarmContestRewardsWindowModel rewardWindow;
  FarmContestStatisticWindowModel statisticWindow;
  std::optional<FarmContestFinalRewardWindowModel> finalRewardWindow;
};

}  // namespace sky
