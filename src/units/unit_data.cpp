/*
 * Turns unit records into JSON and back: ToJson builds a value tree, ToString writes text
 * directly, and FromJson reads loose input, falling back to defaults. An unset recipe list and an
 * empty one stay distinct throughout, null against [], and Equals depends on that difference. The
 * functions at the end gather many records into one object, with all nodes drawn from the same
 * storage.
 */
#include "units/unit_data.h"

#include <boost/json/value.hpp>

#include "engine/json.h"

namespace sky {
namespace json = boost::json;

// The recipe list is set even when the argument is empty, so such a record writes [] and can
// satisfy Equals. The object name stays unset.
UnitData::UnitData(std::string sid_, int id_, int x_, int z_, int rotation_, int level_, int upgrade_, int crafted_,
                   std::vector<std::string> formulaId_, int capacity_, std::optional<std::string> islandName_)
    : sid(std::move(sid_)),
      id(id_),
      x(x_),
      z(z_),
      rotation(rotation_),
      level(level_),
      upgrade(upgrade_),
      crafted(crafted_),
      formulaId(std::move(formulaId_)),
      capacity(capacity_),
      islandName(std::move(islandName_)) {}

// The recipe list stays unset, so Equals is false for a removal record even against its own copy;
// use == to compare two of them.
UnitData UnitData::Removal(std::string sid) {
  UnitData d;
  d.sid = std::move(sid);
  return d;
}

// The item id stays unset: ToJson writes it as null, ToString as "".
UnitData UnitData::Zone(int zoneId, std::string islandName) {
  UnitData d;
  d.id = zoneId;
  d.islandName = std::move(islandName);
  return d;
}

json::value UnitData::ToJson() const { return ToJson(json::storage_ptr()); }

json::value UnitData::ToJson(const json::storage_ptr& sp) const {
  json::object o(sp);
  // Room for the eleven fixed members; the optional name is a twelfth and may make the object
  // grow.
  o.reserve(11);
  if (sid)
    o.emplace("sid", *sid);
  else
    o.emplace("sid", nullptr);
  o.emplace("id", id);
  o.emplace("x", x);
  o.emplace("z", z);
  o.emplace("rotation", rotation);
  o.emplace("level", level);
  o.emplace("upgrade", upgrade);
  o.emplace("crafted", crafted);
  if (formulaId) {
    // Built on the object's own storage so that the move below hands the nodes over; Boost.JSON
    // copies them when the storages differ.
    json::array a(sp);
    a.reserve(formulaId->size());
    for (const auto& f : *formulaId) a.emplace_back(f);
    o.emplace("formulaId", std::move(a));
  } else {
    o.emplace("formulaId", nullptr);
  }
  o.emplace("capacity", capacity);
  if (islandName)
    o.emplace("islandName", *islandName);
  else
    o.emplace("islandName", nullptr);
  if (name) o.emplace("name", *name);
  return o;
}

namespace {
// Text of a scalar, so a numeric 12 becomes "12". Null, objects and arrays give an unset value
// instead of an empty text.
std::optional<std::string> readText(const json::value& v) {
  if (v.is_null() || v.is_object() || v.is_array()) return std::nullopt;
  return eng::json::asString(v);
}
}  // namespace

UnitData UnitData::FromJson(const json::value& v) {
  UnitData d;
  const json::object* o = v.if_object();
  if (!o) return d;
  // One pass over the members: islands hold thousands of records.
  for (const auto& [key, m] : *o) {
    if (key == "sid") {
      d.sid = readText(m);
    } else if (key == "id") {
      d.id = eng::json::asInt(m);
    } else if (key == "x") {
      d.x = eng::json::asInt(m);
    } else if (key == "z") {
      d.z = eng::json::asInt(m);
    } else if (key == "rotation") {
      d.rotation = eng::json::asInt(m);
    } else if (key == "level") {
      d.level = eng::json::asInt(m);
    } else if (key == "upgrade") {
      d.upgrade = eng::json::asInt(m);
    } else if (key == "crafted") {
      d.crafted = eng::json::asInt(m);
    } else if (key == "formulaId") {
      // Recipe and seed ids: from a list, the values of an object or one value, those whose text is an int.
      auto take = [](std::vector<std::string>& list, const json::value& e) {
        if (e.is_object() || e.is_array() || e.is_null()) return;
        std::string text = eng::json::asString(e);
        // The parse is only a test; the text is what gets stored. A list ["12", "abc", null, 7]
        // therefore yields "12" and "7".
        if (eng::json::parseInt64(text)) list.push_back(std::move(text));
      };
      std::vector<std::string> list;
      if (const json::array* a = m.if_array()) {
        list.reserve(a->size());
        for (const auto& e : *a) take(list, e);
      } else if (const json::object* o = m.if_object()) {
        // The keys are dropped: {"0":"12","1":"15"} reads the same as ["12","15"].
        for (const auto& [k, e] : *o) take(list, e);
      } else if (!m.is_null()) {
        take(list, m);
      }
      // Only null leaves the list unset. An empty object, or a lone text that is not an int, gives
      // a set but empty list, which is written back as [].
      if (m.is_null())
        d.formulaId.reset();
      else
        d.formulaId = std::move(list);
    } else if (key == "capacity") {
      d.capacity = eng::json::asInt(m);
    } else if (key == "name") {
      d.name = readText(m);
    } else if (key == "islandName") {
      d.islandName = readText(m);
    }
  }
  return d;
}

// Quotes inside the text stay. The bounds b < e and e > b stop the scans on a text of nothing but
// quotes, which gives "", as does an unset id.
std::string UnitData::SidKey() const {
  std::string s = sid.value_or("");
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == '"') ++b;
  while (e > b && s[e - 1] == '"') --e;
  return s.substr(b, e - b);
}

// Differs from serializing ToJson in two ways: unset texts come out as "" instead of null, and the
// object name is left out, so two records that differ only in name give the same string.
std::string UnitData::ToString() const {
  std::string s;
  s.reserve(160);
  auto num = [&s](const char* key, int v) {
    s += key;
    s += std::to_string(v);
  };
  s += "{\"sid\":\"";
  if (sid) s += *sid;
  s += '"';
  num(",\"id\":", id);
  num(",\"x\":", x);
  num(",\"z\":", z);
  num(",\"rotation\":", rotation);
  num(",\"level\":", level);
  num(",\"upgrade\":", upgrade);
  num(",\"crafted\":", crafted);
  s += ",\"formulaId\":";
  if (formulaId) {
    // The list goes through the JSON serializer, so its entries are escaped, unlike the id and
    // island name, which are appended raw.
    json::array a;
    for (const auto& f : *formulaId) a.emplace_back(f);
    s += eng::json::serialize(a);
  } else {
    s += "null";
  }
  num(",\"capacity\":", capacity);
  s += ",\"islandName\":\"";
  if (islandName) s += *islandName;
  s += "\"}";
  return s;
}

bool UnitData::Equals(const UnitData& other) const {
  // Stricter than ==, under which two unset lists match. The object name counts here too.
  return formulaId && other.formulaId && *this == other;
}

}  // namespace sky

namespace sky {

boost::json::value ToJson(const UnitRecords& records) { return ToJson(records, {}); }

boost::json::value ToJson(const UnitRecords& records, const boost::json::storage_ptr& sp) {
  boost::json::object o(sp);
  o.reserve(records.Count());
  // Each record is built on the same storage as the outer object, so its nodes are moved in, not
  // copied.
  for (const auto& [key, record] : records) o.emplace(key, record.ToJson(sp));
  return o;
}

}  // namespace sky
