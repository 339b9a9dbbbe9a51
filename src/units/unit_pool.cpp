#include "units/unit_pool.h"

#include "save/user_controller.h"
#include "units/unit.h"

namespace sky {

eng::Event<>& UnitPool::OnAllUnitsLoad() {
  static eng::Event<> e;
  return e;
}

void UnitPool::RegistrateLoadUnits(int count) {
  expectedUnits += count;
  CheckAllLoaded();
}

void UnitPool::AddUnit(int id, Unit* unit) {
  if (auto it = units.find(id); it != units.end() && it->second) {
    --expectedUnits;  // the same record twice: the signal must still come
  } else {
    units[id] = eng::Handle<Unit>(unit);
    ++loadedUnits;
  }
  CheckAllLoaded();
}

Unit* UnitPool::GetUnit(int id) const {
  auto it = units.find(id);
  return it == units.end() ? nullptr : it->second.get();
}

void UnitPool::CheckAllLoaded() {
  if (expectedUnits <= 0 || loadedUnits < expectedUnits) return;
  expectedUnits = 0;
  loadedUnits = 0;
  OnAllUnitsLoad().Invoke();
  if (UserController* uc = UserController::instance()) uc->InvokedAllUnitsLoad();
}

}  // namespace sky
