// The castle's own messages: "Castle"/"view" keeps the view shown (counted from 1) in the castle's
// record of the player's document, "worlds".<wID>."units".<id>."view", where a visiting friend reads
// it; "castle"/"open" (the view paid for) needs nothing kept and is only acknowledged;
// "castle"/"storage" (the owner collects the tribute) sets the record's "tribute"."3" back to 0, and
// is refused for a castle the server keeps no record of.
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <charconv>
#include <optional>
#include <string>

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/unit_record.h"

namespace devserver {
namespace {

namespace json = boost::json;

Reply castleView(const Request& request, Context& context) {
  if (std::optional<Reply> missing = MissingField(request, {"uID", "wID", "sID", "id", "view"})) return *missing;
  const std::string& text = *request.field("view");
  std::int64_t view = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), view);
  if (ec != std::errc() || end != text.data() + text.size() || view < 1)
    return Reply::text(400, "bad view", "the view is not a number from 1");
  const std::string sid = *request.field("sID");
  return UpdateUnitRecord(request, context, "castle view", [&](json::object& entry) {
    entry["view"] = view;
    entry["sid"] = sid;
    return std::string();
  });
}

Reply castleOpen(const Request&, Context&) { return Reply::json(WithData({})); }

Reply refused(const std::string& why) {
  json::object reply;
  reply["data"] = json::object{{"error", why}};
  return Reply::json(json::serialize(reply));
}

Reply castleStorage(const Request& request, Context& context) {
  for (const char* name : {"uID", "wID", "sID", "id"}) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  bool broken = false, known = false;
  bool stored = context.players().update(request.uid, context.now(), [&](std::string& doc_text) {
    json::error_code perr;
    json::value doc = json::parse(doc_text, perr);
    if (perr || !doc.is_object()) {
      if (!doc_text.empty()) {
        eng::log::error("castle storage: the stored document of " + request.uid + " is not a JSON object");
        broken = true;
      }
      return;
    }
    json::object* entry = nullptr;
    if (json::value* worlds = doc.as_object().if_contains("worlds"); worlds && worlds->is_object())
      if (json::value* w = worlds->as_object().if_contains(world); w && w->is_object())
        if (json::value* units = w->as_object().if_contains("units"); units && units->is_object())
          if (json::value* e = units->as_object().if_contains(placement); e && e->is_object()) entry = &e->as_object();
    if (!entry) return;
    known = true;
    ObjectAt(*entry, "tribute")["3"] = 0;
    doc_text = json::serialize(doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!known) return refused("no such castle");
  return emptyData();
}

}  // namespace

DEVSERVER_ROUTE("Castle", "view", castleView);
DEVSERVER_ROUTE("castle", "open", castleOpen);
DEVSERVER_ROUTE("castle", "storage", castleStorage);

}  // namespace devserver
