// The farm contest ("rating"/"sendmaterials", "getplayerinfo", "topplayers", "cantakereward",
// "getreward"). The contest's missions, points, reward tiers and end come from the contest's source
// file: farmContest.json in the --data folder when there is one, else the built-in source
// assets/dataJSON/farmContest.json. Each contest keeps its players in one row,
// "farmcontest/<rID>" -> {"players": {"<uID>:<fk>": {"uID", "points": {"<category>": n}, "taken"}}};
// places are by points, best first (equal points by key), from 1.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/settings.h"
#include "engine/json.h"
#include "engine/log.h"

#ifndef SKY_FARM_CONTEST_SOURCE
// A definition given by the build takes precedence, and this default only lets the file compile
// without one. readContest hands it on as the built-in source.
#define SKY_FARM_CONTEST_SOURCE ""
#endif

namespace devserver {
namespace {

namespace json = boost::json;

constexpr const char* kContestFile = "farmContest.json";
// Reads and updates both build the row name from this prefix and the rID, so they meet in the same
// row.
constexpr const char* kContestRowPrefix = "farmcontest/";
constexpr std::size_t kPageRows = 20;

// The member at the end of STEPS inside O, or null.
const json::value* pathIn(const json::object& o, std::initializer_list<std::string_view> steps) {
  // V is the value just reached and cur the same value as an object. A value that is not an object
  // leaves cur null, so a further step ends in null, while as the last step it is returned
  // whatever its kind. No steps at all also give null.
  const json::value* v = nullptr;
  const json::object* cur = &o;
  for (std::string_view step : steps) {
    v = cur ? cur->if_contains(step) : nullptr;
    if (!v) return nullptr;
    cur = v->if_object();
  }
  return v;
}

// Called anew by the handlers that need the contest, which keep the result in a local. Nodes and
// missions found in it are pointers into that local and must not outlive it.
std::optional<json::object> readContest(const Context& context) {
  return ReadSourceObject(context, kContestFile, SKY_FARM_CONTEST_SOURCE, "rating");
}

// The category node of category number CATEGORY ("1", "2", ...), or null.
const json::object* categoryNode(const json::object& contest, const std::string& category) {
  const json::value* all = contest.if_contains("category");
  const json::value* c = all && all->is_object() ? all->as_object().if_contains(category) : nullptr;
  return c && c->is_object() ? &c->as_object() : nullptr;
}

// The time may be a list, whose first element counts, or a plain value. Without "tend"."time" the
// result is 0, which the "now > end" tests of the reward handlers read as a contest already over.
std::int64_t endTime(const json::object& contest) {
  const json::value* end = pathIn(contest, {"tend", "time"});
  if (end && end->is_array() && !end->as_array().empty()) return eng::json::asInt64(end->as_array()[0]);
  return end ? eng::json::asInt64(*end) : 0;
}

// One row of a ranking. The key identifies the player in the contest's row, while uid is carried
// along for the name lookup in topPlayers.
struct Standing {
  std::string key;
  std::string uid;
  std::int64_t points = 0;
};

// The players with points in CATEGORY, best first.
std::vector<Standing> standings(const json::object& row, const std::string& category) {
  std::vector<Standing> out;
  const json::value* players = row.if_contains("players");
  if (!players || !players->is_object()) return out;
  for (const auto& [key, p] : players->as_object()) {
    const json::value* points = eng::json::path(p, {"points", category});
    // A player without an entry for this category counts as 0 and is left out, so the table holds
    // positive scores and nothing else.
    const std::int64_t n = points ? eng::json::asInt64(*points) : 0;
    if (n > 0) out.push_back({std::string(key), eng::json::getString(p, "uID"), n});
  }
  // Equal points fall back to the key, which is unique within "players", so the order is the same
  // at every call. Keys compare as text: at equal points "10:a" stands before "9:a".
  std::stable_sort(out.begin(), out.end(), [](const Standing& a, const Standing& b) {
    return a.points != b.points ? a.points > b.points : a.key < b.key;
  });
  return out;
}

// The player's place in CATEGORY (from 1), 0 without points.
std::size_t placeOf(const std::vector<Standing>& table, const std::string& key) {
  // The place is the index plus one, so the second entry of the table gives 2. That leaves 0 free
  // to mean "not ranked", which playerInfo tests before it indexes the table.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].key == key) return i + 1;
  return 0;
}

// For reading only. An absent row and one that does not parse to an object both come back as an
// empty object, so callers see a contest without players.
json::object contestRow(Context& context, const std::string& rid) {
  auto text = context.players().document(kContestRowPrefix + rid);
  if (!text) return {};
  json::error_code ec;
  json::value v = json::parse(*text, ec);
  return !ec && v.is_object() ? v.as_object() : json::object();
}

// The fields the contest's requests share. The category is the request's mID, and key names the
// player inside "players".
struct Asked {
  std::string key, uid, rid, category;
};

// The uID, rID and mID must be present. The fk is optional, but its colon is kept: uID 42 gives
// "42:abc" with fk "abc" and "42:" without one, so the two are separate players.
std::optional<Asked> asked(const Request& request) {
  const std::string* rid = request.field("rID");
  const std::string* mid = request.field("mID");
  if (request.uid.empty() || !rid || !mid) return std::nullopt;
  const std::string* fk = request.field("fk");
  return Asked{request.uid + ":" + (fk ? *fk : std::string()), request.uid, *rid, *mid};
}

Reply missing() { return Reply::text(400, "missing field", "missing uID, rID or mID"); }

Reply sendMaterials(const Request& request, Context& context) {
  const auto a = asked(request);
  const std::string* tid = request.field("tID");
  if (!a || !tid) return missing();
  const auto contest = readContest(context);
  // The mission is looked up before the store is touched, so an unknown category or task is
  // refused without changing the contest's row.
  const json::object* category = contest ? categoryNode(*contest, a->category) : nullptr;
  const json::value* mission = category ? pathIn(*category, {"task", *tid}) : nullptr;
  if (!mission) return Reply::text(400, "no such mission", "no mission " + a->category + "/" + *tid);
  const std::int64_t add = eng::json::getInt64(*mission, "points");
  std::int64_t total = 0;
  const bool stored = context.players().update(kContestRowPrefix + a->rid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    // A row that does not parse to an object is started afresh, and the objects below are filled
    // into it.
    if (ec || !doc.is_object()) doc = json::object();
    json::object& player = ObjectAt(ObjectAt(doc.as_object(), "players"), a->key);
    player["uID"] = a->uid;
    json::object& points = ObjectAt(player, "points");
    const json::value* old = points.if_contains(a->category);
    // Points add up per category, not per mission: with 10 stored, a mission worth 5 makes 15. The
    // sum is kept outside the callback because the reply needs it too.
    total = (old ? eng::json::asInt64(*old) : 0) + add;
    points[a->category] = total;
    text = json::serialize(doc);
  });
  if (!stored) return Reply::text(500, "store failed", "player store failed");
  return Reply::json(WithData({{"points", total}, {"mID", a->category}, {"tID", *tid}}));
}

Reply playerInfo(const Request& request, Context& context) {
  const auto a = asked(request);
  if (!a) return missing();
  const auto table = standings(contestRow(context, a->rid), a->category);
  const std::size_t place = placeOf(table, a->key);
  // An unranked player has place 0, and the test keeps place - 1 from running below the table's
  // start.
  const std::int64_t points = place ? table[place - 1].points : 0;
  return Reply::json(WithData({{"place", place}, {"mID", a->category}, {"info", json::object{{"points", points}}}}));
}

Reply topPlayers(const Request& request, Context& context) {
  const auto a = asked(request);
  const std::string* pageText = request.field("page");
  if (!a || !pageText) return missing();
  // Pages count from 1, and anything lower is taken as the first.
  const std::int64_t page = std::max<std::int64_t>(1, eng::json::asInt64(json::value(*pageText)));
  const auto table = standings(contestRow(context, a->rid), a->category);
  json::object result;
  // Result keys are positions in the whole table, from 0, not on the page: page 2 covers "20" to
  // "39". A page past the end gives an empty result.
  for (std::size_t i = (page - 1) * kPageRows; i < table.size() && i < page * kPageRows; ++i)
    result[std::to_string(i)] = json::object{
        {"id", table[i].key}, {"name", PlayerName(context, table[i].uid)}, {"data", json::object{{"points", table[i].points}}}};
  return Reply::json(WithData({{"mID", a->category}, {"page", page}, {"result", std::move(result)}}));
}

// The category numbers in which the player has points.
std::vector<std::string> scoredCategories(const json::object& row, const std::string& key) {
  std::vector<std::string> out;
  const json::value* points = pathIn(row, {"players", key, "points"});
  if (points && points->is_object())
    for (const auto& [category, n] : points->as_object())
      if (eng::json::asInt64(n) > 0) out.emplace_back(category);
  return out;
}

// Anything but a stored true, including a missing player or flag, counts as not taken.
bool taken(const json::object& row, const std::string& key) {
  const json::value* t = pathIn(row, {"players", key, "taken"});
  return t && t->is_bool() && t->as_bool();
}

Reply canTakeReward(const Request& request, Context& context) {
  const auto a = asked(request);
  if (!a) return missing();
  const auto contest = readContest(context);
  const json::object row = contestRow(context, a->rid);
  // The end must have passed, so the very second of the end still answers false. Nothing is marked
  // here, and getReward tests the end and the flag again for itself.
  const bool may = contest && context.now() > endTime(*contest) && !scoredCategories(row, a->key).empty() &&
                   !taken(row, a->key);
  return Reply::json(WithData({{"result", may}}));
}

// The tier items of PLACE: the narrowest tier whose place is not below it (tiers widest first).
json::object tierReward(const json::object& category, std::size_t place) {
  json::object reward;
  const json::value* tiers = category.if_contains("reward");
  if (!tiers || !tiers->is_object()) return reward;
  // Relies on the object keeping its members in the order of the source. With tiers for places
  // 100, 10 and 1, place 5 passes 100, then 10, and stops at 1, so the items of 10 remain. Place
  // 150 stops at once and gets an empty reward.
  for (const auto& [name, tier] : tiers->as_object()) {
    if (eng::json::getInt64(tier, "place") < static_cast<std::int64_t>(place)) break;
    const json::value* mat = tier.is_object() ? tier.as_object().if_contains("mat") : nullptr;
    reward = mat && mat->is_object() ? mat->as_object() : json::object();
  }
  return reward;
}

// Pays all scored categories in one answer, though the request must still carry an mID. Too early,
// or after an earlier payment, the answer is an empty result.
Reply getReward(const Request& request, Context& context) {
  const auto a = asked(request);
  if (!a) return missing();
  const auto contest = readContest(context);
  if (!contest) return Reply::text(500, "no contest", "no contest source");
  json::object result;
  bool pay = false;
  const bool stored = context.players().update(kContestRowPrefix + a->rid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    if (ec || !doc.is_object()) doc = json::object();
    // A copy, so the places are worked out from the row as it was read, apart from the change made
    // to doc below.
    const json::object row = doc.as_object();
    pay = context.now() > endTime(*contest) && !taken(row, a->key);
    if (!pay) return;
    // The rewards go out with an answer the player will hear; one that has hung up asks again.
    if (!context.answerable()) {
      eng::log::info("rating getreward: " + a->uid + " no longer waits; the rewards wait for the next ask");
      pay = false;
      return;
    }
    for (const std::string& category : scoredCategories(row, a->key)) {
      const std::size_t place = placeOf(standings(row, category), a->key);
      const json::object* node = categoryNode(*contest, category);
      result[category] = json::object{{"place", place}, {"reward", node ? tierReward(*node, place) : json::object()}};
    }
    // One flag covers the player's whole contest. It is written in the same update that works out
    // the rewards, so a later ask finds it and gets nothing more.
    ObjectAt(ObjectAt(doc.as_object(), "players"), a->key)["taken"] = true;
    text = json::serialize(doc);
  });
  if (!stored) return Reply::text(500, "store failed", "player store failed");
  return Reply::json(WithData({{"result", std::move(result)}}));
}

}  // namespace

// The handlers have internal linkage, and these registrations tie them to their request names.
DEVSERVER_ROUTE("rating", "sendmaterials", sendMaterials);
DEVSERVER_ROUTE("rating", "getplayerinfo", playerInfo);
DEVSERVER_ROUTE("rating", "topplayers", topPlayers);
DEVSERVER_ROUTE("rating", "cantakereward", canTakeReward);
DEVSERVER_ROUTE("rating", "getreward", getReward);

}  // namespace devserver
