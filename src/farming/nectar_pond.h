#pragma once
// Stand-in for the nectar pond until the farming lands; that issue replaces this file. It holds
// what the speed-up window reads of it.
#include <string>

#include "units/unit.h"

namespace sky {

class NectarPond : public Unit {
 public:
  std::string productSid = "0";
  int productTime = 0;
};

}  // namespace sky
