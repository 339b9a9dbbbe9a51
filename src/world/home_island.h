#pragma once
// The islands of the land scenes: the home scene "81" ("StartIsland"), the valley "112"
// ("ValleyIsland") and the treasure island "1310" ("CoveIsland"), each an island object with its
// zone table. The clouds over their closed zones are units of the worlds (item 1990), restored with
// the rest, so that a tap on them opens their zone's window.
#include <string>
#include <vector>

#include "world/island_zone_manager.h"

namespace sky {

class Island;

// Builds them in the scene being built; returns the island.
Island* BuildHomeIslands();
Island* BuildValleyIsland();
Island* BuildCoveIsland();
// The island object NAME with its map asset and its zone rows.
Island* BuildLandIsland(const std::string& name, const std::vector<IslandZoneManager::ZoneStructure>& zones);

}  // namespace sky
