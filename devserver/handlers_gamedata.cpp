// The configuration changes ("gamedata"/"getdiff") and the offer changes ("user"/"actions"), served
// from data files in the --data folder so that tests and local play can script them:
//   gamedata_getdiff.json  the text handed back as "data"."result" (any text; it is not checked,
//                          so a test can script a broken answer), "{}" when the file is missing
//   user_actions.json      a JSON object of sections handed back as "data"."data", {} when missing
// Both files are read at every request, so a test may change them between requests.
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/router.h"
#include "devserver/settings.h"

namespace devserver {
namespace {

namespace json = boost::json;

constexpr const char* kGameDataFile = "gamedata_getdiff.json";
constexpr const char* kActionsFile = "user_actions.json";

// {"data":{"__time":<unix seconds>,"result":"<the changes as JSON text>"}}
Reply gamedataGetdiff(const Request&, Context& context) {
  json::object data;
  data["__time"] = context.now();
  data["result"] = ReadDataFile(context, kGameDataFile).value_or("{}");
  return Reply::json(WithData(std::move(data)));
}

// {"data":{"__time":<unix seconds>,"data":{<sections>}}}
Reply userActions(const Request&, Context& context) {
  json::object data;
  data["__time"] = context.now();
  json::value sections = json::object();
  if (auto text = ReadDataFile(context, kActionsFile)) {
    json::error_code ec;
    sections = json::parse(*text, ec);
    if (ec || !sections.is_object())
      return Reply::text(500, "bad data file", std::string(kActionsFile) + " is not a JSON object");
  }
  data["data"] = std::move(sections);
  return Reply::json(WithData(std::move(data)));
}

}  // namespace

DEVSERVER_ROUTE("gamedata", "getdiff", gamedataGetdiff);
DEVSERVER_ROUTE("user", "actions", userActions);

}  // namespace devserver
