// The upload of the stored days against the local game server: one request per section, in order,
// the day's last one watched; what the server decodes equals what was stored; the log is cleared
// only when an upload has come through.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "periphery/statistics_collector.h"
#include "statistics_fixture.h"

namespace sky {
// The dry-run test calls this before it builds a collector from JSON, where the component is given
// by its type name.
void RegisterPeripheryComponents();
}

namespace sky::test {
namespace {

namespace json = boost::json;

// Each of the seven sections holds something, so a section that is lost or mixed up on the way
// shows in the comparison. The social section is there to prove that it is left out.
constexpr const char* kFullRecord =
    R"({"total":{"5":12,"3":40},"actions":{"quests":{"skip":{"5":12,"count":1}}},"objects":{"600":{"buy":{"3":30,)"
    R"("count":1},"3":30,"count":1}},"FB":{"freeGift":{"invite":{"162":2,"count":1}}},"session":{"14":{"sum":640,)"
    R"("count":1}},"crafts":{"221":{"45":2}},"rewardedvideo":{"0":{"5":3}}})";

class StatisticsUploadTest : public StatisticsTest {
 protected:
  // The log as an earlier run left it: each day with its stored record.
  static void StoreDays(const std::vector<std::pair<std::int32_t, std::string>>& days) {
    std::string log;
    for (const auto& [day, record] : days) {
      // The comma goes before each day but the first, which gives the form that the collector
      // reads: "1699920000,1700006400".
      log += (log.empty() ? "" : ",") + std::to_string(day);
      eng::Prefs::SetString(std::to_string(day), record);
    }
    eng::Prefs::SetString(StatisticsCollector::kLogKey, log);
  }
  // The upload of a run that starts at NOW goes out one second after its day opens.
  StatisticsCollector* StartRunAndUpload(std::int64_t now) {
    StatisticsCollector* stats = Restart(now);
    // Slightly more than the one-second delay, so the upload has been started when this returns.
    RunSeconds(1.1);
    return stats;
  }
  // Back from the background: the clock's own request for the time is answered (so no late reply
  // moves the clock, or starts a session report, while the test goes on), then the time is T.
  void ResumeAt(std::int64_t t) {
    Resume();
    ASSERT_TRUE(RunRepliedUntil([&] { return clock->IsTimeGet(); })) << "the local server tells the time";
    SetNow(t);
  }
  // Both signs are needed: the upload mark is down and the day list is gone from the store. The
  // next report writes the list again, so a test has to wait for this before it makes one.
  bool Cleared(StatisticsCollector* stats) const {
    return !stats->sendStatistics && !eng::Prefs::HasKey(StatisticsCollector::kLogKey);
  }
  static std::vector<std::string> Acts(const std::vector<json::value>& sent) {
    std::vector<std::string> out;
    for (const json::value& s : sent) out.emplace_back(s.at("act").as_string());
    return out;
  }
};

TEST_F(StatisticsUploadTest, ADaySendsItsSixSectionsInOrderAndIsClearedOnceReceived) {
  UseLocalServer();
  StoreDays({{kDay0, R"({"total":{"5":12},"actions":{},"objects":{},"FB":{},"session":{},"crafts":{},)"
                     R"("rewardedvideo":{}})"}});
  StatisticsCollector* stats = StartRunAndUpload(kT0 + 60);
  ASSERT_TRUE(RunRepliedUntil([&] { return Cleared(stats); })) << "the watched request came back";
  // The requests travel side by side: the watched one may be answered before the others arrive.
  ASSERT_TRUE(RunRepliedUntil([&] { return SentInOrder().size() == 6; }));
  const std::vector<json::value> sent = SentInOrder();
  // The total, the actions and the objects share the act "costs"; only the key inside the data
  // tells them apart.
  EXPECT_EQ(Acts(sent), (std::vector<std::string>{"costs", "costs", "costs", "sessions", "crafts", "advertising"}));
  const std::string d = std::to_string(kDay0);
  // Each request carries a single section, wrapped in an object under its day, and empty sections
  // are sent as well.
  const std::vector<std::string> expected = {
      R"({")" + d + R"(":{"total":{"5":12}}})",  R"({")" + d + R"(":{"actions":{}}})",
      R"({")" + d + R"(":{"objects":{}}})",      R"({")" + d + R"(":{"session":{}}})",
      R"({")" + d + R"(":{"crafts":{}}})",       R"({")" + d + R"(":{"rewardedvideo":{}}})"};
  for (std::size_t i = 0; i < sent.size() && i < expected.size(); ++i)
    EXPECT_EQ(DecodeUploadData(std::string(sent[i].at("data").as_string())), expected[i]) << i;
  EXPECT_FALSE(eng::Prefs::HasKey(d)) << "the sent day is deleted";
  // Clearing drops the sent record and opens an empty one for the current day in memory, so
  // reports can go on at once.
  EXPECT_EQ(stats->statLog, std::vector<std::int32_t>{kDay0}) << "today is the only day again";
  EXPECT_EQ(eng::json::serialize(json::value(*stats->currStat)),
            R"({"total":{},"actions":{},"objects":{},"FB":{},"session":{},"crafts":{},"rewardedvideo":{}})");
}

TEST_F(StatisticsUploadTest, TheServerKeepsWhatWasStoredAndTheDataIsUrlSafe) {
  UseLocalServer();
  StoreDays({{kDay0, kFullRecord}, {kDay1, kFullRecord}});
  StatisticsCollector* stats = StartRunAndUpload(kDay1 + 60);
  ASSERT_TRUE(RunRepliedUntil([&] { return Cleared(stats); }));
  // Two days of six sections each. The first day's requests all come before those of the second.
  ASSERT_TRUE(RunRepliedUntil([&] { return SentInOrder().size() == 12; }));
  const std::vector<json::value> sent = SentInOrder();
  EXPECT_EQ(Acts(sent), (std::vector<std::string>{"costs", "costs", "costs", "sessions", "crafts", "advertising",
                                                  "costs", "costs", "costs", "sessions", "crafts", "advertising"}));
  for (const json::value& s : sent) {
    const std::string data(s.at("data").as_string());
    // These are the two characters of ordinary Base64 that the URL-safe alphabet replaces with "-"
    // and "_".
    EXPECT_EQ(data.find_first_of("+/"), std::string::npos) << data;
  }
  // The server's decoding and an independent one agree with the stored record, less the social section.
  json::object stored = json::parse(kFullRecord).as_object();
  stored.erase("FB");
  const json::value kept = Kept();
  for (std::int32_t day : {kDay0, kDay1}) {
    const std::string d = std::to_string(day);
    // JSON objects compare equal whatever the order of their keys, so the server may keep the
    // sections in an order of its own.
    EXPECT_EQ(kept.at("days").at(d), json::value(stored)) << d;
    json::object decoded;
    for (const json::value& s : sent) {
      const json::value part = json::parse(DecodeUploadData(std::string(s.at("data").as_string())));
      // A request belongs to one day, so those of the other day are passed over, and the sections
      // of this day are put together again into one record.
      if (const json::value* sections = part.as_object().if_contains(d))
        for (const auto& [key, value] : sections->as_object()) decoded[key] = value;
    }
    EXPECT_EQ(json::value(decoded), json::value(stored)) << d;
  }
  EXPECT_FALSE(eng::Prefs::HasKey(std::to_string(kDay0)));
  EXPECT_FALSE(eng::Prefs::HasKey(std::to_string(kDay1)));
}

TEST_F(StatisticsUploadTest, OnlyTheFirstWatchedRequestBackClears) {
  // The first day ends with its crafts, which come back at once; the second day's last section, its
  // videos, is held by the server. A report made between the two stays.
  UseLocalServer({"--stall-ms", "1500", "--stall-route", "statistics/advertising"});
  // The days hold only two sections each, so four requests go out, and the watched ones are the
  // crafts of the first day and the videos of the second.
  StoreDays({{kDay0, R"({"total":{"5":1},"crafts":{}})"}, {kDay1, R"({"total":{"5":2},"rewardedvideo":{}})"}});
  StatisticsCollector* stats = StartRunAndUpload(kDay1 + 60);
  ASSERT_TRUE(RunRepliedUntil([&] { return Cleared(stats); }));
  // The record was just cleared, so the counter starts from nothing: the 2 stored for this day
  // before the upload must not come back into the sum.
  stats->AddToStat(StatisticType::Total, 9, {"5"}, 1, true);
  ASSERT_TRUE(RunRepliedUntil([&] { return SentInOrder().size() == 4; }));
  // Leaves time for the held reply to arrive. If it cleared the log a second time, the 9 reported
  // above would be lost.
  RunRepliedFor(5);
  EXPECT_EQ(stats->Counter("total", {"5"}), 9) << "the second watched request changed nothing";
  EXPECT_EQ(Stored(kDay1), R"({"total":{"5":9},"actions":{},"objects":{},"FB":{},"session":{},"crafts":{},)"
                           R"("rewardedvideo":{}})");
  EXPECT_EQ(StoredLog(), std::to_string(kDay1));
}

TEST_F(StatisticsUploadTest, ADayEndingWithTheSocialSectionWatchesNothingAndStaysStored) {
  UseLocalServer();
  // The watched request belongs to the last section of a day. Here that is the social one, which
  // is skipped, so the replies to the other two clear nothing.
  StoreDays({{kDay0, R"({"total":{"5":12},"crafts":{},"FB":{}})"}});
  StatisticsCollector* stats = StartRunAndUpload(kT0);
  ASSERT_TRUE(RunRepliedUntil([&] { return SentInOrder().size() == 2; }));
  EXPECT_EQ(Acts(SentInOrder()), (std::vector<std::string>{"costs", "crafts"})) << "the social section is never sent";
  RunRepliedFor(8);
  // The mark stays up although both requests were answered, and the resume below starts no second
  // upload.
  EXPECT_TRUE(stats->sendStatistics);
  EXPECT_TRUE(eng::Prefs::HasKey(std::to_string(kDay0)));
  Pause();
  ResumeAt(kT0 + 100);
  RunSeconds(2);
  RunRepliedFor(5);
  EXPECT_EQ(SentInOrder().size(), 2u) << "no further upload in this run";
}

TEST_F(StatisticsUploadTest, WithoutInternetNothingIsSentUntilTheNextRun) {
  UseLocalServer();
  StoreDays({{kDay0, kFullRecord}});
  online = false;
  StatisticsCollector* stats = StartRunAndUpload(kT0);
  RunRepliedFor(5);
  // The mark goes up even though the internet check failed and no request left.
  EXPECT_TRUE(stats->sendStatistics);
  online = true;
  Pause();
  ResumeAt(kT0 + 100);
  RunSeconds(2);
  RunRepliedFor(5);
  EXPECT_TRUE(SentInOrder().empty()) << "the resume does not try again";
  EXPECT_TRUE(eng::Prefs::HasKey(std::to_string(kDay0)));
  // A restart makes a new collector, which reads the stored day again and uploads it now that the
  // check succeeds.
  stats = StartRunAndUpload(kT0 + 200);
  ASSERT_TRUE(RunRepliedUntil([&] { return Cleared(stats); })) << "the next run sends the day";
  EXPECT_TRUE(RunRepliedUntil([&] { return SentInOrder().size() == 6; }));
}

TEST_F(StatisticsUploadTest, AFailedUploadKeepsTheLogForTheNextRun) {
  // Only the last section's route fails. The other sections may reach the server, yet the whole
  // day must stay stored, because the watched request is the one that failed.
  UseLocalServer({"--fail-route", "statistics/advertising"});
  StoreDays({{kDay0, kFullRecord}});
  StatisticsCollector* stats = StartRunAndUpload(kT0);
  // The log is never cleared here, so the test waits for the server's own count of requests and
  // then gives the reply a second to come in.
  ASSERT_TRUE(RunRepliedUntil([&] { return server.requestsReceived("statistics", "advertising") > 0; }))
      << "the upload reached the server";
  RunRepliedFor(1);
  EXPECT_TRUE(Logged("the statistics upload failed; the log is kept"));
  EXPECT_TRUE(stats->sendStatistics);
  EXPECT_EQ(StoredLog(), std::to_string(kDay0));
  EXPECT_EQ(Stored(kDay0), kFullRecord);
}

TEST_F(StatisticsUploadTest, AResumeTriesTheUploadOnceTheTimeHasArrived) {
  // Holding the reply to the time request leaves a gap between the resume and the new time, in
  // which the upload must not start.
  UseLocalServer({"--stall-ms", "800", "--stall-route", "user/time"});
  StatisticsCollector* stats = Collector();
  stats->AddToStat(StatisticType::Total, 5, {"5"}, 1, true);
  EXPECT_FALSE(stats->sendStatistics) << "the first run sends nothing";
  Pause();
  Resume();
  RunFrames(10);  // the time's reply is held
  EXPECT_FALSE(stats->sendStatistics) << "not before the new time";
  ASSERT_TRUE(RunRepliedUntil([&] { return clock->IsTimeGet(); }));
  // Six requests at the server are not enough: the mark has to be down again too, which happens
  // only when the watched reply has come back.
  ASSERT_TRUE(RunRepliedUntil([&] { return SentInOrder().size() == 6 && !stats->sendStatistics; }));
  // Takes the first day the server kept without naming its key; the check is about the counter
  // that was reported before the pause.
  EXPECT_EQ(Kept().at("days").as_object().begin()->value().at("total"), json::parse(R"({"5":5})"));
}

TEST_F(StatisticsUploadTest, ACollectorPlacedForADryRunMarksTheUploadAndSendsNothing) {
  UseLocalServer();
  StoreDays({{kDay0, kFullRecord}});
  RegisterPeripheryComponents();
  // The collector is placed before anything asks for instance(), which must then return this one
  // and not make another.
  eng::GameObject* placed = eng::Instantiate(
      json::parse(R"({"name": "StatisticsCollector", "components": [{"type": "StatisticsCollector", "dryRun": true}]})"));
  StatisticsCollector* stats = placed->GetComponent<StatisticsCollector>();
  ASSERT_EQ(StatisticsCollector::instance(), stats);
  RunSeconds(2);
  RunRepliedFor(5);
  // A dry run goes as far as raising the mark but makes no request, so the stored day is not sent.
  EXPECT_TRUE(stats->sendStatistics);
  EXPECT_TRUE(SentInOrder().empty());
}

TEST_F(StatisticsUploadTest, AnOrderReportIsKeptByTheServer) {
  UseLocalServer();
  StatisticsCollector* stats = Collector();
  uc->userLevel = 7;
  uc->userID = kDevice;
  stats->TransactionPostWebRequest(TransactionType::Sales, 4.99, "USD", "bank", "");
  // Polls until "orders" appears in what the server kept. An answer without data is null, so its
  // kind is checked before the key.
  ASSERT_TRUE(RunRepliedUntil([&] {
    const json::value kept = Kept();
    return kept.is_object() && kept.as_object().contains("orders");
  }));
  const json::value order = Kept().at("orders").at(0);
  // The player's level travels as text, so the number 7 set above is compared with "7".
  EXPECT_EQ(order.at("level").as_string(), "7");
  EXPECT_EQ(eng::json::serialize(order.at("order")),
            R"({"type":"Sales","pos":"bank","cost":4.99,"currency":"USD","platform":"Android"})");
  // The last argument leaves out the platform. A sub-position is written only when it is not
  // empty, as the order above without one shows, and a whole cost keeps its decimal: 1 becomes
  // 1.0.
  EXPECT_EQ(StatisticsCollector::OrderJson(TransactionType::Promo, 1, "RUB", "offer", "set2", false),
            R"({"type":"Promo","pos":"offer","subpos":"set2","cost":1.0,"currency":"RUB"})");
}

}  // namespace
}  // namespace sky::test
