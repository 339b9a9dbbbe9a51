// The local server's statistics routes: each section request is decoded and kept by day and section
// (counters sent again are added), the developer's test text and the order reports are kept, and
// what cannot be read is refused.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <string>

#include "engine/net/codec.h"
#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace devserver_statistics {
namespace {

namespace json = boost::json;
using testsupport::FieldList;

// What the client sends: gzip, Base64, "+" and "/" as "-" and "_".
std::string urlSafe(const std::string& text) {
  // Compression comes first because gzip output is binary, and Base64 then makes it text for a
  // form field.
  std::string data = eng::net::base64Encode(eng::net::gzipCompress(text));
  // In form encoding a plus sign stands for a space. Any = padding is left in place.
  std::replace(data.begin(), data.end(), '+', '-');
  std::replace(data.begin(), data.end(), '/', '_');
  return data;
}

// Sends statistics as a device and asks the same server for what it has kept. section() takes the
// data already encoded, so the refusal test can hand it damaged text, while kept() returns the
// parsed "data" object, where days, tests and orders stand side by side. A fresh server per test
// keeps the sums from carrying over.
class StatisticsRoutes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start({"--time", "1700000000"})) << server_.error(); }
  eng::net::HttpResult send(const FieldList& fields) {
    return testsupport::postAndWait(client_, server_.url("/"), testsupport::signedBody(fields));
  }
  FieldList section(const std::string& act, const std::string& data, const std::string& uid = "dev-1") {
    return {{"ctr", "statistics"}, {"act", act}, {"uID", uid}, {"data", data}, {"platform", "Android"}, {"pay", "0"}};
  }
  // A device for which nothing was kept still gets a successful answer, just without the "days"
  // key.
  json::value kept(const std::string& uid = "dev-1") {
    auto r = send({{"ctr", "statistics"}, {"act", "read"}, {"uID", uid}});
    EXPECT_TRUE(r.ok) << r.text;
    return r.ok ? json::parse(r.text).at("data") : json::value();
  }
  testsupport::DevServerProcess server_;
  eng::net::HttpClient client_;
};

TEST_F(StatisticsRoutes, SectionsAreKeptByDayAndSectionAndAddUp) {
  // 1699920000 is the start of the UTC day that holds the server's time, 19675 * 86400.
  ASSERT_TRUE(send(section("costs", urlSafe(R"({"1699920000":{"total":{"5":12}}})"))).ok);
  ASSERT_TRUE(send(section("costs", urlSafe(R"({"1699920000":{"actions":{"quests":{"skip":{"5":3,"count":1}}}}})"))).ok);
  ASSERT_TRUE(send(section("sessions", urlSafe(R"({"1699920000":{"session":{"14":{"sum":640,"count":1}}}})"))).ok);
  // Item 5 was sent as 12 and now as 8, which must give 20; item 3 is new and starts at 1. The
  // actions and session sections sent in between must stay as they were.
  auto again = send(section("costs", urlSafe(R"({"1699920000":{"total":{"5":8,"3":1}}})")));
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.text, "ok");
  ASSERT_TRUE(send(section("crafts", urlSafe(R"({"1699920000":{"crafts":{"200":{"7":1}}}})"), "dev-2")).ok);
  // Boost.JSON compares objects without regard to key order, so the sections may come back in
  // another order.
  EXPECT_EQ(kept().at("days"), json::parse(R"({"1699920000":{"total":{"5":20,"3":1},)"
                                           R"("actions":{"quests":{"skip":{"5":3,"count":1}}},)"
                                           R"("session":{"14":{"sum":640,"count":1}}}})"));
  EXPECT_EQ(kept("dev-2").at("days"), json::parse(R"({"1699920000":{"crafts":{"200":{"7":1}}}})"))
      << "each device has its own";
}

TEST_F(StatisticsRoutes, WhatCannotBeReadIsRefused) {
  const struct Case {
    const char* what;
    FieldList fields;
  } cases[] = {
      {"no device", section("costs", urlSafe(R"({"1":{"total":{}}})"), "")},
      {"no data", {{"ctr", "statistics"}, {"act", "costs"}, {"uID", "dev-1"}}},
      {"not Base64", section("costs", "***")},
      {"not gzip", section("costs", eng::net::base64Encode("{}"))},
      {"not an object", section("costs", urlSafe("[1,2]"))},
      {"a day that is no object", section("costs", urlSafe(R"({"1":5})"))},
      {"a section under another act", section("crafts", urlSafe(R"({"1":{"total":{}}})"))},
      {"the social section", section("costs", urlSafe(R"({"1":{"FB":{}}})"))},
      {"an order that is no JSON", {{"ctr", "orders"}, {"act", "set"}, {"uID", "dev-1"}, {"order", "{"}}},
  };
  // A section has to match its act: total is accepted under costs in the test above but refused
  // under crafts here.
  for (const Case& c : cases) {
    auto r = send(c.fields);
    EXPECT_EQ(r.status, 400) << c.what;
  }
  EXPECT_FALSE(kept().as_object().contains("days")) << "nothing was kept";
}

TEST_F(StatisticsRoutes, TheDevelopersTestAndTheOrdersAreKept) {
  // Here the Base64 keeps its plain alphabet, without the swap urlSafe() makes; the text must be
  // kept unpacked.
  const std::string zipped = eng::net::base64Encode(eng::net::gzipCompress("ABC ABC ABC ABC"));
  ASSERT_TRUE(send({{"ctr", "statistics"}, {"act", "test"}, {"uID", "dev-1"}, {"pay", "0"}, {"data", zipped}}).ok);
  ASSERT_TRUE(send({{"ctr", "orders"}, {"act", "set"}, {"uID", "dev-1"}, {"level", "7"},
                    {"order", R"({"type":"Reals","pos":"bank","cost":1.5,"currency":"USD","platform":"Android"})"}})
                  .ok);
  const json::value k = kept();
  EXPECT_EQ(k.at("tests"), json::parse(R"([{"data":"ABC ABC ABC ABC","pay":"0"}])"));
  // The order is sent as JSON text but kept as an object, while level stays the string it was sent
  // as.
  EXPECT_EQ(k.at("orders"), json::parse(R"([{"level":"7","order":{"type":"Reals","pos":"bank","cost":1.5,)"
                                        R"("currency":"USD","platform":"Android"}}])"));
}

}  // namespace
}  // namespace devserver_statistics
