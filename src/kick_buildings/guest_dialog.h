#pragma once
// The one-button dialog the friend-kick buildings show a guest (not built yet, already full): the
// hold window with the building's picture, whose close handler removes itself so that it runs once.
#include <string>

namespace sky {

class Unit;

void ShowGuestDialog(Unit& unit, const char* titleKey, const char* messageKey);
// Drops UNIT's close handler from the dialog (on the unit's destruction).
void DropGuestDialogHandler(Unit& unit);

}  // namespace sky
