/*
 * Passes the component classes of the kick buildings, their windows and the item entries of those
 * windows to the engine's component type registry, one template call a class, and keeps no state
 * of its own.
 */
#include "engine/templates.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/bfloors_window.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/floors_window.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/castle_window.h"
#include "kick_buildings/fair.h"
#include "kick_buildings/fair_window.h"
#include "kick_buildings/hfloors.h"
#include "kick_buildings/hfloors_window.h"
#include "kick_buildings/knock_castle_window.h"
#include "kick_buildings/knock_window.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/mfloors_friend_window.h"
#include "kick_buildings/mfloors_window.h"
#include "kick_buildings/single_floors.h"
#include "kick_buildings/single_floors_window.h"

namespace sky {

// The calls are grouped by building, with a building's class ahead of its windows and items. They
// take no arguments and no result is checked, so the class named in the angle brackets is all that
// tells one call from another. A new component needs its line here and the header that declares it
// among the includes above.
void RegisterKickBuildingComponents() {
  eng::ComponentTypes::Register<BFloors>();
  eng::ComponentTypes::Register<BFloorsWindow>();
  eng::ComponentTypes::Register<BFloorsItem>();
  eng::ComponentTypes::Register<Floors>();
  eng::ComponentTypes::Register<FloorsWindow>();
  eng::ComponentTypes::Register<FloorsFriendItem>();
  eng::ComponentTypes::Register<KnockWindow>();
  eng::ComponentTypes::Register<KnockItem>();
  eng::ComponentTypes::Register<MFloors>();
  eng::ComponentTypes::Register<MFloorsWindow>();
  eng::ComponentTypes::Register<MFloorsMaterialItem>();
  eng::ComponentTypes::Register<MFloorsFriendWindow>();
  eng::ComponentTypes::Register<MFloorsKickItem>();
  eng::ComponentTypes::Register<Castle>();
  eng::ComponentTypes::Register<CastleWindow>();
  eng::ComponentTypes::Register<KnockCastleWindow>();
  eng::ComponentTypes::Register<KnockCastleItem>();
  eng::ComponentTypes::Register<Fair>();
  eng::ComponentTypes::Register<FairWindow>();
  eng::ComponentTypes::Register<FairItem>();
  eng::ComponentTypes::Register<FairOpenWindow>();
  eng::ComponentTypes::Register<FairWindowProgress>();
  eng::ComponentTypes::Register<HFloors>();
  eng::ComponentTypes::Register<HFloorsWindow>();
  eng::ComponentTypes::Register<HFloorsKickItem>();
  eng::ComponentTypes::Register<HFloorsRewardItem>();
  eng::ComponentTypes::Register<SingleFloors>();
  eng::ComponentTypes::Register<SingleFloorsWindow>();
  // This item is declared in the inner scope SingleFloorsWindowSystem and needs the qualified
  // name; the other classes are found directly in sky.
  eng::ComponentTypes::Register<SingleFloorsWindowSystem::SingleFloorsWindowItem>();
}

}  // namespace sky
