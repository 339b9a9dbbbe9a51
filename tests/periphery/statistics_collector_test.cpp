// The daily statistics record: how each report merges into its section, and the days of the log in
// the key-value store across runs (an in-memory store; nothing is uploaded here).
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <limits>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/store.h"
#include "periphery/statistics_collector.h"
#include "statistics_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class StatisticsRecordTest : public StatisticsTest {
 protected:
  // The section of the open record as compact JSON.
  static std::string Section(StatisticsCollector* c, const char* key) {
    // The lookup throws for an absent key, so the key must name a section that the record has.
    // Without a record the text returned matches no expected section, and the comparison fails
    // readably.
    return c->currStat ? eng::json::serialize(c->currStat->at(key)) : "<no record>";
  }
};

// The arguments of one AddToStat call, in the same order, so that a case can list several reports
// in a row.
struct Report {
  StatisticType type;
  int value;
  // Keys below the section, outermost first; the last one names the counter that takes the value.
  std::vector<std::string> path;
  // Added to the "count" that stands beside the last key, in sections that keep one: two purchases
  // with counts 3 and 2 leave 5.
  int count = 1;
  // When false, the value is still added, but the "count" beside the last key is left out.
  bool needMerge = true;
};

// An object report is written twice. Value 7 with count 2 on 600/buy/5 adds 7 to "5" and 2 to
// "count" under "buy", and the same again directly under "600". The merge flag governs only the
// inner count. A path of two elements has no item above it, so its second copy goes to the top of
// the section.
TEST_F(StatisticsRecordTest, EachReportMergesIntoItsSection) {
  // Counters stop at the largest 32-bit value: 2147483647 + 5 stays 2147483647 and does not wrap
  // to a negative number.
  const int kMax = std::numeric_limits<std::int32_t>::max();
  const struct Case {
    const char* name;
    std::vector<Report> reports;
    const char* section;
    const char* expected;
  } cases[] = {
      {"total twice: summed, no count", {{StatisticType::Total, 12, {"5"}}, {StatisticType::Total, 12, {"5"}}},
       "total", R"({"5":24})"},
      {"an action and its count", {{StatisticType::Action, 12, {"quests", "skip", "5"}}}, "actions",
       R"({"quests":{"skip":{"5":12,"count":1}}})"},
      {"an action without merging adds no count",
       {{StatisticType::Action, 12, {"quests", "skip", "5"}, 1, false}}, "actions", R"({"quests":{"skip":{"5":12}}})"},
      {"a bought set counts its materials",
       {{StatisticType::Action, 9, {"stock", "buy", "5"}, 3}, {StatisticType::Action, 4, {"stock", "buy", "5"}, 2}},
       "actions", R"({"stock":{"buy":{"5":13,"count":5}}})"},
      {"crafts add no count", {{StatisticType::Crafts, 1, {"221", "45"}}, {StatisticType::Crafts, 1, {"221", "45"}}},
       "crafts", R"({"221":{"45":2}})"},
      {"rewarded videos add no count", {{StatisticType::RewardedVideo, 3, {"0", "5"}}}, "rewardedvideo",
       R"({"0":{"5":3}})"},
      {"an object rolls up under its item", {{StatisticType::Object, 7, {"600", "buy", "5"}, 2}}, "objects",
       R"({"600":{"buy":{"5":7,"count":2},"5":7,"count":2}})"},
      {"an object of two elements rolls up at the top", {{StatisticType::Object, 4, {"buy", "3"}}}, "objects",
       R"({"buy":{"3":4,"count":1},"3":4,"count":1})"},
      {"an object rolls up whatever the merge flag", {{StatisticType::Object, 7, {"600", "buy", "5"}, 2, false}},
       "objects", R"({"600":{"buy":{"5":7},"5":7,"count":2}})"},
      {"invitations", {{StatisticType::FB, 2, {"freeGift", "invite", "162"}}}, "FB",
       R"({"freeGift":{"invite":{"162":2,"count":1}}})"},
      {"a session", {{StatisticType::Session, 640, {"14", "sum"}}}, "session", R"({"14":{"sum":640,"count":1}})"},
      {"a path through a counter is ignored whole",
       {{StatisticType::Action, 12, {"quests", "skip", "5"}}, {StatisticType::Action, 3, {"quests", "skip", "5", "x"}}},
       "actions", R"({"quests":{"skip":{"5":12,"count":1}}})"},
      {"a counter where counters stand is ignored",
       {{StatisticType::Action, 12, {"quests", "skip", "5"}}, {StatisticType::Action, 3, {"quests", "skip"}}},
       "actions", R"({"quests":{"skip":{"5":12,"count":1}}})"},
      {"a sum past the largest counter stays there",
       {{StatisticType::Total, kMax, {"3"}}, {StatisticType::Total, 5, {"3"}}}, "total", R"({"3":2147483647})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatisticsCollector* stats = Collector();
    // The collector is the same object in every round, so each case opens a fresh record;
    // otherwise the sums of earlier cases would add up in it.
    stats->CreateNewStatLog();
    for (const Report& r : c.reports) stats->AddToStat(r.type, r.value, r.path, r.count, r.needMerge);
    EXPECT_EQ(Section(stats, c.section), c.expected);
    EXPECT_FALSE(stats->isBusy);
    // Every report writes the whole record under the day, and the day list.
    EXPECT_EQ(Stored(kDay0), eng::json::serialize(json::value(*stats->currStat)));
    // Opening a record again for the same day does not list that day a second time.
    EXPECT_EQ(StoredLog(), std::to_string(kDay0));
  }
}

TEST_F(StatisticsRecordTest, AFirstRunOpensTodayWithSevenEmptySectionsAndSendsNothing) {
  StatisticsCollector* stats = Collector();
  ASSERT_EQ(stats->statLog, std::vector<std::int32_t>{kDay0});
  ASSERT_TRUE(stats->currStat);
  EXPECT_EQ(eng::json::serialize(json::value(*stats->currStat)),
            R"({"total":{},"actions":{},"objects":{},"FB":{},"session":{},"crafts":{},"rewardedvideo":{}})");
  EXPECT_FALSE(stats->sendStatistics);
  // The upload is started by a delayed call, so the test also makes sure that none is pending.
  EXPECT_FALSE(stats->IsInvoking("TrySentDataWebRequest"));
  EXPECT_EQ(StoredLog(), "") << "nothing is written before the first report or pause";
  Pause();
  EXPECT_EQ(StoredLog(), std::to_string(kDay0)) << "a pause writes the log";
  EXPECT_EQ(Stored(kDay0), eng::json::serialize(json::value(*stats->currStat)));
}

TEST_F(StatisticsRecordTest, ARunBeforeTheTimeArrivesWaitsForItsDay) {
  // The set-up has already given the clock a time. It is withdrawn before the collector is made,
  // or the day would open at once.
  clock->SetTimeGet(false);
  StatisticsCollector* stats = Collector();
  RunFrames(3);
  EXPECT_FALSE(stats->currStat) << "the day is the server's, not the machine's";
  SetNow(kT0 + 86400 * 3);
  RunFrames(1);
  // A day is named by its first second in UTC. kT0 is 80000 seconds into its day, so three days
  // later the list holds kDay0 + 3 * 86400, without those seconds.
  EXPECT_EQ(stats->statLog, std::vector<std::int32_t>{kDay0 + 86400 * 3});
}

TEST_F(StatisticsRecordTest, ARestartContinuesTodayAndOpensALaterDayBesideIt) {
  Collector()->AddToStat(StatisticType::Total, 12, {"5"}, 1, true);
  // One minute later is still the same UTC day, so the stored record is read back and 12 + 3 gives
  // 15.
  StatisticsCollector* stats = Restart(kT0 + 60);
  EXPECT_EQ(stats->statLog, std::vector<std::int32_t>{kDay0});
  stats->AddToStat(StatisticType::Total, 3, {"5"}, 1, true);
  EXPECT_EQ(stats->Counter("total", {"5"}), 15) << "the same UTC day continues its record";

  stats = Restart(kDay1 + 10);
  EXPECT_EQ(stats->statLog, (std::vector<std::int32_t>{kDay0, kDay1}));
  // A counter that was never written reads as nullopt, not as 0.
  EXPECT_EQ(stats->Counter("total", {"5"}), std::nullopt) << "a later day opens a record of its own";
  stats->AddToStat(StatisticType::Total, 1, {"3"}, 1, true);
  EXPECT_EQ(StoredLog(), std::to_string(kDay0) + "," + std::to_string(kDay1));
  EXPECT_NE(Stored(kDay0).find(R"("total":{"5":15})"), std::string::npos) << "the earlier day stays stored";
}

TEST_F(StatisticsRecordTest, StoredCountersAreReadBackAsNumbersOrTexts) {
  eng::Prefs::SetString(StatisticsCollector::kLogKey, std::to_string(kDay0));
  // One counter is stored as a number and one as a text. Both must take part in sums, so the text
  // "7" plus 3 gives 10.
  eng::Prefs::SetString(std::to_string(kDay0),
                        R"({"total":{"5":12,"3":"7"},"actions":{},"objects":{},"FB":{},"session":{},"crafts":{},)"
                        R"("rewardedvideo":{}})");
  StatisticsCollector* stats = Restart(kT0);
  stats->AddToStat(StatisticType::Total, 3, {"5"}, 1, true);
  stats->AddToStat(StatisticType::Total, 3, {"3"}, 1, true);
  EXPECT_EQ(stats->Counter("total", {"5"}), 15);
  EXPECT_EQ(stats->Counter("total", {"3"}), 10);
}

TEST_F(StatisticsRecordTest, AnUnreadableRecordIsReplacedUnderTheSameListedDay) {
  eng::Prefs::SetString(StatisticsCollector::kLogKey, std::to_string(kDay0));
  eng::Prefs::SetString(std::to_string(kDay0), "{broken");
  StatisticsCollector* stats = Restart(kT0);
  // The day is listed, but its text cannot be parsed, so the run has no record until the first
  // report makes one.
  EXPECT_FALSE(stats->currStat);
  stats->AddToStat(StatisticType::Total, 2, {"5"}, 1, true);
  EXPECT_EQ(StoredLog(), std::to_string(kDay0)) << "the day is listed once, so it is sent once";
  EXPECT_EQ(stats->Counter("total", {"5"}), 2);
}

TEST_F(StatisticsRecordTest, ARecordWithoutASectionKeepsItsCounters) {
  eng::Prefs::SetString(StatisticsCollector::kLogKey, std::to_string(kDay0));
  // Only one section is stored. The crafts report has to add its own section without touching the
  // total that is already there.
  eng::Prefs::SetString(std::to_string(kDay0), R"({"total":{"5":4}})");
  StatisticsCollector* stats = Restart(kT0);
  stats->AddToStat(StatisticType::Crafts, 1, {"200", "7"}, 1, true);
  EXPECT_EQ(stats->Counter("total", {"5"}), 4);
  EXPECT_EQ(stats->Counter("crafts", {"200", "7"}), 1);
}

TEST_F(StatisticsRecordTest, ADayListThatIsNotNumbersKeepsTheDaysItCanRead) {
  // The bad entry stands between two good ones, so reading must go on past it. The run starts on
  // kDay1, which is already listed, and therefore no third day is added.
  eng::Prefs::SetString(StatisticsCollector::kLogKey, std::to_string(kDay0) + ",soon," + std::to_string(kDay1));
  StatisticsCollector* stats = Restart(kDay1 + 5);
  EXPECT_EQ(stats->statLog, (std::vector<std::int32_t>{kDay0, kDay1}));
  EXPECT_TRUE(Logged("\"soon\" of StatisticsLog is no day"));
}

TEST_F(StatisticsRecordTest, TheCollectorIsOneForTheRunAndNamesThePlatform) {
  StatisticsCollector* stats = Collector();
  EXPECT_EQ(StatisticsCollector::instance(), stats);
  EXPECT_EQ(stats->gameObject()->name(), "StatisticsCollector");
  EXPECT_EQ(std::string(StatisticsCollector::GetPlatform()), "Android");
  // The scene is built empty, so a collector found after the load can only be the one from before.
  eng::SceneManager::Register("112", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("112");
  RunFrames(2);
  EXPECT_EQ(StatisticsCollector::instance(), stats) << "it survives a scene load";
}

}  // namespace
}  // namespace sky::test
