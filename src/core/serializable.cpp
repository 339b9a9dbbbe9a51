/*
 * Turns JSON trees into the header's typed maps, and texts into whole numbers and colours. The
 * FillFromJson overloads all forward to one template, fill, which picks a keyOf and a valueOf
 * overload by the map's key and value types. Integer keys, values and list elements end in intOf
 * or ParseWholeInt, so one rule decides what counts as an integer. Nothing is remembered between
 * calls, and input that does not fit comes back as false, an empty optional, 0 or white.
 */
#include "core/serializable.h"

#include <boost/json/value.hpp>

#include <charconv>
#include <limits>
#include <optional>

#include "engine/json.h"
#include "engine/log.h"

namespace sky {
namespace json = boost::json;

namespace {


// The plain text of a value, as a number: integers directly, texts parsed.
std::optional<int> intOf(const json::value& v) {
  // The range is checked before the cast, so 3000000000 gives nothing instead of a wrapped number.
  // A number held as a double, even 5.0, matches no branch and gives nothing as well.
  if (v.is_int64()) {
    const auto i = v.get_int64();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_uint64()) {
    if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v.get_uint64());
  }
  if (v.is_string()) return ParseWholeInt(std::string_view(v.get_string().data(), v.get_string().size()));
  return std::nullopt;
}

// Lets a check give its reason and return false in one statement; ERROR may be null when the
// caller wants no reason.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool keyOf(std::string_view text, int& out) {
  auto k = ParseWholeInt(text);
  if (!k) return false;
  out = *k;
  return true;
}
// A text key is taken as it stands, untrimmed, and cannot fail.
bool keyOf(std::string_view text, std::string& out) {
  out = std::string(text);
  return true;
}

bool valueOf(const json::value& v, int& out) {
  auto i = intOf(v);
  if (!i) return false;
  out = *i;
  return true;
}
bool valueOf(const json::value& v, std::string& out) {
  if (v.is_string()) {
    out = std::string(v.get_string());
    return true;
  }
  if (v.is_number() || v.is_bool()) {
    out = eng::json::asString(v);
    return true;
  }
  return false;
}
// One unfit element refuses the whole list. OUT then holds the elements before it, which fill
// throws away with the rest.
bool valueOf(const json::value& v, std::vector<int>& out) {
  if (!v.is_array()) return false;
  out.clear();
  for (const json::value& e : v.get_array()) {
    auto i = intOf(e);
    if (!i) return false;
    out.push_back(*i);
  }
  return true;
}
// Has to be declared before fill: the template's call does not find names of an unnamed namespace
// that are first declared after it, and the definition itself needs fill.
bool valueOf(const json::value& v, DictInt_Int& out);

template <class Dict>
bool fill(const json::value& v, Dict& out, std::string* error) {
  out.Clear();
  if (!v.is_object()) return fail(error, "not a JSON object");
  for (const auto& member : v.get_object()) {
    typename Dict::value_type::first_type key{};
    typename Dict::value_type::second_type value{};
    // A failure at any member empties OUT again, so a caller sees the whole map or none of it.
    if (!keyOf(member.key(), key)) {
      out.Clear();
      return fail(error, "key \"" + std::string(member.key()) + "\" is not an integer");
    }
    if (!valueOf(member.value(), value)) {
      out.Clear();
      return fail(error, "value of \"" + std::string(member.key()) + "\" does not fit");
    }
    // Different texts can mean the same integer key: with "1" and then " 1" the second value
    // replaces the first, and the entry keeps its first position.
    out[key] = std::move(value);
  }
  return true;
}

// The inner reason is dropped; {"3": {"x": 1}} is reported as the value of "3" not fitting.
bool valueOf(const json::value& v, DictInt_Int& out) { return fill(v, out, nullptr); }

}  // namespace

std::optional<int> ParseWholeInt(std::string_view text) {
  const char* ws = " \t\r\n";
  const auto b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return std::nullopt;
  // For " 42 " b is 1 and the last kept character is at 2, so two characters remain.
  text = text.substr(b, text.find_last_not_of(ws) - b + 1);
  // std::from_chars takes a minus sign but no plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int out = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both tests are needed: "99999999999" sets an error code, while "12a" parses as 12 and only the
  // end pointer shows the rest.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

bool FillFromJson(const json::value& v, DictInt_Int& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, DictInt_DictIntInt& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, DictInt_ListInt& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, DictString_Int& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, DictString_ListInt& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, DictString_String& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, StrStrSerCollection& out, std::string* error) { return fill(v, out, error); }
bool FillFromJson(const json::value& v, SerializableDictionaryIntInt& out, std::string* error) {
  return fill(v, out, error);
}
bool FillFromJson(const json::value& v, SerializableDictionaryStrStr& out, std::string* error) {
  return fill(v, out, error);
}

const std::array<const char*, 20> Colors::colors = {
    "FF7B7B96", "9AFF7B96", "857BFF96", "7BF9FF96", "FFF57B96", "FF00ED96", "19FA0B9E",
    "FA7214A4", "BFF90D9F", "FF8E0064", "0001FF96", "008AFF96", "0800FF96", "FF7BEA64",
    "00FF4B64", "81323264", "BD985764", "486E2964", "286A5F64", "41397F64"};

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// TWO must hold at least two characters. "F8" gives 15 * 16 + 8 = 248.
std::optional<int> hexByte(std::string_view two) {
  const int hi = hexDigit(two[0]), lo = hexDigit(two[1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return hi * 16 + lo;
}

}  // namespace

eng::Color Colors::HexToColor(std::string_view hex) {
  std::string digits(hex);
  for (std::string_view cut : {std::string_view("0x"), std::string_view("#")}) {
    std::size_t at = 0;
    while ((at = digits.find(cut, at)) != std::string::npos) digits.erase(at, cut.size());
  }
  // With fewer than six digits the channels stay empty, and the loop below turns that into the
  // warning and white. A bad digit in the alpha pair does the same.
  std::optional<int> channel[4];
  if (digits.size() >= 6) {
    for (int i = 0; i < 3; ++i) channel[i] = hexByte(std::string_view(digits).substr(static_cast<std::size_t>(i) * 2, 2));
    channel[3] = digits.size() == 8 ? hexByte(std::string_view(digits).substr(6, 2)) : std::optional<int>(255);
  }
  for (const auto& c : channel) {
    if (!c) {
      eng::log::warning("Colors: \"" + std::string(hex) + "\" is not a hex colour");
      return eng::Color::white();
    }
  }
  return {*channel[0] / 255.f, *channel[1] / 255.f, *channel[2] / 255.f, *channel[3] / 255.f};
}

int JsonDataExtended::GetZeroInt(const json::value& data) {
  if (!CanGetZero(data)) return 0;
  return intOf(data.get_array().front()).value_or(0);
}

bool JsonDataExtended::CanGetZero(const json::value& data) { return data.is_array() && !data.get_array().empty(); }

bool JsonDataExtended::CheckForInt(const json::value& data) {
  return CanGetZero(data) && intOf(data.get_array().front()).has_value();
}

// The pointer is to a static object, so it stays valid for the run and the caller must not delete
// it.
const JsonDataExtended::CheckForConcreteType* JsonDataExtended::GetConcreteCheckFunc(std::type_index type) {
  static const CheckForConcreteType intCheck = [](const json::value& d) { return CheckForInt(d); };
  return type == std::type_index(typeid(int)) ? &intCheck : nullptr;
}

bool JsonDataExtended::CanGetZero(const json::value& data, std::type_index type) {
  const CheckForConcreteType* check = GetConcreteCheckFunc(type);
  return CanGetZero(data) && check && (*check)(data);
}

// A result of 0 does not tell a missing member from a stored 0.
int JsonDataExtended::GetInt(const json::value& data, std::string_view field) {
  const json::value* v = eng::json::find(data, field);
  return v ? intOf(*v).value_or(0) : 0;
}

}  // namespace sky
