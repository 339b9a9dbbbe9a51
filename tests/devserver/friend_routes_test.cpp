// The local server's friend routes: a friend's save by social id ("sync"/"pop" with "fk"), the
// player search ("invites"/"search") and the operator gifts scripted in the data folder, each handed
// out in exactly one read-back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_friends {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

// Runs friend requests against a real server process whose data folder belongs to the test. A test
// pushes one or more device saves, linked to a social id or not, then reads them back through
// ask() and checks the JSON. The operator's gifts travel another way: script() replaces a file in
// the data folder while the server runs, and ownCopy() both reads the save and uses up the gifts
// waiting for it. Calls to ownCopy() therefore change state, and their order in a test matters.
class FriendRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, but tests of one process share the name, so
    // TearDown must clear the folder or an old gift script would reach the next test.
    dir_ = std::filesystem::temp_directory_path() / ("sky_friend_routes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(server_.start({"--time", "1700000000", "--data", dir_.string()})) << server_.error();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  eng::net::HttpResult send(const FieldList& fields) {
    return testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
  }
  // A refused request gives a null value besides the recorded failure, so a caller that goes on
  // with at() throws and ends the test there.
  json::value ask(const FieldList& fields) {
    auto r = send(fields);
    EXPECT_TRUE(r.ok) << r.text;
    return r.ok ? json::parse(r.text) : json::value();
  }
  // A full push of device UID at LEVEL; FK links it to a social id when not empty.
  void push(const std::string& uid, const std::string& fk, int level, const std::string& unitSid = "100") {
    json::object user{{"uID", uid}, {"level", level}, {"photo", "aHR0cDovL3Av"}};
    if (!fk.empty()) user["fk"] = fk;
    // Boost.JSON turns a braced list of pairs that begin with a string into an object, so the
    // nested braces give worlds.81.units.1.sid.
    json::object data{{"user", user}, {"worlds", {{"81", {{"units", {{"1", {{"sid", unitSid}}}}}}}}},
                      {"quests", json::object()}};
    // ASSERT_TRUE leaves only push(), not the calling test, which runs on after the failure is
    // recorded.
    ASSERT_TRUE(send({{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", json::serialize(data)}}).ok);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next request; a former script is overwritten.
  void script(const std::string& text) { std::ofstream(dir_ / "admin_gifts.json") << text; }
  json::value ownCopy(const std::string& uid) {
    return ask({{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}}).at("data").at("json");
  }
  std::filesystem::path dir_;
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(FriendRoutes, AFriendsSaveIsTheNewestLinkedDevicesCopyAndAnUnknownFriendIsAnError) {
  push("ann-old", "fb-ann", 3, "old");
  push("ann-new", "fb-ann", 9, "new");
  const json::value copy = ask({{"ctr", "sync"}, {"act", "pop"}, {"uID", "fb-ann"}, {"fk", "fb-ann"}}).at("data").at("json");
  EXPECT_EQ(copy.at("user").at("level"), 9);
  EXPECT_EQ(copy.at("worlds").at("81").at("units").at("1").at("sid"), "new");
  // push() sends the key "quests", while the read-back names it "quest".
  EXPECT_TRUE(copy.as_object().contains("quest")) << "in the own-copy form";
  // ann-new did push a save, so its refusal shows that a device id is not accepted where a social
  // id is due.
  for (const char* unknown : {"fb-nobody", "ann-new"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(send({{"ctr", "sync"}, {"act", "pop"}, {"uID", unknown}, {"fk", unknown}}).ok)
        << "only a social id names a friend";
  }
}

TEST_F(FriendRoutes, TheSearchFindsAPlayerBySocialIdOrDevice) {
  push("cid-phone", "fb-cid", 7);
  push("dan-phone", "", 4);
  struct Case {
    const char* asked;
    const char* id;  // "" for none found
    int level;
  };
  // A linked device is answered under its social id (cid-phone gives fb-cid), an unlinked one
  // under its own id. link/fb-cid was never pushed as either kind of id, so it finds nobody
  // although it contains a known one.
  for (const Case& c : {Case{"fb-cid", "fb-cid", 7}, Case{"cid-phone", "fb-cid", 7}, Case{"dan-phone", "dan-phone", 4},
                        Case{"fb-nobody", "", 0}, Case{"", "", 0}, Case{"link/fb-cid", "", 0}}) {
    SCOPED_TRACE(c.asked);
    const json::value found = ask({{"ctr", "invites"}, {"act", "search"}, {"uID", "asker"}, {"fID", c.asked}})
                                  .at("data").at("friend");
    // Nobody found is the string "0" in place of an object, so the field checks below would throw
    // on it.
    if (*c.id == '\0') {
      EXPECT_EQ(found, "0");
      continue;
    }
    EXPECT_EQ(found.at("_id"), c.id);
    EXPECT_EQ(found.at("level"), c.level);
    EXPECT_EQ(found.at("photo"), "aHR0cDovL3Av");
  }
}

TEST_F(FriendRoutes, EachScriptedOperatorGiftIsHandedOutInOneReadBack) {
  push("eve-phone", "", 2);
  EXPECT_FALSE(ownCopy("eve-phone").at("user").as_object().contains("adminGift")) << "nothing scripted";
  script(R"({"eve-phone": [{"3": "500"}, {"5": 10}]})");
  EXPECT_EQ(ownCopy("eve-phone").at("user").at("adminGift"), json::parse(R"([{"3": "500"}, {"5": 10}])"));
  EXPECT_FALSE(ownCopy("eve-phone").at("user").as_object().contains("adminGift")) << "handed out once";
  // The first two entries were handed out before; the answer must hold just the third.
  script(R"({"eve-phone": [{"3": "500"}, {"5": 10}, {"13": 2}]})");
  EXPECT_EQ(ownCopy("eve-phone").at("user").at("adminGift"), json::parse(R"([{"13": 2}])")) << "a gift added later";
  // The friend's save never carries the operator's gifts, nor is the state row a player.
  push("eve-phone", "fb-eve", 2);
  // The fourth gift is still waiting here, so the friend's read has something it could wrongly
  // carry.
  script(R"({"eve-phone": [{"3": "500"}, {"5": 10}, {"13": 2}, {"2": 1}]})");
  EXPECT_FALSE(ask({{"ctr", "sync"}, {"act", "pop"}, {"uID", "fb-eve"}, {"fk", "fb-eve"}})
                   .at("data").at("json").at("user").as_object().contains("adminGift"));
  EXPECT_FALSE(send({{"ctr", "sync"}, {"act", "pop"}, {"uID", "admingift/eve-phone"}}).ok);
  // The read-back itself still has to succeed, as ask() inside ownCopy() checks.
  script("not json");
  EXPECT_FALSE(ownCopy("eve-phone").at("user").as_object().contains("adminGift")) << "a broken script hands nothing";
}

// Starts its own server because it needs the stall options: sync/pop is held for 800 ms and the
// first asker leaves after 200 ms. A gift may count as handed out only when its answer still has a
// listener.
TEST(FriendRoutesHeld, AnOperatorGiftWaitsForAReadBackWhoseAskerStillWaits) {
  const auto dir = std::filesystem::temp_directory_path() / ("sky_held_gifts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "admin_gifts.json") << R"({"eve-phone": [{"3": "500"}]})";
  testsupport::DevServerProcess server;
  ASSERT_TRUE(server.start({"--time", "1700000000", "--data", dir.string(), "--stall-ms", "800", "--stall-route",
                            "sync/pop"}))
      << server.error();
  eng::net::HttpClient client;
  const FieldList pop{{"ctr", "sync"}, {"act", "pop"}, {"uID", "eve-phone"}};
  ASSERT_TRUE(testsupport::postAndWait(client, server.url("/"),
                                       testsupport::signedBody({{"ctr", "sync"}, {"act", "push"}, {"uID", "eve-phone"},
                                                                {"data", R"({"user": {"level": 2}})"}}))
                  .ok);
  // The device gives up before the held answer goes out: its gift stays for the next read-back.
  EXPECT_FALSE(testsupport::postAndWait(client, server.url("/"), testsupport::signedBody(pop), eng::net::kFormContentType,
                                        std::chrono::milliseconds(200))
                   .ok);
  // The second request must not overtake the first, so the test waits until the server reports the
  // lost asker before it asks again.
  ASSERT_TRUE(server.waitForOutput("no longer waits", std::chrono::seconds(5)));
  const auto heard = testsupport::postAndWait(client, server.url("/"), testsupport::signedBody(pop));
  ASSERT_TRUE(heard.ok) << heard.text;
  EXPECT_EQ(json::parse(heard.text).at("data").at("json").at("user").at("adminGift"), json::parse(R"([{"3": "500"}])"));
  std::filesystem::remove_all(dir);
}

// The castle's view picked by its owner is what a visiting friend reads; opening a view is only
// acknowledged, and a view that is no number from 1 is refused and keeps the stored one.
TEST_F(FriendRoutes, TheCastlesPickedViewIsKeptInItsRecordAndAnOpeningIsAcknowledged) {
  push("castle-owner", "", 5);
  auto view = [&](const std::string& v) {
    return send({{"ctr", "Castle"}, {"act", "view"}, {"sID", "2866"}, {"id", "7"}, {"uID", "castle-owner"},
                 {"wID", "81"}, {"view", v}});
  };
  // push() stored only unit 1, so unit 7 is in the copy because the view request put it there.
  auto stored = [&] { return ownCopy("castle-owner").at("worlds").at("81").at("units").at("7").at("view"); };
  ASSERT_TRUE(view("2").ok);
  EXPECT_EQ(stored(), json::value(2));
  // "2x" begins with the stored number, so reading just its leading digit would leave the view at
  // 2; there only the refusal tells the difference.
  for (const char* bad : {"0", "x", "2x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(view(bad).ok);
    EXPECT_EQ(stored(), json::value(2));
  }
  // View 3 differs from the stored 2, so the last check would notice an opening that wrote its
  // view.
  const auto open = send({{"ctr", "castle"}, {"act", "open"}, {"uID", "castle-owner"}, {"id", "7"}, {"wID", "81"},
                          {"sID", "2866"}, {"view", "3"}});
  ASSERT_TRUE(open.ok) << open.text;
  EXPECT_EQ(open.text, "{\"data\":{}}");
  EXPECT_EQ(stored(), json::value(2));
}

// The owner's collect of the castle's tribute sets the coins waiting back to 0 and keeps the
// visitors; a castle the server keeps no record of is refused.
TEST_F(FriendRoutes, TheCastlesCollectEmptiesItsTributeAndAnUnknownCastleIsRefused) {
  push("castle-owner", "", 5);
  const json::object record{{"sid", "2866"}, {"tribute", {{"3", 150}}}, {"friends", {{"fb-ann", 1}, {"fb-bob", 1}}}};
  const json::object worlds{{"81", {{"units", {{"7", record}}}}}};
  ASSERT_TRUE(send({{"ctr", "sync"}, {"act", "push"}, {"uID", "castle-owner"}, {"synctype", "1"},
                    {"data", json::serialize(json::object{{"worlds", worlds}})}}).ok);
  auto collect = [&](const std::string& id) {
    return send({{"ctr", "castle"}, {"act", "storage"}, {"uID", "castle-owner"}, {"id", id}, {"wID", "81"}, {"sID", "2866"}});
  };
  const auto done = collect("7");
  ASSERT_TRUE(done.ok) << done.text;
  EXPECT_EQ(done.text, "{\"data\":{}}");
  const json::value castle = ownCopy("castle-owner").at("worlds").at("81").at("units").at("7");
  EXPECT_EQ(castle.at("tribute").at("3"), json::value(0));
  EXPECT_EQ(castle.at("friends").as_object().size(), 2u) << "the visitors stay";
  // An unknown castle is answered with HTTP success and an error under "data", unlike a bad view,
  // whose request itself fails.
  const auto unknown = collect("8");
  ASSERT_TRUE(unknown.ok) << unknown.text;
  EXPECT_TRUE(json::parse(unknown.text).at("data").as_object().contains("error")) << unknown.text;
}

}  // namespace
}  // namespace devserver_friends
