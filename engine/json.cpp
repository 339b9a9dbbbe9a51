/*
 * Turns JSON text into Boost.JSON values and back, and reads single values with forgiving
 * conversions. Parsing runs through one function that leaves its error text in a per-thread
 * string, which the logging variant reads straight after a failure. Writing walks the value
 * recursively and appends to a single output string. The numeric getters work in layers: find the
 * member, convert it by its stored kind, and hand back the caller's default when either step
 * yields nothing. Text fields end in the same number parsing that callers can use directly.
 */
#include "engine/json.h"

#include <boost/json/parser.hpp>
#include <boost/json/value.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace eng::json {
namespace {

// One string per thread, so parses running in parallel do not overwrite each other's message.
thread_local std::string t_lastError;

// The result is a view into the argument's text, not a copy. For " 3 " both searches stop at index
// 1, so the length is 1 - 1 + 1 = 1.
std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Folds ASCII letters only, so the result does not depend on the locale; bytes of other letters
// must match exactly.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<value> parseImpl(std::string_view text, size_t* errorOffset) {
  // The byte order mark is not JSON, and the parser would stop at it.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  boost::json::parse_options opt;
  // The limit also bounds how deep write() recurses on a parsed document.
  opt.max_depth = 256;  // saves nest deeper than the library's default of 32
  boost::json::parser p({}, opt);
  boost::system::error_code ec;
  // This call expects the complete document: text that ends early or goes on after the value sets
  // ec as well, so release() below is reached only with a finished value.
  const size_t n = p.write(text.data(), text.size(), ec);
  if (ec) {
    t_lastError = ec.message();
    if (errorOffset) *errorOffset = n;
    return std::nullopt;
  }
  // Without this, lastParseError() would still show an older failure after a successful parse.
  t_lastError.clear();
  return p.release();
}

// Largest double below which integral doubles are written with ".0" rather than shortest form.
constexpr double kPlainIntegralLimit = 1e15;

// serialize passes keepFraction as true, so 5.0 becomes "5.0" and parses again as a double;
// asString passes false and gets "5".
void appendDouble(std::string& out, double d, bool keepFraction) {
  if (!std::isfinite(d)) {
    // JSON has no spelling for infinity or NaN.
    out += "null";
    return;
  }
  // Large enough for both forms: fixed output has at most 15 digits and a sign, and the shortest
  // form of a double stays under 30 characters. That is why r.ec is not looked at.
  char buf[64];
  std::to_chars_result r;
  // The shortest form alone would turn 100000 into "1e+05"; the fixed form gives "100000". From
  // 1e15 on the exponent is accepted, as in "1e+15".
  const bool integral = d == std::trunc(d) && std::fabs(d) < kPlainIntegralLimit;
  if (integral)
    r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 0);
  else
    r = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, r.ptr);
  if (integral && keepFraction) out += ".0";
}

template <class I>
void appendInt(std::string& out, I i) {
  // A 64-bit integer needs at most 20 characters, sign included, so the conversion cannot run out
  // of room.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, i);
  out.append(buf, r.ptr);
}

// Length of the valid UTF-8 sequence at S[i], or 0 when the bytes there are not valid.
size_t utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t len;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  // The high bits of the first byte tell the length, and its low bits start the code point. Bytes
  // C3 A9 give len 2 and cp 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
  else return 0;
  // Must come before the loop, which reads up to s[i + len - 1].
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  if (cp > 0x10FFFF) return 0;
  return len;
}

void appendString(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    // A run of characters that need no escaping goes in with one append.
    size_t plain = i;
    // The run stops at a quote, a backslash, a control character or a byte from 0x80 up; the code
    // below handles one such item and returns to the outer loop.
    while (plain < s.size()) {
      const auto p = static_cast<unsigned char>(s[plain]);
      if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
      ++plain;
    }
    if (plain > i) {
      out.append(s.data() + i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t len = utf8Length(s, i);
      if (len == 0) {
        // Only one bad byte is consumed, so scanning resumes at the very next one. For C3 followed
        // by 'A', the C3 becomes the replacement character and the 'A' is kept.
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(s.data() + i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += char(c);
        }
    }
    ++i;
  }
  out += '"';
}

void write(std::string& out, const value& v) {
  switch (v.kind()) {
    case boost::json::kind::null: out += "null"; break;
    case boost::json::kind::bool_: out += v.get_bool() ? "true" : "false"; break;
    case boost::json::kind::int64: appendInt(out, v.get_int64()); break;
    // Kept apart from int64 so that values above 2^63 - 1 keep their digits.
    case boost::json::kind::uint64: appendInt(out, v.get_uint64()); break;
    case boost::json::kind::double_: appendDouble(out, v.get_double(), true); break;
    case boost::json::kind::string: appendString(out, v.get_string()); break;
    case boost::json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v.get_array()) {
        if (!first) out += ',';
        first = false;
        write(out, e);
      }
      out += ']';
      break;
    }
    case boost::json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& kv : v.get_object()) {
        if (!first) out += ',';
        first = false;
        appendString(out, kv.key());
        out += ':';
        write(out, kv.value());
      }
      out += '}';
      break;
    }
  }
}

template <class I>
std::optional<I> doubleToInt(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  // Cutting the fraction first means the range check sees the value that is really cast: -2.7
  // becomes -2.
  d = std::trunc(d);
  // Compare against the exact power-of-two bounds so the cast below is defined.
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hiExclusive = -lo;
  if (d < lo || d >= hiExclusive) return std::nullopt;
  return static_cast<I>(d);
}

std::optional<std::int64_t> toInt64(const value& v) {
  switch (v.kind()) {
    case boost::json::kind::int64: return v.get_int64();
    case boost::json::kind::uint64:
      // Compared while still unsigned; after the cast a larger value would look negative.
      if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
      return static_cast<std::int64_t>(v.get_uint64());
    case boost::json::kind::double_: return doubleToInt<std::int64_t>(v.get_double());
    case boost::json::kind::bool_: return v.get_bool() ? 1 : 0;
    case boost::json::kind::string: return parseInt64(v.get_string());
    default: return std::nullopt;
  }
}

// Integers beyond 2^53 may lose low digits here, which is why asInt64 goes through toInt64
// instead.
std::optional<double> toDouble(const value& v) {
  switch (v.kind()) {
    case boost::json::kind::int64: return static_cast<double>(v.get_int64());
    case boost::json::kind::uint64: return static_cast<double>(v.get_uint64());
    case boost::json::kind::double_: return v.get_double();
    case boost::json::kind::bool_: return v.get_bool() ? 1.0 : 0.0;
    case boost::json::kind::string: return parseDouble(v.get_string());
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<value> parse(std::string_view text) { return parseImpl(text, nullptr); }

std::optional<value> parseOrLog(std::string_view text, std::string_view what) {
  size_t offset = 0;
  auto v = parseImpl(text, &offset);
  if (!v) {
    // Reads the message before anything else on this thread can parse and replace it.
    log::error("Bad JSON in " + std::string(what) + ": " + t_lastError + " at offset " +
               std::to_string(offset) + " of " + std::to_string(text.size()));
  }
  return v;
}

// The reference is to the thread's own string, whose content changes with the next parse on that
// thread; copy it to keep it.
const std::string& lastParseError() { return t_lastError; }

std::string serialize(const value& v) {
  std::string out;
  write(out, v);
  return out;
}

const value* find(const value& v, std::string_view key) {
  const auto* obj = v.if_object();
  if (!obj) return nullptr;
  return obj->if_contains(key);
}

const value* find(const boost::json::object& o, std::string_view key) { return o.if_contains(key); }

const value* path(const boost::json::object& o, std::initializer_list<std::string_view> steps) {
  if (steps.size() == 0) return nullptr;  // the object itself is no value to point at
  const value* first = o.if_contains(*steps.begin());
  if (!first || steps.size() == 1) return first;
  const value* cur = first;
  // The first step can only be a key, since o is an object. Later steps go one at a time through
  // the value overload, which also understands arrays: for {"items", "0", "id"} it takes element 0
  // and then its member "id".
  for (auto it = steps.begin() + 1; it != steps.end() && cur; ++it) cur = path(*cur, {*it});
  return cur;
}

// With no steps the result is v itself.
const value* path(const value& v, std::initializer_list<std::string_view> steps) {
  const value* cur = &v;
  for (auto step : steps) {
    if (const auto* arr = cur->if_array()) {
      std::uint64_t index = 0;
      // The whole step must be an unsigned number, so "1x", "-1" and an empty step fail just like
      // an index past the end.
      auto r = std::from_chars(step.data(), step.data() + step.size(), index);
      if (step.empty() || r.ec != std::errc() || r.ptr != step.data() + step.size() ||
          index >= arr->size())
        return nullptr;
      cur = &(*arr)[static_cast<size_t>(index)];
    } else {
      // find gives null both for a missing key and for a value that is no object, so stepping into
      // a number ends here too.
      cur = find(*cur, step);
      if (!cur) return nullptr;
    }
  }
  return cur;
}

// Trims and drops one leading '+'; false when nothing number-like is left.
static bool prepareNumber(std::string_view& text) {
  text = trim(text);
  // from_chars accepts a leading minus but no plus. After dropping the plus, a second sign is
  // refused, or "+-3" would read as -3.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  return !text.empty();
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
  if (!prepareNumber(text)) return std::nullopt;
  std::int64_t i = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), i);
  if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return i;
  // Returning here keeps such text away from the double route: "-9223372036854775809" would round
  // to exactly -2^63 there and pass the range check.
  if (r.ec == std::errc::result_out_of_range) return std::nullopt;
  // "2.0", "1e3": a number written another way.
  if (auto d = parseDouble(text)) return doubleToInt<std::int64_t>(*d);
  return std::nullopt;
}

std::optional<double> parseDouble(std::string_view text) {
  if (!prepareNumber(text)) return std::nullopt;
  double d = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  // from_chars also reads "inf" and "nan", so the finite check is needed; the pointer check
  // refuses text such as "12abc".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(d))
    return std::nullopt;
  return d;
}

std::string asString(const value& v, std::string_view def) {
  std::string out;
  switch (v.kind()) {
    case boost::json::kind::string: return std::string(v.get_string());
    case boost::json::kind::int64: appendInt(out, v.get_int64()); return out;
    case boost::json::kind::uint64: appendInt(out, v.get_uint64()); return out;
    case boost::json::kind::double_:
      // Checked first because appendDouble would otherwise produce the text "null".
      if (!std::isfinite(v.get_double())) return std::string(def);
      appendDouble(out, v.get_double(), false);
      return out;
    case boost::json::kind::bool_: return v.get_bool() ? "true" : "false";
    default: return std::string(def);
  }
}

int asInt(const value& v, int def) {
  auto i = toInt64(v);
  // Going through 64 bits lets 3000000000 be seen as too large and give def, instead of wrapping
  // in the cast.
  if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
    return def;
  return static_cast<int>(*i);
}

std::int64_t asInt64(const value& v, std::int64_t def) { return toInt64(v).value_or(def); }

float asFloat(const value& v, float def) {
  auto d = toDouble(v);
  // Tested as a double, before narrowing; 1e300 gives def.
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return def;
  return static_cast<float>(*d);
}

double asDouble(const value& v, double def) { return toDouble(v).value_or(def); }

// The words are tried first, then the numeric route: "0" is false, "0.5" is true, and "yes" gives
// def because it is neither.
bool asBool(const value& v, bool def) {
  if (v.is_bool()) return v.get_bool();
  if (v.is_string()) {
    const auto s = trim(v.get_string());
    if (iequals(s, "true")) return true;
    if (iequals(s, "false")) return false;
  }
  auto d = toDouble(v);
  if (!d) return def;
  return *d != 0.0;
}

// The default serves twice: for a missing member, and for one that is present but cannot be
// converted, such as null.
std::string getString(const value& obj, std::string_view key, std::string_view def) {
  const value* m = find(obj, key);
  return m ? asString(*m, def) : std::string(def);
}
int getInt(const value& obj, std::string_view key, int def) {
  const value* m = find(obj, key);
  return m ? asInt(*m, def) : def;
}
std::int64_t getInt64(const value& obj, std::string_view key, std::int64_t def) {
  const value* m = find(obj, key);
  return m ? asInt64(*m, def) : def;
}
float getFloat(const value& obj, std::string_view key, float def) {
  const value* m = find(obj, key);
  return m ? asFloat(*m, def) : def;
}
double getDouble(const value& obj, std::string_view key, double def) {
  const value* m = find(obj, key);
  return m ? asDouble(*m, def) : def;
}
bool getBool(const value& obj, std::string_view key, bool def) {
  const value* m = find(obj, key);
  return m ? asBool(*m, def) : def;
}

}  // namespace eng::json
