#pragma once
// Stand-in for the unit base class until the units land; their issue replaces this file. It holds
// what the player state reads of a unit to build its saved record, and what the island's restore
// sets on it.
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/event.h"
#include "engine/math.h"
#include "save/unit_data.h"

namespace sky {

class Unit : public IUnit {
 public:
  std::string sid;   // the item id
  std::string type;  // the kind from the configuration
  int unitLevel = 0;
  int upgrade = 0;  // construction finish, Unix seconds
  int crafted = 0;  // production finish, Unix seconds
  std::vector<std::string> formulaId;
  int capacity = 0;
  bool cantClick = false;
  bool needCollect = false;
  int openProductLevel = 0;
  eng::Vec2 lengthXwidth{1, 1};  // footprint: cells along the grid's x and y
  UnitData initializationData;   // the record the unit was restored from
  eng::EventToken zoneListener = 0;  // its subscription to the island's zone event, 0 when none
  std::string sortingLayer;          // where its sprites draw, and their depth
  int sortingOrder = 0;

  std::string GetSid() const override { return sid; }
  bool IsCantClick() const override { return cantClick; }
  bool IsNeedCollect() const override { return needCollect; }
  int GetUnitLevel() const override { return unitLevel; }
  int GetOpenProductLevel() const override { return openProductLevel; }

  // A zone of the unit's island opened (MAPID): a unit outside the grid is moved onto it, and a unit
  // on a cell of that zone (or of no zone) is freed and stops listening, unless it is frozen.
  virtual void Unblock(const std::string& mapId);
  void OnDestroy() override;
};

}  // namespace sky
