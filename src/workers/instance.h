#pragma once
// Stand-in for the hero's house (the instance unit) until the heroes land; their issue replaces this
// file. The camera focus of a unit (Unit::MoveToUnit) hands this kind its own highlight instead.
#include "units/unit.h"

namespace sky {

class Instance : public Unit {};

}  // namespace sky
