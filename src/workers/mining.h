#pragma once
// Stand-in for the mining building until the timed buildings land; their issue completes this class.
// The construction window goes on for a mine that has goods waiting, where any other unit closes it.
#include "units/unit.h"

namespace sky {

class Mining : public Unit {};

}  // namespace sky
