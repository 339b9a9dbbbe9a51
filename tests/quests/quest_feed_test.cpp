// The action feed: what a report counts for, in its two forms (a delay, counted later and compared by
// plain text; a count, counted at once and compared by JSON text), and what it never does.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>

#include "quest_fixture.h"
#include "quests/daily_quest_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "support/scratch.h"

namespace sky::test {
namespace {

// The needs are higher than what the cases in the matching table report, apart from the 12
// harvested, so counts stay readable as plain numbers. Quest 705, for example, needs 5 and gets 4.
// A report that reached a need would show 999999 and hide how much was added.
const std::string kFeedQuests =
    // A harvest of 10 needs ten; its second mission keeps it open.
    QuestRecord(701, R"("0")", "",
                R"({"1": )" + Mission("field", "harvest", "10", 10) + R"(, "2": )" + Mission("field", "buy", "160", 1) +
                    "}") +
    "," +
    // Two missions of one event and target.
    QuestRecord(702, R"("0")", "",
                R"({"1": )" + Mission("building", "reward", "1005", 5) + R"(, "2": )" +
                    Mission("building", "reward", "1005", 5) + "}") +
    "," +
    // The ship's "816", as a text and as a number.
    QuestRecord(703, R"("0")", "", R"({"1": )" + Mission("user", "load", R"("816")", 5) + "}") + "," +
    QuestRecord(704, R"("0")", "", R"({"1": )" + Mission("user", "load", "816", 5) + "}") + "," +
    // Listed twice under its pair.
    QuestRecord(705, R"("0")", "", R"({"1": )" + Mission("stock", "sell", "20", 5) + "}") + "," +
    // A mission without a target list.
    QuestRecord(706, R"("0")", "",
                R"({"1": {"controller": "world", "event": "zone", "need": "5", "score": "0", "skip": 3, "find": 1}})") +
    "," +
    // Shown on another island only.
    QuestRecord(707, R"("0")", R"(, "dream": [82])", R"({"1": )" + Mission("field", "harvest", "10", 10) + "}");

// The index leads from controller and event to the quests that may care. The ids appear both as
// numbers and as text ("702"), so both spellings have to be understood. Quest 707 shares a pair
// with 701, which leaves the island as the only reason for it not to count.
const std::string kFeedIndex = R"({
  "field": {"harvest": [701, 707]},
  "building": {"reward": ["702"]},
  "user": {"load": [703, 704]},
  "stock": {"sell": [705, 705]},
  "world": {"zone": [706]},
  "empty": {"pair": []}
})";

class QuestFeed : public QuestTest {
 protected:
  QuestFeed() : QuestTest(kFeedQuests, kFeedIndex) {}
  void SetUp() override {
    QuestTest::SetUp();
    LoadWithQuests({});
    RunSeconds(1);  // the start's own reports are done
  }
  // Puts zero counts into both the open record and the save, so nothing counted by one case
  // reaches the next.
  void OpenAll() {
    for (const char* id : {"701", "702", "703", "704", "705", "706", "707"}) {
      quests->openQuests.Remove(id);
      // The id is a plain character pointer, so one side of each comparison is made a std::string;
      // otherwise the addresses would be compared and not the texts. The two quests singled out
      // have two missions and need both numbers in their record.
      Begin(id, id == std::string("701") || id == std::string("702") ? std::map<int, int>{{1, 0}, {2, 0}}
                                                                      : std::map<int, int>{{1, 0}});
    }
  }
  // A daily stage with one far-off mission for every pair the cases report: the total shows that a
  // report reached the daily quests.
  static void OpenDailyStage() {
    DailyQuestManager* daily = DailyQuestManager::instance();
    boost::json::object missions;
    // The first two pairs match no quest, yet they are listed so that reports without a quest can
    // still be seen to arrive at the daily quests. A new case with another pair needs a row here,
    // or its daily total stays 0.
    const char* const pairs[][3] = {{"nobody", "harvest", "10"}, {"empty", "pair", "10"}, {"field", "harvest", "10"},
                                    {"field", "harvest", "11"},  {"user", "load", "816"},  {"building", "reward", "1005"},
                                    {"stock", "sell", "20"},     {"world", "zone", "1003"}};
    daily->dailyQuests.clear();
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
      const std::string id = std::to_string(i + 1);
      // The need of 1000 is far above the largest report in the cases, 12, so no daily mission is
      // finished while they run.
      missions[id] = {{"controller", pairs[i][0]}, {"event", pairs[i][1]}, {"target", boost::json::array{pairs[i][2]}},
                      {"need", "1000"}};
      daily->dailyQuests.emplace_back(id, 0);
    }
    daily->dailyQuestsData = {{"1", {{"count", "9"}, {"missions", missions}}}};
    daily->stage = 1;
  }
  static int DailyTotal() {
    int n = 0;
    for (const auto& [id, count] : DailyQuestManager::instance()->dailyQuests) n += count;
    return n;
  }
};

// The type of the last argument selects the form of the report: an integer such as 3 is a count,
// and 0.5 is a delay in seconds that adds one when it ends. Each case compares the counts of all
// seven quests, so a report that also reached a wrong quest would fail the case.
TEST_F(QuestFeed, EachReportCountsForTheMissionsItMatches) {
  using Counts_ = std::map<std::string, std::map<int, int>>;
  // This is the state after OpenAll. It is also the list of ids read back after each report, so a
  // quest added to OpenAll has to be added here to be checked.
  const Counts_ none = {{"701", {{1, 0}, {2, 0}}}, {"702", {{1, 0}, {2, 0}}}, {"703", {{1, 0}}},
                        {"704", {{1, 0}}},         {"705", {{1, 0}}},         {"706", {{1, 0}}},
                        {"707", {{1, 0}}}};
  // A changed quest replaces its whole record, so its untouched missions must be written too: 701
  // after a count of 3 is {1: 3, 2: 0}.
  auto with = [&](Counts_ changed) {
    Counts_ out = none;
    for (auto& [id, c] : changed) out[id] = c;
    return out;
  };
  struct Case {
    const char* name;
    std::function<void(QuestManager&)> report;
    Counts_ after;
  } cases[] = {
      {"a pair the index lacks", [](QuestManager& q) { q.CheckAction("nobody", "harvest", "10", 3); }, none},
      {"an empty pair", [](QuestManager& q) { q.CheckAction("empty", "pair", "10", 0.5); }, none},
      {"a count, only on this island's quest", [](QuestManager& q) { q.CheckAction("field", "harvest", "10", 3); },
       with({{"701", {{1, 3}, {2, 0}}}})},
      {"a delay, one on this island's quest", [](QuestManager& q) { q.CheckAction("field", "harvest", "10", 0.5); },
       with({{"701", {{1, 1}, {2, 0}}}})},
      {"12 of 10 is done", [](QuestManager& q) { q.CheckAction("field", "harvest", "10", 12); },
       with({{"701", {{1, 999999}, {2, 0}}}})},
      {"another target", [](QuestManager& q) { q.CheckAction("field", "harvest", "11", 3); }, none},
      {"\"816\" counted: its number matches the JSON text, not the quoted text",
       [](QuestManager& q) { q.CheckAction("user", "load", "816", 2); }, with({{"704", {{1, 2}}}})},
      {"\"816\" delayed: both match the plain text", [](QuestManager& q) { q.CheckAction("user", "load", "816", 0.5); },
       with({{"703", {{1, 1}}}, {"704", {{1, 1}}}})},
      {"two missions of one quest", [](QuestManager& q) { q.CheckAction("building", "reward", "1005", 0.5); },
       with({{"702", {{1, 1}, {2, 1}}}})},
      {"a quest listed twice counts twice", [](QuestManager& q) { q.CheckAction("stock", "sell", "20", 2); },
       with({{"705", {{1, 4}}}})},
      {"no target list: a delay counts", [](QuestManager& q) { q.CheckAction("world", "zone", "1003", 0.5); },
       with({{"706", {{1, 1}}}})},
      {"no target list: a count is a configuration error", [](QuestManager& q) { q.CheckAction("world", "zone", "1003", 1); },
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenAll();
    OpenDailyStage();
    EXPECT_NO_THROW(c.report(*quests));
    // This is read before any time passes, so it also proves that a delayed report reaches the
    // daily quests at once and only the ordinary quests wait.
    EXPECT_GT(DailyTotal(), 0) << "the daily quests hear it first";
    // Longer than the 0.5 s delay, so a delayed report has landed before the counts are read.
    RunSeconds(0.6);
    Counts_ counts;
    for (const auto& [id, _] : none) counts[id] = Counts(id);
    EXPECT_EQ(counts, c.after);
    // The save gets each counted record (a done mark is written with the record's next change).
    for (const auto& [id, n] : c.after)
      if (n != none.at(id) && !std::any_of(n.begin(), n.end(), [](auto m) { return m.second == 999999; })) {
        // A finish of 0 means unfinished, and the expected text comes from the same ToJson that
        // Begin uses, so the two can be compared as text.
        EXPECT_EQ(Saved(id), QuestItemData(0, n).ToJson()) << "saved: " << id;
      }
  }
}

// The open quests are looked up when the delay ends and not when the report is made. The checks
// sit on both sides of the 0.5 s: nothing is counted at 0.3 s, and both quests are at 0.6 s,
// including 706, which was closed when its report came in.
TEST_F(QuestFeed, ADelayedReportCountsWhenItsDelayEnds) {
  OpenAll();
  quests->openQuests.Remove("706");
  quests->CheckAction("world", "zone", "1003", 0.5);
  quests->CheckAction("field", "harvest", "10", 0.5);
  RunSeconds(0.3);
  EXPECT_EQ(Counts("701"), (std::map<int, int>{{1, 0}, {2, 0}})) << "not yet";
  Begin("706", {{1, 0}});  // opened during the delay
  RunSeconds(0.3);
  EXPECT_EQ(Counts("701"), (std::map<int, int>{{1, 1}, {2, 0}}));
  EXPECT_EQ(Counts("706"), (std::map<int, int>{{1, 1}})) << "a quest opened during the delay receives it";
}

TEST_F(QuestFeed, ReportsToADoneMissionNeverLowerItAndCompleteOnlyOnce) {
  OpenAll();
  int completed = 0;
  quests->QuestCompleteEvent.Add([&](QuestManager*, const QuestEventArgs&) { ++completed; });
  int missions = 0;
  quests->MissionCompleteEvent.Add([&](QuestManager*, const MissionEventArgs&) { ++missions; });
  // Exactly the need of 10, so this also pins that reaching the need is enough and exceeding it is
  // not required.
  quests->CheckAction("field", "harvest", "10", 10);
  EXPECT_EQ(missions, 1);
  quests->CheckAction("field", "harvest", "10", 5);
  EXPECT_EQ(Counts("701"), (std::map<int, int>{{1, 999999}, {2, 0}}));
  EXPECT_EQ(missions, 1) << "a done mission is not announced again";
  // Added to the stored 999999, this value would pass the limit of a 32-bit integer, so a done
  // mission must keep its mark without the sum being stored.
  quests->CheckAction("field", "harvest", "10", INT32_MAX);
  EXPECT_EQ(Counts("701"), (std::map<int, int>{{1, 999999}, {2, 0}})) << "the largest count neither wraps nor lowers";
  // Mission 2 waits for a purchase of item 160, which is not reported here, so the quest as a
  // whole cannot complete.
  EXPECT_EQ(completed, 0) << "its other mission is open";
}

TEST_F(QuestFeed, AConfigurationErrorEndsTheCountedReportWithALogLine) {
  OpenAll();
  // Created before the report so that the line written during it is captured.
  LogCapture log;
  // Quest 706 has no target list. The counted form ends with an error line naming the pair, and
  // the caller sees neither an exception nor a changed count, whereas the delayed form counts for
  // the same quest.
  EXPECT_NO_THROW(quests->CheckAction("world", "zone", "1003", 4));
  EXPECT_TRUE(log.has(eng::log::Level::Error, "No pair world-zone in quest.json"));
  EXPECT_EQ(Counts("706"), (std::map<int, int>{{1, 0}}));
}

TEST_F(QuestFeed, BeforeTheIndexIsReadNoQuestCounts) {
  OpenAll();
  // The quests stay open with their records, so counts that remain 0 come from the lacking index
  // and not from closed quests.
  quests->questsData = nullptr;
  quests->CheckAction("field", "harvest", "10", 3);
  quests->CheckAction("field", "harvest", "10", 0.5);
  // Waits past the delay; without it the second report would not have had its chance to count.
  RunSeconds(0.6);
  EXPECT_EQ(Counts("701"), (std::map<int, int>{{1, 0}, {2, 0}}));
}

}  // namespace
}  // namespace sky::test
