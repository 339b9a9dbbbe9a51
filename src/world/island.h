#pragma once
// Stand-in for the island object until the islands land; their issue replaces this file.
// The player state only lists the islands of the scene and hands one to the workers.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Island : public eng::Component {
  SKY_COMPONENT(Island)
};

}  // namespace sky
