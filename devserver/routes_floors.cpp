// The kick towers' counts live in the player's document under "worlds".<wID>."units".<id>."kicks",
// where the client reads the server's count back.
// The material tower's own kick ("mfloors"/"mkick") adds the kicks its material is worth
// ("mkicks".<mID>."k" of the configuration) to the level collecting kicks, and pays a small bonus
// (the data folder's "mkick_bonus.json", else a few coins).
// The floors tower's "boost" (the owner buys the missing kicks of the floor: the count becomes the
// floor's need) and "grow" (a filled floor, or the final step, grows: the guests of the floor go and
// the stored record moves to the next level); the material tower's are the same, its levels counted
// from 0 (it has no construction levels before them). All read the tower's floor from the record the
// client pushed ("sync"/"push" with "synctype" "1") and its needs from the game's configuration.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <optional>
#include <string>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/level_lists.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/json.h"
#include "engine/log.h"

namespace devserver {
namespace {

namespace json = boost::json;

enum class TowerStep { boost, grow };

// The tower SID of the configuration, or null.
const json::value* TowerConfig(const std::optional<json::object>& config, const std::string& sid) {
  if (!config) return nullptr;
  const json::value* storage = config->if_contains("storage");
  const json::value* entry = storage && storage->is_object() ? storage->as_object().if_contains(sid) : nullptr;
  return entry && entry->is_object() ? entry : nullptr;
}

// The stored tower record of the request, with the level it stands on; REFUSED says why not.
struct KnownTower {
  std::int64_t level = 0;
  bool known = false;
};
KnownTower FindTower(const json::value& doc, const std::string& world, const std::string& placement,
                     const std::string& sid) {
  const json::value* known = eng::json::path(doc, {"worlds", world, "units", placement});
  std::optional<std::int64_t> recordLevel = known ? TowerCount(eng::json::find(*known, "level")) : std::nullopt;
  if (!recordLevel || eng::json::getString(*known, "sid") != sid) return {};
  return {*recordLevel, true};
}

Reply floorsTower(const Request& request, Context& context, TowerStep step, bool material) {
  const char* act = step == TowerStep::boost ? "boost" : "grow";
  for (const char* name : {"uID", "id", "wID", "sID"}) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  const std::string& sid = *request.field("sID");
  std::optional<json::object> config = ReadConfig(context);
  const json::value* entry = TowerConfig(config, sid);
  if (!entry) return TowerRefused("the configuration has no floors tower " + sid);
  const json::value* devel = entry->as_object().if_contains("devel");
  const std::int64_t levels =
      material ? 0 : TowerEntries(devel && devel->is_object() ? devel->as_object().if_contains("obj") : nullptr);
  const json::value* tower = entry->as_object().if_contains("tower");
  const std::int64_t floors = TowerEntries(tower);

  std::string refused;
  std::int64_t kicks = 0;
  std::int64_t level = 0;
  bool broken = false;
  bool stored = context.players().update(request.uid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    if (ec || !doc.is_object()) {
      eng::log::error(std::string("floors ") + act + ": the stored document of " + request.uid + " is not a JSON object");
      broken = true;
      return;
    }
    const KnownTower known = FindTower(doc, world, placement, sid);
    if (!known.known) {
      refused = "the server knows no floors tower " + placement + " of " + sid + " on " + world;
      return;
    }
    level = known.level;
    const std::int64_t floor = level - levels;
    const bool onFloor = floor >= 0 && floor < floors;
    if (!(onFloor || (step == TowerStep::grow && floor == floors))) {
      refused = "the tower stands on no floor to " + std::string(act) + " (level " + std::to_string(level) + ")";
      return;
    }
    json::object& unit = ObjectAt(ObjectAt(ObjectAt(ObjectAt(doc.as_object(), "worlds"), world), "units"), placement);
    kicks = TowerCount(unit.if_contains("kicks")).value_or(0);
    const json::value* need = onFloor ? TowerAt(tower, floor) : nullptr;
    const std::int64_t needKicks = need ? TowerCount(eng::json::find(*need, "c")).value_or(0) : 0;
    if (step == TowerStep::boost) {
      kicks = std::max(kicks, needKicks);
      unit["kicks"] = kicks;
    } else {
      if (kicks < needKicks) {
        refused = "the floor has " + std::to_string(kicks) + " of its " + std::to_string(needKicks) + " kicks";
        return;
      }
      unit["guests"] = json::object();
      level += 1;
      unit["level"] = level;
    }
    text = json::serialize(doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!refused.empty()) return TowerRefused(refused);
  json::object data;
  data["kicks"] = kicks;
  data["level"] = level;
  return Reply::json(WithData(std::move(data)));
}

Reply floorsBoost(const Request& request, Context& context) {
  return floorsTower(request, context, TowerStep::boost, false);
}
Reply floorsGrow(const Request& request, Context& context) { return floorsTower(request, context, TowerStep::grow, false); }
Reply mfloorsBoost(const Request& request, Context& context) {
  return floorsTower(request, context, TowerStep::boost, true);
}
Reply mfloorsGrow(const Request& request, Context& context) { return floorsTower(request, context, TowerStep::grow, true); }

constexpr const char* kBonusFile = "mkick_bonus.json";

// The bonus of one owner's kick: the data folder's table when it holds one, else five coins.
json::value KickBonus(const Context& context) {
  if (std::optional<std::string> text = ReadDataFile(context, kBonusFile)) {
    json::error_code ec;
    json::value v = json::parse(*text, ec);
    if (!ec && v.is_object()) return v;
    eng::log::warning(std::string("mkick: ") + kBonusFile + " is not a JSON object; the default bonus is paid");
  }
  return json::object{{"3", json::object{{"5", 1}}}};
}

Reply materialKick(const Request& request, Context& context) {
  for (const char* name : {"uID", "wID", "sID", "id", "mID"}) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  const std::string& sid = *request.field("sID");
  const std::string& material = *request.field("mID");
  std::optional<json::object> config = ReadConfig(context);
  const json::value* entry = TowerConfig(config, sid);
  if (!entry) return TowerRefused("the configuration has no material tower " + sid);
  const json::value* option = eng::json::path(*entry, {"mkicks", material});
  const std::optional<std::int64_t> worth = option ? TowerCount(eng::json::find(*option, "k")) : std::nullopt;
  if (!worth) return TowerRefused("the tower " + sid + " takes no material " + material);
  const json::value* tower = entry->as_object().if_contains("tower");

  std::string refused;
  std::int64_t kicks = 0;
  bool broken = false;
  bool stored = context.players().update(request.uid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    if (ec || !doc.is_object()) {
      // Keep the damaged document for inspection rather than overwrite it.
      eng::log::error("mkick: the stored document of " + request.uid + " is not a JSON object");
      broken = true;
      return;
    }
    const KnownTower known = FindTower(doc, world, placement, sid);
    if (!known.known) {
      refused = "the server knows no material tower " + placement + " of " + sid + " on " + world;
      return;
    }
    json::object& unit = ObjectAt(ObjectAt(ObjectAt(ObjectAt(doc.as_object(), "worlds"), world), "units"), placement);
    kicks = TowerCount(unit.if_contains("kicks")).value_or(0);
    const json::value* need = TowerAt(tower, known.level);
    const std::int64_t needKicks = need ? TowerCount(eng::json::find(*need, "c")).value_or(0) : 0;
    if (!need || kicks >= needKicks) {
      refused = "the level " + std::to_string(known.level) + " takes no more kicks";
      return;
    }
    kicks += *worth;
    unit["kicks"] = kicks;
    text = json::serialize(doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!refused.empty()) return TowerRefused(refused);
  json::object data;
  data["kicks"] = kicks;
  data["bonus"] = KickBonus(context);
  return Reply::json(WithData(std::move(data)));
}

}  // namespace

// The registrations are named by line; the unity build shares a unit with other route files.
namespace floors_routes {
DEVSERVER_ROUTE("mfloors", "mkick", materialKick);
DEVSERVER_ROUTE("floors", "boost", floorsBoost);
DEVSERVER_ROUTE("floors", "grow", floorsGrow);
DEVSERVER_ROUTE("mfloors", "boost", mfloorsBoost);
DEVSERVER_ROUTE("mfloors", "grow", mfloorsGrow);
}  // namespace floors_routes

}  // namespace devserver
