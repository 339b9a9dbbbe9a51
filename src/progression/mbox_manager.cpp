#include "progression/mbox_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> MBoxManager::GetChestData() const { return std::nullopt; }

}  // namespace sky
