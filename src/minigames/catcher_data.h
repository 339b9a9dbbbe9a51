#pragma once
// The catcher's records: its data asset "GameDataSO/MiniGames/catcher" (built by
// tools/catcher_converter from the configuration's "catcher"."1"), and the run's record
// ("catcher" of "User", only read).
//
// The configuration entry, numbers written as texts:
//   {"level", "IconView", "BSView", "labelview", "name", "description", "kCurrency",
//    "require": {"<ticket>": "<count>"}, "sLife": ["<life>"], "lifePrice": {"5": "<gems>"},
//    "tStart": {"Android", "iOS"}, "tEnd": {"Android", "iOS"}, "startLifes",
//    "rooms": {"<key>": {"order", "time", "pointsCount", "reward": {"<sid>": "<count>"},
//              "goodMaterials", "lSpeed", "material": ["<sid>", ...]}},
//    "mList": ["<falling item>", ...], "boostList": ["<booster>", ...]}
// A falling item's "storage" entry: "pointsPrice" (below 1: a bad item), "fallingSpeed", "title",
// "preview", "description". A booster's: "price" {"5": gems}, "time", "effect" (0 ignore, 1 good
// share, 2 lives, 3 time freezer), "target" (the ignored item) or "lifesCount", "sticker".
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct CatcherRoomData {
  int order = 0;
  int roomTime = 0;
  int needPointsCount = 0;
  std::vector<int> rewardSids;
  std::vector<int> rewardCouns;
  int goodFalingObjectsProcent = 0;
  float fallingSpeed = 0;
  std::vector<std::string> levelVisualEffects;
  std::vector<int> fallingSids;

  bool operator==(const CatcherRoomData&) const = default;
};

struct CatcherFallingObjectData {
  int sid = 0;
  int pointsCount = 0;  // below 1: a bad item
  float fallingSpeed = 0;
  std::string name;
  std::string view;
  std::string description;

  bool IsGood() const { return pointsCount >= 1; }
  bool operator==(const CatcherFallingObjectData&) const = default;
};

struct CatcherBoosterData {
  // The values as the configuration's "effect" holds them.
  enum class EffectType : std::int32_t { hpAdd = 2, timeFreezer = 3, spawnIgnore = 0, goodBooster = 1 };

  int sid = 0;
  std::string description;
  int price = 0;  // gems
  int time = 0;   // seconds
  int count = 0;  // the ignored item, the share or lives added, or the freezer's speed change
  std::string labelSpriteName;
  EffectType effectType = EffectType::spawnIgnore;

  bool operator==(const CatcherBoosterData&) const = default;
};

struct CatcherDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/MiniGames/catcher";
  static constexpr int kEntryId = 1;

  int ID = 0;
  int openLevel = 0;
  std::string iconView;
  std::string bSView;
  std::string lableView;
  std::string title;
  std::string description;
  int keyValuteSid = 0;
  int ticketSid = 0;
  int liveSid = 0;
  int continueCost = 0;
  std::int64_t androidStartTime = 0, androidEndTime = 0;
  std::int64_t iosStartTime = 0, iosEndTime = 0;
  int tryContinueWindow = 0;
  int startLives = 0;
  std::vector<CatcherRoomData> rooms;
  std::vector<CatcherFallingObjectData> fallingObjects;
  std::vector<CatcherBoosterData> boosters;
  std::vector<std::string> helpSripteName;
  std::vector<std::string> helpDescription;

  // The importer: "catcher"."1" of the configuration, the falling items and boosters from their
  // "storage" entries. Nothing happens when the configuration has no "catcher". An id of "mList" or
  // "boostList" without an entry is left out with a log line.
  void UpdateData(const boost::json::value& config);

  boost::json::value ToJson() const;
  // A broken asset reads as none (logged).
  static std::optional<CatcherDataAsset> FromJson(const boost::json::value& v);
  std::string ToText() const;
  // The built-in asset; none (logged) when it is missing or broken.
  static std::optional<CatcherDataAsset> Load();

  bool operator==(const CatcherDataAsset&) const = default;
};

// The run's record.
struct CatherSaveData {
  int ID = 0;
  int openRoom = 0;  // the room to play next, an index into the rooms
  int canEnter = 0;  // 1 while a paid run is open

  // The record of the saved member when its "ID" is ID and its members read (numbers or texts).
  static std::optional<CatherSaveData> FromJson(const boost::json::value& member, int id);

  bool operator==(const CatherSaveData&) const = default;
};

}  // namespace sky
