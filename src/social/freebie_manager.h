#pragma once
// Stand-in for the invitation ladder until the feature that owns it lands;
// that issue replaces this file.
#include <optional>
#include <string>
#include <vector>

#include "engine/singleton.h"

namespace sky {

class FreebieManager {
 public:
  static FreebieManager* instance() { return &eng::Lazy<FreebieManager>::Get(); }
  // The last freebie reward as a number's text; nothing held, so the saved one is kept.
  std::optional<std::string> GetLastRewardToSave() const { return std::nullopt; }
  // The ladder's data; the three help pages: picture names and text keys (none until it loads).
  struct FreebieDataAsset {
    std::vector<std::string> helpBSView;
    std::vector<std::string> helpText;
  };
  FreebieDataAsset freebieData;
};

}  // namespace sky
