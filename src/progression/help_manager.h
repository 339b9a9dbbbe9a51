#pragma once
// Stand-in for the missing-item help until the feature that owns it lands;
// that issue replaces this file.
#include "engine/singleton.h"

namespace sky {

class HelpManager {
 public:
  static HelpManager* Instance() { return &eng::Lazy<HelpManager>::Get(); }
  void Initialize() { initialized = true; }
  bool initialized = false;
};

}  // namespace sky
