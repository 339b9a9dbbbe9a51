// The help request's mapping from a mission's controller and action to what the unit should do.
#include <gtest/gtest.h>

#include <optional>

#include "quests/helper_factory.h"

namespace sky::test {
namespace {

using Action = App::ActionEnum;
using Wnd = App::WindowsHelperEnum;

TEST(HelpRequest, AControllerAndActionMapToWhatTheUnitShouldDo) {
  const struct Case {
    const char* controller;
    const char* action;
    std::optional<Action> type;
    std::optional<Wnd> window;
  } cases[] = {
      {"field", "harvest", Action::Collect, Wnd::Null},
      {"field", "plant", Action::Craft, Wnd::Null},
      {"field", "boost", Action::Boost, Wnd::Null},
      {"world", "zone", Action::Null, Wnd::Map},
      {"resource", "kick", Action::Null, Wnd::Null},
      {"building", "upgrade", Action::Upgrade, Wnd::Null},
      {"stock", "sell", Action::Null, Wnd::Stock},
      {"barter", "exchange", Action::Null, Wnd::Tradeshop},
      {"golden", "storage", Action::Collect, Wnd::Null},
      // The match is exact.
      {"Field", "harvest", std::nullopt, std::nullopt},
      {"field", " harvest", std::nullopt, std::nullopt},
      {"field", "crafting", std::nullopt, std::nullopt},
      {"", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + ":" + c.action);
    const std::optional<OnHelpParameterNew> got = HelperFactory::GetHelpParameter(c.controller, c.action);
    ASSERT_EQ(got.has_value(), c.type.has_value());
    if (!got) continue;
    EXPECT_EQ(got->ActionType, *c.type);
    EXPECT_EQ(got->WindowOpenType, *c.window);
  }
}

}  // namespace
}  // namespace sky::test
