/*
 * Keeps a small ordered list of names with whole numbers in memory and moves it to and from a JSON
 * text in the preferences. Load gives a separate copy, changes touch that copy alone, and nothing
 * is stored until Save is called with a key.
 */
#include "social/rush/rush_records.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"

namespace sky {
namespace json = boost::json;

namespace {

// Accepts a number written as a fraction if its value is whole: 5.0 gives 5, while 5.5 and
// 2147483648 give nullopt. NaN fails the floor comparison and infinity fails the range.
std::optional<int> WholeNumber(const json::value& v) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (v.is_int64()) {
    const std::int64_t n = v.get_int64();
    if (n >= lo && n <= hi) return static_cast<int>(n);
  } else if (v.is_uint64()) {
    if (v.get_uint64() <= static_cast<std::uint64_t>(hi)) return static_cast<int>(v.get_uint64());
  } else if (v.is_double()) {
    const double d = v.get_double();
    if (std::floor(d) == d && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) return static_cast<int>(d);
  }
  return std::nullopt;
}

}  // namespace

RushRecord RushRecord::Load(const char* key) {
  RushRecord record;
  const std::string text = eng::Prefs::GetString(key, "");
  if (text.empty()) return record;
  const std::optional<json::value> doc = eng::json::parse(text);
  if (!doc || !doc->is_object()) {
    eng::log::error(std::string("Rush: the stored ") + key + " is no JSON object (" + eng::log::cut(text) +
                    "); read as empty");
    return record;
  }
  for (const auto& [name, value] : doc->as_object()) {
    const std::optional<int> n = WholeNumber(value);
    if (!n) {
      eng::log::error(std::string("Rush: the stored ") + key + " holds a value that is no whole number (" +
                      eng::log::cut(text) + "); read as empty");
      // A fresh record is returned because the current one may already hold the entries read
      // before the bad value; one bad value empties the whole record.
      return RushRecord();
    }
    record.entries_.emplace_back(std::string(name), *n);
  }
  return record;
}

void RushRecord::Save(const char* key) const {
  json::object doc;
  for (const auto& [name, value] : entries_) doc[name] = value;
  eng::Prefs::SetString(key, json::serialize(doc));
}

// An absent name gives nullopt, which keeps it distinct from a stored 0.
std::optional<int> RushRecord::Get(const std::string& name) const {
  for (const auto& [n, v] : entries_)
    if (n == name) return v;
  return std::nullopt;
}

// Adding may reallocate the list, so do not call this while looping over entries().
void RushRecord::Set(const std::string& name, int value) {
  for (auto& [n, v] : entries_)
    if (n == name) {
      v = value;
      return;
    }
  entries_.emplace_back(name, value);
}

// The remaining entries keep their order. True means an entry was removed, and so that there is a
// change to save.
bool RushRecord::Erase(const std::string& name) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

}  // namespace sky
