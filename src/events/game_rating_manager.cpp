#include "events/game_rating_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> GameRatingManager::gameRatingSaveData() const { return std::nullopt; }

}  // namespace sky
