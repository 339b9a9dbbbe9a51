#pragma once
// The "bonus" table of a kick reply ("data"."bonus"): item id -> an object whose one key is the
// count ({"45": {"5": 1}} pays five of item 45). The material tower and the guests' kick windows
// read it the same way.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

// The items and counts in the table's order. Counts that are not positive whole numbers and items
// the configuration lacks are left out with a log line naming WHAT (a negative count would take
// goods). An item with more than one count key makes the whole table unreadable: none, logged.
// A missing table pays nothing.
std::optional<std::vector<std::pair<int, int>>> ReadKickBonus(const boost::json::value* bonus, std::string_view what);

}  // namespace sky
