// The local server's farm contest: points added from the contest's source, places best first,
// pages of 20, and after the end one payment of each category's tier.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_farm_contest {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;
using testsupport::FieldList;

constexpr long long kEnd = 2114380800;  // the built-in contest's end

// Each test gets its own server process, so points sent in one test don't reach another. Process
// id in the file name keeps parallel runs from sharing a clock offset.
class FarmContestRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    offset_ = fs::temp_directory_path() / ("farm_contest_routes_" + std::to_string(::getpid()));
    // The offset starts at 0, so the server's clock begins at 1800000000, before kEnd.
    // pastTheEnd() later rewrites this same file while the server runs.
    std::ofstream(offset_) << 0;
    ASSERT_TRUE(server_.start({"--time", "1800000000", "--clock-offset-file", offset_.string()})) << server_.error();
  }
  void TearDown() override { fs::remove(offset_); }
  // Posts one signed request and returns the reply's "data". A caller that expects a status other
  // than 200 gets a null value back, as does one whose request failed, so nothing may be read out
  // of it then.
  json::value send(const std::string& act, const std::string& uid, FieldList more = {}, int status = 200) {
    FieldList f = {{"ctr", "rating"}, {"act", act}, {"uID", uid}, {"fk", "fb-" + uid}, {"rID", "1"}};
    f.insert(f.end(), more.begin(), more.end());
    auto r = testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(f));
    EXPECT_EQ(r.status, status) << act << " " << r.text;
    return r.ok && status == 200 ? json::parse(r.text).at("data") : json::value();
  }
  // Every request counts again, so repeating a mission adds its points each time: three rounds of
  // a 12-point mission give 36.
  void complete(const std::string& uid, const std::string& category, const std::string& mission, int times = 1) {
    for (int i = 0; i < times; ++i) send("sendmaterials", uid, {{"mID", category}, {"tID", mission}});
  }
  // Writes 2114380800 - 1800000000 + 1 = 314380801, which puts the clock one second past the end.
  // The temporary stream closes at the end of the statement, so the number is in the file before
  // the next request goes out.
  void pastTheEnd() { std::ofstream(offset_) << (kEnd - 1800000000 + 1); }

  fs::path offset_;
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(FarmContestRoutes, PointsComeFromTheContestAndPlacesAreBestFirst) {
  const json::value sent = send("sendmaterials", "a", {{"mID", "2"}, {"tID", "2"}});
  EXPECT_EQ(sent, json::parse(R"({"points": 25, "mID": "2", "tID": "2"})")) << "the dairy's cheese mission";
  complete("b", "2", "1", 3);  // 36
  complete("c", "2", "4");     // 6
  const struct {
    const char* uid;
    int place, points;
  } cases[] = {{"b", 1, 36}, {"a", 2, 25}, {"c", 3, 6}, {"d", 0, 0}};
  // Points arrived in the order a, b, c, yet the places follow the totals 36, 25, 6. Player "d"
  // sent nothing and gets place 0 with 0 points, not an error.
  for (const auto& c : cases) {
    const json::value info = send("getplayerinfo", c.uid, {{"mID", "2"}});
    EXPECT_EQ(info.at("place"), c.place) << c.uid;
    EXPECT_EQ(info.at("info").at("points"), c.points) << c.uid;
  }
  EXPECT_EQ(send("getplayerinfo", "b", {{"mID", "1"}}).at("place"), 0) << "each category has its own table";
  send("sendmaterials", "a", {{"mID", "2"}, {"tID", "9"}}, 400);
}

TEST_F(FarmContestRoutes, PagesHoldTwentyRowsBestFirst) {
  // Player p0 gets 10 points and p24 gets 250, all totals different, so no tie can blur the order.
  // Page 1 then runs from p24 down to p5, and page 2 holds p4 to p0.
  for (int i = 0; i < 25; ++i) complete("p" + std::to_string(i), "1", "1", i + 1);  // 10 points a time
  const json::value first = send("topplayers", "p0", {{"mID", "1"}, {"page", "1"}});
  const json::object& rows = first.at("result").as_object();
  // Must be fatal: the lines below dereference rows.begin(). The object keeps the order of the
  // reply's text, so its first member is the best row.
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.begin()->value().at("id"), "p24:fb-p24");
  EXPECT_EQ(rows.begin()->value().at("data").at("points"), 250);
  EXPECT_EQ(rows.begin()->value().at("name"), "user") << "no profile pushed";
  EXPECT_EQ(first.at("page"), 1);
  EXPECT_EQ(send("topplayers", "p0", {{"mID", "1"}, {"page", "2"}}).at("result").as_object().size(), 5u);
  // A page beyond the last row answers with an empty object.
  EXPECT_TRUE(send("topplayers", "p0", {{"mID", "1"}, {"page", "3"}}).at("result").as_object().empty());
}

TEST_F(FarmContestRoutes, AfterTheEndEachCategoryPaysItsTierOnce) {
  complete("a", "1", "3");     // harvest: 20, first
  complete("b", "1", "1");     // harvest: 10, second
  complete("a", "3", "4");     // workshop: 12
  EXPECT_EQ(send("cantakereward", "a", {{"mID", "1"}}).at("result"), false) << "the contest still runs";
  pastTheEnd();
  EXPECT_EQ(send("cantakereward", "a", {{"mID", "1"}}).at("result"), true);
  EXPECT_EQ(send("cantakereward", "z", {{"mID", "1"}}).at("result"), false) << "no points, no reward";
  // Asking with category 1 also pays category 3, where "a" leads with 12 points. The result is
  // keyed by category and leaves out category 2, where "a" has none.
  const json::value paid = send("getreward", "a", {{"mID", "1"}});
  EXPECT_EQ(paid.at("result"), json::parse(R"({"1": {"place": 1, "reward": {"5": 20, "3": 1000}},
                                                "3": {"place": 1, "reward": {"5": 20, "3": 1000}}})"));
  EXPECT_EQ(send("cantakereward", "a", {{"mID", "1"}}).at("result"), false) << "taken";
  EXPECT_TRUE(send("getreward", "a", {{"mID", "1"}}).at("result").as_object().empty()) << "paid once";
}

// Starts its own server because the fixture's has no stall options.
TEST(FarmContestRoutesHeld, TheRewardsOfAnAskerWhoHungUpWaitForTheNextAsk) {
  const fs::path offset = fs::temp_directory_path() / ("farm_contest_held_" + std::to_string(::getpid()));
  std::ofstream(offset) << 0;
  testsupport::DevServerProcess server;
  ASSERT_TRUE(server.start({"--time", "1800000000", "--clock-offset-file", offset.string(), "--stall-ms", "800",
                            "--stall-route", "rating/getreward"}))
      << server.error();
  eng::net::HttpClient client;
  // Unlike send(), this returns the raw reply and takes a time limit, since one request here is
  // meant to time out.
  const auto ask = [&](const std::string& act, FieldList more, std::chrono::milliseconds wait) {
    FieldList f = {{"ctr", "rating"}, {"act", act}, {"uID", "a"}, {"fk", "fb-a"}, {"rID", "1"}};
    f.insert(f.end(), more.begin(), more.end());
    return testsupport::postAndWait(client, server.url("/"), testsupport::signedBody(f), eng::net::kFormContentType, wait);
  };
  ASSERT_TRUE(ask("sendmaterials", {{"mID", "1"}, {"tID", "3"}}, std::chrono::seconds(5)).ok);
  std::ofstream(offset) << (kEnd - 1800000000 + 1);
  // The server holds this reply for 800 ms while the client waits only 200 ms.
  EXPECT_FALSE(ask("getreward", {{"mID", "1"}}, std::chrono::milliseconds(200)).ok) << "the player gave up waiting";
  // The second ask may go out only after the server has noticed the hang-up; sooner, it could
  // overlap the first.
  ASSERT_TRUE(server.waitForOutput("no longer waits", std::chrono::seconds(5)));
  const auto again = ask("getreward", {{"mID", "1"}}, std::chrono::seconds(5));
  ASSERT_TRUE(again.ok) << again.text;
  EXPECT_EQ(json::parse(again.text).at("data").at("result").at("1").at("place"), 1) << "the rewards come with the next ask";
  fs::remove(offset);
}

}  // namespace
}  // namespace devserver_farm_contest
