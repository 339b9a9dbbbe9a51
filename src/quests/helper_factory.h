#pragma once
// HelperFactory: what a mission's controller and action ask of the unit the help leads to.
#include <optional>
#include <string_view>

#include "quests/on_help_parameter.h"

namespace sky {

class HelperFactory {
 public:
  // The record for "CONTROLLER:ACTION"; none for a pair the game does not know (the match is
  // exact: letter case and spaces count).
  static std::optional<OnHelpParameterNew> GetHelpParameter(std::string_view controller, std::string_view action);
};

}  // namespace sky
