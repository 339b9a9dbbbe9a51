#pragma once
// The islands of the land scenes: the home scene "81" ("StartIsland"), the valley "112"
// ("ValleyIsland") and the treasure island "1310" ("CoveIsland"), each an island object with its
// zone table. The clouds over their closed zones are units of the worlds (item 1990), restored with
// the rest, so that a tap on them opens their zone's window.
#include <string>
#include <vector>

#include "engine/math.h"
#include "world/island_zone_manager.h"

namespace sky {

class Island;
class EventIsland;

// Builds them in the scene being built; returns the island. The home scene also holds the event island.
Island* BuildHomeIslands();
EventIsland* BuildEventIsland();
// Where the event island's top corner stands (world units; the home island's top corner is the origin).
inline constexpr eng::Vec2 kEventIslandPosition{6.2f, -0.15f};
Island* BuildValleyIsland();
Island* BuildCoveIsland();
// The island object NAME with its map asset (MAPNAME, else the one named NAME) and its zone rows.
Island* BuildLandIsland(const std::string& name, const std::vector<IslandZoneManager::ZoneStructure>& zones,
                        const std::string& mapName = "");

}  // namespace sky
