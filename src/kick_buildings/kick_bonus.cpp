/*
 * Turns the bonus object of a kick reply into pairs of item id and count, testing each id against
 * the "storage" configuration table. Callers have to tell three results apart: a filled table, an
 * empty table that pays nothing, and nullopt, which also drops the entries already read.
 */
#include "kick_buildings/kick_bonus.h"

#include <boost/json/value.hpp>

#include <string>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"

namespace sky {

namespace json = boost::json;

namespace {

bool Known(const std::string& id) {
  const json::value* storage = App::GetJsonData("storage");
  return storage && eng::json::find(*storage, id);
}

}  // namespace

std::optional<std::vector<std::pair<int, int>>> ReadKickBonus(const json::value* bonus, std::string_view what) {
  std::vector<std::pair<int, int>> table;
  if (!bonus || bonus->is_null()) return table;
  const json::object* items = bonus->if_object();
  if (!items) {
    // An empty reward may come as an empty list.
    if (const json::array* a = bonus->if_array(); a && a->empty()) return table;
    eng::log::warning(std::string(what) + ": the bonus is not a table; nothing is paid");
    return table;
  }
  for (const auto& [key, counts] : *items) {
    const std::string id(key);
    const json::object* inner = counts.if_object();
    // Tested before the id is looked up, so even an item that would be left out voids the table:
    // {"45": {"5": 1, "6": 1}} gives nullopt.
    if (inner && inner->size() > 1) {
      eng::log::warning(std::string(what) + ": bonus item " + id + " has " + std::to_string(inner->size()) +
                        " counts; the bonus is not paid");
      return std::nullopt;
    }
    const std::optional<std::int64_t> sid = eng::json::parseInt64(id);
    // The count is the inner key, and the value beside it is ignored: {"45": {"5": 7}} gives (45,
    // 5). An empty object or a plain number leaves the count unset, and the item is skipped below.
    const std::optional<std::int64_t> count =
        inner && !inner->empty() ? eng::json::parseInt64(std::string(inner->begin()->key())) : std::nullopt;
    // The upper bounds here and on the count keep the casts to int lossless.
    if (!sid || *sid <= 0 || *sid > INT32_MAX || !Known(id)) {
      eng::log::warning(std::string(what) + ": bonus item " + id + " is not in the configuration; left out");
      continue;
    }
    if (!count || *count <= 0 || *count > INT32_MAX) {
      eng::log::warning(std::string(what) + ": bonus item " + id + " has no positive count; left out");
      continue;
    }
    table.emplace_back(static_cast<int>(*sid), static_cast<int>(*count));
  }
  return table;
}

}  // namespace sky
