#include "world/home_island.h"

#include <optional>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "events/event_island.h"
#include "world/grid_cell.h"
#include "world/island.h"
#include "world/island_ground.h"
#include "world/world_manager.h"

namespace sky {

Island* BuildLandIsland(const std::string& name, const std::vector<IslandZoneManager::ZoneStructure>& zones,
                        const std::string& mapName) {
  EnsureIslandArt();
  auto* go = eng::GameObject::Create(name);
  auto* island = go->AddComponent<Island>();
  island->groundSortLevel = "Island1";
  island->objectsSortLevel = "Island2";
  island->zoneManager.zoneStructure = zones;
  go->AddComponent<IslandGround>();
  std::optional<IslandMarkAsset> map;
  // A map named by a stored or a friend's world that is not there leaves the island on its own.
  if (!mapName.empty() && (map = IslandMarkAsset::Load(mapName)))
    island->mapName = mapName;
  else if (!mapName.empty())
    eng::log::error("Island " + eng::log::cut(name) + ": its world names the map " + eng::log::cut(mapName) +
                    ", which is not there; the island keeps its own");
  if (!map) map = IslandMarkAsset::Load(name);
  if (map) {
    // The ground a lifted unit and a press on the island find under the finger: the box around the
    // grid's diamond, whose top corner is the island's origin.
    using grid::kCellWidth, grid::kCellHeight;
    go->setLayer(eng::LayerMask::Add("Ground"));
    auto* ground = go->AddComponent<eng::BoxCollider2D>();
    const float steps = float(map->mapWidth + map->mapHeight);
    ground->size = {steps * kCellWidth / 2, steps * kCellHeight / 2};
    ground->offset = {float(map->mapWidth - map->mapHeight) * kCellWidth / 4, -steps * kCellHeight / 4};
    // The camera starts over the map's start cell, or else over the island's middle.
    // (The scene is still being built, so the camera is not live yet: found by its name.)
    eng::GameObject* camGo = go->scene() ? go->scene()->Find("Main Camera", true) : nullptr;
    if (eng::Camera* cam = camGo ? camGo->GetComponent<eng::Camera>() : nullptr) {
      const eng::Vec2 middle =
          Island::ConvertToWorldDimention(map->startCell.value_or(eng::Vec2{map->mapWidth / 2.0f, map->mapHeight / 2.0f}));
      cam->gameObject()->setPosition({middle.x, middle.y, -10});
      cam->orthographicSize = 9;
    }
  }
  return island;
}

Island* BuildHomeIslands() {
  // Map ids 1 and 2 are zones 1 and 2, open from the start (the world template); map ids 3 and 4
  // lie under clouds and are the configuration's zones 1003 and 1004 (ids 3 and 4 are goods).
  // A new player's island is grown for the tutorial (its world names the larger map).
  Island* home = BuildLandIsland("StartIsland", {{"1", "1", {}}, {"2", "2", {}}, {"1003", "3", {}}, {"1004", "4", {}}},
                                 WorldManager::StoredIslandMap("81"));
  BuildEventIsland();
  return home;
}

EventIsland* BuildEventIsland() {
  // A small island of its own, no zones, floating over the sky off the home island's north-east edge.
  auto* go = eng::GameObject::Create(EventIsland::kObjectName);
  go->setPosition({kEventIslandPosition.x, kEventIslandPosition.y, 0});
  auto* island = go->AddComponent<EventIsland>();
  island->groundSortLevel = "Island1";
  island->objectsSortLevel = "Island2";
  go->AddComponent<IslandGround>();
  return island;
}

Island* BuildValleyIsland() {
  // The land "112": its east, map id 2, is zone 1121 under clouds.
  return BuildLandIsland("ValleyIsland", {{"1", "1", {}}, {"1121", "2", {}}});
}

Island* BuildCoveIsland() { return BuildLandIsland("CoveIsland", {{"1", "1", {}}}); }

}  // namespace sky
