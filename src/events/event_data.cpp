/*
 * Turns the "eventmissions" and "randomdrop" parts of a configuration into the fields of an
 * EventDataAsset, and writes those fields out as JSON text and reads them back. UpdateData fills
 * an asset from the configuration; ToText and Load are the two ends of the stored form. Both ways
 * in use the same strict readers, which throw an error naming the path of the bad value: Load
 * catches it and returns no event, while UpdateData lets it reach its caller. At play time
 * GetEventMission stores the chosen option in the mission, and EventRequestData::Current resolves
 * that stored index.
 */
#include "events/event_data.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {
namespace json = boost::json;

namespace {

// A whole number written as a JSON number or as its decimal text.
std::optional<int> EventWhole(const json::value& v) {
  // Boost's parser stores an integer as int64 whenever it fits, so this is the usual branch. The
  // range is checked before the cast, so 3000000000 gives nullopt and not a wrapped number.
  if (v.is_int64()) {
    const std::int64_t n = v.get_int64();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
  }
  // From parsed text this kind appears only above the int64 range and is refused; a small unsigned
  // value can come from JSON built in code.
  if (v.is_uint64())
    return v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? std::optional<int>(static_cast<int>(v.get_uint64()))
               : std::nullopt;
  if (v.is_double()) {
    const double d = v.get_double();
    // 3.0 is taken as 3 and 3.5 is refused. NaN fails the first test because it is unequal to
    // itself, and infinity fails the second, so the cast below sees only values an int can hold.
    if (std::trunc(d) != d || std::fabs(d) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  if (v.is_string()) {
    std::string_view s = v.get_string();
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be the number: "12" passes, while "12a" stops early with end short of
    // the last character. from_chars skips no spaces and takes no plus sign, and a number too big
    // for int sets ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
  }
  return std::nullopt;
}

// Being noreturn, it lets the readers below use their pointer or optional right after the check.
[[noreturn]] void EventFail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

int WholeAt(const json::value& v, const std::string& where) {
  const auto n = EventWhole(v);
  if (!n) EventFail(where, "not a whole number: " + eng::json::serialize(v));
  return *n;
}

// The reference points into the object, so it lasts only as long as the parsed document does.
const json::value& MemberAt(const json::object& o, std::string_view key, const std::string& where) {
  const json::value* v = o.if_contains(key);
  if (!v) EventFail(where, "has no \"" + std::string(key) + "\"");
  return *v;
}

const json::object& ObjectAt(const json::value& v, const std::string& where) {
  const json::object* o = v.if_object();
  if (!o) EventFail(where, "not an object");
  return *o;
}

// Lenient, unlike the readers above: a missing member and one that is not a string both give empty
// text. A flag written as the JSON number 1 therefore reads as "" and does not equal "1".
std::string TextAt(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// {item id: count} in document order.
SidCounts PairsAt(const json::value& v, const std::string& where) {
  SidCounts out;
  for (const auto& [name, count] : ObjectAt(v, where)) {
    const std::string at = where + "/" + std::string(name);
    // JSON keys are strings, so the id goes through the decimal text branch of EventWhole: {"101":
    // 3} becomes the pair (101, 3), and a key such as "abc" throws.
    out.emplace_back(WholeAt(json::value(name), at + " (item id)"), WholeAt(count, at));
  }
  return out;
}

json::object PairsJson(const SidCounts& pairs) {
  json::object o;
  for (const auto& [sid, count] : pairs) o[std::to_string(sid)] = count;
  return o;
}

// The first number of a {"time": [android, ios]} date.
int DateAt(const json::object& entry, std::string_view key, std::size_t which, const std::string& where) {
  const json::value* date = entry.if_contains(key);
  // An absent date is 0, and so is a list too short to hold the slot asked for. A date that is
  // present but has no "time" list is an error.
  if (!date) return 0;
  const std::string at = where + "/" + std::string(key) + "/time";
  const json::value* time = eng::json::find(*date, "time");
  if (!time || !time->is_array()) EventFail(at, "not a list of dates");
  const json::array& list = time->get_array();
  if (which >= list.size()) return 0;
  return WholeAt(list[which], at + "/" + std::to_string(which));
}

// currentMissionReq is left out: it is a choice made at run time by GetEventMission, not part of
// the asset.
json::value MissionJson(const EventRequestData& m) {
  json::array options;
  for (const MissionOption& o : m.missionOptions) options.push_back(json::object{{"requestSids", PairsJson(o.requestSids)}});
  return json::object{{"missionOptions", std::move(options)},
                      {"skipCost", m.skipCost},
                      {"maxCompleteCount", m.maxCompleteCount},
                      {"rewards", PairsJson(m.rewards)},
                      {"completeDescription", m.completeDescription}};
}

json::value TypeJson(const TypeData& t) {
  json::array materials;
  for (const EventMaterial& m : t.materials)
    materials.push_back(json::object{{"chance", m.chance}, {"count", m.count}, {"sid", m.sid}});
  return json::object{{"type", t.type}, {"materials", std::move(materials)}};
}

}  // namespace

std::map<int, int> ToMap(const SidCounts& pairs) {
  std::map<int, int> out;
  // Counts of a repeated id are added: (7, 2) and (7, 3) give 7 -> 5. The map also orders by id,
  // so the document order of the pairs is lost here.
  for (const auto& [sid, count] : pairs) out[sid] += count;
  return out;
}

const MissionOption* EventRequestData::Current() const {
  // Null until an option has been chosen, and also when the stored index is outside the list. The
  // pointer refers to an element of missionOptions and is invalid once that list changes.
  if (!currentMissionReq || *currentMissionReq < 0 || *currentMissionReq >= static_cast<int>(missionOptions.size()))
    return nullptr;
  return &missionOptions[static_cast<std::size_t>(*currentMissionReq)];
}

void EventDataAsset::UpdateData(const json::value& config) {
  const json::value* missions = eng::json::find(config, "eventmissions");
  // Without any event in the configuration the asset stays entirely as it was, its drops included.
  if (!missions || !missions->is_object() || missions->get_object().empty()) return;
  LoadEventMaterials(config);
  LoadEventData(config);
}

void EventDataAsset::LoadEventMaterials(const json::value& config) {
  typesData.clear();
  const json::value* drops = eng::json::find(config, "randomdrop");
  if (!drops) return;
  for (const auto& [key, value] : ObjectAt(*drops, "randomdrop")) {
    const std::string where = "randomdrop/" + std::string(key);
    const json::object& entry = ObjectAt(value, where);
    // Only the text "0" switches a drop off; an entry with no "enabled" is kept. The event in
    // LoadEventData is the other way round and needs the text "1".
    if (TextAt(entry, "enabled") == "0") continue;
    const json::value& drop = MemberAt(entry, "drop", where);
    if (!drop.is_array() || drop.get_array().empty()) EventFail(where + "/drop", "not a list of drops");
    // Only the first element of "drop" is read; later ones are ignored.
    const json::object& first = ObjectAt(drop.get_array().front(), where + "/drop/0");
    const std::string at = where + "/drop/0/";
    // The material id passes through an int and back to text, which checks it and gives it one
    // spelling: "007" is stored as "7".
    EventMaterial m(WholeAt(MemberAt(first, "chance", at), at + "chance"),
                    WholeAt(MemberAt(first, "count", at), at + "count"),
                    std::to_string(WholeAt(MemberAt(first, "material", at), at + "material")));
    const std::string type = TextAt(entry, "type");
    // Drops of one type are gathered in one group. Groups stand in the order their type first
    // appears, and the match here is exact, including letter case.
    auto group = std::find_if(typesData.begin(), typesData.end(), [&](const TypeData& t) { return t.type == type; });
    if (group == typesData.end()) {
      typesData.emplace_back(type, std::vector<EventMaterial>{});
      // emplace_back may move the vector's storage, so the iterator is taken anew.
      group = typesData.end() - 1;
    }
    group->materials.push_back(std::move(m));
  }
}

void EventDataAsset::LoadEventData(const json::value& config) {
  const json::value* events = eng::json::find(config, "eventmissions");
  if (!events || !events->is_object() || events->get_object().empty()) return;
  // Only the first event in document order is loaded; the emptiness check above makes begin()
  // valid.
  const auto& [key, value] = *events->get_object().begin();
  const std::string where = "eventmissions/" + std::string(key);
  const json::object& entry = ObjectAt(value, where);
  // An event that is not enabled leaves the event's fields and missions as they were, though
  // UpdateData has already replaced typesData by then.
  if (TextAt(entry, "enabled") != "1") return;
  ID = WholeAt(json::value(key), where + " (its id)");
  butyShotSpriteName = TextAt(entry, "BSView");
  iconSpriteName = TextAt(entry, "IconView");
  // A missing reward empties the old one. A missing "skipfor" below differs: skipRecoveryCost
  // keeps the value it had.
  reward = entry.contains("reward") ? PairsAt(entry.at("reward"), where + "/reward") : SidCounts{};
  recoveryTime = WholeAt(MemberAt(entry, "skiptime", where), where + "/skiptime");
  if (const json::value* skip = entry.if_contains("skipfor")) {
    const json::value* c = eng::json::find(*skip, "c");
    if (!c || !c->is_array() || c->get_array().empty()) EventFail(where + "/skipfor/c", "not a list of prices");
    skipRecoveryCost = WholeAt(c->get_array().front(), where + "/skipfor/c/0");
  }
  title = TextAt(entry, "title");
  description = TextAt(entry, "description");
  needLevel = WholeAt(MemberAt(entry, "order", where), where + "/order");
  const json::value* kVal = entry.if_contains("kVal");
  // An absent kVal or an empty text means 0; anything else must be a whole number.
  valuteSid = kVal && !(kVal->is_string() && kVal->get_string().empty()) ? WholeAt(*kVal, where + "/kVal") : 0;
  // In each "time" list slot 0 is the Android date and slot 1 the iOS one.
  androidStartTime = DateAt(entry, "tstart", 0, where);
  iosStartTime = DateAt(entry, "tstart", 1, where);
  androidEndTime = DateAt(entry, "tend", 0, where);
  iosEndTime = DateAt(entry, "tend", 1, where);

  requestData.clear();
  const json::object& missions = ObjectAt(MemberAt(entry, "missions", where), where + "/missions");
  // Missions are looked up by the names "1", "2" and so on up to their count, so they are stored
  // in number order whatever the document order, with "10" after "9". A gap throws: with "1" and
  // "3" the size is 2 and "2" is not found. Mission "1" lands at index 0 of requestData.
  for (std::size_t n = 1; n <= missions.size(); ++n) {
    const std::string name = std::to_string(n);
    const std::string at = where + "/missions/" + name;
    const json::object& m = ObjectAt(MemberAt(missions, name, where + "/missions"), at);
    EventRequestData mission;
    mission.skipCost = WholeAt(MemberAt(m, "skipcost", at), at + "/skipcost");
    const json::value* count = m.if_contains("cCount");
    mission.maxCompleteCount =
        count && !count->is_null() && !(count->is_string() && count->get_string().empty()) ? WholeAt(*count, at + "/cCount") : 0;
    mission.completeDescription = TextAt(m, "cText");
    mission.rewards = PairsAt(MemberAt(m, "rewardpm", at), at + "/rewardpm");
    for (const auto& [option, set] : ObjectAt(MemberAt(m, "mset", at), at + "/mset")) {
      const std::string o = at + "/mset/" + std::string(option);
      // The option's own key serves only the error path; an option is later known by its position
      // in this list.
      mission.missionOptions.push_back({PairsAt(MemberAt(ObjectAt(set, o), "needmat", o), o + "/needmat")});
    }
    // GetEventMission needs at least one option to choose from; FromJson insists on the same.
    if (mission.missionOptions.empty()) EventFail(at + "/mset", "has no option");
    requestData.push_back(std::move(mission));
  }
}

// Selects the option the mission asks for and returns the mission, or null for an index out of
// range. The choice is written into requestData itself, so a later call for the same mission
// replaces it. The pointer is invalid after requestData is loaded again.
EventRequestData* EventDataAsset::GetEventMission(int index, int option, const std::function<int(int n)>& random) {
  if (index < 0 || index >= static_cast<int>(requestData.size())) return nullptr;
  EventRequestData& m = requestData[static_cast<std::size_t>(index)];
  const int n = static_cast<int>(m.missionOptions.size());
  // A saved index that is not among the options draws one, so the mission always asks for something.
  if (option < 0 || option >= n) option = n > 0 && random ? std::clamp(random(n), 0, n - 1) : 0;
  m.currentMissionReq = n > 0 ? std::optional<int>(option) : std::nullopt;
  return &m;
}

// The stored type is lowered for the comparison but the argument is not, so callers must pass
// lower case: "wood" finds a group stored as "Wood", while "Wood" finds nothing. The pointer
// refers into typesData and ends with its next reload.
const std::vector<EventMaterial>* EventDataAsset::GetMaterialsDropInfoByType(const std::string& type) const {
  for (const TypeData& t : typesData) {
    std::string lower = t.type;
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == type) return &t.materials;
  }
  return nullptr;
}

// The member names here are the ones FromJson looks up, so a renamed or added field has to change
// in both.
json::value EventDataAsset::ToJson() const {
  json::array types, missions;
  for (const TypeData& t : typesData) types.push_back(TypeJson(t));
  for (const EventRequestData& m : requestData) missions.push_back(MissionJson(m));
  return json::object{{"ID", ID},
                      {"title", title},
                      {"description", description},
                      {"needLevel", needLevel},
                      {"valuteSid", valuteSid},
                      {"hasOneTimeComplete", hasOneTimeComplete},
                      {"androidStartTime", androidStartTime},
                      {"androidEndTime", androidEndTime},
                      {"iosStartTime", iosStartTime},
                      {"iosEndTime", iosEndTime},
                      {"butyShotSpriteName", butyShotSpriteName},
                      {"iconSpriteName", iconSpriteName},
                      {"reward", PairsJson(reward)},
                      {"recoveryTime", recoveryTime},
                      {"skipRecoveryCost", skipRecoveryCost},
                      {"requestData", std::move(missions)},
                      {"typesData", std::move(types)}};
}

// Puts each top-level member on its own line, and each element of a top-level list too, so a
// changed mission shows as one changed line. Deeper values stay compact. For a = 1 and b = [1, 2]
// the second member begins a new line after a comma, and 1 and 2 each take a line below it.
std::string AssetText(const json::value& asset) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : asset.as_object()) {
    out += first ? "" : ",\n ";
    first = false;
    out += eng::json::serialize(json::value(key)) + ": ";
    if (value.is_array()) {
      out += "[";
      const json::array& list = value.get_array();
      for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ",\n  " : "\n  ") + eng::json::serialize(list[i]);
      out += "]";
    } else {
      out += eng::json::serialize(value);
    }
  }
  return out + "}\n";
}

std::string EventDataAsset::ToText() const { return AssetText(ToJson()); }

// Strict counterpart of ToJson: numbers, lists and the flag must be present and well formed, while
// missing texts just become empty. The result is built in a local, so a throw leaves no half-read
// asset behind.
EventDataAsset EventDataAsset::FromJson(const json::value& v) {
  const json::object& o = ObjectAt(v, "the event asset");
  EventDataAsset a;
  // A missing member is reported under "the event asset", a malformed one under its own key.
  auto whole = [&](const char* key) { return WholeAt(MemberAt(o, key, "the event asset"), key); };
  a.ID = whole("ID");
  a.title = TextAt(o, "title");
  a.description = TextAt(o, "description");
  a.needLevel = whole("needLevel");
  a.valuteSid = whole("valuteSid");
  const json::value& oneTime = MemberAt(o, "hasOneTimeComplete", "the event asset");
  if (!oneTime.is_bool()) EventFail("hasOneTimeComplete", "not true or false");
  a.hasOneTimeComplete = oneTime.get_bool();
  a.androidStartTime = whole("androidStartTime");
  a.androidEndTime = whole("androidEndTime");
  a.iosStartTime = whole("iosStartTime");
  a.iosEndTime = whole("iosEndTime");
  a.butyShotSpriteName = TextAt(o, "butyShotSpriteName");
  a.iconSpriteName = TextAt(o, "iconSpriteName");
  a.reward = PairsAt(MemberAt(o, "reward", "the event asset"), "reward");
  a.recoveryTime = whole("recoveryTime");
  a.skipRecoveryCost = whole("skipRecoveryCost");
  const json::value& missions = MemberAt(o, "requestData", "the event asset");
  if (!missions.is_array()) EventFail("requestData", "not a list");
  for (const json::value& mv : missions.get_array()) {
    // The number of missions read so far is the index of this one, so the message points at the
    // right element.
    const std::string at = "requestData/" + std::to_string(a.requestData.size());
    const json::object& m = ObjectAt(mv, at);
    EventRequestData r;
    const json::value& options = MemberAt(m, "missionOptions", at);
    if (!options.is_array() || options.get_array().empty()) EventFail(at + "/missionOptions", "not a list of options");
    for (const json::value& ov : options.get_array())
      r.missionOptions.push_back({PairsAt(MemberAt(ObjectAt(ov, at), "requestSids", at), at + "/requestSids")});
    r.skipCost = WholeAt(MemberAt(m, "skipCost", at), at + "/skipCost");
    r.maxCompleteCount = WholeAt(MemberAt(m, "maxCompleteCount", at), at + "/maxCompleteCount");
    r.rewards = PairsAt(MemberAt(m, "rewards", at), at + "/rewards");
    r.completeDescription = TextAt(m, "completeDescription");
    a.requestData.push_back(std::move(r));
  }
  const json::value& types = MemberAt(o, "typesData", "the event asset");
  if (!types.is_array()) EventFail("typesData", "not a list");
  for (const json::value& tv : types.get_array()) {
    const std::string at = "typesData/" + std::to_string(a.typesData.size());
    const json::object& t = ObjectAt(tv, at);
    TypeData d(TextAt(t, "type"), {});
    const json::value& materials = MemberAt(t, "materials", at);
    if (!materials.is_array()) EventFail(at + "/materials", "not a list");
    for (const json::value& mv : materials.get_array()) {
      const json::object& m = ObjectAt(mv, at + "/materials");
      // The sid is stored as text by TypeJson; WholeAt accepts decimal text, so it reads back the
      // same.
      d.materials.emplace_back(WholeAt(MemberAt(m, "chance", at), at + "/chance"), WholeAt(MemberAt(m, "count", at), at + "/count"),
                               std::to_string(WholeAt(MemberAt(m, "sid", at), at + "/sid")));
    }
    a.typesData.push_back(std::move(d));
  }
  return a;
}

// An asset that is absent, is not JSON or fails FromJson gives nullopt and a log line, so the
// caller simply has no event. Absence is only a warning; the other two are logged as errors.
std::optional<EventDataAsset> EventDataAsset::Load() {
  if (!eng::Resources::Exists(kAssetPath)) {
    eng::log::warning(std::string("EventSystemManager: no data asset ") + kAssetPath + "; no seasonal event");
    return std::nullopt;
  }
  const auto doc = eng::Resources::LoadJson(kAssetPath);
  if (!doc) {
    eng::log::error(std::string("EventSystemManager: the data asset ") + kAssetPath + " is no JSON; no seasonal event");
    return std::nullopt;
  }
  try {
    return FromJson(*doc);
  } catch (const std::exception& e) {
    eng::log::error(std::string("EventSystemManager: the data asset ") + kAssetPath + " is broken (" + e.what() +
                    "); no seasonal event");
  }
  return std::nullopt;
}

}  // namespace sky
