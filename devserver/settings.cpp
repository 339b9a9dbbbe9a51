/*
 * Parses the route patterns of the test switches and tests requests against them; an empty list
 * matches no request.
 */
#include "devserver/settings.h"

namespace devserver {

std::optional<RouteMatch> RouteMatch::parse(std::string_view text) {
  if (text == "*") return RouteMatch{"*", "*"};
  auto slash = text.find('/');
  // Both halves must be non-empty, so "user/" and "/time" are rejected. The first slash splits:
  // "a/b/c" gives "a" and "b/c".
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size()) return std::nullopt;
  return RouteMatch{std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

bool RouteMatch::matches(std::string_view c, std::string_view a) const {
  return (ctr == "*" || ctr == c) && (act == "*" || act == a);
}

bool anyMatches(const std::vector<RouteMatch>& list, std::string_view ctr, std::string_view act) {
  for (const auto& m : list)
    if (m.matches(ctr, act)) return true;
  return false;
}

}  // namespace devserver
