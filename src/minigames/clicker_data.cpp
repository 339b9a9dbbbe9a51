/*
 * Carries the clicker's data between three forms: the raw configuration, the stored asset and the
 * player's saved record. An import runs from UpdateData through ImportClicker to ImportBooster and
 * is lenient, so a missing number becomes 0 and a missing text stays empty, but a gap in the level
 * numbering throws. ToJson and ToText both build on ClickerJson and BoosterJson, whose keys
 * ClickerDataAsset::FromJson has to match. Reading the asset falls back to defaults or skips an
 * entry, while reading the player's record is all or nothing: one unreadable number rejects the
 * whole record.
 */
#include "minigames/clicker_data.h"

#include <boost/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/locale.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {
namespace json = boost::json;

namespace {

// The text form of V parsed as a 32-bit number, as the saved record and the configuration write
// their numbers (JSON numbers or their decimal texts); nothing for anything else.
std::optional<int> ClickerNumber(const json::value& v) {
  if (v.is_string()) return Locale::AsInteger(v.get_string());
  if (v.is_int64()) {
    const std::int64_t n = v.get_int64();
    // The range is checked before the cast, because narrowing a larger value would silently give
    // another number: 4294967297 would turn into 1.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_uint64()) {
    if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v.get_uint64());
  }
  if (v.is_double()) {
    const double d = v.get_double();
    // A fraction is refused rather than rounded: 5.0 reads as 5, 5.5 as nothing. NaN fails the
    // first comparison, since it never equals itself, and infinity fails the second, so neither
    // reaches the cast.
    if (std::trunc(d) != d || std::fabs(d) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// The text of a configuration value: a text as it is, a number as its digits, else empty.
std::string ConfigText(const json::value* v) {
  if (!v || v->is_null()) return {};
  if (v->is_string()) return std::string(v->get_string());
  // Numbers and texts end up in the same form, which lets callers compare with "0" or "1"
  // whichever way the configuration wrote the value. A boolean, array or object falls through to
  // the empty text.
  if (v->is_int64() || v->is_uint64() || v->is_double()) return eng::json::serialize(*v);
  return {};
}

// The integer of member KEY of O: 0 when it is missing or no number (the import's "integer of").
int ConfigInt(const json::value& o, std::string_view key) {
  const json::value* v = eng::json::find(o, key);
  // Missing and unreadable both become 0 here, so a caller that must tell "not given" from 0 has
  // to look at ConfigText first, as ImportBooster does.
  const auto n = v ? ClickerNumber(*v) : std::nullopt;
  return n ? *n : 0;
}

// The first element of an array, or the first member's name of an object ("sRes", "rew").
const json::value* FirstElement(const json::value* v) {
  if (!v) return nullptr;
  if (const json::array* a = v->if_array()) return a->empty() ? nullptr : &a->front();
  // A value that is no array comes back unchanged, so a bare "2245" reads the same as ["2245"]. An
  // empty array gives null, which ConfigText turns into an empty text.
  return v;
}

// Gives nothing in two cases: an id without an object entry, which is logged, and a booster
// switched off on purpose, which is not. ImportClicker drops both from the list.
std::optional<ClickerImprovementData> ImportBooster(const json::object& storage, const std::string& sid) {
  const json::value* entry = storage.if_contains(sid);
  if (!entry || !entry->is_object()) {
    eng::log::error("ClickerDataAsset: booster " + sid + " has no \"storage\" entry; left out");
    return std::nullopt;
  }
  // The number 0 and the text "0" both switch the booster off. An entry without "enabled" gives an
  // empty text and therefore stays in.
  if (ConfigText(eng::json::find(*entry, "enabled")) == "0") return std::nullopt;
  ClickerImprovementData b;
  b.sid = Locale::AsInteger(sid).value_or(0);
  b.order = ConfigInt(*entry, "order");
  b.preview = ConfigText(eng::json::find(*entry, "preview"));
  b.title = ConfigText(eng::json::find(*entry, "title"));
  b.description = ConfigText(eng::json::find(*entry, "description"));
  auto given = [&](const char* key) { return ConfigText(eng::json::find(*entry, key)); };
  // "bonusTime" is tested first and wins over "mul". Its presence decides, not its value, so even
  // "bonusTime": 0 makes a booster of that kind. Without it, a "mul" that is missing or neither
  // "0" nor "1" ends as holder.
  if (!given("bonusTime").empty()) {
    b.boostType = ClickerImprovementData::BoostType::bonusTime;
  } else {
    const std::string mul = given("mul");
    b.boostType = mul == "0"   ? ClickerImprovementData::BoostType::multy
                  : mul == "1" ? ClickerImprovementData::BoostType::sum
                               : ClickerImprovementData::BoostType::holder;
  }
  auto number = [&](const char* key, int& out) {
    // A key that is absent leaves the field's default alone; one that is present but no number
    // sets 0.
    if (!given(key).empty()) out = ConfigInt(*entry, key);
  };
  number("time", b.time);
  number("sum", b.sum);
  number("clickps", b.holderPeriodicity);
  number("bonusTime", b.bonusTime);
  b.label = given("labelview");
  // The price is the value of the first member, whatever its name: {"5": 30} gives 30. The empty
  // check has to come first, because an empty object has no first member to read.
  if (const json::value* currency = eng::json::find(*entry, "currency"))
    if (const json::object* o = currency->if_object(); o && !o->empty())
      b.rubyCost = ClickerNumber(o->begin()->value()).value_or(0);
  return b;
}

// SID is the position the caller counted and is not read from LEVEL. STORAGE is passed along
// because a level merely lists booster ids, whose entries sit beside it in the same storage.
ClickerSOData ImportClicker(const json::object& storage, const json::value& level, int sid) {
  ClickerSOData c;
  c.sid = sid;
  c.order = ConfigInt(level, "order");
  c.clickerValute = Locale::AsInteger(ConfigText(FirstElement(eng::json::find(level, "sRes")))).value_or(0);
  c.description = ConfigText(eng::json::find(level, "description"));
  c.switchItemSprite = ConfigText(eng::json::find(level, "BSView"));
  c.iconView = ConfigText(eng::json::find(level, "iconView"));
  const json::value* roomsValue = eng::json::find(level, "rooms");
  const json::object* rooms = roomsValue ? roomsValue->if_object() : nullptr;
  // The number of rooms sets the highest level, so the names must run from "1" without a gap. With
  // rooms "1" and "3" the size is 2, the loop looks for "2", and the import throws.
  c.maxLevel = rooms ? static_cast<int>(rooms->size()) : 0;
  for (int k = 1; k <= c.maxLevel; ++k) {
    const json::value* room = rooms->if_contains(std::to_string(k));
    if (!room)
      throw std::runtime_error("clicker " + std::to_string(sid) + ": \"rooms\" has no level \"" + std::to_string(k) +
                               "\"");
    // The three lists grow together, one element per level, so index k - 1 holds level k in each
    // of them. A missing value still pushes 0 or an empty text; skipping it would shift every
    // later level.
    c.time.push_back(ConfigInt(*room, "time"));
    c.clicks.push_back(ConfigInt(*room, "clicks"));
    c.rew.push_back(ConfigText(FirstElement(eng::json::find(*room, "rew"))));
  }
  // Boosters keep the order of "useRes", but the ones left out take no slot. GetBoosterByIndex
  // therefore counts the kept boosters: if the second of three is disabled, index 1 is the third.
  if (const json::value* useRes = eng::json::find(level, "useRes"))
    if (const json::array* a = useRes->if_array())
      for (const json::value& id : *a)
        if (auto b = ImportBooster(storage, ConfigText(&id))) c.improvements.push_back(std::move(*b));
  return c;
}

// These keys are the ones ClickerDataAsset::FromJson reads back, so a new stored field needs a
// line in both places. The kind is written as its enum number, which means renumbering BoostType
// would change the meaning of assets already written.
json::object BoosterJson(const ClickerImprovementData& b) {
  return {{"sid", b.sid},
          {"order", b.order},
          {"preview", b.preview},
          {"label", b.label},
          {"title", b.title},
          {"description", b.description},
          {"rubyCost", b.rubyCost},
          {"holderPeriodicity", b.holderPeriodicity},
          {"sum", b.sum},
          {"time", b.time},
          {"bonusTime", b.bonusTime},
          {"boostType", static_cast<int>(b.boostType)}};
}

// The title, startLevel and fallingObjectsSprite are not part of the stored form; the importer
// leaves them at their defaults and so does FromJson. "improvements" must stay the last key, since
// ToText removes it and relies on the others keeping their order.
json::object ClickerJson(const ClickerSOData& c) {
  json::array improvements, time, clicks, rew;
  for (const auto& b : c.improvements) improvements.push_back(BoosterJson(b));
  for (int t : c.time) time.push_back(t);
  for (int n : c.clicks) clicks.push_back(n);
  for (const auto& r : c.rew) rew.push_back(json::string(r));
  return {{"sid", c.sid},
          {"order", c.order},
          {"clickerValute", c.clickerValute},
          {"switchItemSprite", c.switchItemSprite},
          {"description", c.description},
          {"iconView", c.iconView},
          {"maxLevel", c.maxLevel},
          {"time", time},
          {"clicks", clicks},
          {"rew", rew},
          {"improvements", improvements}};
}

// A missing list or a value that is no array gives an empty vector instead of an error.
std::vector<int> IntsFrom(const json::value* v) {
  std::vector<int> out;
  if (const json::array* a = v ? v->if_array() : nullptr)
    for (const json::value& n : *a) out.push_back(eng::json::asInt(n));
  return out;
}

}  // namespace

// Null when no booster has the id; with duplicates the first one wins. The pointer leads into the
// improvements vector and dies when that vector is changed or the asset is reloaded.
const ClickerImprovementData* ClickerSOData::GetBoosterBySid(int id) const {
  for (const auto& b : improvements)
    if (b.sid == id) return &b;
  return nullptr;
}

const ClickerImprovementData* ClickerSOData::GetBoosterByIndex(int index) const {
  // The negative test comes before the cast to an unsigned type, where -1 would become a huge
  // index.
  if (index < 0 || index >= static_cast<int>(improvements.size())) return nullptr;
  return &improvements[static_cast<std::size_t>(index)];
}

void ClickerDataAsset::UpdateData(const json::value& config) {
  // Cleared before anything is looked up, so a failed import cannot leave the previous clickers
  // behind. If a later level throws, the clickers imported before it remain in the list.
  clickers.clear();
  const json::value* storageValue = eng::json::find(config, "storage");
  const json::object* storage = storageValue ? storageValue->if_object() : nullptr;
  const json::value* entry = nullptr;
  if (storage)
    for (const auto& [sid, item] : *storage) {
      const json::value* type = eng::json::find(item, "type");
      // The first match in the object's own order is taken and the search stops, so a second
      // "Clicker" entry has no effect.
      if (type && ConfigText(type) == "Clicker") {
        entry = &item;
        break;
      }
    }
  if (!entry) {
    eng::log::error("Data is empty");
    return;
  }
  preview = ConfigText(eng::json::find(*entry, "preview"));
  title = ConfigText(eng::json::find(*entry, "title"));
  description = ConfigText(eng::json::find(*entry, "description"));
  const json::value* levels = eng::json::find(*entry, "levels");
  // Clickers are numbered by their place in "levels", from 0, and the level names are not used.
  // Reordering the levels in the configuration therefore renumbers the clickers.
  int i = 0;
  if (const json::object* o = levels ? levels->if_object() : nullptr)
    for (const auto& [name, level] : *o) clickers.push_back(ImportClicker(*storage, level, i++));
}

json::value ClickerDataAsset::ToJson() const {
  json::array list;
  for (const auto& c : clickers) list.push_back(ClickerJson(c));
  return json::object{{"order", order},
                      {"preview", preview},
                      {"title", title},
                      {"description", description},
                      {"clickers", list}};
}

// Lays out by hand the same members ToJson returns, so a key added to the asset's top level has to
// be added in both. Texts go through the serializer, which supplies their quotes and escapes.
std::string ClickerDataAsset::ToText() const {
  // One clicker and one booster a line, so that a changed booster shows as one changed line.
  std::string out = "{\"order\": " + std::to_string(order) + ", \"preview\": " + eng::json::serialize(json::value(preview)) +
                    ", \"title\": " + eng::json::serialize(json::value(title)) +
                    ", \"description\": " + eng::json::serialize(json::value(description)) + ",\n \"clickers\": [";
  for (std::size_t i = 0; i < clickers.size(); ++i) {
    json::object c = ClickerJson(clickers[i]);
    // The boosters are taken out here and appended below, one to a line. Boost.JSON's erase moves
    // the last member into the gap, which does not disturb the order as long as the erased member
    // is itself the last.
    c.erase("improvements");
    std::string boosters;
    for (std::size_t k = 0; k < clickers[i].improvements.size(); ++k)
      boosters += std::string(k ? ",\n    " : "\n    ") + eng::json::serialize(BoosterJson(clickers[i].improvements[k]));
    std::string line = eng::json::serialize(c);
    // Drops the closing brace so that the boosters can still be added inside the object: {"sid":0}
    // becomes {"sid":0 and the next statement adds "improvements" and the brace again.
    line.pop_back();
    out += std::string(i ? ",\n  " : "\n  ") + line + ",\n   \"improvements\": [" + boosters + "]}";
  }
  return out + "]}\n";
}

ClickerDataAsset ClickerDataAsset::FromJson(const json::value& v) {
  ClickerDataAsset out;
  const json::value* list = eng::json::find(v, "clickers");
  // Checked before the other members are read, so an asset without the list comes back fully
  // default, with no title or preview either.
  if (!list || !list->is_array()) {
    eng::log::error("ClickerManager: the clicker asset has no \"clickers\"; no clickers");
    return out;
  }
  out.order = eng::json::getInt(v, "order");
  out.preview = eng::json::getString(v, "preview");
  out.title = eng::json::getString(v, "title");
  out.description = eng::json::getString(v, "description");
  for (const json::value& c : list->get_array()) {
    if (!c.is_object()) continue;
    ClickerSOData d;
    d.sid = eng::json::getInt(c, "sid");
    d.order = eng::json::getInt(c, "order");
    d.clickerValute = eng::json::getInt(c, "clickerValute");
    d.switchItemSprite = eng::json::getString(c, "switchItemSprite");
    d.description = eng::json::getString(c, "description");
    d.iconView = eng::json::getString(c, "iconView");
    d.maxLevel = eng::json::getInt(c, "maxLevel");
    d.time = IntsFrom(eng::json::find(c, "time"));
    d.clicks = IntsFrom(eng::json::find(c, "clicks"));
    // An element that is no text becomes an empty reward instead of being skipped, which keeps
    // each reward at the index of its level.
    if (const json::value* rew = eng::json::find(c, "rew"); rew && rew->is_array())
      for (const json::value& r : rew->get_array()) d.rew.push_back(r.is_string() ? std::string(r.get_string()) : "");
    if (const json::value* bs = eng::json::find(c, "improvements"); bs && bs->is_array())
      for (const json::value& bv : bs->get_array()) {
        ClickerImprovementData b;
        b.sid = eng::json::getInt(bv, "sid");
        b.order = eng::json::getInt(bv, "order");
        b.preview = eng::json::getString(bv, "preview");
        b.label = eng::json::getString(bv, "label");
        b.title = eng::json::getString(bv, "title");
        b.description = eng::json::getString(bv, "description");
        b.rubyCost = eng::json::getInt(bv, "rubyCost");
        b.holderPeriodicity = eng::json::getInt(bv, "holderPeriodicity");
        b.sum = eng::json::getInt(bv, "sum");
        b.time = eng::json::getInt(bv, "time");
        b.bonusTime = eng::json::getInt(bv, "bonusTime");
        const int kind = eng::json::getInt(bv, "boostType");
        // The number is checked before the cast so that the field never holds a value outside the
        // enum; 7, for example, becomes holder. A new kind needs this upper bound raised, or it
        // would load as holder.
        b.boostType = kind >= 0 && kind <= 3 ? static_cast<ClickerImprovementData::BoostType>(kind)
                                             : ClickerImprovementData::BoostType::holder;
        d.improvements.push_back(std::move(b));
      }
    out.clickers.push_back(std::move(d));
  }
  return out;
}

ClickerDataAsset ClickerDataAsset::Load() {
  // A missing file and unreadable JSON are logged apart, but both return the same empty asset, so
  // callers have to cope with an empty clickers list.
  if (!eng::Resources::Exists(kAssetPath)) {
    eng::log::error(std::string("ClickerManager: no data asset ") + kAssetPath + "; no clickers");
    return {};
  }
  const auto doc = eng::Resources::LoadJson(kAssetPath);
  if (!doc) {
    eng::log::error(std::string("ClickerManager: the data asset ") + kAssetPath + " is no JSON; no clickers");
    return {};
  }
  return FromJson(*doc);
}

// ---- the player's record ----

ImprovementSave* ClickerConcreteSaveData::GetImprovementBySid(int sid) {
  // The returned pointer can be used to change the entry in place, but adding to or removing from
  // improvements may invalidate it.
  for (auto& i : improvements)
    if (i.sid == sid) return &i;
  return nullptr;
}

const ImprovementSave* ClickerConcreteSaveData::GetImprovementBySid(int sid) const {
  // The cast selects the other overload; without it this method would call itself forever. It
  // holds only while that overload does nothing but search.
  return const_cast<ClickerConcreteSaveData*>(this)->GetImprovementBySid(sid);
}

int ClickerConcreteSaveData::GetUseTimeBySid(int sid) const {
  const ImprovementSave* i = GetImprovementBySid(sid);
  // A booster that was never saved and one that has run out both answer 0.
  return i ? i->time : 0;
}

json::value ClickerSaveData::ToJson() const {
  json::object entries;
  for (const auto& [id, entry] : clickersSave) {
    json::array improvements;
    for (const auto& i : entry.improvements) improvements.push_back(json::object{{"sid", i.sid}, {"time", i.time}});
    // JSON member names are texts, so the id is written as its digits and parsed back in FromJson.
    entries.emplace(std::to_string(id), json::object{{"improvements", improvements},
                                                     {"currentLevel", entry.currentLevel},
                                                     {"timeToReset", entry.timeToReset}});
  }
  return json::object{{"clickerWindowIsAlredyShow", clickerWindowIsAlredyShow}, {"clickersSave", entries}};
}

std::optional<ClickerSaveData> ClickerSaveData::FromJson(const json::value& member, std::int64_t now) {
  auto number = [](const json::value* v) {
    const auto n = v ? ClickerNumber(*v) : std::nullopt;
    // Throwing lets a missing or unreadable number deep inside the loops abandon the whole read;
    // the catch below turns it into an empty result, so the exception does not reach the caller.
    if (!n) throw std::runtime_error("no number");
    return *n;
  };
  try {
    ClickerSaveData out;
    const int shown = number(eng::json::find(member, "clickerWindowIsAlredyShow"));
    // Refused before the cast to one byte, where 256 would wrap to 0.
    if (shown < 0 || shown > 255) return std::nullopt;
    out.clickerWindowIsAlredyShow = static_cast<std::uint8_t>(shown);
    const json::value* list = eng::json::find(member, "clickersSave");
    const json::object* entries = list ? list->if_object() : nullptr;
    if (!entries) return std::nullopt;
    for (const auto& [name, value] : *entries) {
      ClickerConcreteSaveData entry;
      entry.currentLevel = number(eng::json::find(value, "currentLevel"));
      entry.timeToReset = number(eng::json::find(value, "timeToReset"));
      const json::value* improvements = eng::json::find(value, "improvements");
      if (!improvements || !improvements->is_array()) return std::nullopt;
      for (const json::value& i : improvements->get_array())
        entry.improvements.push_back({number(eng::json::find(i, "sid")), number(eng::json::find(i, "time"))});
      // The comparison is strict: with a reset time of 1000 the level survives at NOW 1000 and is
      // cleared at 1001. A reset time of 0 also counts as past for any positive NOW, so a level
      // saved without one goes back to 0.
      if (entry.timeToReset < now) {
        entry.currentLevel = 0;
        entry.timeToReset = 0;
      }
      const auto id = Locale::AsInteger(name);
      if (!id) return std::nullopt;
      // Two names that parse to the same id share one slot, and the later one replaces the
      // earlier.
      out.clickersSave[*id] = std::move(entry);
    }
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace sky
