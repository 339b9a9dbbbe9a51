#pragma once
// Stand-in for the rush building until the rush event lands; that issue completes this class. The
// feature help window asks whether the picked unit is one.
#include "units/unit.h"

namespace sky {

class Rush : public Unit {};

}  // namespace sky
