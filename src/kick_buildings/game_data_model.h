#pragma once
// Plain configuration records that data assets store, filled ahead of time from a configuration by
// the typed importers (JsonParserHelper and its parsers). Nothing is set by a constructor: a
// number starts at 0, and a text, list, table or record at none until an importer fills it.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/serializable.h"

namespace sky {

struct UnitDataObj {
  int ID = 0;
};

namespace GameDataModel {

struct Require {
  std::optional<std::string> v;
  int c = 0;
  int t = 0;
  int f = 0;
  std::optional<std::string> tr;
};

struct RetentionRequire {
  int t = 0;
  std::optional<std::string> open;
  std::optional<std::string> close;
};

struct DevelData {
  std::optional<std::vector<DictInt_Int>> Obj;
  std::optional<std::vector<Require>> Req;
  std::optional<std::vector<DictInt_Int>> Rew;
  std::optional<DictInt_DictIntInt> Craft;
};

struct RetentionDevelData {
  std::optional<std::vector<DictInt_Int>> Obj;
  std::optional<std::vector<RetentionRequire>> Req;
};

struct BFloorsLevels {
  std::optional<std::string> name;
  int cCount = 0;
  std::optional<std::string> treasure;
  std::optional<DictInt_Int> skip;
  std::optional<std::string> eTreasure;
};

struct BFloorsLevelsData {
  std::optional<std::vector<BFloorsLevels>> BFloorsLevelsList;
};

struct HFloorsLevels {
  int count = 0;
  std::optional<std::string> icon;
  std::optional<DictInt_Int> items;  // item id -> count
};

struct HFloorsLevelsData {
  std::optional<std::vector<HFloorsLevels>> HFloorsLevelsList;
};

// One kick table as parallel columns, one element a row.
struct HFloorsKicks {
  std::optional<std::vector<int>> material;
  std::optional<std::vector<int>> count;
  std::optional<std::vector<int>> kicks;
  std::optional<std::vector<int>> buy;
  std::optional<std::vector<std::string>> bonus;
  std::optional<std::vector<int>> order;
  std::optional<std::vector<int>> limit;
};

struct HFloorsKicksData {
  std::optional<std::vector<HFloorsKicks>> HFloorsKicksList;
};

struct HFloorsData : UnitDataObj {
  int Sid = 0;
  int Type = 0;
  int Time = 0;
  std::optional<std::string> Treasure;
  std::optional<DictInt_Int> Price;
  int CountOnMap = 0;
  std::optional<std::string> Title;
  std::optional<HFloorsLevelsData> HFloorsLevels;
  std::optional<HFloorsKicksData> HFloorsKicks;
};

class IUpdatableAsset {
 public:
  virtual ~IUpdatableAsset() = default;
  virtual void UpdateObject() = 0;
};

}  // namespace GameDataModel

// Item id -> record, in the order of the item table.
struct HFloorsDataCollection : SerializableDictionary<int, GameDataModel::HFloorsData> {};

namespace GameDataModel {

// The HFloors data asset.
class HFloorsDataModel : public IUpdatableAsset {
 public:
  std::optional<HFloorsDataCollection> hFloorsData;

  // The record under ID; none (with the log "Error") when the asset holds no collection.
  const HFloorsData* GetData(int ID) const;
  void UpdateObject() override {}

  // The asset as JSON: every record with its fields in their declared order, none as null.
  boost::json::value ToJson() const;
  std::string ToText() const;
};

}  // namespace GameDataModel
}  // namespace sky
