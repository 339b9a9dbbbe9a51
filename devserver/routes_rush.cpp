// "user"/"sidbyuid": the rush rating's counts. The client lists its friends' uIDs ("uids", a JSON
// array) and an item ("sid"); the answer gives each listed player's count of that item from the
// stock of their last push: {"error": "0", "data": {"result": {uID: count}}}. Players the server
// has never seen are left out; a player whose stock lacks the item counts 0.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <string>

#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/json.h"

namespace devserver {
namespace {

namespace json = boost::json;

Reply userSidByUid(const Request& request, Context& context) {
  const std::string* uidsText = request.field("uids");
  const std::string* sid = request.field("sid");
  if (!uidsText || !sid) return Reply::text(400, "missing field", "missing field uids or sid");
  auto uids = eng::json::parse(*uidsText);
  if (!uids || !uids->is_array()) return Reply::text(400, "bad uids", "uids is not a JSON array");
  json::object result;
  for (const json::value& id : uids->as_array()) {
    if (!id.is_string()) continue;
    const std::string uid(id.as_string());
    // Row keys of other kinds ("link/...", "report/...") are no players.
    if (uid.empty() || uid.find('/') != std::string::npos) continue;
    auto text = context.players().document(uid);
    auto doc = text ? eng::json::parse(*text) : std::nullopt;
    if (!doc || !doc->is_object()) continue;
    const json::value* stock = eng::json::find(*doc, "stock");
    const json::value* count = stock && stock->is_object() ? eng::json::find(*stock, *sid) : nullptr;
    result[uid] = count ? eng::json::asInt(*count) : 0;
  }
  json::object reply;
  reply["error"] = "0";
  reply["data"] = json::object{{"result", std::move(result)}};
  return Reply::json(json::serialize(reply));
}

}  // namespace

DEVSERVER_ROUTE("user", "sidbyuid", userSidByUid);

}  // namespace devserver
