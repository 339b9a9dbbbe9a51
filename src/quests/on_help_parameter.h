#pragma once
// What a help hands to the unit it leads the player to (Unit::OnHelp): the quest, the mission's
// record, the unit, whether to collect first, and what the mission wants done there.
#include <boost/json/value.hpp>

#include <optional>
#include <string>

#include "core/app.h"

namespace sky {

class Unit;

// What to do at the unit and which window the mission belongs to. A new record holds 0 in both,
// which is none of the named values.
struct OnHelpParameterNew {
  App::ActionEnum ActionType{};
  App::WindowsHelperEnum WindowOpenType{};
};

struct OnHelpParameter {
  std::string QuestID;          // the quest (or daily quest); empty when the help comes from elsewhere
  boost::json::value jsonData;  // the mission's record, or {"target": [item id]}
  ::sky::Unit* Unit = nullptr;  // the receiver; not every sender sets it
  bool Collect = false;         // the mission counts collecting: the receiver collects first
  std::optional<OnHelpParameterNew> HelpParam;
};

}  // namespace sky
