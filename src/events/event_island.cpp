/*
 * Keeps placedUnits as the list of decorations on the island, whether they arrive through
 * PlaceOnIsland or as a new set through PlaceOnIslandSids. CheckPlacedUnits compares that list
 * with a wanted set, and RemoveAllSpawnedUnits empties it before another set is placed. A new unit
 * joins only once its template is loaded, so the list can lag behind a request.
 */
#include "events/event_island.h"

#include <algorithm>

#include "core/templates_manager.h"
#include "engine/log.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

void EventIsland::PlaceOnIsland(eng::GameObject* unitObject, const UnitData& record) {
  eng::Handle<eng::GameObject> object(unitObject);
  Island::PlaceOnIsland(unitObject, record);
  // A record the island refused has had its object dropped.
  Unit* unit = object ? object->GetComponentInChildren<Unit>(true) : nullptr;
  if (!unit || !unit->replace() || unit->replace()->unitIsland.get() != this) return;
  // The event island has no zones: it is open as a whole.
  unit->replace()->blockState = IReplace::BlockState::FREE;
  placedUnits.emplace_back(unit);
}

bool EventIsland::CheckPlacedUnits(std::vector<std::string> sidsTospawn) const {
  if (placedUnits.size() < sidsTospawn.size()) return false;
  // Each placed unit uses up one wanted id: with 5, 5, 7 wanted and 5, 7, 7 placed, the second 7
  // finds nothing left and the sets differ. A surplus unit fails the same way, so an empty set
  // matches only an empty list.
  for (const eng::Handle<Unit>& unit : placedUnits) {
    if (!unit) return false;
    auto it = std::find(sidsTospawn.begin(), sidsTospawn.end(), unit->sid);
    if (it == sidsTospawn.end()) return false;
    sidsTospawn.erase(it);
  }
  return true;
}

void EventIsland::RemoveAllSpawnedUnits() {
  for (const eng::Handle<Unit>& unit : placedUnits)
    if (Replace* replace = unit ? unit->replace() : nullptr) replace->DeleteUnit();
  placedUnits = {};
}

void EventIsland::PlaceOnIslandSids(const std::vector<UnitPosition>& sidsToPlace) {
  TemplatesManager* templates = TemplatesManager::instance();
  if (!templates) {
    eng::log::error("EventIsland: no templates manager; no decorations placed");
    return;
  }
  for (const UnitPosition& p : sidsToPlace) {
    // The callback may run after the island is gone, so it holds a handle and its own copy of the
    // position.
    const eng::Handle<EventIsland> self(this);
    templates->TryLoadUnit(std::to_string(p.sid), [self, p](const std::string& sid) {
      if (self) self->PlaceUnitOnPosition(sid, p.x, p.z);
    });
  }
}

void EventIsland::PlaceUnitOnPosition(const std::string& sid, int x, int z) {
  Unit* unit = PlaceOneCellUnit(sid, x, z, [](Unit* placed) {
    placed->initializationData.formulaId = std::vector<std::string>{};
  });
  if (unit) placedUnits.emplace_back(unit);
}

}  // namespace sky
