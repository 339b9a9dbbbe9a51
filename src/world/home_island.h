#pragma once
// The islands of the land scenes: the home scene "81" ("StartIsland"), the valley "112"
// ("ValleyIsland") and the treasure island "1310" ("CoveIsland"), each an island object with its
// zone table and the clouds over its closed zones.
#include <initializer_list>
#include <string>
#include <vector>

#include "world/island_zone_manager.h"

namespace sky {

class Island;

// Builds them in the scene being built; returns the island.
Island* BuildHomeIslands();
Island* BuildValleyIsland();
Island* BuildCoveIsland();
// The island object NAME with its map asset, its zone rows and clouds over the closed map ids.
Island* BuildLandIsland(const std::string& name, const std::vector<IslandZoneManager::ZoneStructure>& zones,
                        std::initializer_list<int> closedMapIds);

}  // namespace sky
