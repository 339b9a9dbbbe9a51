// The market's orders: "users" lists the boats other players have away with their shopping lists,
// one order per player (the boat that left last), keyed by the player's user id, each with the
// owner's "photo", "aka", "level" and the list's three "items". The asker's own boats are left out.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <string>

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/tradeshop_trips.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr std::size_t kOrdersListed = 30;

Reply users(const Request& request, Context& context) {
  for (const char* name : {"uID", "wID", "sID", "level"}) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  const std::string prefix = tradeshop_trips::kPrefix;
  json::object slots;
  for (const std::string& row : context.players().uidsWithPrefix(prefix, kOrdersListed)) {
    const std::string owner = row.substr(prefix.size());
    if (owner.empty() || owner == request.uid) continue;
    std::optional<std::string> text = context.players().document(row);
    if (!text) continue;
    json::error_code ec;
    json::value doc = json::parse(*text, ec);
    const json::value* ships = !ec && doc.is_object() ? doc.as_object().if_contains("ships") : nullptr;
    if (!ships || !ships->is_object()) continue;
    const std::string boat = tradeshop_trips::LatestBoat(ships->as_object());
    if (boat.empty()) continue;
    const json::object* latest = &ships->as_object().at(boat).as_object();
    json::object order;
    for (const char* key : {"photo", "aka", "level"})
      order[key] = latest->contains(key) ? latest->at(key) : json::value("");
    order["items"] = latest->contains("items") ? latest->at("items") : json::value(json::array{nullptr, nullptr, nullptr});
    slots[owner] = std::move(order);
  }
  json::object data;
  data["slots"] = std::move(slots);
  return Reply::json(WithData(std::move(data)));
}

}  // namespace

DEVSERVER_ROUTE("tradeshop", "users", users);

}  // namespace devserver
