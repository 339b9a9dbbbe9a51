// The players' copies of their saves: "sync"/"push" keeps what a device sends, "sync"/"pop" hands a
// device's copy back, and "user"/"link" lists the copies pushed under the same social-network id
// from other devices. The social ids also find players: "user"/"uidsbyfk" names the friends who
// play, "invites"/"get" offers players to invite.
//
// A player's row (keyed by uID) holds the pushed document: "user", "worlds", "ach", "quests",
// "stock" and the rest, each member replaced by the next push that carries it. The links live in rows
// of their own, "link/<fk>" -> {"uids": {uID: {"lastvisit": unix seconds of its last push}}}.
//
// A "sync"/"pop" that names "fk" asks for a friend's save: the copy of the newest device linked to
// that social id. "invites"/"search" finds a player by social id or uID. Operator gifts are scripted
// in the data file admin_gifts.json ({uID: [gift, ...]}, each gift an object of item id to count):
// a player's own read-back carries the gifts not handed out yet as "user"."adminGift", and each
// gift is handed out once (rows "admingift/<uID>" -> {"handed": how many}), in an answer the device
// is still there to hear.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/player_links.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/json.h"
#include "engine/log.h"

namespace devserver {

namespace {

namespace json = boost::json;

constexpr std::string_view kLinkPrefix = "link/";
constexpr std::string_view kGiftPrefix = "admingift/";
constexpr const char* kAdminGiftsFile = "admin_gifts.json";

std::optional<json::object> parseObject(std::string_view text) {
  json::error_code ec;
  json::value v = json::parse(text, ec);
  if (ec || !v.is_object()) return std::nullopt;
  return std::move(v.as_object());
}

}  // namespace

// The devices linked to social id FK: uID -> unix seconds of its last push.
std::vector<std::pair<std::string, std::int64_t>> linkedDevices(Context& context, const std::string& fk) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  auto text = context.players().document(std::string(kLinkPrefix) + fk);
  auto links = text ? parseObject(*text) : std::nullopt;
  const json::value* uids = links ? links->if_contains("uids") : nullptr;
  if (!uids || !uids->is_object()) return out;
  for (const auto& [uid, meta] : uids->as_object()) {
    const json::value* visit = meta.is_object() ? meta.as_object().if_contains("lastvisit") : nullptr;
    out.emplace_back(std::string(uid), visit && visit->is_int64() ? visit->as_int64() : 0);
  }
  return out;
}

std::optional<std::string> newestDevice(Context& context, const std::string& fk) {
  std::optional<std::string> best;
  std::int64_t bestVisit = 0;
  for (const auto& [uid, visit] : linkedDevices(context, fk))
    if (!best || visit >= bestVisit) {
      best = uid;
      bestVisit = visit;
    }
  return best;
}

namespace {

std::string textOf(const json::value* v) {
  if (!v) return {};
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_null()) return {};
  return json::serialize(*v);
}

bool reservedUid(std::string_view uid) {
  return uid.empty() || uid.substr(0, kLinkPrefix.size()) == kLinkPrefix ||
         uid.substr(0, kGiftPrefix.size()) == kGiftPrefix;
}

// The operator gifts of UID not handed out yet, marked as handed out; none without any.
std::optional<json::array> takeAdminGifts(Context& context, const std::string& uid) {
  auto text = ReadDataFile(context, kAdminGiftsFile);
  auto script = text ? parseObject(*text) : std::nullopt;
  if (text && !script) eng::log::error(std::string("sync pop: ") + kAdminGiftsFile + " is not a JSON object");
  const json::value* list = script ? script->if_contains(uid) : nullptr;
  if (!list || !list->is_array()) return std::nullopt;
  std::optional<json::array> pending;
  context.players().update(std::string(kGiftPrefix) + uid, context.now(), [&](std::string& document) {
    json::object state = parseObject(document).value_or(json::object());
    const json::value* handed = state.if_contains("handed");
    const std::size_t from = handed && handed->is_int64() && handed->as_int64() > 0 ? std::size_t(handed->as_int64()) : 0;
    const json::array& gifts = list->as_array();
    if (from >= gifts.size()) return;
    pending.emplace(gifts.begin() + std::ptrdiff_t(from), gifts.end());
    state["handed"] = std::int64_t(gifts.size());
    document = json::serialize(state);
  });
  return pending;
}

// What the server counts on a unit's entry (friends' kicks, the guests, a castle's view and tribute):
// the client's records never carry them, so a push of the records keeps them.
constexpr const char* kServerKept[] = {"kicks", "guests", "view", "tribute", "friends"};

json::value withServerKept(const json::value& record, const json::value* old) {
  if (!record.is_object() || !old || !old->is_object()) return record;
  json::object merged = record.as_object();
  for (const char* key : kServerKept)
    if (const json::value* kept = old->as_object().if_contains(key); kept && !merged.contains(key)) merged[key] = *kept;
  return merged;
}

// The records of WORLDS ({scene: {"units": {id: record}}}) go into the stored worlds of DOC, each
// keeping what the server counted on it; with WHOLE the pushed worlds replace the stored ones.
void mergeUnits(json::object& doc, const json::value* worlds, bool whole) {
  if (!worlds) return;
  json::value old = doc.contains("worlds") ? doc["worlds"] : json::value(json::object());
  if (whole) doc["worlds"] = *worlds;
  if (!worlds->is_object()) return;
  for (const auto& [scene, world] : worlds->as_object()) {
    const json::value* units = world.is_object() ? world.as_object().if_contains("units") : nullptr;
    if (!units || !units->is_object()) continue;
    json::object& stored = ObjectAt(ObjectAt(ObjectAt(doc, "worlds"), scene), "units");
    for (const auto& [id, record] : units->as_object())
      stored[id] = withServerKept(record, eng::json::path(old, {scene, "units", id}));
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
      mergeUnits(*doc, data->if_contains("worlds"), false);
    } else {
      for (const auto& [key, value] : *data)
        if (key == "worlds")
          mergeUnits(*doc, &value, true);
        else
          (*doc)[key] = value;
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
      // The device that pushed last is listed last, so that it wins a tie of the clock.
      json::object& uids = ObjectAt(links, "uids");
      uids.erase(request.uid);
      json::object& entry = ObjectAt(uids, request.uid);
      entry["lastvisit"] = now;
      document = json::serialize(links);
    });
  }
  return Reply::json(WithData({}));
}

// A push sends its quests as "quests"; the copy handed back names them "quest".
json::object ownCopyForm(const json::object& doc) {
  json::object copy;
  for (const auto& [key, value] : doc) copy[key == "quests" && !doc.contains("quest") ? "quest" : key] = value;
  return copy;
}

// A friend's save: the copy of the newest device linked to social id FK.
Reply friendSave(const std::string& fk, Context& context) {
  std::optional<std::string> uid = newestDevice(context, fk);
  auto text = uid ? context.players().document(*uid) : std::nullopt;
  auto doc = text ? parseObject(*text) : std::nullopt;
  if (!doc) return Reply::text(404, "unknown friend", "no player is linked to that social id");
  json::object data;
  data["json"] = ownCopyForm(*doc);
  return Reply::json(WithData(std::move(data)));
}

Reply syncPop(const Request& request, Context& context) {
  if (reservedUid(request.uid)) return Reply::text(400, "missing uID", "missing or reserved uID");
  if (const std::string* fk = request.field("fk"); fk && !request.field("field")) {
    if (fk->empty()) return Reply::text(400, "missing fk", "the friend's social id is empty");
    return friendSave(*fk, context);
  }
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
  json::object copy = ownCopyForm(*doc);
  // A gift goes out with an answer the device will hear; one that has hung up (it gave up waiting)
  // gets it with its next read-back.
  if (!context.answerable()) {
    eng::log::info("sync pop: " + request.uid + " no longer waits; its operator gifts wait for the next read-back");
  } else if (std::optional<json::array> gifts = takeAdminGifts(context, request.uid)) {
    ObjectAt(copy, "user")["adminGift"] = std::move(*gifts);
  }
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

// The "user" member of a device's stored copy ({} when it has none).
json::object storedUser(Context& context, const std::string& uid) {
  auto text = context.players().document(uid);
  auto doc = text ? parseObject(*text) : std::nullopt;
  const json::value* user = doc ? doc->if_contains("user") : nullptr;
  return user && user->is_object() ? user->as_object() : json::object();
}

// More social ids than this in one question are not looked at.
constexpr std::size_t kMaxAskedIds = 5000;
constexpr std::size_t kRandomPlayers = 20;

// {"error": "0", "data": {"result": {fk: {"level", "uID"}}}} for the asked ids linked to a player.
Reply userUidsByFk(const Request& request, Context& context) {
  json::object reply;
  json::object result;
  const std::string* asked = request.field("fk");
  json::error_code ec;
  json::value keys = asked ? json::parse(*asked, ec) : json::value();
  if (!asked || ec || !keys.is_array()) {
    reply["error"] = "1";
  } else {
    reply["error"] = "0";
    std::size_t n = 0;
    for (const json::value& key : keys.as_array()) {
      if (++n > kMaxAskedIds) break;
      if (!key.is_string() || key.as_string().empty()) continue;
      const std::string fk(key.as_string());
      if (result.contains(fk)) continue;
      std::optional<std::string> uid = newestDevice(context, fk);
      if (!uid) continue;
      const json::object user = storedUser(context, *uid);
      const json::value* level = user.if_contains("level");
      json::object entry;
      entry["level"] = level && level->is_number() ? *level : json::value(0);
      entry["uID"] = *uid;
      result[fk] = std::move(entry);
    }
  }
  json::object data;
  data["result"] = std::move(result);
  reply["data"] = std::move(data);
  return Reply::json(json::serialize(reply));
}

// Up to 20 players who pushed a social id, the asking device's own accounts left out, newest first.
Reply invitesGet(const Request& request, Context& context) {
  json::array random;
  for (const std::string& row : context.players().uidsWithPrefix(std::string(kLinkPrefix), 10 * kRandomPlayers)) {
    const std::string fk = row.substr(kLinkPrefix.size());
    const auto devices = linkedDevices(context, fk);
    bool asker = false;
    for (const auto& [uid, visit] : devices) asker = asker || uid == request.uid;
    std::optional<std::string> uid = newestDevice(context, fk);
    if (asker || !uid) continue;
    const json::object user = storedUser(context, *uid);
    const json::value* aka = user.if_contains("aka");
    json::object player;
    player["aka"] = aka && aka->is_string() ? *aka : json::value(nullptr);
    player["fk"] = fk;
    random.push_back(std::move(player));
    if (random.size() == kRandomPlayers) break;
  }
  json::object data;
  data["random"] = std::move(random);
  return Reply::json(WithData(std::move(data)));
}

// {"data": {"friend": {"_id", "level", "photo"}}} for the player named by social id or uID "fID",
// {"data": {"friend": "0"}} when there is none.
Reply invitesSearch(const Request& request, Context& context) {
  const std::string* asked = request.field("fID");
  json::object data;
  data["friend"] = "0";
  if (asked && !asked->empty() && !reservedUid(*asked)) {
    std::string id = *asked;
    std::optional<std::string> uid = newestDevice(context, id);
    if (!uid && context.players().document(id)) {
      uid = id;
      // A device's copy linked to a social id is found under that id.
      const json::object user = storedUser(context, id);
      const std::string fk = textOf(user.if_contains("fk"));
      if (!fk.empty()) id = fk;
    }
    if (uid) {
      const json::object user = storedUser(context, *uid);
      const json::value* level = user.if_contains("level");
      json::object found;
      found["_id"] = id;
      found["level"] = level && level->is_number() ? *level : json::value(0);
      found["photo"] = textOf(user.if_contains("photo"));
      data["friend"] = std::move(found);
    }
  }
  return Reply::json(WithData(std::move(data)));
}

}  // namespace

DEVSERVER_ROUTE("invites", "search", invitesSearch);
DEVSERVER_ROUTE("sync", "push", syncPush);
DEVSERVER_ROUTE("sync", "pop", syncPop);
DEVSERVER_ROUTE("user", "link", userLink);
DEVSERVER_ROUTE("user", "uidsbyfk", userUidsByFk);
DEVSERVER_ROUTE("invites", "get", invitesGet);

}  // namespace devserver
