// "user" requests of the client's start-up: the clock, the online ping and the version check;
// and the support reports of the settings panel: "user"/"report" keeps "aka", "email" and "msg"
// in the row "report/<uID>" -> {"reports": [...]} and answers "ok"; "user"/"reports" hands the
// row back (for tests and the developer; the client never sends it).
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/log.h"

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/settings.h"

namespace devserver {
namespace {

namespace json = boost::json;

// {"data":{"__time":<unix seconds>,"version":{"android":"<store version>","critical":"0|1"}}}
Reply userTime(const Request&, Context& context) {
  json::object data;
  data["__time"] = context.now();
  if (context.settings().versionBlock) {
    json::object version;
    version["android"] = context.settings().storeVersion;
    version["critical"] = context.settings().storeCritical;
    data["version"] = std::move(version);
  }
  return Reply::json(WithData(std::move(data)));
}

// Only the failure marker of this reply is read; the server notes when the player was last seen.
Reply userOnline(const Request& request, Context& context) {
  if (!request.uid.empty()) context.players().touchOnline(request.uid, context.now());
  return Reply::json(WithData({}));
}

// An empty answer means "any version will do".
Reply userVersion(const Request&, Context& context) {
  if (!context.settings().appVersion) return Reply{200, "", "application/json", {}};
  json::object data;
  data["appVersion"] = *context.settings().appVersion;
  return Reply::json(WithData(std::move(data)));
}

constexpr std::string_view kReportRow = "report/";

Reply userReport(const Request& request, Context& context) {
  if (request.uid.empty()) return Reply::text(400, "missing uID", "missing uID");
  const std::string* email = request.field("email");
  const std::string* msg = request.field("msg");
  if (!email || !msg) return Reply::text(400, "missing field", "missing field email or msg");
  const std::string* aka = request.field("aka");
  bool broken = false;
  const bool stored =
      context.players().update(std::string(kReportRow) + request.uid, context.now(), [&](std::string& text) {
        auto row = eng::json::parse(text);
        if (!row || !row->is_object()) {
          eng::log::error("report: the kept row of " + eng::log::cut(request.uid) + " is not a JSON object");
          broken = true;
          return;
        }
        json::value& reports = row->as_object()["reports"];
        if (!reports.is_array()) reports = json::array();
        reports.as_array().push_back(json::object{
            {"aka", aka ? *aka : std::string()}, {"email", *email}, {"msg", *msg}, {"time", context.now()}});
        text = json::serialize(*row);
      });
  if (!stored || broken) return Reply::text(500, "store failed", "report store failed");
  return Reply::text(200, "ok");
}

Reply userReports(const Request& request, Context& context) {
  if (request.uid.empty()) return Reply::text(400, "missing uID", "missing uID");
  auto text = context.players().document(std::string(kReportRow) + request.uid);
  auto row = text ? eng::json::parse(*text) : std::nullopt;
  return Reply::json(WithData(row && row->is_object() ? row->as_object() : json::object()));
}

}  // namespace

DEVSERVER_ROUTE("user", "report", userReport);
DEVSERVER_ROUTE("user", "reports", userReports);
DEVSERVER_ROUTE("user", "time", userTime);
DEVSERVER_ROUTE("user", "online", userOnline);
DEVSERVER_ROUTE("user", "version", userVersion);

}  // namespace devserver
