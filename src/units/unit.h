#pragma once
// Stand-in for the unit base class until the units land; their issue replaces this file. It holds
// what the player state reads of a unit to build its saved record.
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/math.h"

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
  std::string unitName;            // shown by the delete warning
  eng::Vec2 lengthXwidth{1, 1};    // the footprint for the unit's facing

  // A tap on the unit; kinds override it.
  virtual void Clicked() {}
  // After a unit from the shop is paid and registered.
  virtual void AfterPurchase() {}
  // Releases the workers attached to the unit before it is removed.
  virtual void FreeFurry() {}

  std::string GetSid() const override { return sid; }
  bool IsCantClick() const override { return cantClick; }
  bool IsNeedCollect() const override { return needCollect; }
  int GetUnitLevel() const override { return unitLevel; }
  int GetOpenProductLevel() const override { return openProductLevel; }
};

}  // namespace sky
