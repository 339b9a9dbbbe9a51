#include "engine/templates.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/bfloors_window.h"

namespace sky {

void RegisterKickBuildingComponents() {
  eng::ComponentTypes::Register<BFloors>();
  eng::ComponentTypes::Register<BFloorsWindow>();
  eng::ComponentTypes::Register<BFloorsItem>();
}

}  // namespace sky
