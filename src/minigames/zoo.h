#pragma once
// Stand-in for the zoo until the mini-games land; that issue replaces this file.
#include "units/unit.h"

namespace sky {

class Zoo : public Unit {};

}  // namespace sky
