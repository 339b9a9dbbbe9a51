#pragma once
// Stand-in for the cache of unit windows until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class UnitWindowHelp {
 public:
  static UnitWindowHelp* Instance() { return &eng::Lazy<UnitWindowHelp>::Get(); }
  void loadWindows() {}
};

}  // namespace sky
