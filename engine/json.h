#pragma once
// Small helpers over Boost.JSON for reading configuration and saves at the point of use.
// Configuration often writes counts and prices as text ("12", " 3 ", "2.0"), so every
// typed getter accepts a number, a numeric text or a bool and falls back to the default.
//
// Callers that hold or build documents include <boost/json/value.hpp> themselves;
// this header only forward-declares the types.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace eng::json {

using boost::json::value;

// Parses a whole document. A leading UTF-8 byte order mark is skipped; anything else that
// is not strict JSON (trailing text included) gives nullopt. Logs nothing.
std::optional<value> parse(std::string_view text);
// The same, but a failure is logged at error level naming WHAT and the offset.
std::optional<value> parseOrLog(std::string_view text, std::string_view what);
// The error text of the last failed parse on this thread ("" after a success).
const std::string& lastParseError();

// Compact JSON text, members in their stored order. Doubles are written the way a person
// writes them ("2.5", "5.0", "1e+300"); non-finite doubles become null; invalid UTF-8 in
// strings is replaced by U+FFFD so the result always parses again.
std::string serialize(const value& v);

// Member KEY of an object, or null when V is not an object or has no such member.
const value* find(const value& v, std::string_view key);
const value* find(const boost::json::object& o, std::string_view key);
// Walks object members by key; an array is indexed by a decimal step ("0", "12").
const value* path(const value& v, std::initializer_list<std::string_view> steps);
const value* path(const boost::json::object& o, std::initializer_list<std::string_view> steps);
// What these return points into their argument: a temporary would leave it dangling.
const value* find(value&&, std::string_view) = delete;
const value* find(boost::json::object&&, std::string_view) = delete;
const value* path(value&&, std::initializer_list<std::string_view>) = delete;
const value* path(boost::json::object&&, std::initializer_list<std::string_view>) = delete;

// Conversions of one value. Integers from fractional numbers are truncated toward zero;
// values outside the target range, null, objects, arrays and unparsable texts give DEF.
std::string asString(const value& v, std::string_view def = "");  // 5 -> "5", 2.5 -> "2.5"
int asInt(const value& v, int def = 0);
std::int64_t asInt64(const value& v, std::int64_t def = 0);
float asFloat(const value& v, float def = 0.f);
double asDouble(const value& v, double def = 0.0);
// Numbers: non-zero is true; texts: "true"/"false" (any case) or a number.
bool asBool(const value& v, bool def = false);

// The same conversions on member KEY of an object; a missing member gives DEF.
std::string getString(const value& obj, std::string_view key, std::string_view def = "");
int getInt(const value& obj, std::string_view key, int def = 0);
std::int64_t getInt64(const value& obj, std::string_view key, std::int64_t def = 0);
float getFloat(const value& obj, std::string_view key, float def = 0.f);
double getDouble(const value& obj, std::string_view key, double def = 0.0);
bool getBool(const value& obj, std::string_view key, bool def = false);

// Text-to-number parsing used above, for callers that read plain text fields.
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

}  // namespace eng::json
