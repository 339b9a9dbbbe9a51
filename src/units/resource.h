#pragma once
// Stand-in for the collectable map resource until the units land; their issue replaces this file.
#include "units/unit.h"

namespace sky {

class Resource : public Unit {};

}  // namespace sky
