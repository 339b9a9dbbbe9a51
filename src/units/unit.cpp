#include "units/unit.h"

#include "input/replace.h"
#include "world/island.h"

namespace sky {

void Unit::Unblock(const std::string& mapId) {
  auto* replace = dynamic_cast<Replace*>(ReplaceComponent());
  Island* island = replace ? replace->unitIsland.get() : nullptr;
  if (!island) return;
  if (!island->IsNormPosition(replace->positionInGrid, lengthXwidth, false) && sid != "350") island->RepairUnit(this);
  const std::string cell = island->GetUnitMapId(replace->positionInGrid);
  if (cell != mapId && cell != "0") return;
  if (replace->blockState == IReplace::BlockState::FROZEN) return;
  replace->blockState = IReplace::BlockState::FREE;
  if (zoneListener) island->OnZoneOpen.Remove(zoneListener);
  zoneListener = 0;
}

void Unit::OnDestroy() {
  // A destroyed listener leaves the island's event before it goes.
  auto* replace = dynamic_cast<Replace*>(ReplaceComponent());
  if (Island* island = replace ? replace->unitIsland.get() : nullptr; island && zoneListener)
    island->OnZoneOpen.Remove(zoneListener);
  zoneListener = 0;
}

}  // namespace sky
