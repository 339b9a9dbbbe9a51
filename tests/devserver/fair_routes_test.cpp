// The local server's fair: "open" keeps the running view and starts its kicks and guests afresh
// unless the view is the one stored (the owner's re-announcement); "boost" sets the kicks to the
// running form's need; "storage" ends the fair and is refused while its kicks are short; a view
// the configuration's fair lacks, and a fair with nothing running, are refused under "data"."error".
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_fair {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

// Two forms needing 5 and 10 kicks.
constexpr const char* kConfig = R"({"storage": {"2867": {"type": "Fair",
  "form": {"req": [{"n": "A", "c": "5", "s": "7", "tr": "a"}, {"n": "B", "c": 10, "s": "9", "tr": "b"}],
           "obj": [{"10": "1"}, {"11": "1"}]}}}})";

class FairRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = std::filesystem::temp_directory_path() / ("fair_routes_" + std::to_string(::getpid()) + ".json");
    std::ofstream(config_) << kConfig;
    ASSERT_TRUE(server_.start({"--time", "1700000000", "--config", config_.string()})) << server_.error();
  }
  void TearDown() override {
    server_.stop();
    std::filesystem::remove(config_);
  }
  json::value answer(const FieldList& fields) {
    auto r = testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
    EXPECT_TRUE(r.ok) << r.status << " " << r.text;
    return r.ok ? json::parse(r.text) : json::value();
  }
  static FieldList fair(const char* act, const char* view = nullptr) {
    FieldList f = {{"ctr", "fair"}, {"act", act}, {"uID", "dev-a"}, {"id", "7"}, {"wID", "81"}, {"sID", "2867"}};
    if (view) f.emplace_back("view", view);
    return f;
  }
  json::value entry() {
    const json::value profile = answer({{"ctr", "sync"}, {"act", "pop"}, {"uID", "dev-a"}});
    return profile.at("data").at("json").at("worlds").at("81").at("units").at("7");
  }
  // Friends' kicks as the guests' route counts them.
  void kickedBy(const char* guest, int kicks) {
    json::object e = entry().as_object();
    e["kicks"] = kicks;
    e["guests"] = json::object{{guest, 1}};
    json::object data{{"worlds", json::object{{"81", json::object{{"units", json::object{{"7", e}}}}}}}};
    answer({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", "dev-a"}, {"data", json::serialize(data)}});
  }
  static bool refused(const json::value& a) { return a.is_object() && a.at("data").as_object().contains("error"); }

  std::filesystem::path config_;
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(FairRoutes, AnOpenedViewCountsFromNothingAndItsReannouncementKeepsTheKicks) {
  EXPECT_EQ(answer(fair("open", "1")), json::parse(R"({"data": {}})"));
  EXPECT_EQ(entry().at("view"), 1);
  EXPECT_EQ(entry().at("kicks"), 0);
  kickedBy("friend-b", 3);
  answer(fair("open", "1"));
  EXPECT_EQ(entry().at("kicks"), 3) << "the same view again keeps its kicks";
  EXPECT_EQ(entry().at("guests").as_object().size(), 1u);
  EXPECT_TRUE(refused(answer(fair("storage")))) << "3 of 5 kicks";
  EXPECT_EQ(entry().at("view"), 1);
  EXPECT_FALSE(refused(answer(fair("boost"))));
  EXPECT_EQ(entry().at("kicks"), 5) << "bought up to the form's need";
  EXPECT_FALSE(refused(answer(fair("storage"))));
  EXPECT_EQ(entry().at("view"), 0);
  EXPECT_EQ(entry().at("kicks"), 0);
  EXPECT_EQ(entry().at("guests"), json::object());
  EXPECT_TRUE(refused(answer(fair("boost")))) << "no fair runs";
  EXPECT_TRUE(refused(answer(fair("storage"))));

  // A new view after another one starts afresh.
  answer(fair("open", "1"));
  kickedBy("friend-c", 4);
  answer(fair("open", "2"));
  EXPECT_EQ(entry().at("view"), 2);
  EXPECT_EQ(entry().at("kicks"), 0);
  EXPECT_EQ(entry().at("guests"), json::object());
}

TEST_F(FairRoutes, AViewTheFairLacksIsRefusedAndABadOneIsMalformed) {
  EXPECT_TRUE(refused(answer(fair("open", "3"))));
  FieldList other = fair("open", "1");
  other[5].second = "404";
  EXPECT_TRUE(refused(answer(other)));
  for (const char* bad : {"0", "-1", "x", ""}) {
    SCOPED_TRACE(bad);
    auto r = testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fair("open", bad)));
    EXPECT_EQ(r.status, 400);
  }
}

}  // namespace
}  // namespace devserver_fair
