#pragma once
// Stand-in for the unit registry until the feature that owns it lands;
// that issue replaces this file.
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/singleton.h"

namespace sky {

class UnitPool {
 public:
  static UnitPool* Instance() { return &eng::Lazy<UnitPool>::Get(); }
  int expectedUnits = 0;
  int loadedUnits = 0;
  // The island's units register afresh as they are restored.
  void RefreshUnitsCount() {
    expectedUnits = 0;
    loadedUnits = 0;
  }
  // Raised once every unit of the scene's islands has been placed.
  static eng::Event<>& OnAllUnitsLoad() {
    static eng::Event<> e;
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      eng::Engine::RegisterStaticReset([] { e.Clear(); });
    }
    return e;
  }
};

}  // namespace sky
