#pragma once
// The data of one seasonal event: its dates, its missions with their material options and rewards,
// its final reward and cooldown, and the drop tables that collects roll. The game reads it from the
// data asset "GameDataSO/Events/events", which tools/event_converter builds from a configuration's
// "eventmissions" and "randomdrop":
//   "eventmissions": {"<id>": {"enabled": "1", "order": 2, "tstart": {"time": [<android>, <ios>]},
//                    "tend": {"time": [...]}, "skiptime": 3600, "skipfor": {"c": [10]}, "kVal": 2023,
//                    "reward": {"<sid>": n}, "BSView", "IconView", "title", "description",
//                    "missions": {"1": {"skipcost": 5, "cCount": 3, "cText": "...", "rewardpm": {"<sid>": n},
//                                       "mset": {"1": {"needmat": {"<sid>": n}}, ...}}, ...}}}
//   "randomdrop": {"<n>": {"enabled": "1", "type": "field",
//                          "drop": [{"chance": "10", "count": "1", "material": "2811"}]}, ...}
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

// A data asset's text as the converters write it: one member a line, each entry of a list on a
// line of its own (ASSET is an object).
std::string AssetText(const boost::json::value& asset);

// Item id to count in the configuration's order, which the windows show.
using SidCounts = std::vector<std::pair<int, int>>;
std::map<int, int> ToMap(const SidCounts& pairs);

struct MissionOption {
  SidCounts requestSids;
  bool operator==(const MissionOption&) const = default;
};

struct EventRequestData {
  std::vector<MissionOption> missionOptions;
  int skipCost = 0;
  int maxCompleteCount = 0;  // one-time mode: completions that make the mission done
  SidCounts rewards;
  std::optional<int> currentMissionReq;  // index into missionOptions chosen for this cycle
  std::string completeDescription;

  // The chosen option's materials; none without a choice.
  const MissionOption* Current() const;
  bool operator==(const EventRequestData&) const = default;
};

struct EventMaterial {
  EventMaterial() = default;
  EventMaterial(int chance, int count, std::string sid) : chance(chance), count(count), sid(std::move(sid)) {}
  int chance = 0;  // percent
  int count = 0;
  std::string sid;
  bool operator==(const EventMaterial&) const = default;
};

struct TypeData {
  TypeData() = default;
  TypeData(std::string type, std::vector<EventMaterial> materials) : type(std::move(type)), materials(std::move(materials)) {}
  std::string type;
  std::vector<EventMaterial> materials;
  bool operator==(const TypeData&) const = default;
};

struct EventDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/Events/events";
  // The option index that asks for a random draw.
  static constexpr int kRandomOption = 9999;

  std::vector<TypeData> typesData;
  std::vector<EventRequestData> requestData;
  std::string butyShotSpriteName;
  std::string iconSpriteName;
  SidCounts reward;
  int recoveryTime = 0;
  int skipRecoveryCost = 0;
  int ID = 0;
  std::string title;
  std::string description;
  int needLevel = 0;
  int valuteSid = 0;
  bool hasOneTimeComplete = false;
  int iosStartTime = 0, iosEndTime = 0;
  int androidStartTime = 0, androidEndTime = 0;

  // The importer: "randomdrop" and then "eventmissions" of CONFIG, only when "eventmissions" holds an
  // entry. Throws std::runtime_error naming the place when a value cannot be read.
  void UpdateData(const boost::json::value& config);
  void LoadEventMaterials(const boost::json::value& config);
  void LoadEventData(const boost::json::value& config);

  // Mission INDEX with option OPTION chosen (kRandomOption, or an index that is not among its
  // options, draws one with RANDOM: a whole number from 0 to n - 1); null outside the missions.
  EventRequestData* GetEventMission(int index, int option, const std::function<int(int n)>& random);
  // The drop table of a lower-case collect kind; null when none.
  const std::vector<EventMaterial>* GetMaterialsDropInfoByType(const std::string& type) const;

  boost::json::value ToJson() const;
  // A broken asset throws std::runtime_error.
  static EventDataAsset FromJson(const boost::json::value& v);
  // The asset file: one mission and one drop table a line.
  std::string ToText() const;
  // The built-in asset; none (logged) when it is missing or broken.
  static std::optional<EventDataAsset> Load();
};

}  // namespace sky
