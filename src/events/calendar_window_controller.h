#pragma once
// Stand-in for the gift calendar until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

namespace sky {

class CalendarWindowController {
 public:
  // Nothing held: the saved calendar is kept as it is.
  static std::optional<boost::json::value> GetCalendarDataToSave();
  static std::optional<boost::json::value> GetRewardDataToSave();
};

}  // namespace sky
