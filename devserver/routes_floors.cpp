// The material tower's own kick ("mfloors"/"mkick"): the kick count lives in the player's document
// under "worlds".<wID>."units".<id>."kicks", where the client reads the server's count back.
// The floors tower's "boost" (the owner buys the missing kicks of the floor: the count becomes the
// floor's need) and "grow" (a filled floor, or the final step, grows: the guests of the floor go and
// the stored record moves to the next level). Both read the tower's floor from the record the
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

Reply materialKick(const Request& request, Context& context) {
  for (const char* name : {"uID", "wID", "sID", "id", "mID"}) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  const std::string& sid = *request.field("sID");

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
    json::object& worldEntry = ObjectAt(ObjectAt(doc.as_object(), "worlds"), world);
    json::object& entry = ObjectAt(ObjectAt(worldEntry, "units"), placement);
    const json::value* old = entry.if_contains("kicks");
    json::error_code numberError;
    kicks = old && old->is_number() ? old->to_number<std::int64_t>(numberError) : 0;
    if (numberError) kicks = 0;
    // The worth of a kick per material comes with the configuration files of a later issue; one for now.
    kicks += 1;
    entry["kicks"] = kicks;
    entry["sid"] = sid;
    text = json::serialize(doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");

  json::object data;
  data["kicks"] = kicks;
  data["bonus"] = json::object();
  json::object reply;
  reply["data"] = std::move(data);
  return Reply::json(json::serialize(reply));
}

enum class TowerStep { boost, grow };

Reply floorsTower(const Request& request, Context& context, TowerStep step) {
  const char* act = step == TowerStep::boost ? "boost" : "grow";
  for (const char* name : {"uID", "id", "wID", "sID"}) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  const std::string& sid = *request.field("sID");
  std::optional<json::object> config = ReadConfig(context);
  const json::value* entry = nullptr;
  if (config)
    if (const json::value* storage = config->if_contains("storage"); storage && storage->is_object())
      entry = storage->as_object().if_contains(sid);
  if (!entry || !entry->is_object()) return TowerRefused("the configuration has no floors tower " + sid);
  const json::value* devel = entry->as_object().if_contains("devel");
  const std::int64_t levels = TowerEntries(devel && devel->is_object() ? devel->as_object().if_contains("obj") : nullptr);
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
    const json::value* known = eng::json::path(doc, {"worlds", world, "units", placement});
    std::optional<std::int64_t> recordLevel = known ? TowerCount(eng::json::find(*known, "level")) : std::nullopt;
    if (!recordLevel || eng::json::getString(*known, "sid") != sid) {
      refused = "the server knows no floors tower " + placement + " of " + sid + " on " + world;
      return;
    }
    level = *recordLevel;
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

Reply floorsBoost(const Request& request, Context& context) { return floorsTower(request, context, TowerStep::boost); }
Reply floorsGrow(const Request& request, Context& context) { return floorsTower(request, context, TowerStep::grow); }

}  // namespace

// The registrations are named by line; the unity build shares a unit with other route files.
namespace floors_routes {
DEVSERVER_ROUTE("mfloors", "mkick", materialKick);
DEVSERVER_ROUTE("floors", "boost", floorsBoost);
DEVSERVER_ROUTE("floors", "grow", floorsGrow);
}  // namespace floors_routes

}  // namespace devserver
