#pragma once
// Stand-in for the invitation ladder until the feature that owns it lands;
// that issue replaces this file.
#include <optional>
#include <string>

#include "engine/singleton.h"

namespace sky {

class FreebieManager {
 public:
  static FreebieManager* instance() { return &eng::Lazy<FreebieManager>::Get(); }
  // The last freebie reward as a number's text; nothing held, so the saved one is kept.
  std::optional<std::string> GetLastRewardToSave() const { return std::nullopt; }
};

}  // namespace sky
