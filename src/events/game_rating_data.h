#pragma once
// The game rating's configuration: one rating at a time, its dates, level, islands, the item whose
// count is the player's points, the rewards by place and room tier, and the items that can be
// exchanged for points. The game reads the built asset "GameDataSO/GameRatingData/GameRatingDataModel";
// tools/game_rating_converter fills it from the readable source assets/dataJSON/gameRating.json
// through GameRatingDataParser:
//   {"<rating id>": {"title": "<key>", "description": "<key>", "level": 4, "icon": "...",
//                    "scoreMaterial": <sid>, "balanceCriteria": {"material": <sid>},
//                    "androidTime": {"begin": <unix>, "end": <unix>}, "worlds": [81],
//                    "reward": [[{"treasure": "<id>", "icon": "<sprite>"}, ...tier 1, 2, 3], ...by place],
//                    "exchangeMaterials": {"from": [{"<sid>": n}], "to": [{"<sid>": points}]}}}
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/serializable.h"
#include "kick_buildings/json_parser_helper.h"

namespace sky {

namespace GameDataModel {

struct GameRatingRewardByLevelData {
  int Level = 0;  // the room tier, from 1
  std::string Icon;
  std::string Treasure;
  bool operator==(const GameRatingRewardByLevelData&) const = default;
};

struct GameRatingRewardData {
  int Id = 0;  // the place index, from 0
  std::vector<GameRatingRewardByLevelData> RewardByLevel;
  bool operator==(const GameRatingRewardData&) const = default;
};

struct GameRatingExchangeMaterialData {
  int Id = 0;
  int FromSid = 0;
  int FromCount = 0;
  int ToSid = 0;
  int ToCount = 0;
  bool operator==(const GameRatingExchangeMaterialData&) const = default;
};

struct GameRatingData {
  int Id = 0;
  std::string Title;
  std::string Description;
  int Level = 0;
  DictInt_Int Worlds;
  std::string Icon;
  int RatingMaterialSid = 0;
  int BalanceMaterialSid = 0;
  int StartTime = 0;
  int EndTime = 0;
  std::vector<GameRatingRewardData> Rewards;
  std::vector<GameRatingExchangeMaterialData> ExchangeMaterials;
  bool operator==(const GameRatingData&) const = default;

  // The reward of PLACE (from 0) in a room of TIER (from 1); null when the lists do not reach it.
  const GameRatingRewardByLevelData* RewardOf(int place, int tier) const;
};

// The data asset.
class GameRatingDataModel {
 public:
  static constexpr const char* kAssetPath = "GameDataSO/GameRatingData/GameRatingDataModel";

  std::optional<GameRatingData> gameRatingData;

  // Refilled only by the importer offline; the game never calls it.
  virtual void UpdateData(const boost::json::value&) {}
  virtual ~GameRatingDataModel() = default;

  // The built asset; none (with a log line) when it is missing or cannot be read.
  static std::optional<GameRatingDataModel> Load();
  // The asset as JSON, fields in their declared order, and back (throws std::runtime_error).
  boost::json::value ToJson() const;
  std::string ToText() const;
  static GameRatingDataModel FromJson(const boost::json::value& doc);
};

}  // namespace GameDataModel

class GameRatingJsonParserHelper : public JsonParserHelper {
 public:
  explicit GameRatingJsonParserHelper(boost::json::value node) { dataToSearch = std::move(node); }
};

// Reads the rating's source document (see above) into one record; the last rating member wins.
class GameRatingDataParser {
 public:
  static constexpr const char* kExchangeLog = "Some exchangeMaterials has wrong value";

  explicit GameRatingDataParser(boost::json::value jsonData) : gameRatingJsonData(std::move(jsonData)) {}
  // None (after the log of the reason) for a null or empty document; a missing or non-integer date,
  // island, balance item or reward raises ImportError.
  std::optional<GameDataModel::GameRatingData> GetGameRatingData();

  boost::json::value gameRatingJsonData;
};

}  // namespace sky
