#pragma once
// Stand-in for the gift calendar until the feature that owns it lands; that issue completes this
// class. The window registry makes its object from the template at the start of every scene.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class CalendarWindowController : public eng::Component {
  SKY_COMPONENT(CalendarWindowController)

 public:
  static constexpr const char* kTemplateName = "CalendarWindowController";

  // The scene's controller (null when the scene has none).
  static CalendarWindowController* instance();

  // Nothing held: the saved calendar is kept as it is.
  static std::optional<boost::json::value> GetCalendarDataToSave();
  static std::optional<boost::json::value> GetRewardDataToSave();

  // The HUD's calendar button; the calendar opens once it lands.
  void StartInit() { ++startInits; }
  int startInits = 0;
};

}  // namespace sky
