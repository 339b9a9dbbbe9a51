#pragma once
// Stand-in for the order board until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class TradeManager {
 public:
  static TradeManager* instance() { return &eng::Lazy<TradeManager>::Get(); }
  void LoadTrades() {}
  // Nothing held: the saved orders are kept as they are.
  std::optional<boost::json::value> GetSaveData() const;
};

}  // namespace sky
