#pragma once
// Stand-in for the seasonal event until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/singleton.h"

namespace sky {

class Unit;

class EventSystemManager {
 public:
  static EventSystemManager* instance() { return &eng::Lazy<EventSystemManager>::Get(); }
  // Rolls the seasonal event's drop after an action; no event runs yet.
  void CheckAction(class Unit* /*u*/, int /*power*/, const char* /*controller*/) {}
  void Init() {}
  // Rolls the running event's drop for a collect; no event runs yet.
  void CheckAction(const Unit* /*u*/, int /*power*/, const std::string& /*controller*/) {}
  // Nothing held: the saved event state is kept as it is.
  std::optional<boost::json::value> GetEventSaveData() const;
  // The event's own window, from the HUD's event button.
  void ShowWindow() { ++windowsShown; }
  int windowsShown = 0;
  // Raised when the seasonal event starts or ends.
  static eng::Event<>& onEventEndOrStart() {
    static eng::Event<> e;
    return e;
  }
};

}  // namespace sky
