// The statistics a device uploads, and its order reports.
//
// "statistics"/"costs", "sessions", "crafts" and "advertising" carry one section of one day:
// "data" is the JSON {day: {section: counters}} gzipped, in Base64 with "-" and "_" for "+" and "/".
// The developer's "statistics"/"test" carries a text gzipped in plain Base64. "orders"/"set" carries
// an order report's JSON in "order". What each device sent is kept in a row of its own,
// "stat/<uID>" -> {"days": {day: {section: counters}}, "sent": [{"act", "index", "data"}],
// "tests": [...], "orders": [...]}: a day's counters sent again are added to those kept, and "sent"
// lists the section requests as they came. "statistics"/"read" hands the row back (for tests and
// the developer); the client never sends it.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/net/codec.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr std::string_view kStatisticsRowPrefix = "stat/";

// The act a section is sent with ("" for one that is never sent).
std::string_view actOf(std::string_view section) {
  if (section == "total" || section == "actions" || section == "objects") return "costs";
  if (section == "session") return "sessions";
  if (section == "crafts") return "crafts";
  if (section == "rewardedvideo") return "advertising";
  return "";
}

// The gzipped text of a Base64 field; URL-SAFE reads "-" and "_" as "+" and "/".
std::optional<std::string> unpack(std::string text, bool urlSafe) {
  if (urlSafe) {
    std::replace(text.begin(), text.end(), '-', '+');
    std::replace(text.begin(), text.end(), '_', '/');
  }
  auto bytes = eng::net::base64Decode(text);
  if (!bytes) return std::nullopt;
  return eng::net::gzipDecompress(*bytes, 16u * 1024u * 1024u);
}

// Counters sent again add to those kept; anything else that is not an object replaces them.
void addInto(json::value& kept, const json::value& sent) {
  if (kept.is_object() && sent.is_object()) {
    for (const auto& [key, value] : sent.as_object()) addInto(kept.as_object()[key], value);
    return;
  }
  if (kept.is_int64() && sent.is_int64()) {
    kept = kept.as_int64() + sent.as_int64();
    return;
  }
  kept = sent;
}

bool validUid(std::string_view uid) { return !uid.empty(); }

Reply keep(const Request& request, Context& context, const std::function<void(json::object& row)>& change) {
  bool broken = false;
  const bool stored =
      context.players().update(std::string(kStatisticsRowPrefix) + request.uid, context.now(), [&](std::string& text) {
        auto row = eng::json::parse(text);
        if (!row || !row->is_object()) {
          eng::log::error("statistics: the kept row of " + eng::log::cut(request.uid) + " is not a JSON object");
          broken = true;
          return;
        }
        change(row->as_object());
        text = json::serialize(*row);
      });
  if (!stored || broken) return Reply::text(500, "store failed", "statistics store failed");
  return Reply::text(200, "ok");
}

Reply statisticsSection(const Request& request, Context& context) {
  if (!validUid(request.uid)) return Reply::text(400, "missing uID", "missing uID");
  const std::string* data = request.field("data");
  if (!data || data->empty()) return Reply::text(400, "missing field", "missing field data");
  auto text = unpack(*data, true);
  if (!text) return Reply::text(400, "bad data", "data is not gzipped Base64");
  auto sent = eng::json::parse(*text);
  if (!sent || !sent->is_object()) return Reply::text(400, "bad data", "data is not a JSON object");
  for (const auto& [day, sections] : sent->as_object()) {
    if (!sections.is_object()) return Reply::text(400, "bad data", "a day is not an object");
    for (const auto& [section, counters] : sections.as_object())
      if (actOf(section) != request.act)
        return Reply::text(400, "bad section", "section " + std::string(section) + " is not sent as " + request.act);
  }
  return keep(request, context, [&](json::object& row) {
    json::value& days = row["days"];
    if (!days.is_object()) days = json::object();
    for (const auto& [day, sections] : sent->as_object()) addInto(days.as_object()[day], sections);
    // The requests as they came, with the client's counter: the order it sent them in.
    json::value& requests = row["sent"];
    if (!requests.is_array()) requests = json::array();
    requests.as_array().push_back(json::object{{"act", request.act}, {"index", request.index}, {"data", *data}});
  });
}

Reply statisticsTest(const Request& request, Context& context) {
  if (!validUid(request.uid)) return Reply::text(400, "missing uID", "missing uID");
  const std::string* data = request.field("data");
  if (!data) return Reply::text(400, "missing field", "missing field data");
  auto text = unpack(*data, false);
  if (!text) return Reply::text(400, "bad data", "data is not gzipped Base64");
  const std::string* pay = request.field("pay");
  return keep(request, context, [&](json::object& row) {
    json::value& tests = row["tests"];
    if (!tests.is_array()) tests = json::array();
    tests.as_array().push_back(json::object{{"data", *text}, {"pay", pay ? *pay : std::string()}});
  });
}

Reply ordersSet(const Request& request, Context& context) {
  if (!validUid(request.uid)) return Reply::text(400, "missing uID", "missing uID");
  const std::string* order = request.field("order");
  auto parsed = order ? eng::json::parse(*order) : std::nullopt;
  if (!parsed || !parsed->is_object()) return Reply::text(400, "bad order", "order is not a JSON object");
  const std::string* level = request.field("level");
  return keep(request, context, [&](json::object& row) {
    json::value& orders = row["orders"];
    if (!orders.is_array()) orders = json::array();
    orders.as_array().push_back(json::object{{"level", level ? *level : std::string()}, {"order", *parsed}});
  });
}

Reply statisticsRead(const Request& request, Context& context) {
  if (!validUid(request.uid)) return Reply::text(400, "missing uID", "missing uID");
  auto text = context.players().document(std::string(kStatisticsRowPrefix) + request.uid);
  auto row = text ? eng::json::parse(*text) : std::nullopt;
  return Reply::json(WithData(row && row->is_object() ? row->as_object() : json::object()));
}

}  // namespace

DEVSERVER_ROUTE("statistics", "costs", statisticsSection);
DEVSERVER_ROUTE("statistics", "sessions", statisticsSection);
DEVSERVER_ROUTE("statistics", "crafts", statisticsSection);
DEVSERVER_ROUTE("statistics", "advertising", statisticsSection);
DEVSERVER_ROUTE("statistics", "test", statisticsTest);
DEVSERVER_ROUTE("statistics", "read", statisticsRead);
DEVSERVER_ROUTE("orders", "set", ordersSet);

}  // namespace devserver
