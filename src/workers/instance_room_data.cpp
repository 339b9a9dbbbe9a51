/*
 * Turns an expedition into the JSON text kept for its room and back. SaveText writes the three
 * keys in a fixed order; FromText checks the shape of the text first and then each number, so a
 * caller gets a complete room or none. Both sides must agree on the key names.
 */
#include "workers/instance_room_data.h"

#include <boost/json/value.hpp>

#include <limits>

#include "engine/json.h"

namespace sky {
namespace json = boost::json;

namespace {

// A whole number that fits an int; texts of digits count, as the configuration writes them.
std::optional<int> WholeNumber(const json::value& v) {
  std::optional<std::int64_t> n;
  if (v.is_int64()) n = v.get_int64();
  else if (v.is_uint64() && v.get_uint64() <= std::uint64_t(std::numeric_limits<int>::max())) n = std::int64_t(v.get_uint64());
  else if (v.is_double() && v.get_double() == double(std::int64_t(v.get_double()))) n = std::int64_t(v.get_double());
  else if (v.is_string()) n = eng::json::parseInt64(v.get_string());
  // A number outside the int range gives none instead of being cut: 2147483648 fits the 64-bit
  // value but is one above the largest int, so it is refused.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return int(*n);
}

}  // namespace

std::string InstanceRoomData::SaveText() const {
  json::object o;
  o.emplace("roomSid", roomSid);
  o.emplace("finishTime", finishTime);
  json::array heroes;
  for (int sid : personagesSids) heroes.emplace_back(sid);
  o.emplace("personagesSids", std::move(heroes));
  return eng::json::serialize(o);
}

std::optional<InstanceRoomData> InstanceRoomData::FromText(std::string_view text) {
  const std::optional<json::value> doc = eng::json::parse(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  const json::object& o = doc->get_object();
  const json::value* room = o.if_contains("roomSid");
  const json::value* finish = o.if_contains("finishTime");
  const json::value* heroes = o.if_contains("personagesSids");
  // A missing key counts as an unreadable text; no default is filled in for it.
  if (!room || !finish || !heroes || !heroes->is_array()) return std::nullopt;
  InstanceRoomData data;
  const auto r = WholeNumber(*room);
  const auto f = WholeNumber(*finish);
  if (!r || !f) return std::nullopt;
  data.roomSid = *r;
  data.finishTime = *f;
  for (const json::value& h : heroes->get_array()) {
    const auto sid = WholeNumber(h);
    // One unreadable hero rejects the entire room, so a party is not loaded with a member short.
    if (!sid) return std::nullopt;
    data.personagesSids.push_back(*sid);
  }
  return data;
}

}  // namespace sky
