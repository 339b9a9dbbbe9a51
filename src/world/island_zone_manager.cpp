/*
 * Resolves zones by scanning the table from the front, so the first of any duplicate rows wins.
 * MoveToZone finds a row, then hands over to that row's trigger, which tweens the main camera and
 * places the scene's arrow at its own position. A failed lookup changes nothing in the scene.
 */
#include "world/island_zone_manager.h"

#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "tutorial/mark_arrow.h"

namespace sky {

std::string IslandZoneManager::GetMapId(std::string_view zoneSid) const {
  const ZoneStructure* z = GetZoneStructure(zoneSid);
  return z ? z->mapId : "0";
}

std::string IslandZoneManager::GetZoneSid(std::string_view mapId) const {
  for (const auto& z : zoneStructure)
    if (z.mapId == mapId) return z.zoneSid;
  return "0";
}

const IslandZoneManager::ZoneStructure* IslandZoneManager::GetZoneStructure(std::string_view zoneSid) const {
  for (const auto& z : zoneStructure)
    if (z.zoneSid == zoneSid) return &z;
  return nullptr;
}

int IslandZoneManager::GetNearestZoneSid() const {
  if (zoneStructure.empty()) return 0;
  // Zero also comes back when the first sid does not parse as an integer, so it does not prove
  // that the table is empty.
  auto v = eng::json::parseInt64(zoneStructure.front().zoneSid);
  return v ? int(*v) : 0;
}

void IslandZoneManager::MoveToZone(std::string_view zoneSid) const {
  const ZoneStructure* z = GetZoneStructure(zoneSid);
  if (!z) return;
  // A row may exist without a trigger; that case is logged, while an unknown sid returns silently.
  if (!z->islandZoneTrigger) {
    eng::log::error("Zone DONT contains island trigger " + eng::log::cut(zoneSid));
    return;
  }
  z->islandZoneTrigger->MoveToZone();
}

void IslandZoneTrigger::MoveToZone() {
  const eng::Vec3 p = gameObject()->position();
  // The camera ends 4 units below the marker at z -10. The arrow is placed even when there is no
  // main camera.
  if (eng::Camera* cam = eng::Camera::main()) eng::Tweens::MoveTo(cam->gameObject(), {p.x, p.y - 4, -10}, 2.0f);
  MarkWithArrow(p);
}

void IslandZoneTrigger::MarkWithArrow(eng::Vec3 position) {
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  eng::GameObject* arrow = scene ? scene->Find("Arrow", true) : nullptr;
  if (MarkArrow* mark = arrow ? arrow->GetComponent<MarkArrow>() : nullptr) mark->InitializationArrow(position);
}

}  // namespace sky
