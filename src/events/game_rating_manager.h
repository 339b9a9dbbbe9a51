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
  // The running rating (0: none) and the item whose gains it counts.
  int currentGameRatingId = 0;
  int ratingMaterialSid = 0;
  // Sends the gain to the rating; nothing is sent yet.
  void RatingStockPushWebRequest(int /*count*/) {}
  // Opens the rating for the player: without the social-network login the login notice; with it,
  // no rating is configured yet, which is logged.
  void OpenWindow();
};

}  // namespace sky
