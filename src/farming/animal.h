#pragma once
// Stand-in for the animal until the farming lands; that issue replaces this file.
#include "units/unit.h"

namespace sky {

class Animal : public Unit {};

}  // namespace sky
