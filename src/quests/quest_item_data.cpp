/*
 * Turns a quest record into compact JSON text and reads it back from either that text or a parsed
 * object. Reading is all or nothing: one unreadable count rejects the whole record. FromSaved and
 * FromSavedText call each other, and the text path insists on an object, so the recursion ends
 * after one step.
 */
#include "quests/quest_item_data.h"

#include <charconv>

#include <boost/json/value.hpp>

#include <cmath>
#include <limits>

#include "engine/json.h"

namespace sky {
namespace json = boost::json;

namespace {

// A saved number: a JSON number that is whole, or its decimal text, within 32 bits.
std::optional<int> SavedInt(const json::value& v) {
  std::optional<std::int64_t> n;
  if (v.is_int64()) {
    n = v.get_int64();
  } else if (v.is_uint64()) {
    if (v.get_uint64() <= std::uint64_t(std::numeric_limits<int>::max())) n = std::int64_t(v.get_uint64());
  } else if (v.is_double()) {
    const double d = v.get_double();
    // 3.0 is accepted and 2.5 refused. The 1e10 bound keeps the cast to 64 bits defined; the
    // 32-bit range is checked below for every form.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e10) n = std::int64_t(d);
  } else if (v.is_string()) {
    n = eng::json::parseInt64(v.get_string());
  }
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return int(*n);
}

}  // namespace

std::string QuestItemData::ToJson() const {
  // Written for every counted report: digits straight into one buffer.
  std::string out;
  out.reserve(32 + missionAndCount.size() * 20);
  // A 64-bit number takes at most 20 characters with its sign, so the conversion always fits.
  char digits[24];
  auto number = [&](long long n) { out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr); };
  out += "{\"finish\":";
  number(finish);
  out += ",\"missionAndCount\":{";
  bool first = true;
  for (const auto& [mission, count] : missionAndCount) {
    if (!first) out += ',';
    first = false;
    out += '"';
    number(mission);
    out += "\":";
    number(count);
  }
  out += "}}";
  return out;
}

std::optional<QuestItemData> QuestItemData::FromSaved(const json::value& saved) {
  if (const json::string* text = saved.if_string()) return FromSavedText(*text);
  const json::object* o = saved.if_object();
  if (!o) return std::nullopt;
  const json::value* finish = o->if_contains("finish");
  std::optional<int> f = finish ? SavedInt(*finish) : std::nullopt;
  if (!f) return std::nullopt;
  QuestItemData record;
  record.finish = *f;
  const json::value* counts = o->if_contains("missionAndCount");
  int mission = 1;
  auto take = [&](const json::value& v) {
    const std::optional<int> c = SavedInt(v);
    // The number advances only on a readable count and the key is never used: {"5":2,"9":4} gives
    // mission 1 the count 2 and mission 2 the count 4.
    if (c) record.missionAndCount[mission++] = *c;
    return c.has_value();
  };
  // Absent or null counts are a valid record with no missions, unlike counts of a wrong type,
  // which fail below.
  if (!counts || counts->is_null()) return record;
  if (const json::object* byKey = counts->if_object()) {
    for (const auto& [key, v] : *byKey)
      if (!take(v)) return std::nullopt;
  } else if (const json::array* list = counts->if_array()) {
    for (const json::value& v : *list)
      if (!take(v)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return record;
}

std::optional<QuestItemData> QuestItemData::FromSavedText(std::string_view text) {
  const std::optional<json::value> v = eng::json::parse(text);
  if (!v || !v->is_object()) return std::nullopt;
  return FromSaved(*v);
}

}  // namespace sky
