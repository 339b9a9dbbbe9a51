#pragma once
// Stand-in for the help's parameters until the quests land; their issue replaces this file. The help
// hands them to the unit it leads the player to (Unit::OnHelp) and to the unit search.
#include <boost/json/value.hpp>

#include <optional>
#include <string>

#include "core/app.h"

namespace sky {

// The newer form: what the help wants done at the unit.
struct OnHelpParameterNew {
  App::ActionEnum ActionType = App::ActionEnum::Null;
};

struct OnHelpParameter {
  std::string QuestID;           // the quest whose help this is
  bool Collect = false;          // the help wants a collect
  boost::json::value jsonData;   // the mission's entry ("event", "target", ...)
  std::optional<OnHelpParameterNew> HelpParam;
};

}  // namespace sky
