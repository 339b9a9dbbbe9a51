/*
 * Holds the camera and puts HUD parts away, then opens the speed-up window for the unit's
 * construction times.
 */
#include "trade/speed_up_entry.h"

#include "core/app.h"
#include "production/speed_window.h"
#include "ui/interface_manager.h"
#include "units/unit.h"

namespace sky {

void OpenConstructionSpeedUp(Unit& unit, int startTime, int finishTime) {
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  // A null or differently typed window fails the cast; then unitWindow keeps its value and nothing
  // opens.
  if (SpeedWindow* speed = dynamic_cast<SpeedWindow*>(unit.GetWindow())) {
    unit.unitWindow = speed->gameObject();
    speed->gameObject()->SetActive(true);
    speed->Initialization(startTime, finishTime, false);
  }
}

}  // namespace sky
