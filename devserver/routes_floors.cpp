// The material tower's own kick ("mfloors"/"mkick"): the kick count lives in the player's document
// under "worlds".<wID>."units".<id>."kicks", where the client reads the server's count back.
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

}  // namespace

DEVSERVER_ROUTE("mfloors", "mkick", materialKick);

}  // namespace devserver
