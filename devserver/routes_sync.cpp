// The players' copies of their saves: "sync"/"push" keeps what a device sends, "sync"/"pop" hands a
// device's copy back, and "user"/"link" lists the copies pushed under the same social-network id
// from other devices.
//
// A player's row (keyed by uID) holds the pushed document: "user", "worlds", "ach", "quests",
// "stock" and the rest, each member replaced by the next push that carries it. The links live in rows
// of their own, "link/<fk>" -> {"uids": {uID: {"lastvisit": unix seconds of its last push}}}.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/log.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr std::string_view kLinkPrefix = "link/";

std::optional<json::object> parseObject(std::string_view text) {
  json::error_code ec;
  json::value v = json::parse(text, ec);
  if (ec || !v.is_object()) return std::nullopt;
  return std::move(v.as_object());
}

std::string textOf(const json::value* v) {
  if (!v) return {};
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_null()) return {};
  return json::serialize(*v);
}

bool reservedUid(std::string_view uid) { return uid.empty() || uid.substr(0, kLinkPrefix.size()) == kLinkPrefix; }

// One unit's record ({"worlds": {scene: {"units": {id: record}}}}) goes into the stored world.
void mergeUnits(json::object& doc, const json::object& data) {
  const json::value* worlds = data.if_contains("worlds");
  if (!worlds || !worlds->is_object()) return;
  for (const auto& [scene, world] : worlds->as_object()) {
    const json::value* units = world.is_object() ? world.as_object().if_contains("units") : nullptr;
    if (!units || !units->is_object()) continue;
    json::object& stored = ObjectAt(ObjectAt(ObjectAt(doc, "worlds"), scene), "units");
    for (const auto& [id, record] : units->as_object()) stored[id] = record;
  }
}

Reply syncPush(const Request& request, Context& context) {
  if (reservedUid(request.uid)) return Reply::text(400, "missing uID", "missing or reserved uID");
  const std::string* text = request.field("data");
  if (!text) return Reply::text(400, "missing field", "missing field data");
  auto data = parseObject(*text);
  if (!data) return Reply::text(400, "bad data", "data is not a JSON object");
  const bool unitPush = request.field("synctype") && *request.field("synctype") == "1";

  bool broken = false;
  bool stored = context.players().update(request.uid, context.now(), [&](std::string& document) {
    auto doc = parseObject(document);
    if (!doc) {
      eng::log::error("sync push: the stored document of " + request.uid + " is not a JSON object");
      broken = true;
      return;
    }
    if (unitPush) {
      mergeUnits(*doc, *data);
    } else {
      for (const auto& [key, value] : *data) (*doc)[key] = value;
    }
    document = json::serialize(*doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");

  // A push that names the social-network account links this device's copy to it.
  const json::value* user = data->if_contains("user");
  const std::string fk = user && user->is_object() ? textOf(user->as_object().if_contains("fk")) : std::string();
  if (!fk.empty()) {
    const std::int64_t now = context.now();
    context.players().update(std::string(kLinkPrefix) + fk, now, [&](std::string& document) {
      json::object links = parseObject(document).value_or(json::object());
      json::object& entry = ObjectAt(ObjectAt(links, "uids"), request.uid);
      entry["lastvisit"] = now;
      document = json::serialize(links);
    });
  }
  return Reply::json(WithData({}));
}

Reply syncPop(const Request& request, Context& context) {
  if (reservedUid(request.uid)) return Reply::text(400, "missing uID", "missing or reserved uID");
  auto text = context.players().document(request.uid);
  auto doc = text ? parseObject(*text) : std::nullopt;
  if (!doc) return Reply::json(WithData({}));  // nobody pushed from that device
  json::object data;
  if (const std::string* field = request.field("field")) {
    // One member of the profile ("fk": whether the device's copy is linked to an account).
    const json::value* user = doc->if_contains("user");
    json::object one;
    one[*field] = user && user->is_object() ? textOf(user->as_object().if_contains(*field)) : std::string();
    data["json"] = std::move(one);
    return Reply::json(WithData(std::move(data)));
  }
  // A push sends its quests as "quests"; the copy handed back names them "quest".
  json::object copy;
  for (const auto& [key, value] : *doc) copy[key == "quests" && !doc->contains("quest") ? "quest" : key] = value;
  data["json"] = std::move(copy);
  return Reply::json(WithData(std::move(data)));
}

Reply userLink(const Request& request, Context& context) {
  const std::string* fk = request.field("fk");
  json::object users;
  if (fk && !fk->empty()) {
    auto linksText = context.players().document(std::string(kLinkPrefix) + *fk);
    auto links = linksText ? parseObject(*linksText) : std::nullopt;
    const json::value* uids = links ? links->if_contains("uids") : nullptr;
    if (uids && uids->is_object()) {
      for (const auto& [uid, meta] : uids->as_object()) {
        if (uid == request.uid) continue;  // the asking device's own copy is the current save
        auto text = context.players().document(std::string(uid));
        auto doc = text ? parseObject(*text) : std::nullopt;
        if (!doc) continue;
        const json::value* user = doc->if_contains("user");
        const json::value* stock = doc->if_contains("stock");
        const json::object empty;
        const json::object& u = user && user->is_object() ? user->as_object() : empty;
        const json::object& s = stock && stock->is_object() ? stock->as_object() : empty;
        auto count = [&](const char* sid) -> json::value {
          const json::value* v = s.if_contains(sid);
          return v ? *v : json::value(0);
        };
        json::object entry;
        entry["level"] = u.contains("level") ? u.at("level") : json::value(0);
        entry["3"] = count("3");
        entry["4"] = count("4");
        entry["5"] = count("5");
        entry["aka"] = textOf(u.if_contains("aka"));
        const json::value* visit = meta.is_object() ? meta.as_object().if_contains("lastvisit") : nullptr;
        entry["lastvisit"] = visit ? *visit : json::value(0);
        const json::value* info = u.if_contains("deviceInfo");
        if (info && info->is_object())
          if (const json::value* version = info->as_object().if_contains("appversion"))
            entry["appVersion"] = textOf(version);
        users[uid] = std::move(entry);
      }
    }
  }
  json::object data;
  data["users"] = std::move(users);
  return Reply::json(WithData(std::move(data)));
}

}  // namespace

DEVSERVER_ROUTE("sync", "push", syncPush);
DEVSERVER_ROUTE("sync", "pop", syncPop);
DEVSERVER_ROUTE("user", "link", userLink);

}  // namespace devserver
