/*
 * Turns the parsed game configuration into typed records. HFloorsDataParser walks the item table,
 * picks the entries of one type and hands each to a reader, whose getters look up a key in
 * dataToSearch and convert it. The helpers on top do the converting and throw ImportError through
 * Misfit when a value does not fit. Where that is caught decides the cost: loops over levels
 * mostly log it and drop the entry, while elsewhere it leaves the getter and ends the import.
 */
#include "kick_buildings/json_parser_helper.h"

#include <boost/json/serialize.hpp>

#include <charconv>
#include <functional>
#include <limits>
#include <map>

#include "engine/json.h"
#include "engine/log.h"

namespace sky {
namespace json = boost::json;
using namespace GameDataModel;

namespace {

// Marked noreturn so that functions with a result may end on it without a return statement.
[[noreturn]] void Misfit(const std::string& why) { throw ImportError(why); }

// A whole number: a JSON integer, or a text of one.
int MapInt(const json::value& v) {
  // Boost.JSON stores an integer as signed or unsigned 64-bit, so both kinds are tried, each with
  // a range check before narrowing. 3000000000 is a valid JSON integer but too large for int, so
  // it throws; so does 2.0, which is stored as a double.
  if (v.is_int64() && v.get_int64() >= std::numeric_limits<int>::min() &&
      v.get_int64() <= std::numeric_limits<int>::max())
    return static_cast<int>(v.get_int64());
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return static_cast<int>(v.get_uint64());
  if (v.is_string())
    if (const std::optional<int> i = ParseWholeInt(v.get_string())) return *i;
  Misfit("not an integer: " + eng::log::cut(json::serialize(v)));
}

// A text field: null stays none; numbers and flags take their text.
std::optional<std::string> MapText(const json::value& v) {
  // None and an empty text stay different here; callers that want one value for both add
  // value_or("").
  if (v.is_null()) return std::nullopt;
  if (v.is_string() || v.is_number() || v.is_bool()) return JsonParserHelper::TextOf(v);
  Misfit("not a text: " + eng::log::cut(json::serialize(v)));
}

// Returns a reference into the argument, so the value must outlive its use. MapArray and Need work
// the same way.
const json::object& MapObject(const json::value& v) {
  if (const json::object* o = v.if_object()) return *o;
  Misfit("not an object: " + eng::log::cut(json::serialize(v)));
}

const json::array& MapArray(const json::value& v) {
  if (const json::array* a = v.if_array()) return *a;
  Misfit("not a list: " + eng::log::cut(json::serialize(v)));
}

// A key of NODE that must be there.
const json::value& Need(const json::value& node, std::string_view key) {
  // Throws both when the node is not an object and when the key is missing. A key that is present
  // with null passes and is left to the caller.
  const json::object& o = MapObject(node);
  const json::value* v = o.if_contains(key);
  if (!v) Misfit("no \"" + std::string(key) + "\"");
  return *v;
}

// Unlike StringToInt it has no fallback of 0: a key that is not an integer always throws.
int KeyInt(std::string_view key) {
  if (const std::optional<int> i = ParseWholeInt(key)) return *i;
  Misfit("key \"" + std::string(key) + "\" is not an integer");
}

// A record mapped from an object by field name: keys without a field are skipped.
template <class Record>
using FieldMap = std::map<std::string, std::function<void(Record&, const json::value&)>, std::less<>>;

template <class Record>
Record MapRecord(const json::value& v, const FieldMap<Record>& fields) {
  // Value-initialised, so a field missing from the JSON keeps its default and is not an error. A
  // known field with a value that does not fit throws out of its setter, and the half-filled
  // record is lost.
  Record r{};
  for (const auto& [key, value] : MapObject(v))
    if (const auto f = fields.find(std::string_view(key)); f != fields.end()) f->second(r, value);
  return r;
}

// The member's name doubles as the JSON key, so a member renamed in the record would look for a
// different key.
#define SKY_INT_FIELD(R, name) {#name, [](R& r, const json::value& v) { r.name = MapInt(v); }}
#define SKY_TEXT_FIELD(R, name) {#name, [](R& r, const json::value& v) { r.name = MapText(v); }}

// Built on the first call and shared afterwards, as are the three tables below.
const FieldMap<Require>& RequireFields() {
  static const FieldMap<Require> f{SKY_TEXT_FIELD(Require, v), SKY_INT_FIELD(Require, c), SKY_INT_FIELD(Require, t),
                                   SKY_INT_FIELD(Require, f), SKY_TEXT_FIELD(Require, tr)};
  return f;
}

const FieldMap<RetentionRequire>& RetentionRequireFields() {
  static const FieldMap<RetentionRequire> f{SKY_INT_FIELD(RetentionRequire, t),
                                            SKY_TEXT_FIELD(RetentionRequire, open),
                                            SKY_TEXT_FIELD(RetentionRequire, close)};
  return f;
}

// "skip" is not listed because it is a table, not a single value; GetBFloorsLevelsDataFromJson
// reads it separately.
const FieldMap<BFloorsLevels>& BFloorsLevelsFields() {
  static const FieldMap<BFloorsLevels> f{SKY_TEXT_FIELD(BFloorsLevels, name), SKY_INT_FIELD(BFloorsLevels, cCount),
                                         SKY_TEXT_FIELD(BFloorsLevels, treasure),
                                         SKY_TEXT_FIELD(BFloorsLevels, eTreasure)};
  return f;
}

// The level's "bonus" and "type" are nested and are read by the two "mtower" getters; MapRecord
// passes over them.
const FieldMap<HFloorsLevels>& HFloorsLevelsFields() {
  static const FieldMap<HFloorsLevels> f{SKY_INT_FIELD(HFloorsLevels, count), SKY_TEXT_FIELD(HFloorsLevels, icon)};
  return f;
}

#undef SKY_INT_FIELD
#undef SKY_TEXT_FIELD

// K as an integer -> StringToInt of the value's text, for every key K of NODE (a text key kept
// as it is for KEY = std::string).
template <class Dict>
Dict CountsOf(const json::value& node, const std::function<int(const std::optional<std::string>&)>& toInt) {
  // Values go through their text, so 5 and "5" both count as 5, and null or an empty text as 0.
  // Should two keys parse to the same integer, the later value stays.
  Dict out;
  for (const auto& [key, value] : MapObject(node)) {
    if constexpr (std::is_same_v<typename Dict::value_type::first_type, int>)
      out[KeyInt(key)] = toInt(JsonParserHelper::TextOf(value));
    else
      out[std::string(key)] = toInt(JsonParserHelper::TextOf(value));
  }
  return out;
}

// One element a row of column NAME of C, through CONVERT.
template <class T, class Convert>
void Column(const json::object& c, std::string_view name, std::size_t n, std::vector<T>& out, Convert convert) {
  // OUT must already have N elements, as they are assigned by index. A column longer than N is
  // accepted and its tail ignored; a shorter one throws.
  const json::value* column = c.if_contains(name);
  if (!column) Misfit("no column \"" + std::string(name) + "\"");
  const json::array& a = MapArray(*column);
  if (a.size() < n) Misfit("column \"" + std::string(name) + "\" is shorter than the table");
  for (std::size_t i = 0; i < n; ++i) out[i] = convert(a[i]);
}

// "obj" (one table of counts a level; its faults end the import) and "req" (one requirement a
// level; one that does not map is logged and left out) of DEVEL into D.
template <class Data, class Req>
void ReadLevelsAndRequirements(const json::value& devel, Data& d, const FieldMap<Req>& fields,
                               const std::function<int(const std::optional<std::string>&)>& toInt) {
  // Level keys are not stored, only their order counts. As a faulty requirement is left out, Req
  // may be shorter than Obj: if the second of three fails, Req[1] belongs to the third level. A
  // missing "obj" or "req" throws to the caller.
  d.Obj.emplace();
  for (const auto& [level, entry] : MapObject(Need(devel, "obj"))) d.Obj->push_back(CountsOf<DictInt_Int>(entry, toInt));
  d.Req.emplace();
  for (const auto& [level, entry] : MapObject(Need(devel, "req"))) {
    try {
      d.Req->push_back(MapRecord(entry, fields));
    } catch (const ImportError&) {
      eng::log::error(JsonParserHelper::kSkipLog);
    }
  }
}

}  // namespace

std::string JsonParserHelper::TextOf(const json::value& v) {
  // Taken before serialize, which would put quotes around the text and make "5" unreadable as a
  // number.
  if (const json::string* s = v.if_string()) return std::string(*s);
  if (v.is_null()) return "";
  if (v.is_number() || v.is_bool()) return eng::json::asString(v);
  // Objects and lists become their JSON text, so even an empty one gives "{}" or "[]" and not an
  // empty string.
  return json::serialize(v);
}

// None and an empty text mean 0; anything else must be a whole number or it throws.
int JsonParserHelper::StringToInt(const std::optional<std::string>& s) {
  if (!s || s->empty()) return 0;
  if (const std::optional<int> i = ParseWholeInt(*s)) return *i;
  Misfit("\"" + eng::log::cut(*s) + "\" is not an integer");
}

// Accepts only an object or a list with at least one entry, and logs which test failed. A bare
// number has a text and so passes the first two tests, but is refused by the last.
bool JsonParserHelper::isDataValid(const json::value* data) const {
  if (!data || data->is_null()) {
    eng::log::error("JSON is null");
    return false;
  }
  if (TextOf(*data).empty()) {
    eng::log::error("JSON is empty string");
    return false;
  }
  const bool hasEntries = (data->is_object() && !data->get_object().empty()) ||
                          (data->is_array() && !data->get_array().empty());
  if (!hasEntries) {
    eng::log::error("JSON is empty");
    return false;
  }
  return true;
}

// Tells whether a key holds something to read: absent, null and an empty text count as nothing,
// while 0 and an empty object or list count as present. The getters call it first, which is what
// lets them use get_object and at without further checks.
bool JsonParserHelper::IsDataToSearchValid(std::string_view key) const {
  const json::object* o = dataToSearch.if_object();
  const json::value* v = o ? o->if_contains(key) : nullptr;
  return v && !v->is_null() && !TextOf(*v).empty();
}

std::string JsonParserHelper::GetStringFromJson(std::string_view key) {
  return IsDataToSearchValid(key) ? TextOf(dataToSearch.get_object().at(key)) : "";
}

// An absent key, null and an empty text all give 0; a text that is not a whole number throws.
int JsonParserHelper::GetIntFromJson(std::string_view key) {
  const json::object* o = dataToSearch.if_object();
  if (!o || !o->contains(key)) return 0;
  return StringToInt(GetStringFromJson(key));
}

unsigned JsonParserHelper::GetUIntFromJson(std::string_view key) {
  const std::string s = GetStringFromJson(key);
  if (s.empty()) return 0;
  unsigned out = 0;
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "12a" reads 12 but throws. "-1" and a number too large for unsigned set an error code and
  // throw as well.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) Misfit("\"" + eng::log::cut(s) + "\" is not an unsigned integer");
  return out;
}

bool JsonParserHelper::GetBoolFromJson(std::string_view key) {
  return IsDataToSearchValid(key) && GetIntFromJson(key) != 0;
}

std::vector<std::string> JsonParserHelper::GetListStringFromJson(std::string_view key) {
  std::vector<std::string> out;
  if (!IsDataToSearchValid(key)) return out;
  // A null element becomes an empty text and is not skipped, so positions match the JSON list.
  for (const json::value& e : MapArray(dataToSearch.get_object().at(key))) out.push_back(MapText(e).value_or(""));
  return out;
}

std::vector<int> JsonParserHelper::GetListIntFromJson(std::string_view key) {
  std::vector<int> out;
  if (!IsDataToSearchValid(key)) return out;
  // Stricter than the text list above: a null element throws.
  for (const json::value& e : MapArray(dataToSearch.get_object().at(key))) out.push_back(MapInt(e));
  return out;
}

DictString_String JsonParserHelper::GetDictStringFromJson(std::string_view key) {
  DictString_String out;
  if (!IsDataToSearchValid(key)) return out;
  for (const auto& [k, v] : MapObject(dataToSearch.get_object().at(key))) out[std::string(k)] = MapText(v).value_or("");
  return out;
}

// Takes two shapes. The list [5, 7] becomes 0 -> 5, 1 -> 7; an object keeps its own keys as
// integers. The shapes differ on null, which throws in a list but counts as 0 in an object. A
// plain number or text gives an empty table.
DictInt_Int JsonParserHelper::GetDictIntFromJson(std::string_view key) {
  DictInt_Int out;
  if (!IsDataToSearchValid(key)) return out;
  const json::value& v = dataToSearch.get_object().at(key);
  if (const json::array* a = v.if_array()) {
    // A list maps onto the table as a whole: position -> element.
    for (std::size_t i = 0; i < a->size(); ++i) out[static_cast<int>(i)] = MapInt((*a)[i]);
    return out;
  }
  if (!v.is_object()) return out;
  return CountsOf<DictInt_Int>(v, StringToInt);
}

// Same two shapes with text keys: the list [5, 7] becomes "0" -> 5, "1" -> 7.
DictString_Int JsonParserHelper::GetDictString_IntFromJson(std::string_view key) {
  DictString_Int out;
  if (!IsDataToSearchValid(key)) return out;
  const json::value& v = dataToSearch.get_object().at(key);
  if (const json::array* a = v.if_array()) {
    for (std::size_t i = 0; i < a->size(); ++i) out[std::to_string(i)] = MapInt((*a)[i]);
    return out;
  }
  if (!v.is_object()) return out;
  return CountsOf<DictString_Int>(v, StringToInt);
}

// Does not ask IsDataToSearchValid first, so a missing key throws here where the other list
// getters return an empty one.
std::vector<DictInt_Int> JsonParserHelper::GetListDictIntFromJson(std::string_view keyToSearch) {
  std::vector<DictInt_Int> out;
  for (const auto& [level, entry] : MapObject(Need(dataToSearch, keyToSearch)))
    out.push_back(CountsOf<DictInt_Int>(entry, StringToInt));
  return out;
}

std::optional<Area> JsonParserHelper::GetArea() {
  if (!IsDataToSearchValid("area")) return std::nullopt;
  const json::value& area = dataToSearch.get_object().at("area");
  const json::object& o = MapObject(area);
  Area a;
  // "h" goes to y and "w" to x: a width of 3 and a height of 2 give x = 3, y = 2. A missing side
  // is 0.
  a.y = StringToInt(o.contains("h") ? std::optional<std::string>(TextOf(o.at("h"))) : std::nullopt);
  a.x = StringToInt(o.contains("w") ? std::optional<std::string>(TextOf(o.at("w"))) : std::nullopt);
  return a;
}

std::optional<DevelData> JsonParserHelper::GetDevelFromJson() {
  if (!IsDataToSearchValid("devel")) return std::nullopt;
  const json::value& devel = dataToSearch.get_object().at("devel");
  DevelData d;
  ReadLevelsAndRequirements(devel, d, RequireFields(), StringToInt);
  d.Rew.emplace();
  // One try surrounds the whole loop, so the first faulty reward ends the reading and the ones
  // before it stay. The requirements differ: there only the faulty entry is dropped.
  try {
    for (const auto& [level, entry] : MapObject(Need(devel, "rew")))
      d.Rew->push_back(CountsOf<DictInt_Int>(entry, StringToInt));
  } catch (const ImportError&) {
    eng::log::error(kSkipLog);
  }
  // Optional: without "craft" the member stays unset, which differs from an empty table. Its rows
  // are keyed by the level number and not by position, and a fault in them is not caught here.
  if (const json::value* craft = MapObject(devel).if_contains("craft")) {
    d.Craft.emplace();
    for (const auto& [level, entry] : MapObject(*craft)) {
      DictInt_Int row;
      // List elements go through their text, so null gives 0 here, unlike in GetDictIntFromJson.
      if (const json::array* a = entry.if_array())
        for (std::size_t i = 0; i < a->size(); ++i) row[static_cast<int>(i)] = StringToInt(TextOf((*a)[i]));
      else
        row = CountsOf<DictInt_Int>(entry, StringToInt);
      (*d.Craft)[KeyInt(level)] = std::move(row);
    }
  }
  return d;
}

std::optional<RetentionDevelData> JsonParserHelper::GetRetentionDevelFromJson() {
  if (!IsDataToSearchValid("devel")) return std::nullopt;
  const json::value& devel = dataToSearch.get_object().at("devel");
  RetentionDevelData d;
  // Shares the reading of "obj" and "req" with GetDevelFromJson; only the table of requirement
  // fields differs.
  ReadLevelsAndRequirements(devel, d, RetentionRequireFields(), StringToInt);
  return d;
}

std::optional<BFloorsLevelsData> JsonParserHelper::GetBFloorsLevelsDataFromJson() {
  if (!IsDataToSearchValid("levels")) return std::nullopt;
  BFloorsLevelsData d;
  d.BFloorsLevelsList.emplace();
  for (const auto& [key, entry] : MapObject(dataToSearch.get_object().at("levels"))) {
    try {
      BFloorsLevels level = MapRecord(entry, BFloorsLevelsFields());
      // Read before the level is stored, so a level with a missing or faulty "skip" is dropped
      // whole.
      level.skip = CountsOf<DictInt_Int>(Need(entry, "skip"), StringToInt);
      d.BFloorsLevelsList->push_back(std::move(level));
    } catch (const ImportError&) {
      eng::log::error(kSkipLog);
    }
  }
  return d;
}

// Flattens the items of all the level's bonus entries into one table. An item that appears in two
// entries, say 12 in both, makes Add fail; the level is then logged and left out while the others
// go on.
std::optional<HFloorsLevelsData> JsonParserHelper::GetHFloorsLevelsDataFromJson() {
  if (!IsDataToSearchValid("mtower")) return std::nullopt;
  HFloorsLevelsData d;
  d.HFloorsLevelsList.emplace();
  for (const auto& [key, entry] : MapObject(dataToSearch.get_object().at("mtower"))) {
    try {
      HFloorsLevels level = MapRecord(entry, HFloorsLevelsFields());
      level.items.emplace();
      for (const auto& [b, bonus] : MapObject(Need(entry, "bonus")))
        for (const auto& [item, count] : MapObject(Need(bonus, "items")))
          if (!level.items->Add(KeyInt(item), StringToInt(TextOf(count))))
            Misfit("item " + std::string(item) + " in two bonus entries");
      d.HFloorsLevelsList->push_back(std::move(level));
    } catch (const ImportError&) {
      eng::log::error(kSkipLog);
    }
  }
  return d;
}

// The kicks are read as columns, one list for each property, and row i is made of element i of
// each list. A level that lacks "type", "kicks" or a needed column is logged and left out.
std::optional<HFloorsKicksData> JsonParserHelper::GetHFloorsKicksFromJson() {
  if (!IsDataToSearchValid("mtower")) return std::nullopt;
  HFloorsKicksData d;
  d.HFloorsKicksList.emplace();
  for (const auto& [key, entry] : MapObject(dataToSearch.get_object().at("mtower"))) {
    try {
      HFloorsKicks table;
      const json::object& c = MapObject(Need(Need(entry, "type"), "kicks"));
      const auto toInt = [](const json::value& e) { return StringToInt(TextOf(e)); };
      // Every column is made anew for each key: the last one sets the table's length.
      for (const auto& [name, column] : c) {
        // Every column in turn sets n, and the six read below must reach it. With 3 materials and
        // 2 counts, the pass for "material" finds "count" too short and throws, so those six have
        // to be equally long. An object without columns makes no pass and leaves the table's
        // members unset.
        const std::size_t n = MapArray(column).size();
        table.material.emplace(n);
        table.count.emplace(n);
        table.kicks.emplace(n);
        table.buy.emplace(n);
        table.bonus.emplace(n);
        table.order.emplace(n);
        table.limit.emplace(n);
        Column(c, "material", n, *table.material, toInt);
        Column(c, "count", n, *table.count, toInt);
        Column(c, "kicks", n, *table.kicks, toInt);
        Column(c, "buy", n, *table.buy, toInt);
        Column(c, "order", n, *table.order, toInt);
        Column(c, "bonus", n, *table.bonus, [](const json::value& e) { return TextOf(e); });
      }
      d.HFloorsKicksList->push_back(std::move(table));
    } catch (const ImportError&) {
      eng::log::error(kSkipLog);
    }
  }
  return d;
}

// Returns none if the whole table is null or empty, and an empty collection if it merely has no
// entry of the wanted type. Faults outside the caught levels, such as a price that is not a
// number, leave through ImportError and no records are returned.
std::optional<HFloorsDataCollection> HFloorsDataParser::GetHFloorsData() {
  HFloorsDataCollection out;
  // The reader is built on a null value only to reach isDataValid, which looks at its argument and
  // not at the reader's own data.
  if (!HFloorsJsonParserHelper(json::value()).isDataValid(&hFloorsJsonData)) return std::nullopt;
  for (const auto& [key, entry] : MapObject(hFloorsJsonData)) {
    HFloorsJsonParserHelper reader{json::value(entry)};
    const json::object& item = MapObject(entry);
    const json::value* type = item.if_contains("type");
    // Tested ahead of the type filter, so an entry of any kind without "type" ends the import.
    if (!type) Misfit("item " + std::string(key) + " has no \"type\"");
    if (JsonParserHelper::TextOf(*type) != "Hfloors") continue;
    GameDataModel::HFloorsData record;
    record.Sid = KeyInt(key);
    record.Price = reader.GetDictIntFromJson("price");
    record.CountOnMap = reader.GetIntFromJson("countOnMap");
    record.Title = reader.GetStringFromJson("title");
    record.Time = reader.GetIntFromJson("time");
    record.Treasure = reader.GetStringFromJson("treasure");
    // Both getters read the same "mtower" object, one for thresholds and rewards, the other for
    // kicks. Each drops its own faulty levels, so the two lists may differ in length.
    record.HFloorsLevels = reader.GetHFloorsLevelsDataFromJson();
    record.HFloorsKicks = reader.GetHFloorsKicksFromJson();
    // JSON keys are compared as text, but Sid is the parsed number, so the collection checks for
    // repeats itself.
    if (!out.Add(record.Sid, std::move(record))) Misfit("item " + std::string(key) + " twice in the table");
  }
  return out;
}

}  // namespace sky
