/*
 * Keeps placed units by id and compares two counters to decide when loading is complete. An island
 * has to announce its records before adding them, or the counts meet too early.
 */
#include "units/unit_pool.h"

#include <string>

#include "engine/log.h"
#include "engine/singleton.h"
#include "save/user_controller.h"
#include "units/unit.h"

namespace sky {

UnitPool* UnitPool::Instance() { return &eng::Lazy<UnitPool>::Get(); }

UnitPool::unitPoolDelegate& UnitPool::OnAllUnitsLoad() {
  static unitPoolDelegate e;
  return e;
}

void UnitPool::RegistrateLoadUnits(int unitsCount) { allUnitsCount += unitsCount; }

void UnitPool::AddUnit(int id, Unit* unit) {
  if (units_.count(id)) {
    eng::log::error("UnitPool: placement id " + std::to_string(id) +
                    " is registered already; the second unit is not registered and never saves");
    // With three announced and one duplicate, the target drops to two and the two stored units
    // complete the load.
    --allUnitsCount;
  } else {
    units_.emplace(id, unit);
    if (unit) unit->registeredId_ = id;
    ++loadedUnitsCount;
  }
  CheckLoad();
}

void UnitPool::SkipLoadUnit() {
  --allUnitsCount;
  CheckLoad();
}

void UnitPool::CheckLoad() {
  // Zero of zero passes as well, so skipping the only announced unit still completes the load.
  if (loadedUnitsCount < allUnitsCount) return;
  OnAllUnitsLoad().Invoke();
  if (UserController* uc = UserController::instance()) uc->InvokedAllUnitsLoad();
}

// Resets the counters only; the registered units stay in the table.
void UnitPool::RefreshUnitsCount() {
  allUnitsCount = 0;
  loadedUnitsCount = 0;
}

Unit* UnitPool::GetUnit(int id) const {
  auto it = units_.find(id);
  return it == units_.end() ? nullptr : it->second;
}

void UnitPool::Remove(int id) { units_.erase(id); }

void UnitPool::Remove(int id, const Unit* unit) {
  auto it = units_.find(id);
  if (it != units_.end() && it->second == unit) units_.erase(it);
}

}  // namespace sky
