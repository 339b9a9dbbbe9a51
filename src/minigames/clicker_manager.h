#pragma once
// Stand-in for the tap game until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>

#include "engine/singleton.h"

namespace sky {

class ClickerManager {
 public:
  static ClickerManager* instance() { return &eng::Lazy<ClickerManager>::Get(); }
  // Nothing held: the saved tap game is kept as it is.
  std::optional<boost::json::value> GetSaveData() const;
  // Item ids (decimal) of the current tap game's currency and of its top golden item; "" while no
  // tap game runs.
  std::string GetCurrentClickerValute() const { return {}; }
  std::string GetCurrentClickerTopGolden() const { return {}; }
};

}  // namespace sky
