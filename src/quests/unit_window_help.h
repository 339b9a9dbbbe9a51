#pragma once
// Stand-in for the in-window help until the quests land; their issue replaces this file. A unit's
// help asks it to wait for the unit's window and highlight the item of the mission's target; the
// stand-in keeps the last request.
#include <boost/json/value.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class UnitWindowHelp {
 public:
  enum class WindowType { ProductionWindow = 0, ProductionFieldWindow = 1, ConstructionWindow = 2, InstantaneousWindow = 3 };
  struct Request {
    boost::json::value data;  // the mission's entry, or null
    WindowType type;
  };

  static UnitWindowHelp* Instance() { return &eng::Lazy<UnitWindowHelp>::Get(); }
  void loadWindows() {}
  static void WindowHelpSub(const boost::json::value& data, WindowType type) {
    Instance()->lastRequest = Request{data, type};
  }

  std::optional<Request> lastRequest;
};

}  // namespace sky
