// Stand-in for the island's placing of a restored unit until the islands land.
#include "input/replace.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {

void Island::PlaceOnIsland(eng::GameObject* unitObject, const UnitData& data) {
  Unit* unit = unitObject ? unitObject->GetComponentInChildren<Unit>() : nullptr;
  if (!unit) return;
  OnZoneOpen.Add({unit, "Unblock"}, [unit](const std::string& zone) { unit->Unblock(zone); });
  unit->initializationData = data;
  if (Replace* r = unit->replace()) {
    r->id = data.id;
    r->positionInGrid = {static_cast<float>(data.x), static_cast<float>(data.z)};
    r->setRotation(data.rotation == 0 ? 1 : data.rotation);
    r->unitIsland = this;
  }
  UnitPool::Instance()->AddUnit(data.id, unit);
}

}  // namespace sky
