// The player market ("tradeshop"): each player's boat trips, kept in a row of their own
// ("tradeshop:" + uID) so that profile pushes never touch them. "check" lists the trips, "start"
// sends a boat with its shopping list, "storage" ends a trip and pays its cargo, "up" buys a boat,
// and "pbuy" sells another player's goods into a slot of the owner's latest boat away.
// A refusal is {"data": {"error": ...}}; a request without its fields is HTTP 400.
// A request for what is done already is answered as the first time: the cargo of a trip taken home
// is kept ("taken" by boat) until that boat leaves again, so a take-home asked again answers it
// again; a slot keeps its seller ("buyers" of the trip by slot), so that seller's sale asked again
// answers the same slot.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <map>
#include <optional>
#include <string>

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/tradeshop_trips.h"
#include "engine/log.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr const char* kTripsPrefix = tradeshop_trips::kPrefix;

std::optional<Reply> Missing(const Request& request, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  return std::nullopt;
}

Reply Refused(const std::string& why) {
  json::object data;
  data["error"] = why;
  return Reply::json(WithData(std::move(data)));
}

bool IsBoat(const std::string& ship) { return ship == "1" || ship == "2" || ship == "3"; }

// A number of a slot, written as a number or a numeric text.
std::optional<std::int64_t> Number(const json::object& slot, std::string_view key) {
  const json::value* v = slot.if_contains(key);
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->as_int64();
  if (v->is_uint64()) return static_cast<std::int64_t>(v->as_uint64());
  if (v->is_string()) {
    try {
      std::size_t used = 0;
      const std::string s(v->as_string());
      const long long n = std::stoll(s, &used);
      if (used == s.size()) return n;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

// The shopping list as sent: exactly three slots, each null or an object with a positive item,
// count and price.
bool ValidList(const json::value& items) {
  if (!items.is_array() || items.as_array().size() != 3) return false;
  for (const json::value& slot : items.as_array()) {
    if (slot.is_null()) continue;
    if (!slot.is_object()) return false;
    for (const char* key : {"sid", "count", "cost"}) {
      std::optional<std::int64_t> n = Number(slot.as_object(), key);
      if (!n || *n < (std::string_view(key) == "cost" ? 0 : 1)) return false;
    }
  }
  return true;
}

// Reads and changes the player's row in one transaction: CHANGE gets the trips ("ships") and the
// cargoes taken home ("taken"), and returns false to keep them.
bool UpdateRow(Context& context, const std::string& uid,
               const std::function<bool(json::object& trips, json::object& taken)>& change, bool& broken) {
  broken = false;
  return context.players().update(kTripsPrefix + uid, context.now(), [&](std::string& text) {
    json::error_code ec;
    json::value doc = json::parse(text, ec);
    if (ec || !doc.is_object()) {
      eng::log::error("tradeshop: the stored trips of " + uid + " are not a JSON object");
      broken = true;
      return;
    }
    // Both made before either is held: a member added later may move the other.
    ObjectAt(doc.as_object(), "ships");
    ObjectAt(doc.as_object(), "taken");
    json::object& trips = doc.as_object()["ships"].as_object();
    json::object& taken = doc.as_object()["taken"].as_object();
    if (change(trips, taken)) text = json::serialize(doc);
  });
}

bool UpdateTrips(Context& context, const std::string& uid, const std::function<bool(json::object&)>& change,
                 bool& broken) {
  return UpdateRow(context, uid, [&](json::object& trips, json::object&) { return change(trips); }, broken);
}

Reply check(const Request& request, Context& context) {
  if (auto bad = Missing(request, {"uID", "wID"})) return *bad;
  json::object data;
  data["__time"] = context.now();
  json::object ships;
  if (std::optional<std::string> text = context.players().document(kTripsPrefix + request.uid)) {
    json::error_code ec;
    json::value doc = json::parse(*text, ec);
    if (!ec && doc.is_object())
      if (const json::value* stored = doc.as_object().if_contains("ships"); stored && stored->is_object())
        for (const auto& [ship, trip] : stored->as_object())
          if (trip.is_object()) {
            json::object shown;
            shown["start"] = trip.as_object().contains("start") ? trip.at("start") : json::value(0);
            shown["items"] = trip.as_object().contains("items") ? trip.at("items") : json::value(json::array());
            ships[ship] = std::move(shown);
          }
  }
  data["ships"] = std::move(ships);
  return Reply::json(WithData(std::move(data)));
}

Reply start(const Request& request, Context& context) {
  if (auto bad = Missing(request, {"uID", "sID", "wID", "items", "ship", "level"})) return *bad;
  const std::string& ship = *request.field("ship");
  if (!IsBoat(ship)) return Refused("unknown boat");
  json::error_code ec;
  json::value items = json::parse(*request.field("items"), ec);
  if (ec || !ValidList(items)) return Refused("items must be three slots");
  bool away = false, broken = false;
  const bool stored = UpdateRow(context, request.uid, [&](json::object& trips, json::object& taken) {
    if (trips.contains(ship)) {
      away = true;
      return false;
    }
    // The boat's last cargo has been heard of: it leaves only from home.
    taken.erase(ship);
    json::object trip;
    trip["start"] = context.now();
    trip["items"] = items;
    trip["photo"] = request.field("photo") ? *request.field("photo") : std::string();
    trip["aka"] = request.field("aka") ? *request.field("aka") : std::string();
    trip["level"] = *request.field("level");
    trips[ship] = std::move(trip);
    return true;
  }, broken);
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (away) return Refused("the boat is away");
  return Reply::json(WithData({}));
}

Reply storage(const Request& request, Context& context) {
  if (auto bad = Missing(request, {"uID", "sID", "ship", "wID"})) return *bad;
  const std::string& ship = *request.field("ship");
  if (!IsBoat(ship)) return Refused("unknown boat");
  std::map<std::int64_t, std::int64_t> cargo;
  std::optional<json::value> again;
  bool home = false, broken = false;
  const bool stored = UpdateRow(context, request.uid, [&](json::object& trips, json::object& taken) {
    const json::value* trip = trips.if_contains(ship);
    if (!trip || !trip->is_object()) {
      if (const json::value* last = taken.if_contains(ship))
        again = *last;
      else
        home = true;
      return false;
    }
    // Sold slots bring their goods, unsold ones their coins back.
    if (const json::value* items = trip->as_object().if_contains("items"); items && items->is_array())
      for (const json::value& slot : items->as_array()) {
        if (!slot.is_object()) continue;
        const json::object& s = slot.as_object();
        const std::int64_t sold = Number(s, "sold").value_or(0);
        if (sold != 0)
          cargo[Number(s, "sid").value_or(0)] += Number(s, "count").value_or(0);
        else
          cargo[3] += Number(s, "cost").value_or(0);
      }
    json::object items;
    for (const auto& [sid, count] : cargo)
      if (sid > 0 && count > 0) items[std::to_string(sid)] = count;
    taken[ship] = std::move(items);
    again = taken[ship];
    trips.erase(ship);
    return true;
  }, broken);
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (home || !again) return Refused("the boat is not away");
  json::object data;
  data["items"] = std::move(*again);
  return Reply::json(WithData(std::move(data)));
}

// The count of SID in the stock the player pushed last (0 without one).
std::int64_t PushedCount(Context& context, const std::string& uid, std::int64_t sid) {
  std::optional<std::string> text = context.players().document(uid);
  if (!text) return 0;
  json::error_code ec;
  json::value doc = json::parse(*text, ec);
  const json::value* stock = !ec && doc.is_object() ? doc.as_object().if_contains("stock") : nullptr;
  if (!stock || !stock->is_object()) return 0;
  return Number(stock->as_object(), std::to_string(sid)).value_or(0);
}

// The seller uID fills slot iID of tID's boat that left last: the slot must be there and unsold, and
// the seller's pushed stock must hold its goods. The slot is marked sold; the answer names it.
Reply pbuy(const Request& request, Context& context) {
  if (auto bad = Missing(request, {"uID", "wID", "sID", "iID", "tID"})) return *bad;
  const std::string& iid = *request.field("iID");
  const std::string& owner = *request.field("tID");
  if (iid != "0" && iid != "1" && iid != "2") return Refused("unknown slot");
  if (owner == request.uid) return Refused("your own boat");
  const std::size_t index = static_cast<std::size_t>(iid[0] - '0');
  // The store takes one lock at a time: the slot's goods and the seller's stock are read before
  // the owner's trips are changed, and the slot is checked again inside that change.
  std::optional<std::string> text = context.players().document(kTripsPrefix + owner);
  json::error_code ec;
  json::value doc = text ? json::parse(*text, ec) : json::value();
  const json::value* ships = !ec && doc.is_object() ? doc.as_object().if_contains("ships") : nullptr;
  const std::string boat = ships && ships->is_object() ? tradeshop_trips::LatestBoat(ships->as_object()) : "";
  if (boat.empty()) return Refused("no such order");
  const json::value* listed = ships->as_object().at(boat).as_object().if_contains("items");
  const json::value* shown = listed && listed->is_array() && index < listed->as_array().size() ? &listed->as_array()[index] : nullptr;
  if (!shown || !shown->is_object()) return Refused("the slot is empty");
  const std::int64_t sid = Number(shown->as_object(), "sid").value_or(0);
  const std::int64_t have = PushedCount(context, request.uid, sid);
  std::string why;
  json::object sold;
  bool broken = false;
  const bool stored = UpdateTrips(context, owner, [&](json::object& trips) {
    json::value* trip = trips.if_contains(boat);
    // Made before the slot is held: a member added later may move it.
    if (trip && trip->is_object()) ObjectAt(trip->as_object(), "buyers");
    json::value* items = trip && trip->is_object() ? trip->as_object().if_contains("items") : nullptr;
    json::value* slot = items && items->is_array() && index < items->as_array().size() ? &items->as_array()[index] : nullptr;
    if (!slot || !slot->is_object() || Number(slot->as_object(), "sid").value_or(0) != sid) {
      why = "the slot is empty";
      return false;
    }
    json::object& s = slot->as_object();
    const std::int64_t count = Number(s, "count").value_or(0);
    json::object& buyers = trip->as_object()["buyers"].as_object();
    if (Number(s, "sold").value_or(0) != 0) {
      // Its own seller asking again hears the sale it made.
      const json::value* seller = buyers.if_contains(iid);
      if (seller && seller->is_string() && seller->as_string() == request.uid)
        sold = json::object{{"sid", sid}, {"count", count}, {"cost", Number(s, "cost").value_or(0)}};
      else
        why = "the slot is sold";
      return false;
    }
    if (have < count) {
      why = "not enough goods";
      return false;
    }
    s["sold"] = 1;
    buyers[iid] = request.uid;
    sold = json::object{{"sid", sid}, {"count", count}, {"cost", Number(s, "cost").value_or(0)}};
    return true;
  }, broken);
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!why.empty()) return Refused(why);
  json::object data;
  data["slot"] = std::move(sold);
  return Reply::json(WithData(std::move(data)));
}

Reply up(const Request& request, Context&) {
  if (auto bad = Missing(request, {"uID", "wID"})) return *bad;
  return Reply::json(WithData({}));
}

}  // namespace

DEVSERVER_ROUTE("tradeshop", "check", check);
DEVSERVER_ROUTE("tradeshop", "start", start);
DEVSERVER_ROUTE("tradeshop", "storage", storage);
DEVSERVER_ROUTE("tradeshop", "up", up);
DEVSERVER_ROUTE("Tradeshop", "pbuy", pbuy);

}  // namespace devserver
