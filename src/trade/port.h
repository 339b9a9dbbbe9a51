#pragma once
// Stand-in for the port until trade and ships land; their issue completes this class. A built port
// hands its construction window to its ship, the scene object "Ship".
#include "units/building.h"

namespace sky {

class Port : public Building {};

}  // namespace sky
