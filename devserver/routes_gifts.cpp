// Free gifts between friends. "gift"/"broadcast" leaves a gift for each listed friend ("friends", a
// JSON array of user ids or social ids): {"from": the sender's social id when the sender's copy is
// linked to one, else the sender's uID, "time": server time}, in the friend's stored copy under
// "gifts", whose last key is "limit" (the most gifts kept; the oldest go first). The friend's own
// read-back ("sync"/"pop") hands "gifts" back as it stands. "gift"/"grab" removes the asker's
// gifts up to "time". Ids that name no player the server knows are skipped.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devserver/json_reply.h"
#include "devserver/player_links.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/json.h"
#include "engine/log.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr std::int64_t kGiftLimit = 50;

std::optional<json::object> giftsParse(std::string_view text) {
  json::error_code ec;
  json::value v = json::parse(text, ec);
  if (ec || !v.is_object()) return std::nullopt;
  return std::move(v.as_object());
}

// The player a listed id names: a device the server holds a copy of, else the newest device
// linked to that social id.
std::optional<std::string> giftReceiver(Context& context, const std::string& id) {
  if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
  if (context.players().document(id)) return id;
  return newestDevice(context, id);
}

// The sender as friends know them: the social id of a linked copy, else the uID.
std::string giftSender(Context& context, const std::string& uid) {
  auto text = context.players().document(uid);
  auto doc = text ? giftsParse(*text) : std::nullopt;
  const json::value* user = doc ? doc->if_contains("user") : nullptr;
  const json::value* fk = user ? eng::json::find(*user, "fk") : nullptr;
  const std::string social = fk ? eng::json::asString(*fk) : std::string();
  return social.empty() ? uid : social;
}

// The gifts of a stored copy, "limit" left out, in their order.
std::vector<std::pair<std::string, json::value>> heldGifts(const json::object& doc) {
  std::vector<std::pair<std::string, json::value>> out;
  const json::value* gifts = doc.if_contains("gifts");
  if (!gifts || !gifts->is_object()) return out;
  for (const auto& [key, gift] : gifts->as_object())
    if (key != "limit" && gift.is_object()) out.emplace_back(std::string(key), gift);
  return out;
}

// A key no gift of HELD has: "g" and one more than the greatest number after it.
std::string nextGiftKey(const std::vector<std::pair<std::string, json::value>>& held) {
  std::int64_t last = 0;
  for (const auto& [key, gift] : held)
    if (key.size() > 1 && key[0] == 'g')
      if (auto n = eng::json::parseInt64(std::string_view(key).substr(1))) last = std::max(last, *n);
  return "g" + std::to_string(last + 1);
}

// Writes HELD back under "gifts", the newest kGiftLimit of them, "limit" last.
void storeGifts(json::object& doc, std::vector<std::pair<std::string, json::value>> held) {
  if (held.size() > std::size_t(kGiftLimit)) held.erase(held.begin(), held.end() - kGiftLimit);
  json::object gifts;
  for (auto& [key, gift] : held) gifts[key] = std::move(gift);
  gifts["limit"] = kGiftLimit;
  doc["gifts"] = std::move(gifts);
}

// Changes the stored copy of UID, which must exist; false when it does not or cannot be read.
bool changeCopy(Context& context, const std::string& uid, const std::function<void(json::object&)>& change) {
  if (!context.players().document(uid)) return false;  // an update would make the row
  bool changed = false;
  context.players().update(uid, context.now(), [&](std::string& document) {
    auto doc = giftsParse(document);
    if (!doc || doc->empty()) return;  // no copy of that device: nothing to leave a gift in
    change(*doc);
    document = json::serialize(*doc);
    changed = true;
  });
  return changed;
}

Reply giftBroadcast(const Request& request, Context& context) {
  if (request.uid.empty() || request.uid.find('/') != std::string::npos)
    return Reply::text(400, "missing uID", "missing or reserved uID");
  const std::string* friendsText = request.field("friends");
  auto friends = friendsText ? eng::json::parse(*friendsText) : std::nullopt;
  if (!friends || !friends->is_array()) return Reply::text(400, "bad friends", "friends is not a JSON array");
  const std::string from = giftSender(context, request.uid);
  const std::int64_t now = context.now();
  json::array sent;
  for (const json::value& id : friends->as_array()) {
    if (!id.is_string()) continue;
    const std::optional<std::string> receiver = giftReceiver(context, std::string(id.as_string()));
    if (!receiver || *receiver == request.uid) continue;
    const bool stored = changeCopy(context, *receiver, [&](json::object& doc) {
      auto held = heldGifts(doc);
      json::object gift;
      gift["from"] = from;
      gift["time"] = now;
      held.emplace_back(nextGiftKey(held), std::move(gift));
      storeGifts(doc, std::move(held));
    });
    if (stored) sent.emplace_back(id.as_string());
  }
  json::object data;
  data["sent"] = std::move(sent);
  return Reply::json(WithData(std::move(data)));
}

Reply giftGrab(const Request& request, Context& context) {
  if (request.uid.empty() || request.uid.find('/') != std::string::npos)
    return Reply::text(400, "missing uID", "missing or reserved uID");
  const std::string* timeText = request.field("time");
  const std::optional<std::int64_t> upTo = timeText ? eng::json::parseInt64(*timeText) : std::nullopt;
  if (!upTo) return Reply::text(400, "bad time", "time is not a whole number");
  std::int64_t taken = 0;
  changeCopy(context, request.uid, [&](json::object& doc) {
    auto held = heldGifts(doc);
    std::erase_if(held, [&](const auto& gift) {
      const json::value* time = gift.second.as_object().if_contains("time");
      const bool due = time && eng::json::asInt64(*time) <= *upTo;
      taken += due ? 1 : 0;
      return due;
    });
    storeGifts(doc, std::move(held));
  });
  json::object data;
  data["taken"] = taken;
  return Reply::json(WithData(std::move(data)));
}

// Named registrations rather than DEVSERVER_ROUTE, whose names come from the line and may meet
// another route file's in one unit of the batched build.
const RouteRegistration giftBroadcastRoute("gift", "broadcast", giftBroadcast);
const RouteRegistration giftGrabRoute("gift", "grab", giftGrab);

}  // namespace

}  // namespace devserver
