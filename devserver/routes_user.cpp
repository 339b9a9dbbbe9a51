// "user" requests of the client's start-up: the clock, the online ping and the version check.
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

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

}  // namespace

DEVSERVER_ROUTE("user", "time", userTime);
DEVSERVER_ROUTE("user", "online", userOnline);
DEVSERVER_ROUTE("user", "version", userVersion);

}  // namespace devserver
