#pragma once
// Stand-in for the rewarded video until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class RewardedVideoManager {
 public:
  static RewardedVideoManager* instance() { return &eng::Lazy<RewardedVideoManager>::Get(); }
  void Initialization() {}
  // Nothing held: the saved record is kept as it is.
  std::optional<boost::json::value> GetSaveData() const;
};

}  // namespace sky
