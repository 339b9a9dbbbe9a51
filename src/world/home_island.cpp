#include "world/home_island.h"

#include "engine/object.h"
#include "world/island.h"

namespace sky {

Island* BuildHomeIslands() {
  auto* go = eng::GameObject::Create("StartIsland");
  auto* island = go->AddComponent<Island>();
  // Map id n of the island's map is zone n of the configuration: 1 and 2 open from the start
  // (the world template), 3 and 4 under clouds.
  for (const char* id : {"1", "2", "3", "4"}) island->zoneManager.zoneStructure.push_back({id, id, {}});
  return island;
}

}  // namespace sky
