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

struct FarmContestRewardsWindowModel {
  struct FarmContestRewardsWindowCategory {
    // One tier: the places it covers, its picture and description, its first item (the tip).
    struct FarmContestRewardCategoryItemModel {
      int firstRewardSid = 0;
      std::string topLabelText;
      std::string rewardLabelText;  // never set
      std::string spriteName;
      std::string description;
      bool isGolden = false;  // never set or read
      bool isHasReached = false;  // the narrowest tier the player's place reaches
    };
    std::string categoryName;
    std::map<int, FarmContestRewardCategoryItemModel> rewards;  // by tier index from 0
  };
  ContestAction helpButtonAction, mainWindowOpenAction, statisticOpenAction;
  std::string title, description;
  std::vector<FarmContestRewardsWindowCategory> rewardCategories;
};

struct FarmContestFinalRewardWindowModel {
  // One row a category.
  struct Reward {
    std::string categoryName;
    std::string rewardDescription;
    std::string placeInTop;  // "-1" for none
    std::string rewardSpriteName;
    bool needShine = false;
    bool needGoldenLabel = false;
  };
  std::string title, description;
  std::vector<Reward> rewards;
  ContestAction statisticOpenAction;
  ContestAction takeRewardAction;  // never set
};

struct FarmContestModel {
  int ID = 0;
  FarmContestMainWindowModel mainWindowModel;
  std::vector<FarmContestCategoryWindowModel> categoryWindows;
  FarmContestRewardsWindowModel rewardWindow;
  FarmContestStatisticWindowModel statisticWindow;
  std::optional<FarmContestFinalRewardWindowModel> finalRewardWindow;
};

}  // namespace sky
