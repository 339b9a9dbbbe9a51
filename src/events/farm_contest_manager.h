#pragma once
// Stand-in for the farm contest until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class FarmContestManager {
 public:
  static FarmContestManager* instance() { return &eng::Lazy<FarmContestManager>::Get(); }
  void Initialization() {}
};

}  // namespace sky
