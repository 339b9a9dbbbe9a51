#pragma once
// Stand-in for the tap game until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class ClickerManager {
 public:
  static ClickerManager* instance() { return &eng::Lazy<ClickerManager>::Get(); }
  // Nothing held: the saved tap game is kept as it is.
  std::optional<boost::json::value> GetSaveData() const;
};

}  // namespace sky
