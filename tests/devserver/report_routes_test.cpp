// The local server's support reports: each "user"/"report" is kept in the order it came, per device,
// and answered "ok"; one without its fields is refused; "user"/"reports" hands them back. The
// settings panel's pages are served too.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"
#include "support/kept_reports.h"

namespace devserver_reports {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

// Sends support reports as signed form posts and reads the server's kept list back for one device
// at a time. The clock is pinned with --time, so whole entries, their time included, can be
// compared exactly. gtest builds the fixture anew for each test, which gives every test its own
// server and lets dev-1 start without reports.
class ReportRoutes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start({"--time", "1700000000"})) << server_.error(); }
  eng::net::HttpResult send(const FieldList& fields) {
    return testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
  }
  json::value kept(const std::string& uid) { return testsupport::keptReports(server_, uid); }
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(ReportRoutes, ReportsAreKeptInOrderPerDeviceAndAnsweredOk) {
  // The ampersand and the spaces have to survive the form encoding, where a bare & would end the
  // field.
  const FieldList first = {{"ctr", "user"}, {"act", "report"}, {"uID", "dev-1"}, {"aka", "Ann"},
                           {"email", "ann@mail.org"}, {"msg", "the hen is lost & found"}};
  auto r = send(first);
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text, "ok");
  ASSERT_TRUE(send({{"ctr", "user"}, {"act", "report"}, {"uID", "dev-1"}, {"aka", "Ann"}, {"email", "ann@mail.org"},
                    {"msg", "second"}})
                  .ok);
  // This report leaves out aka, which is allowed: it is kept as an empty string.
  ASSERT_TRUE(send({{"ctr", "user"}, {"act", "report"}, {"uID", "dev-2"}, {"email", "b@c"}, {"msg", "other"}}).ok);
  EXPECT_EQ(kept("dev-1"), json::parse(R"([
    {"aka": "Ann", "email": "ann@mail.org", "msg": "the hen is lost & found", "time": 1700000000},
    {"aka": "Ann", "email": "ann@mail.org", "msg": "second", "time": 1700000000}])"));
  EXPECT_EQ(kept("dev-2"), json::parse(R"([{"aka": "", "email": "b@c", "msg": "other", "time": 1700000000}])"));
  EXPECT_EQ(kept("dev-3"), json::array()) << "none sent";
}

TEST_F(ReportRoutes, AReportWithoutItsFieldsIsRefused) {
  const struct {
    const char* name;
    FieldList fields;
  } cases[] = {
      {"no uID", {{"ctr", "user"}, {"act", "report"}, {"email", "a@b"}, {"msg", "hello"}}},
      {"no email", {{"ctr", "user"}, {"act", "report"}, {"uID", "dev-1"}, {"msg", "hello"}}},
      {"no msg", {{"ctr", "user"}, {"act", "report"}, {"uID", "dev-1"}, {"email", "a@b"}}},
  };
  // Each case lacks one needed field; the check after the loop shows that none of the three left a
  // partial entry.
  for (const auto& c : cases) {
    auto r = send(c.fields);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.status, 400) << c.name;
  }
  EXPECT_EQ(kept("dev-1"), json::array());
}

TEST_F(ReportRoutes, TheSettingsPagesAreServed) {
  for (const char* page : {"/community", "/developer", "/privacy"}) {
    auto r = testsupport::getAndWait(client_, server_.url(page));
    EXPECT_TRUE(r.ok) << page;
    // page + 1 skips the leading slash, so the body of /privacy must contain the word "privacy".
    EXPECT_NE(r.text.find(page + 1), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace devserver_reports
