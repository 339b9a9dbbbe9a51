// A guest's help at a friend's building. "<type>"/"kick" (the floors tower, the fair, the material
// tower) adds the kick's worth to the owner's record "worlds".<wID>."units".<id>."kicks" (1, or
// "kicks".<mID>."k" of the configuration at a material tower), lists the guest under "guests" and
// answers the new count with the guest's reward. "Castle"/"tribute" finds the owner by social id,
// adds coins to the castle's "tribute"."3", marks the guest under "friends" until the next UTC
// midnight and answers the reward. A filled floor or form, a tribute at the limit or already paid
// today, an unknown unit: {"data": {"error": ...}}.
// The rewards and the tribute's coins come from the data folder: kickBonus.json ({"bonus": {...}}
// of a kick), tribute.json ({"coins": N, "bonus": {...}}).
// The built-in friend "1" keeps a document here from the game's own copy of its island, so a new
// player can help there too.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/level_lists.h"
#include "devserver/player_links.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/unit_record.h"
#include "engine/json.h"
#include "engine/log.h"

#ifndef SKY_BUILT_IN_FRIEND_SOURCE
#define SKY_BUILT_IN_FRIEND_SOURCE ""
#endif

namespace devserver {
namespace {

namespace json = boost::json;

constexpr const char* kBuiltInFriend = "1";
constexpr std::int64_t kTributeCoins = 10;
constexpr std::int64_t kDay = 24 * 60 * 60;

// A few coins, as the reply's reward is written: item id -> {count: ...}.
json::object DefaultBonus() { return json::object{{"3", json::object{{"5", "1"}}}}; }

std::optional<json::object> DataObject(Context& context, const char* name) {
  std::optional<std::string> text = ReadDataFile(context, name);
  if (!text) return std::nullopt;
  json::error_code ec;
  json::value v = json::parse(*text, ec);
  if (ec || !v.is_object()) {
    eng::log::warning(std::string("devserver: ") + name + " of the data folder is no JSON object; the default is used");
    return std::nullopt;
  }
  return std::move(v.as_object());
}

// FILE's "bonus" object, else a few coins.
json::object BonusOf(const std::optional<json::object>& file) {
  const json::value* b = file ? file->if_contains("bonus") : nullptr;
  return b && b->is_object() ? b->as_object() : DefaultBonus();
}

// The built-in friend's island as the game carries it ("data"."json" of its save).
std::optional<json::value> BuiltInFriendDocument() {
  std::ifstream in(SKY_BUILT_IN_FRIEND_SOURCE);
  if (!in) return std::nullopt;
  json::error_code ec;
  json::value v = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), ec);
  const json::value* doc = ec ? nullptr : eng::json::path(v, {"data", "json"});
  if (!doc || !doc->is_object()) return std::nullopt;
  return *doc;
}

// The owner's document; the built-in friend's starts from its island. None (logged) when broken.
std::optional<json::value> OwnerDocument(const std::string& uid, const std::string& text, const char* what) {
  json::error_code ec;
  json::value doc = json::parse(text, ec);
  if (ec || !doc.is_object()) {
    eng::log::error(std::string(what) + ": the stored document of " + uid + " is not a JSON object");
    return std::nullopt;
  }
  if (uid == kBuiltInFriend && !doc.as_object().contains("worlds"))
    if (std::optional<json::value> island = BuiltInFriendDocument()) return island;
  return doc;
}

const json::value* ConfigEntry(const std::optional<json::object>& config, const std::string& sid) {
  const json::value* storage = config ? config->if_contains("storage") : nullptr;
  const json::value* entry = storage && storage->is_object() ? storage->as_object().if_contains(sid) : nullptr;
  return entry && entry->is_object() ? entry : nullptr;
}

std::int64_t ConstructionLevels(const json::value& entry) {
  const json::value* devel = eng::json::find(entry, "devel");
  return TowerEntries(devel ? eng::json::find(*devel, "obj") : nullptr);
}

// The kick count still missing at the unit's level, or a reason it takes no kick.
struct Need {
  std::int64_t kicks = 0;
  std::string refused;
};

Need KickNeed(const std::string& ctr, const json::value& entry, std::int64_t level) {
  // The material tower has no construction levels before its own.
  const std::int64_t n = ctr == "mfloors" ? 0 : ConstructionLevels(entry);
  if (ctr == "fair") {
    const json::value* form = eng::json::find(entry, "form");
    const json::value* req = form ? eng::json::find(*form, "req") : nullptr;
    const json::value* running = TowerAt(req, level - n - 1);
    if (!running) return {0, "the fair runs no form (level " + std::to_string(level) + ")"};
    return {TowerCount(eng::json::find(*running, "c")).value_or(0), {}};
  }
  const json::value* floor = TowerAt(eng::json::find(entry, "tower"), level - n);
  if (!floor) return {0, "the tower stands on no floor (level " + std::to_string(level) + ")"};
  return {TowerCount(eng::json::find(*floor, "c")).value_or(0), {}};
}

Reply guestKick(const Request& request, Context& context) {
  if (std::optional<Reply> missing = MissingField(request, {"uID", "wID", "sID", "id", "guest", "mID"})) return *missing;
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  const std::string& sid = *request.field("sID");
  const std::string& guest = *request.field("guest");
  const std::string& material = *request.field("mID");
  const std::optional<json::object> config = ReadConfig(context);
  const json::value* entry = ConfigEntry(config, sid);
  if (!entry) return TowerRefused("the configuration has no building " + sid);
  std::int64_t worth = 1;
  if (request.ctr == "mfloors") {
    const json::value* kicks = eng::json::find(*entry, "kicks");
    const json::value* option = kicks ? eng::json::find(*kicks, material) : nullptr;
    std::optional<std::int64_t> k = option ? TowerCount(eng::json::find(*option, "k")) : std::nullopt;
    if (!k || *k < 1) return TowerRefused("building " + sid + " takes no kick of " + material);
    worth = *k;
  }
  std::string refused;
  std::int64_t kicks = 0;
  bool broken = false;
  const bool stored = context.players().update(request.uid, context.now(), [&](std::string& text) {
    std::optional<json::value> doc = OwnerDocument(request.uid, text, "kick");
    if (!doc) {
      broken = true;  // the damaged document stays for inspection
      return;
    }
    const json::value* known = eng::json::path(*doc, {"worlds", world, "units", placement});
    std::optional<std::int64_t> level = known ? TowerCount(eng::json::find(*known, "level")) : std::nullopt;
    if (!level || eng::json::getString(*known, "sid") != sid) {
      refused = "the server knows no building " + placement + " of " + sid + " on " + world;
      return;
    }
    const Need need = KickNeed(request.ctr, *entry, *level);
    if (!need.refused.empty()) {
      refused = need.refused;
      return;
    }
    json::object& unit = ObjectAt(ObjectAt(ObjectAt(ObjectAt(doc->as_object(), "worlds"), world), "units"), placement);
    kicks = TowerCount(unit.if_contains("kicks")).value_or(0);
    if (kicks >= need.kicks) {
      refused = "the floor or form is filled (" + std::to_string(kicks) + " of " + std::to_string(need.kicks) + ")";
      return;
    }
    kicks += worth;
    unit["kicks"] = kicks;
    json::object& guests = ObjectAt(unit, "guests");
    guests[guest] = TowerCount(guests.if_contains(guest)).value_or(0) + worth;
    text = json::serialize(*doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!refused.empty()) return TowerRefused(refused);
  json::object data;
  data["kicks"] = kicks;
  data["bonus"] = BonusOf(DataObject(context, "kickBonus.json"));
  return Reply::json(WithData(std::move(data)));
}

Reply castleTribute(const Request& request, Context& context) {
  if (std::optional<Reply> missing = MissingField(request, {"uID", "id", "wID", "sID", "guest", "idx"})) return *missing;
  const std::string& social = request.uid;
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  const std::string& sid = *request.field("sID");
  const std::string& guest = *request.field("guest");
  const std::string& option = *request.field("idx");
  std::optional<std::string> owner = newestDevice(context, social);
  if (!owner && (social == kBuiltInFriend || context.players().document(social))) owner = social;
  if (!owner) return TowerRefused("no player has the social id " + social);
  const std::optional<json::object> config = ReadConfig(context);
  const json::value* entry = ConfigEntry(config, sid);
  const json::value* form = entry ? eng::json::find(*entry, "form") : nullptr;
  if (!form) return TowerRefused("the configuration has no castle " + sid);
  const std::optional<json::object> file = DataObject(context, "tribute.json");
  const std::int64_t coins = file ? TowerCount(file->if_contains("coins")).value_or(kTributeCoins) : kTributeCoins;
  const std::int64_t now = context.now();
  std::string refused;
  bool broken = false;
  const bool stored = context.players().update(*owner, now, [&](std::string& text) {
    std::optional<json::value> doc = OwnerDocument(*owner, text, "tribute");
    if (!doc) {
      broken = true;
      return;
    }
    const json::value* known = eng::json::path(*doc, {"worlds", world, "units", placement});
    std::optional<std::int64_t> level = known ? TowerCount(eng::json::find(*known, "level")) : std::nullopt;
    if (!level || eng::json::getString(*known, "sid") != sid) {
      refused = "the server knows no castle " + placement + " of " + sid + " on " + world;
      return;
    }
    // The view shown (from 1) as the owner last picked it, else the one its level stands on.
    std::optional<std::int64_t> view = TowerCount(eng::json::find(*known, "view"));
    const std::int64_t index = view && *view > 0 ? *view - 1 : *level - ConstructionLevels(*entry);
    const json::value* req = TowerAt(eng::json::find(*form, "req"), index);
    const json::value* options = TowerAt(eng::json::find(*form, "view"), index);
    if (!req || !options || !eng::json::find(*options, option)) {
      refused = "the castle shows no view with tribute option " + option;
      return;
    }
    const std::int64_t limit = TowerCount(eng::json::find(*req, "l")).value_or(0);
    json::object& unit = ObjectAt(ObjectAt(ObjectAt(ObjectAt(doc->as_object(), "worlds"), world), "units"), placement);
    // Both made before either is held: a member added later may move the other.
    ObjectAt(unit, "tribute");
    ObjectAt(unit, "friends");
    json::object& tribute = unit["tribute"].as_object();
    const std::int64_t held = TowerCount(tribute.if_contains("3")).value_or(0);
    if (held >= limit) {
      refused = "the castle's tribute is at its limit (" + std::to_string(held) + " of " + std::to_string(limit) + ")";
      return;
    }
    json::object& friends = unit["friends"].as_object();
    if (TowerCount(friends.if_contains(guest)).value_or(0) > now) {
      refused = "the guest paid tribute today";
      return;
    }
    tribute["3"] = held + coins;
    friends[guest] = (now / kDay + 1) * kDay;
    text = json::serialize(*doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!refused.empty()) return TowerRefused(refused);
  json::object data;
  data["bonus"] = BonusOf(file);
  return Reply::json(WithData(std::move(data)));
}

// In a namespace of their own: the registrations are named by line, and the unity build puts
// several route files into one unit.
namespace guest_routes {
DEVSERVER_ROUTE("floors", "kick", guestKick);
DEVSERVER_ROUTE("fair", "kick", guestKick);
DEVSERVER_ROUTE("mfloors", "kick", guestKick);
DEVSERVER_ROUTE("Castle", "tribute", castleTribute);
}  // namespace guest_routes

}  // namespace

}  // namespace devserver
