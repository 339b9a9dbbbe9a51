/*
 * Reads a farm contest from JSON in two forms and writes it back in one. Import takes the
 * configuration's form, with its own key names and categories numbered from 1; ToJson and FromJson
 * use the asset's form, with lists and ids from 0. Both readers build a local object through the
 * same small helpers, which throw with the path of the bad value, so a caller gets a whole contest
 * or an exception. Load is the run-time entry: it reads the stored asset through FromJson and
 * turns a failure into a log line and an empty result. Both readers end by checking that a
 * category's id equals its position.
 */
#include "events/farm_contest_data.h"

#include <boost/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "events/event_data.h"

namespace sky {
namespace json = boost::json;

namespace {

// Being marked noreturn lets the helpers below use a value straight after their check, with no
// branch for the failed case.
[[noreturn]] void ContestFail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Accepts whatever WholeNumber does, numeric strings included, and puts the rejected value itself
// into the error text.
int ContestWhole(const json::value& v, const std::string& where) {
  const auto n = FarmContestDataAsset::WholeNumber(v);
  if (!n) ContestFail(where, "not a whole number: " + eng::json::serialize(v));
  return *n;
}

// The result refers into the value passed in, so that value has to outlive it. The same holds for
// ContestMember.
const json::object& ContestObject(const json::value& v, const std::string& where) {
  if (!v.is_object()) ContestFail(where, "not an object");
  return v.get_object();
}

const json::value& ContestMember(const json::object& o, std::string_view key, const std::string& where) {
  const json::value* v = o.if_contains(key);
  if (!v) ContestFail(where, "has no \"" + std::string(key) + "\"");
  return *v;
}

// Texts are optional: a missing member or one that isn't a string gives an empty text, where the
// number helpers would throw.
std::string ContestText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// The key is added to the path, so a bad "points" in mission 4 is reported as "task/4/points".
int ContestWholeAt(const json::object& o, std::string_view key, const std::string& where) {
  return ContestWhole(ContestMember(o, key, where), where + "/" + std::string(key));
}

// The last member of an {item id: count} object; its place names it in errors.
std::pair<int, int> ContestLastPair(const json::value& v, const std::string& where) {
  const json::object& o = ContestObject(v, where);
  if (o.empty()) ContestFail(where, "is empty");
  // The object keeps its members in the order of the source text, so the last one written counts:
  // {"10": 2, "20": "5"} gives item 20, count 5. The empty case has to be refused first, as there
  // would be no element before end().
  const auto& last = *(o.end() - 1);
  const std::string at = where + "/" + std::string(last.key());
  // Keys are strings; wrapping one in a JSON value sends it through the same number check as the
  // counts. Both parts are checked even where a caller uses just one of them.
  return {ContestWhole(json::value(last.key()), at + " (item id)"), ContestWhole(last.value(), at)};
}

// The first "time" value of {"time": [android, ios]} (a plain number is taken as both).
std::pair<int, int> ContestTimes(const json::object& o, std::string_view key) {
  const std::string where(key);
  const json::value& v = ContestMember(o, key, "the contest");
  // A bare number or numeric string serves both platforms.
  if (!v.is_object()) {
    const int t = ContestWhole(v, where);
    return {t, t};
  }
  const json::value& time = ContestMember(v.get_object(), "time", where);
  // A single value under "time" also serves both platforms. An empty list comes this way too and
  // is then refused by ContestWhole, since a list is no number.
  if (!time.is_array() || time.get_array().empty()) return {ContestWhole(time, where + "/time"), ContestWhole(time, where + "/time")};
  const json::array& a = time.get_array();
  const int android = ContestWhole(a[0], where + "/time/0");
  // A list of one gives its value to both platforms; entries after the second are ignored. For
  // example [100, 200] gives 100 and 200, and [100] gives 100 twice.
  return {android, a.size() > 1 ? ContestWhole(a[1], where + "/time/1") : android};
}

json::array ContestInts(const std::vector<int>& list) {
  json::array a;
  for (int n : list) a.push_back(n);
  return a;
}

// One bad element fails the whole list. The error names the list and the rejected value, not its
// index.
std::vector<int> ContestIntsAt(const json::object& o, std::string_view key, const std::string& where) {
  const json::value& v = ContestMember(o, key, where);
  if (!v.is_array()) ContestFail(where + "/" + std::string(key), "not a list");
  std::vector<int> out;
  for (const json::value& e : v.get_array()) out.push_back(ContestWhole(e, where + "/" + std::string(key)));
  return out;
}

}  // namespace

// Gives a value only if it fits an int without loss: 3.0 becomes 3, while 3.5 and 3000000000 give
// nothing. Booleans, null, lists and objects give nothing either. The range is tested before each
// cast, because casting a double that doesn't fit is undefined.
std::optional<int> FarmContestDataAsset::WholeNumber(const json::value& v) {
  if (v.is_int64() && v.get_int64() >= std::numeric_limits<int>::min() && v.get_int64() <= std::numeric_limits<int>::max())
    return static_cast<int>(v.get_int64());
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return static_cast<int>(v.get_uint64());
  // Infinity passes the truncation test but fails the range test; NaN fails the first, as it never
  // equals itself.
  if (v.is_double() && std::trunc(v.get_double()) == v.get_double() &&
      std::fabs(v.get_double()) <= std::numeric_limits<int>::max())
    return static_cast<int>(v.get_double());
  if (v.is_string()) {
    const std::string_view s = v.get_string();
    int n = 0;
    // The whole string has to be used up, so "12" is accepted, but "12a", " 12", "+12" and an
    // empty string are not. A number too large for an int comes back as an error code.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return n;
  }
  return std::nullopt;
}

// ---- The importer ----

FarmContestDataAsset::Help FarmContestDataAsset::GetHelp(const json::value& node) {
  // The configuration's "BSView" ends up in the field that the asset form calls "img". Only the
  // order is required.
  const json::object& o = ContestObject(node, "help");
  return Help{ContestWholeAt(o, "order", "help"), ContestText(o, "BSView"), ContestText(o, "text")};
}

// The id comes from the key of the "task" member, not from the mission's own body, and it also
// names the mission in errors.
FarmContestDataAsset::Category::Mission FarmContestDataAsset::GetMission(const json::value& node, int id) {
  const std::string where = "task/" + std::to_string(id);
  const json::object& o = ContestObject(node, where);
  Category::Mission m;
  m.ID = id;
  // The tie assigns the pair's item id and count to the two fields at once. With several materials
  // listed, the last is the one kept.
  std::tie(m.needMaterialSid, m.needMaterialCount) = ContestLastPair(ContestMember(o, "mat", where), where + "/mat");
  // The additional item is the category's; only the count is read here.
  if (const json::value* add = o.if_contains("addmat"); add && add->is_object() && !add->get_object().empty())
    m.additionalMaterialCount = ContestLastPair(*add, where + "/addmat").second;
  m.pointsToAdd = ContestWholeAt(o, "points", where);
  return m;
}

FarmContestDataAsset::Category::CategoryReward FarmContestDataAsset::GetReward(const json::value& node) {
  const json::object& o = ContestObject(node, "reward");
  Category::CategoryReward r;
  r.needPlace = ContestWholeAt(o, "place", "reward");
  r.rewardSpriteName = ContestText(o, "rewView");
  r.additionalRewardDescription = ContestText(o, "rewDescription");
  // The two lists run in parallel: entry i of one belongs to entry i of the other, so both are
  // appended in the same step. A tier without "mat" leaves them empty.
  if (const json::value* mat = o.if_contains("mat"))
    for (const auto& [sid, count] : ContestObject(*mat, "reward/mat")) {
      r.rewardsSid.push_back(ContestWhole(json::value(sid), "reward/mat (item id)"));
      r.rewardsCount.push_back(ContestWhole(count, "reward/mat/" + std::string(sid)));
    }
  return r;
}

FarmContestDataAsset::Category FarmContestDataAsset::GetCategory(const json::value& node) {
  const json::object& o = ContestObject(node, "category");
  Category c;
  // The configuration counts categories from 1 and the asset from 0. Error paths add the 1 back,
  // so they show the number that stands in the configuration.
  c.ID = ContestWholeAt(o, "ID", "category") - 1;
  const std::string where = "category/" + std::to_string(c.ID + 1);
  c.categoryName = ContestText(o, "name");
  c.bSView = ContestText(o, "BSView");
  // Only the item id is kept. The count must still be a whole number, because ContestLastPair
  // checks both.
  c.additionalMaterialSid = ContestLastPair(ContestMember(o, "require", where), where + "/require").first;
  // Missions and rewards are stored in the order of the source text. A mission's key becomes its
  // id, while a reward's key is dropped and its "place" member ranks it.
  for (const auto& [id, mission] : ContestObject(ContestMember(o, "task", where), where + "/task"))
    c.missions.push_back(GetMission(mission, ContestWhole(json::value(id), where + "/task (mission id)")));
  for (const auto& [name, tier] : ContestObject(ContestMember(o, "reward", where), where + "/reward"))
    c.rewards.push_back(GetReward(tier));
  return c;
}

// Throws on the first missing or malformed required value and leaves catching to the caller. The
// help pages and categories are objects in the source; their keys are ignored and their order
// becomes the list order.
FarmContestDataAsset FarmContestDataAsset::Import(const json::value& source) {
  const json::object& o = ContestObject(source, "the contest");
  FarmContestDataAsset a;
  a.ID = ContestWholeAt(o, "ID", "the contest");
  a.startLevel = ContestWholeAt(o, "startLevel", "the contest");
  a.iconView = ContestText(o, "iconView");
  a.title = ContestText(o, "title");
  a.description = ContestText(o, "description");
  a.openQuestID = ContestText(o, "openQuestID");
  // The pair holds the Android time first, so the fields must be tied in that order.
  std::tie(a.androidStartTime, a.iosStartTime) = ContestTimes(o, "tstart");
  std::tie(a.androidEndTime, a.iosEndTime) = ContestTimes(o, "tend");
  // Prices are optional, and without them the map stays as constructed. Item ids arrive as strings
  // and become integer keys.
  if (const json::value* price = o.if_contains("bomjPrice"))
    for (const auto& [sid, count] : ContestObject(*price, "bomjPrice"))
      a.bomjPrice[ContestWhole(json::value(sid), "bomjPrice (item id)")] = ContestWhole(count, "bomjPrice");
  for (const auto& [name, page] : ContestObject(ContestMember(o, "help", "the contest"), "help"))
    a.help.push_back(GetHelp(page));
  for (const auto& [name, category] : ContestObject(ContestMember(o, "category", "the contest"), "category"))
    a.categories.push_back(GetCategory(category));
  // The windows find a category by its id at its position.
  for (std::size_t i = 0; i < a.categories.size(); ++i)
    if (a.categories[i].ID != static_cast<int>(i))
      ContestFail("category/" + std::to_string(a.categories[i].ID + 1), "categories must be numbered 1, 2, ... in order");
  // Reached only when position and id agree. Categories written as 1, 2 are stored with ids 0, 1;
  // with 2 written first, id 1 would sit at position 0 and the import fails with "category/2".
  return a;
}

// ---- The asset's own form ----

json::value FarmContestDataAsset::ToJson() const {
  // Names and structure here have to match FromJson, which reads them back. Import can't read this
  // form: categories are a list here, and their ids already count from 0.
  json::array helpList, categoryList;
  for (const Help& h : help) helpList.push_back(json::object{{"order", h.order}, {"img", h.img}, {"text", h.text}});
  for (const Category& c : categories) {
    json::array missions, rewards;
    for (const Category::Mission& m : c.missions)
      missions.push_back(json::object{{"needMaterialSid", m.needMaterialSid},
                                      {"needMaterialCount", m.needMaterialCount},
                                      {"additionalMaterialCount", m.additionalMaterialCount},
                                      {"pointsToAdd", m.pointsToAdd},
                                      {"ID", m.ID}});
    for (const Category::CategoryReward& r : c.rewards)
      rewards.push_back(json::object{{"needPlace", r.needPlace},
                                     {"rewardSpriteName", r.rewardSpriteName},
                                     {"rewardsSid", ContestInts(r.rewardsSid)},
                                     {"rewardsCount", ContestInts(r.rewardsCount)},
                                     {"additionalRewardDescription", r.additionalRewardDescription}});
    categoryList.push_back(json::object{{"ID", c.ID},
                                        {"categoryName", c.categoryName},
                                        {"bSView", c.bSView},
                                        {"additionalMaterialSid", c.additionalMaterialSid},
                                        {"missions", std::move(missions)},
                                        {"rewards", std::move(rewards)}});
  }
  // JSON keys must be strings, so the integer ids are written as text, and FromJson parses them
  // back.
  json::object price;
  for (const auto& [sid, count] : bomjPrice) price[std::to_string(sid)] = count;
  return json::object{{"ID", ID},
                      {"startLevel", startLevel},
                      {"iconView", iconView},
                      {"title", title},
                      {"description", description},
                      {"openQuestID", openQuestID},
                      {"androidStartTime", androidStartTime},
                      {"androidEndTime", androidEndTime},
                      {"iosStartTime", iosStartTime},
                      {"iosEndTime", iosEndTime},
                      {"bomjPrice", std::move(price)},
                      {"help", std::move(helpList)},
                      {"categories", std::move(categoryList)}};
}

std::string FarmContestDataAsset::ToText() const { return AssetText(ToJson()); }

// Reads what ToJson writes. Numbers are required here even where the configuration may leave them
// out, such as a mission's additionalMaterialCount, since ToJson writes each of them. Texts may
// still be missing and are then empty.
FarmContestDataAsset FarmContestDataAsset::FromJson(const json::value& v) {
  const std::string where = "the contest asset";
  const json::object& o = ContestObject(v, where);
  FarmContestDataAsset a;
  a.ID = ContestWholeAt(o, "ID", where);
  a.startLevel = ContestWholeAt(o, "startLevel", where);
  a.iconView = ContestText(o, "iconView");
  a.title = ContestText(o, "title");
  a.description = ContestText(o, "description");
  a.openQuestID = ContestText(o, "openQuestID");
  a.androidStartTime = ContestWholeAt(o, "androidStartTime", where);
  a.androidEndTime = ContestWholeAt(o, "androidEndTime", where);
  a.iosStartTime = ContestWholeAt(o, "iosStartTime", where);
  a.iosEndTime = ContestWholeAt(o, "iosEndTime", where);
  // The price map may be absent, unlike the help and category lists below, which must exist but
  // may be empty.
  if (const json::value* price = o.if_contains("bomjPrice"))
    for (const auto& [sid, count] : ContestObject(*price, "bomjPrice"))
      a.bomjPrice[ContestWhole(json::value(sid), "bomjPrice")] = ContestWhole(count, "bomjPrice");
  const json::value& helpList = ContestMember(o, "help", where);
  if (!helpList.is_array()) ContestFail("help", "not a list");
  for (const json::value& h : helpList.get_array()) {
    const json::object& ho = ContestObject(h, "help");
    a.help.push_back(Help{ContestWholeAt(ho, "order", "help"), ContestText(ho, "img"), ContestText(ho, "text")});
  }
  const json::value& categoryList = ContestMember(o, "categories", where);
  if (!categoryList.is_array()) ContestFail("categories", "not a list");
  for (const json::value& cv : categoryList.get_array()) {
    const json::object& co = ContestObject(cv, "category");
    Category c;
    // The id is read first so that the errors for the rest of the category can name it. It is
    // taken as it stands, with no 1 subtracted.
    c.ID = ContestWholeAt(co, "ID", "category");
    const std::string at = "category " + std::to_string(c.ID);
    c.categoryName = ContestText(co, "categoryName");
    c.bSView = ContestText(co, "bSView");
    c.additionalMaterialSid = ContestWholeAt(co, "additionalMaterialSid", at);
    const json::value& missions = ContestMember(co, "missions", at);
    if (!missions.is_array()) ContestFail(at + "/missions", "not a list");
    for (const json::value& mv : missions.get_array()) {
      const json::object& mo = ContestObject(mv, at + "/mission");
      // The values are matched to the struct's members by position. They are all ints, so a
      // changed member order would still compile and silently mix them up.
      c.missions.push_back(Category::Mission{ContestWholeAt(mo, "needMaterialSid", at), ContestWholeAt(mo, "needMaterialCount", at),
                                             ContestWholeAt(mo, "additionalMaterialCount", at),
                                             ContestWholeAt(mo, "pointsToAdd", at), ContestWholeAt(mo, "ID", at)});
    }
    const json::value& rewards = ContestMember(co, "rewards", at);
    if (!rewards.is_array()) ContestFail(at + "/rewards", "not a list");
    for (const json::value& rv : rewards.get_array()) {
      const json::object& ro = ContestObject(rv, at + "/reward");
      Category::CategoryReward r;
      r.needPlace = ContestWholeAt(ro, "needPlace", at);
      r.rewardSpriteName = ContestText(ro, "rewardSpriteName");
      r.rewardsSid = ContestIntsAt(ro, "rewardsSid", at);
      r.rewardsCount = ContestIntsAt(ro, "rewardsCount", at);
      r.additionalRewardDescription = ContestText(ro, "additionalRewardDescription");
      c.rewards.push_back(std::move(r));
    }
    a.categories.push_back(std::move(c));
  }
  // The same rule as in Import, checked again because the asset is read without passing through
  // it. Code that uses an id as an index relies on it.
  for (std::size_t i = 0; i < a.categories.size(); ++i)
    if (a.categories[i].ID != static_cast<int>(i)) ContestFail("categories", "ids must run 0, 1, ... in order");
  return a;
}

// A missing asset simply means no contest and is not logged. One that isn't JSON, or that FromJson
// refuses, is logged and also gives an empty result, so bad contest data doesn't throw into the
// caller.
std::optional<FarmContestDataAsset> FarmContestDataAsset::Load() {
  if (!eng::Resources::Exists(kAssetPath)) return std::nullopt;
  const auto doc = eng::Resources::LoadJson(kAssetPath);
  if (!doc) {
    eng::log::error(std::string("FarmContestManager: the data asset ") + kAssetPath + " is no JSON; no contest");
    return std::nullopt;
  }
  try {
    return FromJson(*doc);
  } catch (const std::exception& e) {
    eng::log::error(std::string("FarmContestManager: the data asset ") + kAssetPath + " is broken (" + e.what() +
                    "); no contest");
  }
  return std::nullopt;
}

}  // namespace sky
