// The local server's player market: a boat sent with its list is listed by "check" under its id
// with its start second, its take-home answers the cargo (goods of sold slots, coins of unsold
// ones) and ends the trip, and answers the same cargo when asked again until the boat leaves once
// more; a boat already away, a list that is not three slots and an unknown boat are refused under
// "data"."error", and a request without its fields is HTTP 400. "users" lists the boats other
// players have away, one order per player; "pbuy" sells into a slot of one of them against the
// seller's pushed stock, once, and answers that seller's sale again when it asks again.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_tradeshop {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

constexpr const char* kList =
    R"([{"sold":0,"sid":10,"count":2,"idslot":0,"cost":8},null,{"sold":0,"sid":11,"count":1,"idslot":2,"cost":6}])";

class TradeshopRoutes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start({"--time", "1700000000"})) << server_.error(); }
  eng::net::HttpResult send(const FieldList& fields) {
    return testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
  }
  json::value answer(const FieldList& fields) {
    auto r = send(fields);
    EXPECT_TRUE(r.ok) << r.status << " " << r.text;
    return r.ok ? json::parse(r.text) : json::value();
  }
  static FieldList start(const std::string& ship, const std::string& items) {
    return {{"ctr", "tradeshop"}, {"act", "start"}, {"uID", "dev-a"}, {"sID", "3180"}, {"wID", "81"},
            {"items", items},     {"photo", ""},    {"aka", "Ann"},     {"ship", ship},  {"level", "4"}};
  }
  static FieldList check() { return {{"ctr", "tradeshop"}, {"act", "check"}, {"uID", "dev-a"}, {"wID", "81"}}; }
  static FieldList storage(const std::string& ship) {
    return {{"ctr", "tradeshop"}, {"act", "storage"}, {"uID", "dev-a"}, {"sID", "3180"}, {"ship", ship}, {"wID", "81"}};
  }
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(TradeshopRoutes, ATripIsListedUntilItsCargoIsTakenHome) {
  EXPECT_EQ(answer(check()), json::parse(R"({"data": {"__time": 1700000000, "ships": {}}})"));
  EXPECT_EQ(answer(start("2", kList)), json::parse(R"({"data": {}})"));
  const json::value listed = answer(check());
  EXPECT_EQ(listed.at("data").at("ships").at("2").at("start"), 1700000000);
  EXPECT_EQ(listed.at("data").at("ships").at("2").at("items"), json::parse(kList));
  // Nothing sold: the coins of both slots come back.
  EXPECT_EQ(answer(storage("2")), json::parse(R"({"data": {"items": {"3": 14}}})"));
  EXPECT_EQ(answer(check()).at("data").at("ships"), json::object());
  // Asked again (its answer never reached the owner): the same cargo, nothing paid twice over.
  EXPECT_EQ(answer(storage("2")), json::parse(R"({"data": {"items": {"3": 14}}})"));
  EXPECT_EQ(answer(storage("1")).at("data").at("error"), "the boat is not away");
  // Once the boat leaves again its last cargo is over.
  ASSERT_EQ(answer(start("2", kList)), json::parse(R"({"data": {}})"));
  EXPECT_EQ(answer(storage("2")), json::parse(R"({"data": {"items": {"3": 14}}})"));
  EXPECT_EQ(answer(storage("2")), json::parse(R"({"data": {"items": {"3": 14}}})"));
}

TEST_F(TradeshopRoutes, RefusalsAndMalformedRequests) {
  ASSERT_EQ(answer(start("1", kList)), json::parse(R"({"data": {}})"));
  const struct {
    const char* what;
    FieldList fields;
  } refused[] = {
      {"a boat already away", start("1", kList)},
      {"two slots", start("3", R"([null, null])")},
      {"no array", start("3", R"({"0": null})")},
      {"a slot without a count", start("3", R"([{"sid": 10, "cost": 4}, null, null])")},
      {"an unknown boat", start("4", kList)},
      {"not JSON", start("3", "three slots")},
      {"take home an unknown boat", storage("0")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const json::value a = answer(c.fields);
    ASSERT_TRUE(a.is_object());
    EXPECT_TRUE(a.at("data").as_object().contains("error")) << a;
  }
  EXPECT_EQ(answer(check()).at("data").at("ships").as_object().size(), 1u) << "no refused trip is kept";
  for (const FieldList& fields : {FieldList{{"ctr", "tradeshop"}, {"act", "check"}, {"uID", "dev-a"}},
                                  FieldList{{"ctr", "tradeshop"}, {"act", "start"}, {"uID", "dev-a"}, {"ship", "1"}},
                                  FieldList{{"ctr", "tradeshop"}, {"act", "storage"}, {"uID", "dev-a"}, {"wID", "81"}},
                                  FieldList{{"ctr", "tradeshop"}, {"act", "up"}, {"uID", "dev-a"}}}) {
    auto r = send(fields);
    EXPECT_EQ(r.status, 400) << r.text;
  }
  EXPECT_EQ(answer({{"ctr", "tradeshop"}, {"act", "up"}, {"uID", "dev-a"}, {"sID", "3180"}, {"wID", "81"}, {"id", "9"}}),
            json::parse(R"({"data": {}})"));
}

TEST_F(TradeshopRoutes, OrdersListOtherPlayersBoatsAwayOnePerPlayer) {
  const auto users = [](const std::string& uid) {
    return FieldList{{"ctr", "tradeshop"}, {"act", "users"}, {"uID", uid}, {"wID", "81"}, {"sID", "3180"}, {"level", "4"}};
  };
  EXPECT_EQ(answer(users("dev-b")), json::parse(R"({"data": {"slots": {}}})"));
  ASSERT_EQ(answer(start("1", kList)), json::parse(R"({"data": {}})"));
  ASSERT_EQ(answer(start("2", kList)), json::parse(R"({"data": {}})"));
  const json::value listed = answer(users("dev-b"));
  const json::object& slots = listed.at("data").at("slots").as_object();
  ASSERT_EQ(slots.size(), 1u) << "one order for dev-a's two boats";
  EXPECT_EQ(slots.at("dev-a").at("aka"), "Ann");
  EXPECT_EQ(slots.at("dev-a").at("level"), "4");
  EXPECT_EQ(slots.at("dev-a").at("items"), json::parse(kList));
  EXPECT_EQ(answer(users("dev-a")).at("data").at("slots"), json::object()) << "not the asker's own boats";
  // Taken home, the boats are no orders.
  answer(storage("1"));
  answer(storage("2"));
  EXPECT_EQ(answer(users("dev-b")).at("data").at("slots"), json::object());
  auto r = send({{"ctr", "tradeshop"}, {"act", "users"}, {"uID", "dev-b"}, {"wID", "81"}});
  EXPECT_EQ(r.status, 400) << r.text;
}

TEST_F(TradeshopRoutes, ASaleFillsAnOpenSlotOnceAgainstTheSellersPushedStock) {
  ASSERT_EQ(answer(start("1", kList)), json::parse(R"({"data": {}})"));
  ASSERT_TRUE(send({{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-b"}, {"data", R"({"stock":{"10":5,"11":"0"}})"}}).ok);
  const auto pbuy = [](const std::string& seller, const std::string& slot, const std::string& owner) {
    return FieldList{{"ctr", "Tradeshop"}, {"act", "pbuy"}, {"uID", seller}, {"wID", "81"},
                     {"sID", "3180"},      {"iID", slot},   {"tID", owner}};
  };
  EXPECT_EQ(answer(pbuy("dev-b", "0", "dev-a")), json::parse(R"({"data": {"slot": {"sid": 10, "count": 2, "cost": 8}}})"));
  EXPECT_EQ(answer(check()).at("data").at("ships").at("1").at("items").at(0).at("sold"), 1);
  // The seller asking again (its answer was lost) hears its own sale; nothing is sold twice.
  EXPECT_EQ(answer(pbuy("dev-b", "0", "dev-a")), json::parse(R"({"data": {"slot": {"sid": 10, "count": 2, "cost": 8}}})"));
  ASSERT_TRUE(send({{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-c"}, {"data", R"({"stock":{"10":5}})"}}).ok);
  const struct {
    const char* what;
    FieldList fields;
    const char* error;
  } refused[] = {
      {"sold already, to another seller", pbuy("dev-c", "0", "dev-a"), "the slot is sold"},
      {"an empty slot", pbuy("dev-b", "1", "dev-a"), "the slot is empty"},
      {"too few goods pushed", pbuy("dev-b", "2", "dev-a"), "not enough goods"},
      {"a seller who never pushed", pbuy("dev-d", "2", "dev-a"), "not enough goods"},
      {"no fourth slot", pbuy("dev-b", "3", "dev-a"), "unknown slot"},
      {"a player with no boat away", pbuy("dev-b", "0", "dev-z"), "no such order"},
      {"the seller's own boat", pbuy("dev-a", "2", "dev-a"), "your own boat"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(answer(c.fields).at("data").at("error"), c.error);
  }
  EXPECT_EQ(send({{"ctr", "Tradeshop"}, {"act", "pbuy"}, {"uID", "dev-b"}, {"wID", "81"}, {"iID", "0"}}).status, 400);
  // Home, the sold slot brings its goods and the unsold one its coins.
  EXPECT_EQ(answer(storage("1")), json::parse(R"({"data": {"items": {"3": 6, "10": 2}}})"));
}

}  // namespace
}  // namespace devserver_tradeshop
