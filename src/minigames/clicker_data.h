#pragma once
// The tap game's records: the clickers with their levels and boosters (the data asset
// "GameDataSO/Clicker/clicker", built by tools/clicker_converter from the configuration's first
// "storage" entry of type "Clicker"), and the player's record ("Clicker" of "User") with its daily
// reset.
//
// The configuration entry:
//   {"type": "Clicker", "title", "preview", "description",
//    "levels": {"<name>": {"order", "sRes": ["<currency>"], "BSView", "iconView", "description",
//                          "rooms": {"1": {"time", "clicks", "rew": ["<loot table>"]}, ...},
//                          "useRes": ["<booster item id>", ...]}}}
// A booster's own "storage" entry: "currency" {"5": gems}, "order", "preview", "title",
// "description", and by kind "bonusTime", or "mul" ("0" multiplier, "1" adding, "2" hold) with
// "time", "sum", "clickps"; "labelview" a badge; "enabled" "0" leaves it out.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct ClickerImprovementData {
  enum class BoostType : std::int32_t { holder = 0, multy = 1, sum = 2, bonusTime = 3 };

  int sid = 0;
  std::uint8_t marker = 0;
  int order = 0;
  std::string preview;
  std::string label;  // the row's badge; empty: none
  std::string title;
  std::string description;
  int rubyCost = 0;  // gems
  int price = 0;
  int holderPeriodicity = 0;  // taps a second while the keks is held
  int sum = 0;                // the multiplier, or the taps a second an adding booster adds
  int time = 0;               // seconds of running level time
  int useColdawn = 0;
  int allColdawn = 0;
  int bonusTime = 0;  // seconds added to the level
  BoostType boostType = BoostType::holder;

  bool operator==(const ClickerImprovementData&) const = default;
};

struct ClickerSOData {
  int sid = 0;  // the clicker's place in "levels", from 0
  int order = 0;
  std::vector<ClickerImprovementData> improvements;
  int clickerValute = 0;  // the currency item
  std::string switchItemSprite;
  std::string title;
  std::string description;  // the hint's key; its one placeholder takes the taps needed
  int startLevel = 0;
  std::string iconView;
  std::string fallingObjectsSprite;
  int maxLevel = 0;
  std::vector<int> time;
  std::vector<int> clicks;
  std::vector<std::string> rew;

  const ClickerImprovementData* GetBoosterBySid(int sid) const;
  const ClickerImprovementData* GetBoosterByIndex(int index) const;

  bool operator==(const ClickerSOData&) const = default;
};

struct ClickerDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/Clicker/clicker";

  std::vector<ClickerSOData> clickers;
  int order = 0;
  std::string preview;
  std::string title;
  std::string description;

  // The importer: the clickers of the configuration's first "storage" entry of type "Clicker";
  // without one it logs "Data is empty" and leaves no clickers. Throws std::runtime_error naming
  // the clicker when a level of its "rooms" is missing.
  void UpdateData(const boost::json::value& config);

  boost::json::value ToJson() const;
  // A broken asset reads as no clickers (logged).
  static ClickerDataAsset FromJson(const boost::json::value& v);
  std::string ToText() const;
  // The built-in asset; empty (logged) when it is missing or broken.
  static ClickerDataAsset Load();

  bool operator==(const ClickerDataAsset&) const = default;
};

struct ImprovementSave {
  int sid = 0;
  int time = 0;  // seconds of level time it still runs

  bool operator==(const ImprovementSave&) const = default;
};

struct ClickerConcreteSaveData {
  std::vector<ImprovementSave> improvements;
  int currentLevel = 0;  // the next level; the clicker's maxLevel when the day's levels are done
  int timeToReset = 0;   // the UTC midnight after the last finished level; 0 when none

  ImprovementSave* GetImprovementBySid(int sid);
  const ImprovementSave* GetImprovementBySid(int sid) const;
  int GetUseTimeBySid(int sid) const;

  bool operator==(const ClickerConcreteSaveData&) const = default;
};

struct ClickerSaveData {
  std::uint8_t clickerWindowIsAlredyShow = 0;  // kept as read
  std::map<int, ClickerConcreteSaveData> clickersSave;

  // The saved form: {"clickerWindowIsAlredyShow": n, "clickersSave": {"<id>": {"improvements":
  // [{"sid", "time"}], "currentLevel", "timeToReset"}}}.
  boost::json::value ToJson() const;
  // The record from the saved member MEMBER, numbers also as texts; an entry whose reset time is
  // earlier than NOW starts its day again (level and reset time 0, boosters kept). None when any
  // part cannot be read.
  static std::optional<ClickerSaveData> FromJson(const boost::json::value& member, std::int64_t now);

  bool operator==(const ClickerSaveData&) const = default;
};

}  // namespace sky
