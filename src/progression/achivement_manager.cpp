#include "progression/achivement_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> AchivementManager::achivementsSaveData() const { return std::nullopt; }

}  // namespace sky
