#pragma once
// Stand-in for the animal unit until the farming lands; its issue replaces this file.
#include "units/unit.h"

namespace sky {

class Animal : public Unit {};

}  // namespace sky
