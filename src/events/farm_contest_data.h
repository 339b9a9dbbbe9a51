#pragma once
// The farm contest's configuration: its id, dates, level, icon and texts, the help pages, and the
// categories with their missions and reward tiers. The game reads the built asset
// "GameDataSO/FarmContest/farmContest"; tools/farm_contest_converter fills it from the readable
// source assets/dataJSON/farmContest.json, whose nodes the importer below reads:
//   {"ID": 1, "startLevel": 5, "iconView": "...", "title": "<key>", "description": "<key>",
//    "openQuestID": "", "tstart": {"time": [<android>, <ios>]}, "tend": {"time": [...]},
//    "bomjPrice": {"<sid>": n},
//    "help": {"1": {"order": 1, "BSView": "...", "text": "<key>"}, ...},
//    "category": {"1": {"ID": 1, "name": "<key>", "BSView": "...", "require": {"<additional sid>": 1},
//                       "task": {"<mission id>": {"mat": {"<sid>": n}, "addmat": {"<sid>": n}, "points": n}},
//                       "reward": {"1": {"place": 100, "rewView": "...", "rewDescription": "<key>",
//                                        "mat": {"<sid>": n}}, ...}}, ...}}
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct FarmContestDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/FarmContest/farmContest";

  struct Help {
    int order = 0;
    std::string img;
    std::string text;
    bool operator==(const Help&) const = default;
  };
  struct Category {
    struct Mission {
      int needMaterialSid = 0;
      int needMaterialCount = 0;
      int additionalMaterialCount = 0;
      int pointsToAdd = 0;
      int ID = 0;
      bool operator==(const Mission&) const = default;
    };
    struct CategoryReward {
      int needPlace = 0;
      std::string rewardSpriteName;
      std::vector<int> rewardsSid;
      std::vector<int> rewardsCount;
      std::string additionalRewardDescription;
      bool operator==(const CategoryReward&) const = default;
    };
    int ID = 0;
    std::string categoryName;
    std::string bSView;
    int additionalMaterialSid = 0;
    std::vector<Mission> missions;
    std::vector<CategoryReward> rewards;
    bool operator==(const Category&) const = default;
  };

  int ID = 0;
  int startLevel = 0;
  std::string iconView;
  std::string title;
  std::string description;
  std::string openQuestID;
  int androidStartTime = 0, androidEndTime = 0;
  int iosStartTime = 0, iosEndTime = 0;
  std::map<int, int> bomjPrice;
  std::vector<Help> help;
  std::vector<Category> categories;
  bool operator==(const FarmContestDataAsset&) const = default;

  // A whole number written as a JSON number or as its decimal text; none for anything else.
  static std::optional<int> WholeNumber(const boost::json::value& v);

  // The importer's node readers; each throws std::runtime_error naming the place of a bad value.
  static Help GetHelp(const boost::json::value& node);
  static Category GetCategory(const boost::json::value& node);
  static Category::Mission GetMission(const boost::json::value& node, int id);
  static Category::CategoryReward GetReward(const boost::json::value& node);
  // The whole source document (see above); throws like the node readers.
  static FarmContestDataAsset Import(const boost::json::value& source);
  // Every configuration asset offers a refresh from the game document; this one keeps its values.
  void UpdateData(const boost::json::value&) {}

  boost::json::value ToJson() const;
  // A broken asset throws std::runtime_error.
  static FarmContestDataAsset FromJson(const boost::json::value& v);
  // The asset file: one category a line.
  std::string ToText() const;
  // The built-in asset; none (logged) when it is missing or broken.
  static std::optional<FarmContestDataAsset> Load();
};

}  // namespace sky
