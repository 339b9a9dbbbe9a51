#pragma once
// Stand-in for a hero until the heroes land; their issue replaces this file. The player state only
// keeps heroes by id for them.
#include "engine/object.h"

namespace sky {

class Hero : public eng::Component {};

}  // namespace sky
