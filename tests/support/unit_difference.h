#pragma once
// How two lists of an island's units differ, for the play-throughs' "the island is as it was left".
#include <map>
#include <string>
#include <tuple>

namespace testsupport {

// The units of A that B lacks or has otherwise, and those only B has: "" when the same. A unit is
// its id and a tuple that starts with its sid, cell x, cell y and facing.
template <class Unit>
std::string UnitDifference(const std::map<int, Unit>& a, const std::map<int, Unit>& b) {
  std::string out;
  auto show = [](int id, const Unit& u) {
    return std::to_string(id) + "(" + std::get<0>(u) + " " + std::to_string(std::get<1>(u)) + "," +
           std::to_string(std::get<2>(u)) + " r" + std::to_string(std::get<3>(u)) + ")";
  };
  for (const auto& [id, u] : a)
    if (auto it = b.find(id); it == b.end())
      out += " lost " + show(id, u);
    else if (it->second != u)
      out += " was " + show(id, u) + " now " + show(id, it->second);
  for (const auto& [id, u] : b)
    if (!a.count(id)) out += " new " + show(id, u);
  return out;
}

}  // namespace testsupport
