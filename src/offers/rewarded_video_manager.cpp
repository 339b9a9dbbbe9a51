#include "offers/rewarded_video_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> RewardedVideoManager::GetSaveData() const { return std::nullopt; }

}  // namespace sky
