#pragma once
// Stand-in for the unit registry until the feature that owns it lands;
// that issue replaces this file.
#include <map>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/singleton.h"

namespace sky {

class Unit;

class UnitPool {
 public:
  static UnitPool* Instance() { return &eng::Lazy<UnitPool>::Get(); }
  int expectedUnits = 0;
  int loadedUnits = 0;
  std::map<int, eng::Handle<Unit>> units;  // placement id -> unit

  // Raised once the loaded count reaches the expected count.
  static eng::Event<>& OnAllUnitsLoad();

  // The island's units register afresh as they are restored.
  void RefreshUnitsCount() {
    expectedUnits = 0;
    loadedUnits = 0;
    units.clear();
  }
  void RegistrateLoadUnits(int count);
  // A unit whose id is held already is not added; the expected count is lowered instead.
  void AddUnit(int id, Unit* unit);
  Unit* GetUnit(int id) const;

 private:
  void CheckAllLoaded();
};

}  // namespace sky
