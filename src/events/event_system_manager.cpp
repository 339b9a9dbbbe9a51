#include "events/event_system_manager.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> EventSystemManager::GetEventSaveData() const { return std::nullopt; }

}  // namespace sky
