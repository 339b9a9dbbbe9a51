// The local server's guest routes: "<type>"/"kick" counts a guest's kick in the owner's record of the
// floors tower (1), the fair (1) or the material tower ("kicks".<mID>."k"), lists the guest and answers
// the count and the reward; "Castle"/"tribute" finds the owner by social id, adds the day's coins
// and marks the guest until midnight. Filled floors and forms, a tribute at the limit or paid today
// and unknown units are refused; the built-in friend "1" can be helped without any push.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_guests {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

// Plays a guest who helps in another player's world: a test pushes the owner's buildings, sends
// kicks or tributes and then reads the owner's save back, so that both the answer and the stored
// record are checked. The push has to come first, since dev-a's buildings are known from it alone.
// The clock is fixed here so that the tribute's midnight mark can be worked out beforehand.
constexpr std::int64_t kNow = 1700000000;
// Integer division drops the time of day: 1700000000 / 86400 is 19675, and 19676 * 86400 gives
// 1700006400, the next UTC midnight.
constexpr std::int64_t kNextMidnight = (kNow / 86400 + 1) * 86400;

// A floors tower (two construction levels, floors of 3 and 12 kicks), a fair (one construction level,
// forms of 2 and 9 kicks), a material tower whose planks are worth 2 kicks, and a castle whose two
// views take 15 and 40 coins of tribute.
constexpr const char* kConfig = R"({"storage": {
  "3": {"type": "Material"}, "5": {"type": "Material"}, "11": {"type": "Material"},
  "2890": {"type": "Floors", "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}},
           "tower": {"1": {"c": 3, "t": "a"}, "2": {"c": "12", "t": "b"}}},
  "3300": {"type": "Fair", "devel": {"obj": {"1": {"3": 10}}},
           "form": {"req": [{"c": "2"}, {"c": "9"}], "kicks": [{"11": {"c": "1", "t": "1"}}, {"11": {"c": "2", "t": "1"}}]}},
  "3400": {"type": "MFloors",
           "tower": {"1": {"c": 5, "t": "a"}}, "kicks": {"70": {"t": "1", "c": "3", "k": "2"}, "5": {"t": "2", "c": "1", "k": "0"}}},
  "2866": {"type": "Castle", "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}},
           "form": {"req": [{"l": "15"}, {"l": "40"}],
                    "view": [{"1": {"sid": "51", "cnt": "1"}}, {"1": {"sid": "51", "cnt": "2"}, "2": {"sid": "70", "cnt": "2"}}]}}}})";

class GuestRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string tag = std::to_string(::getpid());
    config_ = std::filesystem::temp_directory_path() / ("guest_routes_" + tag + ".json");
    dir_ = std::filesystem::temp_directory_path() / ("guest_routes_data_" + tag);
    std::filesystem::create_directories(dir_);
    std::ofstream(config_) << kConfig;
    ASSERT_TRUE(server_.start({"--time", std::to_string(kNow), "--config", config_.string(), "--data", dir_.string()}))
        << server_.error();
  }
  void TearDown() override {
    // The process ends before its files go, so it cannot be using them while they are removed.
    server_.stop();
    std::filesystem::remove(config_);
    std::filesystem::remove_all(dir_);
  }
  // A refusal by the game's rules arrives as HTTP success and passes the check here; callers tell
  // it apart with Refused().
  json::value answer(const FieldList& fields) {
    auto r = testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
    EXPECT_TRUE(r.ok) << r.status << " " << r.text;
    return r.ok ? json::parse(r.text) : json::value();
  }
  // Owner "dev-a" (linked to social id "fb-a") with its buildings' records as a full push sends them.
  void push(const json::object& units) {
    json::object data{{"user", json::object{{"uID", "dev-a"}, {"fk", "fb-a"}, {"level", 10}}},
                      {"worlds", json::object{{"81", json::object{{"units", units}}}}}};
    answer({{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-a"}, {"data", json::serialize(data)}});
  }
  // The fixed keys are written last and win over the same keys in extra.
  static json::object record(const char* sid, int id, int level, json::object extra = {}) {
    extra["sid"] = sid;
    extra["id"] = id;
    extra["level"] = level;
    return extra;
  }
  // uID names the owner of the building and guest the one who kicks. The order of the fields
  // counts: a test below drops guest by its index.
  static FieldList kick(const char* ctr, const char* id, const char* sid, const char* material = "11",
                        const char* guest = "dev-b", const char* owner = "dev-a", const char* world = "81") {
    return {{"ctr", ctr}, {"act", "kick"}, {"uID", owner}, {"wID", world}, {"sID", sid},
            {"id", id}, {"guest", guest}, {"mID", material}};
  }
  // A tribute names the owner by social id, fb-a, where kick() uses the device id dev-a.
  static FieldList tribute(const char* guest = "dev-b", const char* option = "1", const char* owner = "fb-a",
                           const char* id = "4", const char* world = "81") {
    return {{"ctr", "Castle"}, {"act", "tribute"}, {"uID", owner}, {"id", id}, {"wID", world},
            {"sID", "2866"}, {"guest", guest}, {"idx", option}};
  }
  // Reads the stored record through the owner's own read-back; a unit that is not there makes at()
  // throw.
  json::value unitEntry(const char* id, const char* uid = "dev-a") {
    const json::value profile = answer({{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}});
    return profile.at("data").at("json").at("worlds").at("81").at("units").at(id);
  }
  // The null that answer() returns on an HTTP failure is not a refusal, so such a failure cannot
  // satisfy a check for one.
  static bool Refused(const json::value& a) { return a.is_object() && a.at("data").as_object().contains("error"); }

  std::filesystem::path config_, dir_;
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(GuestRoutes, KicksCountTheirWorthListTheGuestAndStopAtTheNeed) {
  // The tower has two construction levels, so level 2 puts it at its first floor; the fair has
  // one, so level 2 means its first form. The material tower has no construction levels and takes
  // kicks from level 0.
  push({{"1", record("2890", 1, 2)}, {"2", record("3300", 2, 2)}, {"3", record("3400", 3, 0)}});
  const struct {
    const char* what;
    FieldList fields;
    const char* id;
    std::vector<int> counts;  // the answers until the need is met
  } cases[] = {
      {"the floors tower's first floor (3)", kick("floors", "1", "2890"), "1", {1, 2, 3}},
      {"the fair's first form (2)", kick("fair", "2", "3300"), "2", {1, 2}},
      {"the material tower's planks, 2 a kick (5)", kick("mfloors", "3", "3400", "70"), "3", {2, 4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A kick is taken while the count is below the need and may overshoot it: for the planks 4 is
    // below 5, so the third kick still counts and makes 6.
    for (int n : c.counts) {
      const json::value a = answer(c.fields);
      ASSERT_FALSE(Refused(a)) << a;
      EXPECT_EQ(a.at("data").at("kicks"), n);
      EXPECT_EQ(a.at("data").at("bonus"), json::parse(R"({"3": {"5": "1"}})")) << "a few coins by default";
    }
    EXPECT_TRUE(Refused(answer(c.fields))) << "a filled floor or form takes no more kicks";
    const json::value entry = unitEntry(c.id);
    EXPECT_EQ(entry.at("kicks"), c.counts.back());
    // The guest's number is the worth given, not the number of requests: three plank kicks make 6.
    EXPECT_EQ(entry.at("guests").at("dev-b"), c.counts.back()) << "the guest is listed with the kicks given";
  }
  // The data folder's reward replaces the default one.
  push({{"1", record("2890", 1, 3)}});
  // Written while the server runs, so the reward cannot be one read once at the start.
  std::ofstream(dir_ / "kickBonus.json") << R"({"bonus": {"3": {"7": 1}, "11": {"2": 1}}})";
  const json::value a = answer(kick("floors", "1", "2890"));
  EXPECT_EQ(a.at("data").at("bonus"), json::parse(R"({"3": {"7": 1}, "11": {"2": 1}})"));
  // The pushed record carried no kicks, yet the 3 counted earlier remain, and 3 + 1 gives 4.
  EXPECT_EQ(a.at("data").at("kicks"), 4) << "the running count goes on on the next floor";
}

TEST_F(GuestRoutes, KicksAtUnknownOrIdleBuildingsAreRefused) {
  push({{"1", record("2890", 1, 1)}, {"2", record("3300", 2, 1)}, {"5", record("2890", 5, 2)}});
  const struct {
    const char* what;
    FieldList fields;
  } refused[] = {
      {"a tower under construction", kick("floors", "1", "2890")},
      {"an idle fair", kick("fair", "2", "3300")},
      {"a placement the server does not know", kick("floors", "9", "2890")},
      {"another item than the record's", kick("floors", "5", "3300")},
      {"an item the configuration lacks", kick("floors", "5", "404")},
      {"a material the material tower takes no kick of", kick("mfloors", "5", "3400", "11")},
      {"another island", kick("floors", "5", "2890", "11", "dev-b", "dev-a", "112")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Refused(answer(c.fields)));
  }
  // Unit 5 is a finished tower that could take a kick, so a case wrongly counted on it would show
  // here.
  EXPECT_FALSE(unitEntry("5").as_object().contains("kicks")) << "nothing was counted";
  FieldList noGuest = kick("floors", "5", "2890");
  // Index 6 is guest in the list kick() builds. A missing field is HTTP 400, not an error inside
  // "data".
  noGuest.erase(noGuest.begin() + 6);
  EXPECT_EQ(testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(noGuest)).status, 400);
}

TEST_F(GuestRoutes, ATributeAddsTheDaysCoinsOncePerGuestUntilTheLimit) {
  push({{"4", record("2866", 4, 3, {{"view", 1}})}});  // the first view shows: limit 15
  const json::value first = answer(tribute());
  ASSERT_FALSE(Refused(first)) << first;
  EXPECT_EQ(first.at("data").at("bonus"), json::parse(R"({"3": {"5": "1"}})"));
  json::value entry = unitEntry("4");
  EXPECT_EQ(entry.at("tribute").at("3"), 10) << "10 coins by default";
  EXPECT_EQ(entry.at("friends").at("dev-b"), kNextMidnight) << "the guest is marked until the next midnight";
  EXPECT_TRUE(Refused(answer(tribute()))) << "paid today";
  // The limit is checked before the coins are added: 10 is below 15, so the second guest lifts the
  // sum to 20, and the third is turned away.
  EXPECT_FALSE(Refused(answer(tribute("dev-c"))));
  EXPECT_EQ(unitEntry("4").at("tribute").at("3"), 20);
  EXPECT_TRUE(Refused(answer(tribute("dev-d")))) << "at the limit";
  EXPECT_EQ(unitEntry("4").at("tribute").at("3"), 20);

  // The data folder sets the coins and the reward; the second view, collected empty, lets more in.
  push({{"4", record("2866", 4, 3, {{"view", 2}, {"tribute", json::object{{"3", 0}}}})}});
  std::ofstream(dir_ / "tribute.json") << R"({"coins": 3, "bonus": {"11": {"4": 1}}})";
  // Option 2 exists only in the second view. The coins now come from the file, so the emptied
  // castle holds 0 + 3 = 3.
  const json::value paid = answer(tribute("dev-e", "2"));
  EXPECT_EQ(paid.at("data").at("bonus"), json::parse(R"({"11": {"4": 1}})"));
  EXPECT_EQ(unitEntry("4").at("tribute").at("3"), 3);

  // dev-f has not paid and 3 is far below 40, so neither the day's mark nor the limit can cause
  // these refusals.
  const struct {
    const char* what;
    FieldList fields;
  } refused[] = {
      {"an option the view lacks", tribute("dev-f", "3")},
      {"an unknown social id", tribute("dev-f", "1", "fb-nobody")},
      {"an unknown castle", tribute("dev-f", "1", "fb-a", "9")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Refused(answer(c.fields)));
  }
}

TEST_F(GuestRoutes, TheBuiltInFriendsTowersAndCastleTakeKicksAndTributeWithoutAPush) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/dataJSON/game.json");
  // The game's own configuration replaces the small one before the first request; item 2895,
  // kicked below, is absent from kConfig.
  std::ofstream(config_) << in.rdbuf();
  const json::value kicked = answer(kick("floors", "12", "2890", "11", "dev-b", "1", "ZozudaIsland"));
  ASSERT_FALSE(Refused(kicked)) << kicked;
  EXPECT_EQ(kicked.at("data").at("kicks"), 3) << "the island's record held 2";
  const json::value material = answer(kick("mfloors", "14", "2895", "71", "dev-b", "1", "ZozudaIsland"));
  ASSERT_FALSE(Refused(material)) << material;
  EXPECT_EQ(material.at("data").at("kicks"), 3) << "the material tower's record held 1, a plank's kick is worth 2";
  // The built-in friend answers to "1" both as the owner in a kick and as the social id in a
  // tribute.
  const json::value paid = answer(tribute("dev-b", "1", "1", "13", "ZozudaIsland"));
  ASSERT_FALSE(Refused(paid)) << paid;
  const json::value doc = answer({{"ctr", "sync"}, {"act", "pop"}, {"uID", "1"}}).at("data").at("json");
  const json::value& units = doc.at("worlds").at("ZozudaIsland").at("units");
  // The tower's total is 3, but the guest is listed with just the one kick of its own.
  EXPECT_EQ(units.at("12").at("guests").at("dev-b"), 1);
  EXPECT_EQ(units.at("13").at("tribute").at("3"), 10);
  EXPECT_EQ(units.at("1").at("sid"), "201") << "the rest of the island came along";
}

}  // namespace
}  // namespace devserver_guests
