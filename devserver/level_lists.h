#pragma once
// What the routes of the buildings that friends help read from the game's configuration and the
// players' documents: counts written as numbers or texts, and per-level lists written as arrays
// or as objects keyed "1", "2", ...
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "devserver/json_reply.h"
#include "devserver/router.h"

namespace devserver {

// A count of the documents: a non-negative whole number, as a number or a numeric text.
inline std::optional<std::int64_t> TowerCount(const boost::json::value* v) {
  if (!v) return std::nullopt;
  boost::json::error_code ec;
  if (v->is_number()) {
    const std::int64_t n = v->to_number<std::int64_t>(ec);
    return !ec && n >= 0 ? std::optional(n) : std::nullopt;
  }
  if (v->is_string()) {
    const std::string text(v->as_string());
    try {
      std::size_t used = 0;
      const long long n = std::stoll(text, &used);
      if (used == text.size() && n >= 0) return n;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

inline std::int64_t TowerEntries(const boost::json::value* list) {
  if (!list) return 0;
  if (list->is_object()) return std::int64_t(list->as_object().size());
  if (list->is_array()) return std::int64_t(list->as_array().size());
  return 0;
}

// Entry POSITION of a per-level list written as an array or as an object keyed "1", "2", ...
inline const boost::json::value* TowerAt(const boost::json::value* list, std::int64_t position) {
  if (!list || position < 0 || position >= TowerEntries(list)) return nullptr;
  if (list->is_array()) return &list->as_array()[std::size_t(position)];
  return &(list->as_object().begin() + position)->value();
}

inline Reply TowerRefused(const std::string& why) {
  boost::json::object data;
  data["error"] = why;
  return Reply::json(WithData(std::move(data)));
}

}  // namespace devserver
