#include "events/calendar_window_controller.h"

#include <boost/json/value.hpp>

namespace sky {
namespace json = boost::json;

std::optional<json::value> CalendarWindowController::GetCalendarDataToSave() { return std::nullopt; }
std::optional<json::value> CalendarWindowController::GetRewardDataToSave() { return std::nullopt; }

}  // namespace sky
