// The local server's floors tower: "boost" sets the tower's kicks to its floor's need, read from the
// record the client pushed and the game's configuration (--config); "grow" needs those kicks, empties
// the floor's guests and moves the record on; an unknown tower, one on no floor and a floor short of
// kicks are refused under "data"."error". A later push of the records keeps what the server counted.
// The material tower's "mkick" adds the kicks its material is worth and pays the scripted bonus; its
// "boost" and "grow" count its levels from 0.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_floors {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

// Two construction levels, floors needing 5 and 12 kicks.
// The material tower 2895: levels needing 5 and 12 kicks; wood (50) worth 2 kicks, stone (51) 3.
constexpr const char* kConfig = R"({"storage": {"2890": {"type": "Floors",
  "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}},
  "tower": {"1": {"c": 5, "t": "a"}, "2": {"c": "12", "t": "b"}}, "treasure": "done"},
  "2895": {"type": "Mfloors", "tower": {"1": {"c": 5, "t": "a"}, "2": {"c": 12, "t": "b"}}, "treasure": "done",
           "mkicks": {"50": {"t": "1", "c": "3", "k": "2"}, "51": {"t": "2", "c": "1", "k": "3"}}}}})";

class FloorsRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = std::filesystem::temp_directory_path() / ("floors_routes_" + std::to_string(::getpid()) + ".json");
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
  // The tower's record as the client pushes it after a change.
  void push(int level, const char* id = "7", const char* sid = "2890") {
    json::object record{{"sid", sid}, {"id", std::stoi(id)}, {"level", level}, {"capacity", 0}};
    json::object data{{"worlds", json::object{{"81", json::object{{"units", json::object{{id, record}}}}}}}};
    answer({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", "dev-a"}, {"data", json::serialize(data)}});
  }
  static FieldList tower(const char* act, const char* id = "7", const char* sid = "2890") {
    return {{"ctr", "floors"}, {"act", act}, {"uID", "dev-a"}, {"id", id}, {"wID", "81"}, {"sID", sid}};
  }
  json::value unitEntry() {
    const json::value profile = answer({{"ctr", "sync"}, {"act", "pop"}, {"uID", "dev-a"}});
    return profile.at("data").at("json").at("worlds").at("81").at("units").at("7");
  }
  // A friend's kick as the guests' route will count it: raises the stored count and lists the guest.
  void kickedBy(const char* guest, int kicks) {
    json::object entry = unitEntry().as_object();
    entry["kicks"] = kicks;
    entry["guests"] = json::object{{guest, 1}};
    json::object data{{"worlds", json::object{{"81", json::object{{"units", json::object{{"7", entry}}}}}}}};
    answer({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", "dev-a"}, {"data", json::serialize(data)}});
  }

  static FieldList mkick(const char* material, const char* id = "7", const char* uid = "dev-a") {
    return {{"uID", uid}, {"wID", "81"}, {"sID", "2895"}, {"id", id}, {"mID", material}, {"act", "mkick"}, {"ctr", "mfloors"}};
  }
  static FieldList mtower(const char* act) {
    return {{"ctr", "mfloors"}, {"act", act}, {"uID", "dev-a"}, {"id", "7"}, {"wID", "81"}, {"sID", "2895"}};
  }

  std::filesystem::path config_;
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(FloorsRoutes, BoughtKicksFillTheFloorAndGrowingMovesOn) {
  push(2);  // floor 0
  EXPECT_EQ(answer(tower("boost")), json::parse(R"({"data": {"kicks": 5, "level": 2}})"));
  EXPECT_EQ(unitEntry().at("kicks"), 5);
  kickedBy("friend-b", 5);
  EXPECT_EQ(answer(tower("grow")), json::parse(R"({"data": {"kicks": 5, "level": 3}})"));
  EXPECT_EQ(unitEntry().at("guests"), json::object()) << "the friends of the grown floor are gone";
  EXPECT_EQ(unitEntry().at("level"), 3);
  // The client's push of the grown record keeps the server's count: floor 1 counts on from 5.
  push(3);
  EXPECT_EQ(unitEntry().at("kicks"), 5);
  EXPECT_EQ(answer(tower("grow")).at("data").at("error"), "the floor has 5 of its 12 kicks");
  EXPECT_EQ(answer(tower("boost")).at("data").at("kicks"), 12);
  EXPECT_EQ(answer(tower("grow")).at("data").at("level"), 4);
  // All floors grown: the final step needs no kicks; after it there is nothing left to grow.
  EXPECT_EQ(answer(tower("boost")).at("data").as_object().count("error"), 1u);
  EXPECT_EQ(answer(tower("grow")).at("data").at("level"), 5);
  EXPECT_EQ(answer(tower("grow")).at("data").as_object().count("error"), 1u);
}

TEST_F(FloorsRoutes, RefusalsAndMalformedRequests) {
  push(1);  // still under construction
  push(2, "8");
  const struct {
    const char* what;
    FieldList fields;
  } refused[] = {
      {"a tower under construction", tower("boost")},
      {"growing a tower under construction", tower("grow")},
      {"a placement the server does not know", tower("grow", "9")},
      {"another item than the record's", tower("boost", "8", "3180")},
      {"an item the configuration lacks", tower("grow", "8", "404")},
      {"a floor short of kicks", tower("grow", "8")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const json::value a = answer(c.fields);
    ASSERT_TRUE(a.is_object());
    EXPECT_TRUE(a.at("data").as_object().contains("error")) << a;
  }
  FieldList noId = tower("boost");
  noId.erase(noId.begin() + 3);
  auto r = testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(noId));
  EXPECT_EQ(r.status, 400);
}

TEST_F(FloorsRoutes, MaterialKicksAddTheirWorthAndPayTheBonusUntilTheLevelIsFull) {
  push(0, "7", "2895");
  push(0, "8", "2895");
  const json::value first = answer(mkick("50"));
  EXPECT_EQ(first.at("data").at("kicks"), 2);
  EXPECT_EQ(first.at("data").at("bonus"), json::parse(R"({"3": {"5": 1}})")) << "a few coins by default";
  EXPECT_EQ(answer(mkick("51")).at("data").at("kicks"), 5);
  EXPECT_EQ(unitEntry().at("kicks"), 5);
  EXPECT_EQ(answer(mkick("50", "8")).at("data").at("kicks"), 2) << "each tower counts its own";
  const struct {
    const char* what;
    FieldList fields;
  } refused[] = {
      {"the level has its kicks", mkick("50")},
      {"a material the tower does not take", mkick("3", "8")},
      {"a placement the server does not know", mkick("50", "9")},
      {"another player's tower", mkick("50", "8", "dev-b")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(answer(c.fields).at("data").as_object().contains("error"));
  }
  // Growing counts the levels from 0; the count runs on.
  EXPECT_EQ(answer(mtower("grow")).at("data").at("level"), 1);
  push(1, "7", "2895");
  EXPECT_EQ(answer(mkick("51")).at("data").at("kicks"), 8);
  EXPECT_EQ(answer(mtower("boost")).at("data").at("kicks"), 12);
  EXPECT_EQ(answer(mtower("grow")).at("data").at("level"), 2);
  EXPECT_EQ(answer(mtower("grow")).at("data").at("level"), 3) << "the final step";
  EXPECT_TRUE(answer(mtower("grow")).at("data").as_object().contains("error"));
}

TEST(FloorsRoutesData, TheKickBonusIsScriptedInTheDataFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("mkick_bonus_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << kConfig;
  std::ofstream(dir / "mkick_bonus.json") << R"({"45": {"2": 1}, "3": {"10": 1}})";
  testsupport::DevServerProcess server;
  ASSERT_TRUE(server.start({"--config", (dir / "config.json").string(), "--data", dir.string()})) << server.error();
  eng::net::HttpClient client;
  json::object record{{"sid", "2895"}, {"id", 7}, {"level", 0}};
  json::object data{{"worlds", json::object{{"81", json::object{{"units", json::object{{"7", record}}}}}}}};
  testsupport::postAndWait(client, server.url("/"),
                           testsupport::signedBody({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", "dev-a"},
                                                    {"data", json::serialize(data)}}));
  auto r = testsupport::postAndWait(client, server.url("/"),
                                    testsupport::signedBody({{"uID", "dev-a"}, {"wID", "81"}, {"sID", "2895"}, {"id", "7"},
                                                             {"mID", "50"}, {"act", "mkick"}, {"ctr", "mfloors"}}));
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(json::parse(r.text).at("data").at("bonus"), json::parse(R"({"45": {"2": 1}, "3": {"10": 1}})"));
  server.stop();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace devserver_floors
