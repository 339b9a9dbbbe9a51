// The social-network promotion. The bonus list is the data folder's "fb_promo.json":
// {"bonusList": {"<bID>": {"event": "Registration" | "LevelUp", "level": <least level, optional>,
// "mBonus": {"<item id>": count}}}}. "user"/"checkfb" answers the list without the goods;
// "user"/"checkfbbonus" grants a listed bonus once per social id (kept in the row "fbpromo/<fk>"),
// {"success": true, "mBonus": ...}, and answers {"success": false} for a bonus already granted,
// unknown, or not yet reached.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <optional>
#include <string>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/json.h"
#include "engine/log.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr const char* kPromoFile = "fb_promo.json";
constexpr const char* kPromoRowPrefix = "fbpromo/";

// An absent file gives an empty list without a message here, while a file without a usable
// "bonusList" is logged as an error. Either way checkFb lists nothing and checkFbBonus answers
// false.
json::object bonusList(const Context& context) {
  auto text = ReadDataFile(context, kPromoFile);
  if (!text) return {};
  json::error_code ec;
  json::value v = json::parse(*text, ec);
  const json::value* list = !ec ? eng::json::find(v, "bonusList") : nullptr;
  if (!list || !list->is_object()) {
    eng::log::error(std::string("user checkfb: ") + kPromoFile + " has no \"bonusList\" object");
    return {};
  }
  return list->as_object();
}

// Both handlers answer under "result" inside the reply's data.
std::string resultReply(json::object result) {
  json::object data;
  data["result"] = std::move(result);
  return WithData(std::move(data));
}

// The fk becomes the end of a row name, so a slash is refused to keep it a single segment after
// the prefix. The null test comes first because the field may be absent.
bool validKey(const std::string* fk) { return fk && !fk->empty() && fk->find('/') == std::string::npos; }

Reply checkFb(const Request& request, Context& context) {
  if (!validKey(request.field("fk"))) return Reply::text(400, "bad fk", "missing or bad fk");
  json::object list;
  // Copies nothing but the event. A bonus without one still appears, as an empty object under its
  // id.
  for (const auto& [id, bonus] : bonusList(context)) {
    json::object shown;
    if (const json::value* event = eng::json::find(bonus, "event")) shown["event"] = *event;
    list[id] = std::move(shown);
  }
  json::object result;
  result["bonusList"] = std::move(list);
  return Reply::json(resultReply(std::move(result)));
}

Reply checkFbBonus(const Request& request, Context& context) {
  const std::string* fk = request.field("fk");
  const std::string* bid = request.field("bID");
  if (!validKey(fk) || !bid) return Reply::text(400, "bad fields", "missing or bad fk or bID");
  // Bonus and goods point into this copy, so it has to live until the reply is filled.
  const json::object list = bonusList(context);
  const json::value* bonus = list.if_contains(*bid);
  const std::string* levelText = request.field("mLVL");
  // A missing or unreadable level counts as 0. For a bonus with "level" 5, "5" is enough, while
  // "4" or no mLVL is not.
  const std::int64_t level = levelText ? eng::json::parseInt64(*levelText).value_or(0) : 0;
  json::object result;
  // Refusal is the starting answer, and the one place that turns it to true is the grant inside
  // the update below.
  result["success"] = false;
  const bool reached = bonus && level >= eng::json::getInt64(*bonus, "level", 0);
  const json::value* goods = bonus ? eng::json::find(*bonus, "mBonus") : nullptr;
  if (reached && goods && goods->is_object()) {
    const std::string row = kPromoRowPrefix + *fk;
    // The first claim of a social id starts its row as an empty object.
    if (!context.players().document(row)) context.players().putDocument(row, "{}", context.now());
    context.players().update(row, context.now(), [&](std::string& document) {
      json::error_code ec;
      json::value state = json::parse(document, ec);
      if (ec || !state.is_object()) state = json::object();
      json::object& granted = ObjectAt(state.as_object(), "granted");
      // Leaves the document and the false answer as they are, so a repeated claim pays nothing.
      // Presence of the bonus id decides, not the time stored under it.
      if (granted.contains(*bid)) return;
      granted[*bid] = context.now();
      document = json::serialize(state);
      result["success"] = true;
      result["mBonus"] = *goods;
    });
  }
  return Reply::json(resultReply(std::move(result)));
}

// These objects register the handlers when they are constructed.
const RouteRegistration checkFbRoute("user", "checkfb", checkFb);
const RouteRegistration checkFbBonusRoute("user", "checkfbbonus", checkFbBonus);

}  // namespace
}  // namespace devserver
