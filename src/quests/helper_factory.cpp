/*
 * Turns a mission's controller and event into what the help should ask of a unit: an action, a
 * window, or neither. The pair is joined into one text key and looked up in a constant table,
 * built on the first call and shared by later ones. The caller gets its own copy of the record, or
 * no value for an unlisted pair, so the result must be tested before it is read.
 */
#include "quests/helper_factory.h"

#include <map>
#include <string>

namespace sky {

namespace {

using Action = App::ActionEnum;
using Wnd = App::WindowsHelperEnum;

// No row sets both an action and a window: the side that does not apply is Null. "techno:auto",
// "resource:kick" and "resource:remove" are Null on both sides, which still counts as a known pair
// and differs from getting no record.
const std::map<std::string, OnHelpParameterNew, std::less<>>& HelpTable() {
  // If two rows shared a key, the map would keep one of them without any error, so a new pair must
  // be unique.
  static const std::map<std::string, OnHelpParameterNew, std::less<>> table{
      {"field:harvest", {Action::Collect, Wnd::Null}},
      {"field:plant", {Action::Craft, Wnd::Null}},
      {"field:boost", {Action::Boost, Wnd::Null}},
      {"box:storage", {Action::Default, Wnd::Null}},
      {"gift:light", {Action::Null, Wnd::Toucans}},
      {"decor:buy", {Action::Null, Wnd::ShopWindow}},
      {"decor:move", {Action::Default, Wnd::Null}},
      {"user:visit", {Action::Null, Wnd::ZozudaHelp}},
      {"user:guestkick", {Action::Null, Wnd::GuestKickHelp}},
      {"user:state", {Action::Null, Wnd::ZozudaHelp}},
      {"user:load", {Action::Null, Wnd::BackPack}},
      {"building:boost", {Action::Boost, Wnd::Null}},
      {"building:upgrade", {Action::Upgrade, Wnd::Null}},
      {"building:crafting", {Action::Craft, Wnd::Null}},
      {"building:stock", {Action::Collect, Wnd::Null}},
      {"building:storage", {Action::Collect, Wnd::Null}},
      {"building:buy", {Action::Null, Wnd::ShopWindow}},
      {"building:finished", {Action::Upgrade, Wnd::Null}},
      {"wigwam:buy", {Action::Null, Wnd::ShopWindow}},
      {"wigwam:hire", {Action::Default, Wnd::Null}},
      {"techno:auto", {Action::Null, Wnd::Null}},
      {"resource:kick", {Action::Null, Wnd::Null}},
      {"resource:remove", {Action::Null, Wnd::Null}},
      {"mining:storage", {Action::Collect, Wnd::Null}},
      {"stock:sell", {Action::Null, Wnd::Stock}},
      {"stock:exchange", {Action::Null, Wnd::Collection}},
      {"tribute:buy", {Action::Null, Wnd::ShopWindow}},
      {"tribute:upgrade", {Action::Upgrade, Wnd::Null}},
      {"tribute:storage", {Action::Collect, Wnd::Null}},
      {"animal:storage", {Action::Collect, Wnd::Null}},
      {"animal:feed", {Action::Craft, Wnd::Null}},
      {"animal:buy", {Action::Null, Wnd::ShopWindow}},
      {"tree:buy", {Action::Null, Wnd::ShopWindow}},
      {"tree:water", {Action::Craft, Wnd::Null}},
      {"tree:storage", {Action::Collect, Wnd::Null}},
      {"floors:buy", {Action::Null, Wnd::ShopWindow}},
      {"floors:kick", {Action::Default, Wnd::Null}},
      {"barter:exchange", {Action::Null, Wnd::Tradeshop}},
      {"firework:boom", {Action::Default, Wnd::Null}},
      {"zoner:upgrade", {Action::Default, Wnd::Null}},
      {"world:zone", {Action::Null, Wnd::Map}},
      {"port:upgrade", {Action::Upgrade, Wnd::Null}},
      {"golden:stock", {Action::Collect, Wnd::Null}},
      {"golden:storage", {Action::Collect, Wnd::Null}},
  };
  return table;
}

}  // namespace

std::optional<OnHelpParameterNew> HelperFactory::GetHelpParameter(std::string_view controller, std::string_view action) {
  // The extra character is the colon: "field" and "harvest" reserve 5 + 7 + 1 = 13.
  std::string key;
  key.reserve(controller.size() + action.size() + 1);
  key.append(controller).append(":").append(action);
  const auto& table = HelpTable();
  const auto it = table.find(key);
  // An empty action ends here too, since it makes a key such as "field:", which no row has.
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace sky
