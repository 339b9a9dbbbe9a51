#pragma once
// Stand-in for the game rating until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class GameRatingManager {
 public:
  static GameRatingManager* instance() { return &eng::Lazy<GameRatingManager>::Get(); }
  // Nothing held: the saved rating is kept as it is.
  std::optional<boost::json::value> gameRatingSaveData() const;
};

}  // namespace sky
