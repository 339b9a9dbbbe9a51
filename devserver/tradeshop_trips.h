#pragma once
// A player's market trips as the server keeps them: the row "tradeshop:" + uID holds {"ships":
// {boat id: trip}}, each trip with its "start" second. Other players see one order per owner, the
// boat that left last; its slots are what they sell into.
#include <boost/json/object.hpp>

#include <cstdint>
#include <string>

namespace devserver::tradeshop_trips {

inline constexpr const char* kPrefix = "tradeshop:";

inline std::int64_t Start(const boost::json::object& trip) {
  const boost::json::value* v = trip.if_contains("start");
  return v && v->is_int64() ? v->as_int64() : 0;
}

// The boat id of the trip that left last among SHIPS, "" when none is away.
inline std::string LatestBoat(const boost::json::object& ships) {
  std::string latest;
  std::int64_t start = 0;
  for (const auto& [ship, trip] : ships)
    if (trip.is_object() && (latest.empty() || Start(trip.as_object()) > start)) {
      latest = std::string(ship);
      start = Start(trip.as_object());
    }
  return latest;
}

}  // namespace devserver::tradeshop_trips
