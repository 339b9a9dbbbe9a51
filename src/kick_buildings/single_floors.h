#pragma once
// Stand-in for the single floors building until the friend-kick buildings land; that issue
// completes this class. The feature help window asks whether the picked unit is one.
#include "units/unit.h"

namespace sky {

class SingleFloors : public Unit {};

}  // namespace sky
