#include "kick_buildings/hfloors_window.h"

#include "kick_buildings/hfloors.h"

namespace sky {

void HFloorsWindow::Initialization(HFloors* building) { unit = building; }

}  // namespace sky
