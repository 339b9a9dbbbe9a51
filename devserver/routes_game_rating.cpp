// The game rating ("rating"/"begin", "findroom", "kick", "roomdata"). The rating's end comes from
// its source file: gameRating.json in the --data folder when there is one, else the built-in source
// assets/dataJSON/gameRating.json. Each rating keeps its rooms in one row,
// "gamerating/<ratingID>" -> {"rooms": {"<roomID>": {"tier": n, "players": ["<fk>", ...]}},
//                             "players": {"<fk>": {"uID", "room", "points"}}};
// a room holds a few players of one tier (by level: 1 below 10, 2 below 20, 3 from 20).
// Photos are the players' picture addresses ("/graph/<fk>/picture"), which this server answers.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <optional>
#include <string>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/settings.h"
#include "engine/json.h"
#include "engine/net/codec.h"

#ifndef SKY_GAME_RATING_SOURCE
// Used when the build defines no path of its own. ratingEnd passes it on as the built-in source.
#define SKY_GAME_RATING_SOURCE ""
#endif

namespace devserver {
namespace {

namespace json = boost::json;

constexpr const char* kRatingFile = "gameRating.json";
constexpr const char* kRatingRow = "gamerating/";
// Applies when begin looks for a room to join: one that already lists five players is passed over.
constexpr std::size_t kRoomPlayers = 5;

// The limits belong to the upper tier: level 9 gives 1, 10 and 19 give 2, and 20 gives 3.
int tierOf(std::int64_t level) { return level < 10 ? 1 : level < 20 ? 2 : 3; }

// The end of rating RID in Unix seconds; none without the rating in the source.
std::optional<std::int64_t> ratingEnd(const Context& context, const std::string& rid) {
  const auto source = ReadSourceObject(context, kRatingFile, SKY_GAME_RATING_SOURCE, "rating");
  const json::value* rating = source ? source->if_contains(rid) : nullptr;
  // A rating that lacks "androidTime"."end" also yields none, and begin then places nobody.
  const json::value* end = rating ? eng::json::path(*rating, {"androidTime", "end"}) : nullptr;
  if (!end) return std::nullopt;
  return eng::json::asInt64(*end);
}

// The read-only view for findRoom and roomData. An absent or unreadable row becomes an empty
// object, which reads as a rating without rooms or players.
json::object ratingRow(Context& context, const std::string& rid) {
  auto text = context.players().document(kRatingRow + rid);
  if (!text) return {};
  json::error_code ec;
  json::value v = json::parse(*text, ec);
  return !ec && v.is_object() ? v.as_object() : json::object();
}

// Null stands both for a missing member and for one that is not an object, so callers can chain
// lookups with a single test per level.
const json::object* objectIn(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v ? v->if_object() : nullptr;
}

// Empty means the player has no room yet. A known player can be in that state, since kick creates
// the player's entry without placing anyone.
std::string roomOf(const json::object& row, const std::string& fk) {
  const json::object* players = objectIn(row, "players");
  const json::object* player = players ? objectIn(*players, fk) : nullptr;
  return player ? eng::json::getString(*player, "room") : std::string();
}

// The photo address of player FK, in Base64.
std::string photoOf(const Context& context, const std::string& fk) {
  // What is encoded is the text of the address, not the picture's bytes.
  return eng::net::base64Encode(context.settings().selfUrl + "/graph/" + fk + "/picture");
}

// {"<fk>": {"name", "photo", "points"}} for the players of ROOM.
json::object roomPlayers(Context& context, const json::object& row, const std::string& room) {
  json::object out;
  const json::object* rooms = objectIn(row, "rooms");
  const json::object* r = rooms ? objectIn(*rooms, room) : nullptr;
  const json::value* list = r ? r->if_contains("players") : nullptr;
  const json::object* players = objectIn(row, "players");
  if (!list || !list->is_array() || !players) return out;
  for (const json::value& fkValue : list->as_array()) {
    if (!fkValue.is_string()) continue;
    const std::string fk(fkValue.as_string());
    const json::object* p = objectIn(*players, fk);
    // An fk listed in the room but absent from "players" is left out, and the others are still
    // answered.
    if (!p) continue;
    out[fk] = json::object{{"name", PlayerName(context, eng::json::getString(*p, "uID"))},
                           {"photo", photoOf(context, fk)},
                           {"points", eng::json::getInt64(*p, "points")}};
  }
  return out;
}

std::int64_t roomTier(const json::object& row, const std::string& room) {
  const json::object* rooms = objectIn(row, "rooms");
  const json::object* r = rooms ? objectIn(*rooms, room) : nullptr;
  return r ? eng::json::getInt64(*r, "tier") : 0;
}

// The common answer of begin and findRoom. The tier is stored as a number but sent as text, such
// as "2".
json::object roomReply(Context& context, const json::object& row, const std::string& room) {
  return json::object{{"players", roomPlayers(context, row, room)},
                      {"roomID", room},
                      {"tier", std::to_string(roomTier(row, room))}};
}

struct RatingAsked {
  std::string uid, fk, rid;
};

// With needFk the fk has to be present, yet it may be empty, so begin, findRoom and kick each deal
// with an empty one themselves. roomData passes false because it asks by room.
std::optional<RatingAsked> ratingAsked(const Request& request, bool needFk) {
  const std::string* rid = request.field("ratingID");
  const std::string* fk = request.field("fk");
  if (request.uid.empty() || !rid || (needFk && !fk)) return std::nullopt;
  return RatingAsked{request.uid, fk ? *fk : std::string(), *rid};
}

Reply ratingMissing() { return Reply::text(400, "missing field", "missing uID, fk or ratingID"); }

// Places the player in the first room of their tier with a free place, or in a new one.
Reply begin(const Request& request, Context& context) {
  const auto a = ratingAsked(request, true);
  const std::string* levelText = request.field("level");
  if (!a || !levelText) return ratingMissing();
  const auto end = ratingEnd(context, a->rid);
  // Without a social id, or after the end, nobody is placed.
  if (a->fk.empty() || !end || context.now() > *end) return Reply::json(WithData({}));
  // The tier matters just for choosing a room. A player who already has one keeps it, even if the
  // level now belongs to another tier.
  const int tier = tierOf(eng::json::asInt64(json::value(*levelText)));
  std::string room;
  json::object row;
  const bool stored = context.players().update(kRatingRow + a->rid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    if (ec || !doc.is_object()) doc = json::object();
    json::object& players = ObjectAt(doc.as_object(), "players");
    json::object& player = ObjectAt(players, a->fk);
    player["uID"] = a->uid;
    // Points may already be there from kicks made before the player was placed, so they are not
    // reset.
    if (!player.contains("points")) player["points"] = 0;
    room = eng::json::getString(player, "room");
    json::object& rooms = ObjectAt(doc.as_object(), "rooms");
    // Skipped for a player with a room, so a repeated begin neither moves the player nor lists the
    // fk twice.
    if (room.empty()) {
      for (auto& [id, r] : rooms) {
        // The membership test comes before the indexing because operator[] on a Boost.JSON object
        // would insert a missing "players".
        json::array* list = r.is_object() && r.as_object().if_contains("players")
                                ? r.as_object()["players"].if_array()
                                : nullptr;
        if (list && eng::json::getInt64(r, "tier") == tier && list->size() < kRoomPlayers) {
          room = std::string(id);
          list->push_back(json::string(a->fk));
          break;
        }
      }
      if (room.empty()) {
        // The number counts the rooms of all tiers: with three rooms stored, a new one of tier 2
        // is "room-2-4". Handlers here add rooms but remove none, so the count keeps growing and
        // names do not repeat. Removing rooms would need another way of numbering.
        room = "room-" + std::to_string(tier) + "-" + std::to_string(rooms.size() + 1);
        rooms[room] = json::object{{"tier", tier}, {"players", json::array{json::string(a->fk)}}};
      }
      player["room"] = room;
    }
    // Taken after the placement, so the reply shows the new player without reading the row again.
    row = doc.as_object();
    text = json::serialize(doc);
  });
  if (!stored) return Reply::text(500, "store failed", "player store failed");
  return Reply::json(WithData({{"result", roomReply(context, row, room)}}));
}

Reply findRoom(const Request& request, Context& context) {
  const auto a = ratingAsked(request, true);
  if (!a) return ratingMissing();
  const json::object row = ratingRow(context, a->rid);
  const std::string room = a->fk.empty() ? std::string() : roomOf(row, a->fk);
  // The roomID "0" tells the client that the player has no room. A placed player gets the room
  // under "data" instead.
  if (room.empty()) return Reply::json(WithData({{"roomID", "0"}}));
  return Reply::json(WithData({{"data", roomReply(context, row, room)}}));
}

// Every gain counts, in a room or not yet.
Reply kick(const Request& request, Context& context) {
  const auto a = ratingAsked(request, true);
  const std::string* countText = request.field("count");
  if (!a || !countText) return ratingMissing();
  // Without a social id there is no entry to count for, so the store stays untouched and the
  // answer is empty.
  if (a->fk.empty()) return Reply::json(WithData({}));
  std::int64_t total = 0;
  const bool stored = context.players().update(kRatingRow + a->rid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    if (ec || !doc.is_object()) doc = json::object();
    json::object& player = ObjectAt(ObjectAt(doc.as_object(), "players"), a->fk);
    player["uID"] = a->uid;
    // The count is added to the stored points: 30 stored and a count of 5 make 35. A player not
    // yet known starts from 0, and begin later keeps the sum.
    total = eng::json::getInt64(player, "points") + eng::json::asInt64(json::value(*countText));
    player["points"] = total;
    text = json::serialize(doc);
  });
  if (!stored) return Reply::text(500, "store failed", "player store failed");
  return Reply::json(WithData({{"points", total}}));
}

Reply roomData(const Request& request, Context& context) {
  const auto a = ratingAsked(request, false);
  const std::string* room = request.field("roomID");
  if (!a || !room) return ratingMissing();
  // Needs no player in the room. An unknown roomID or rating gives an empty "players" object
  // rather than an error.
  return Reply::json(WithData({{"players", roomPlayers(context, ratingRow(context, a->rid), *room)}}));
}

}  // namespace

// These share the "rating" name with the farm contest's routes, so a new action's name must differ
// from those too.
DEVSERVER_ROUTE("rating", "begin", begin);
DEVSERVER_ROUTE("rating", "findroom", findRoom);
DEVSERVER_ROUTE("rating", "kick", kick);
DEVSERVER_ROUTE("rating", "roomdata", roomData);

}  // namespace devserver
