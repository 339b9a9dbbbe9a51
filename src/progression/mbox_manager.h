#pragma once
// Stand-in for the timed chest series until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class MBoxManager {
 public:
  static MBoxManager* instance() { return &eng::Lazy<MBoxManager>::Get(); }
  // Starts the chest series five seconds later; counted until the series lands.
  void DelayedStart() { ++delayedStarts; }
  int delayedStarts = 0;
  // Nothing held: the saved chest record is kept as it is.
  std::optional<boost::json::value> GetChestData() const;
};

}  // namespace sky
