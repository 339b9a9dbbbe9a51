#pragma once
// Stand-in for the unit registry until the feature that owns it lands;
// that issue replaces this file.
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
};

}  // namespace sky
