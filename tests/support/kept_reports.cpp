/*
 * Asks the server for a player's reports and returns the list as JSON. A failed request gives
 * null, while a reply that is not JSON or holds no list gives an empty array, so a caller can tell
 * the two apart.
 */
#include "support/kept_reports.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include "engine/net/http.h"

namespace testsupport {

boost::json::value keptReports(const DevServerProcess& server, const std::string& uid) {
  eng::net::HttpClient client;
  const auto r = postAndWait(client, server.url("/"), signedBody({{"ctr", "user"}, {"act", "reports"}, {"uID", uid}}));
  if (!r.ok) return nullptr;
  boost::system::error_code ec;
  const boost::json::value doc = boost::json::parse(r.text, ec);
  // Each step passes a null pointer on, so a missing level falls through to the empty array
  // without an exception.
  const boost::json::object* top = !ec && doc.is_object() ? &doc.as_object() : nullptr;
  const boost::json::value* data = top ? top->if_contains("data") : nullptr;
  const boost::json::value* list = data && data->is_object() ? data->as_object().if_contains("reports") : nullptr;
  return list ? *list : boost::json::value(boost::json::array());
}

}  // namespace testsupport
