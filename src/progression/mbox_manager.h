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
  void DelayedStart() {}
  // Nothing held: the saved chest record is kept as it is.
  std::optional<boost::json::value> GetChestData() const;
};

}  // namespace sky
