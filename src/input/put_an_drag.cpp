/*
 * Creates a unit at a point of the world and hands it straight to the placement code. PutThenDrag
 * finds the point by casting a ray from the first pointer, and PutAt does the rest: it finds the
 * island, snaps the unit to a cell and prepares its Replace component.
 */
#include "input/put_an_drag.h"
#include "world/grid_cell.h"

#include <cmath>

#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/templates.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"

namespace sky {

PutAnDrag& PutAnDrag::Instance() { return eng::Lazy<PutAnDrag>::Get(); }

eng::GameObject* PutAnDrag::PutThenDrag(const std::string& unitSid) {
  eng::Camera* cam = eng::Camera::main();
  const auto& ps = eng::Input::pointers();
  std::optional<eng::RaycastHit> hit;
  if (cam && !ps.empty())
    hit = eng::Physics::Raycast(*cam, ps.front().position, eng::kInfinity, eng::LayerMask::GetMask({"World"}));
  if (!hit) {
    eng::log::error("Put And Drag: can't cast ray!!!");
    return nullptr;
  }
  return PutAt(unitSid, hit->point);
}

eng::GameObject* PutAnDrag::PutAt(const std::string& unitSid, eng::Vec3 point) {
  eng::BoxCollider2D* ground =
      eng::Physics2D::OverlapPoint({point.x, point.y}, eng::LayerMask::GetMask({"Ground"}));
  eng::GameObject* island = nullptr;
  if (ground) {
    // The ground's object is the island; the cell is counted from its origin.
    island = eng::FindObject(ground->gameObject()->name());
    if (!island) island = ground->gameObject();
    // From here the point is local to the island; with no ground under it, it stays in world
    // coordinates and the unit is made without an island.
    point = point - island->position();
  }
  TemplatesManager* templates = TemplatesManager::instance();
  eng::GameObject* unit = templates ? templates->InstantiateUnit(unitSid, island) : nullptr;
  if (!unit) return nullptr;
  // Not clamped to the island: a point off the grid gives a cell off the grid.
  const eng::Vec2 diagonal = grid::LocalToDiagonal({point.x, point.y});
  // The cell is the whole part of each coordinate's size, so a diagonal of (-3.7, -2.2) gives cell
  // (3, 2).
  const eng::Vec2 local = grid::CellToLocal({std::trunc(std::fabs(diagonal.x)), std::trunc(std::fabs(diagonal.y))});
  unit->setLocalPosition({local.x, local.y, 0});
  Replace* rep = unit->GetComponentInChildren<Replace>();
  if (!rep) {
    eng::log::info("Put And Drag: Thre is no replace component!!!");
    return unit;
  }
  rep->PrepareForConstruction(true);
  // The price is one piece of the item itself; an id that is not a number becomes 0.
  rep->priceWhat = static_cast<int>(eng::json::parseInt64(unitSid).value_or(0));
  rep->priceCount = 1;
  // The router looks for Replace on the clicked object itself, so it gets the component's own
  // object, which may be a child of the unit. The finger's release then reaches this Replace
  // without a new press.
  if (RaycastToUnit* router = RaycastToUnit::instance()) router->clickObject = rep->gameObject();
  return unit;
}

}  // namespace sky
