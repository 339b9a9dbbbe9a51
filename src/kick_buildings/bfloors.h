#pragma once
// Stand-in for the floors building until the friend-kick buildings land; that issue replaces this
// file. It holds what the extended speed-up window reads of it.
#include <string>

#include "units/unit.h"

namespace sky {

class BFloors : public Unit {
 public:
  std::string GetTreasureID(bool /*fieldReward*/) const { return treasure; }
  std::string treasure;
};

}  // namespace sky
