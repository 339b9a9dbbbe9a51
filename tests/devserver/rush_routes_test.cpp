// The local server's rush rating: "user"/"sidbyuid" answers each listed player's count of the item
// from the stock of their last push; players it has never seen are left out, a stock without the
// item counts 0, and a request without its fields or with uids that are no JSON array is refused.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_rush {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

class RushRoutes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start({"--time", "1700000000"})) << server_.error(); }
  eng::net::HttpResult send(const FieldList& fields) {
    return testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
  }
  void push(const std::string& uid, const std::string& data) {
    ASSERT_TRUE(send({{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", data}}).ok);
  }
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(RushRoutes, CountsComeFromEachListedPlayersPushedStock) {
  push("dev-a", R"({"stock": {"51": 40, "3": 100}})");
  push("dev-b", R"({"stock": {"51": "12"}})");
  push("dev-c", R"({"user": {"level": 3}})");
  auto r = send({{"ctr", "user"}, {"act", "sidbyuid"}, {"uID", "me"},
                 {"uids", R"(["dev-a", "", "dev-b", "dev-c", "dev-x", "link/f1"])"}, {"sid", "51"}});
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(json::parse(r.text), json::parse(R"({"error": "0", "data": {"result": {"dev-a": 40, "dev-b": 12, "dev-c": 0}}})"));
}

TEST_F(RushRoutes, RequestsWithoutTheirFieldsAreRefused) {
  const FieldList cases[] = {
      {{"ctr", "user"}, {"act", "sidbyuid"}, {"uID", "me"}, {"sid", "51"}},
      {{"ctr", "user"}, {"act", "sidbyuid"}, {"uID", "me"}, {"uids", R"(["dev-a"])"}},
      {{"ctr", "user"}, {"act", "sidbyuid"}, {"uID", "me"}, {"uids", R"({"dev-a": 1})"}, {"sid", "51"}},
  };
  for (const FieldList& fields : cases) {
    auto r = send(fields);
    EXPECT_FALSE(r.ok) << r.text;
    EXPECT_EQ(r.status, 400);
  }
}

}  // namespace
}  // namespace devserver_rush
