#pragma once
// Stand-in for the mega field until the farming lands; that issue replaces this file. It holds
// what the speed-up window reads of it.
#include <string>

#include "units/unit.h"

namespace sky {

class MegaField : public Unit {
 public:
  std::string productSid = "0";  // the crop growing, "0" when none
  int productTime = 0;
  std::string outSid;
};

}  // namespace sky
