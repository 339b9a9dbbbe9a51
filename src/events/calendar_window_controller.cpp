#include "events/calendar_window_controller.h"

#include <boost/json/value.hpp>

#include "engine/scene.h"

namespace sky {
namespace json = boost::json;

CalendarWindowController* CalendarWindowController::instance() {
  return eng::FindObjectOfType<CalendarWindowController>(true);
}

std::optional<json::value> CalendarWindowController::GetCalendarDataToSave() { return std::nullopt; }
std::optional<json::value> CalendarWindowController::GetRewardDataToSave() { return std::nullopt; }

}  // namespace sky
