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

Reply castleStorage(const Request& request, Context& context) {
  if (std::optional<Reply> missing = MissingField(request, {"uID", "wID", "sID", "id"})) return *missing;
  return UpdateUnitRecord(request, context, "castle storage", [](json::object& entry) {
    // A record made just now is no castle the server knows.
    if (entry.empty()) return std::string("no such castle");
    ObjectAt(entry, "tribute")["3"] = 0;
    return std::string();
  });
}

}  // namespace

DEVSERVER_ROUTE("Castle", "view", castleView);
DEVSERVER_ROUTE("castle", "open", castleOpen);
DEVSERVER_ROUTE("castle", "storage", castleStorage);

}  // namespace devserver
