#include "kick_buildings/single_floors_window.h"

#include "kick_buildings/single_floors.h"

namespace sky {

void SingleFloorsWindow::Initialization(SingleFloors* building) { unit = building; }

}  // namespace sky
