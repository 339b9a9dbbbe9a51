#include "kick_buildings/guest_dialog.h"

#include "ui/hold_window.h"
#include "ui/simple_args.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

namespace {
eng::HandlerKey DialogKey(Unit& unit) { return eng::HandlerKey{&unit, "HoldWindow_CloseSimpleEvent"}; }
}  // namespace

void ShowGuestDialog(Unit& unit, const char* titleKey, const char* messageKey) {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  const eng::HandlerKey key = DialogKey(unit);
  // The dialog may close after the building is gone: the handler holds only its own key.
  CloseDelegate del{key, [key](eng::GameObject*, const SimpleArgs&) { HoldWindow::CloseSimpleEvent().Remove(key); }};
  wm->CreateHoldWindow(window_services::Text(titleKey), window_services::Text(messageKey), del, unit.sid);
}

void DropGuestDialogHandler(Unit& unit) {
  if (WindowManager::instance()) HoldWindow::CloseSimpleEvent().Remove(DialogKey(unit));
}

}  // namespace sky
