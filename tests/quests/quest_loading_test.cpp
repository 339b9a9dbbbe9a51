// Loading the quests at an island's start: the saved records, which of them open, the children an
// update added under finished quests, and the check of the loaded quests five seconds later.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Only quest 10 is saved as finished, and only in the test about new children. No record here has
// id 77 and the first test saves one, which covers a saved quest that is no longer configured. The
// parent argument is raw JSON, so a root is the quoted "0" while 11, 12 and 14 give their parent
// as a bare number.
const std::string kLoadQuests =
    QuestRecord(1, R"("0")") + "," + QuestRecord(2, R"("0")") + "," + QuestRecord(3, R"("0")") + "," +
    QuestRecord(4, R"("0")", R"(, "enable": "0")") + "," + QuestRecord(5, R"("0")", R"(, "onlyForDev": "1")") + "," +
    QuestRecord(6, R"("0")") + "," + QuestRecord(7, R"("0")", R"(, "onlyForDev": null)") + "," +
    QuestRecord(9, R"("0")") + "," +
    // 10 is finished; an update added 11 under it; 12 waits for 11.
    QuestRecord(10, R"("0")") + "," + QuestRecord(11, "10") + "," + QuestRecord(12, "11") + "," +
    // 13 is open: its new child waits for it.
    QuestRecord(13, R"("0")") + "," + QuestRecord(14, "13");

class QuestLoading : public QuestTest {
 protected:
  QuestLoading() : QuestTest(kLoadQuests) {}
};

// Expected texts show what the load rewrites and what it leaves alone. Quest 1 opens and its saved
// key "2" becomes "1", because counts are matched to missions by position. Quest 7 opens although
// its finish is -5, so only a finish above 0 closes a quest, and a null onlyForDev does not mark
// it as a developer's. The record of quest 6 is cut off in the middle: it opens nothing, is
// logged, and its text stays as it was.
TEST_F(QuestLoading, SavedRecordsOpenOnlyWhileUnfinishedConfiguredEnabledAndNotForDevelopers) {
  struct Case {
    const char* id;
    json::value saved;
    const char* kept;  // the save's text after the load
    bool open;
  };
  const Case cases[] = {
      {"1", R"({"finish":0,"missionAndCount":{"2":2}})", R"({"finish":0,"missionAndCount":{"1":2}})", true},
      {"2", R"({"finish":1,"missionAndCount":{"1":0}})", R"({"finish":1,"missionAndCount":{"1":0}})", false},
      {"3", R"({"finish":1700000000,"missionAndCount":{"1":3}})", R"({"finish":1700000000,"missionAndCount":{"1":3}})", false},
      {"77", R"({"finish":0,"missionAndCount":{"1":1}})", R"({"finish":0,"missionAndCount":{"1":1}})", false},
      {"4", R"({"finish":0,"missionAndCount":{"1":1}})", R"({"finish":0,"missionAndCount":{"1":1}})", false},
      {"5", R"({"finish":0,"missionAndCount":{"1":1}})", R"({"finish":0,"missionAndCount":{"1":1}})", false},
      {"7", R"({"finish":-5,"missionAndCount":{"1":1}})", R"({"finish":-5,"missionAndCount":{"1":1}})", true},
      {"6", "{\"finish\":0,\"missionAnd", "{\"finish\":0,\"missionAnd", false},
  };
  // Boost's JSON object keeps the order of insertion, so the records are saved in the order of the
  // cases, and the check of the open order below relies on that.
  json::object records;
  for (const Case& c : cases) records[c.id] = c.saved;
  LoadWithQuests(records);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Saved(c.id), c.kept);
    EXPECT_EQ(quests->openQuests.ContainsKey(c.id), c.open);
    EXPECT_EQ(QuestManager::IsQuestOpen(c.id), c.open);
  }
  EXPECT_EQ(Counts("1"), (std::map<int, int>{{1, 2}})) << "the first saved count is mission 1's";
  EXPECT_TRUE(Logged("the saved record of quest 6 cannot be read"));
  EXPECT_EQ(Open(), (std::vector<std::string>{"1", "7"})) << "in the save's order";
}

// Here the record is nested JSON and not a string holding JSON. After the load it reads back in
// the text form, with the same finish and count.
TEST_F(QuestLoading, ARecordSavedAsAnObjectIsReadToo) {
  json::object records;
  records["1"] = json::object{{"finish", 0}, {"missionAndCount", json::object{{"1", 2}}}};
  LoadWithQuests(records);
  EXPECT_EQ(Saved("1"), R"({"finish":0,"missionAndCount":{"1":2}})");
  EXPECT_EQ(Counts("1"), (std::map<int, int>{{1, 2}}));
}

// Quest 11 opens with a zero count because its parent 10 is finished. Quest 12 stays unsaved
// because its own parent 11 has only just opened, and 14 because 13 is unfinished. In the list 13
// comes first, since the saved quests open before the added children.
TEST_F(QuestLoading, AnUpdatesNewChildOfAFinishedQuestOpensAtLoadButNotThatOfAnOpenOne) {
  json::object records;
  records["10"] = R"({"finish":1700000000,"missionAndCount":{"1":3}})";
  records["13"] = R"({"finish":0,"missionAndCount":{"1":0}})";
  LoadWithQuests(records);
  EXPECT_EQ(Open(), (std::vector<std::string>{"13", "11"}));
  EXPECT_EQ(Saved("11"), R"({"finish":0,"missionAndCount":{"1":0}})");
  EXPECT_EQ(Saved("12"), "");
  EXPECT_EQ(Saved("14"), "");
  EXPECT_EQ(Strip(), (std::vector<std::string>{"13", "11"}));
}

// Quest 9 is saved with a count of 3, which fulfils its mission, and quest 1 with 2, which does
// not. After 4.5 s quest 9 is still open; at 5.5 s it is closed, with its count replaced by
// 999999.
TEST_F(QuestLoading, LoadedQuestsThatAreAlreadyDoneCompleteFiveSecondsLater) {
  json::object records;
  records["9"] = R"({"finish":0,"missionAndCount":{"1":3}})";
  records["1"] = R"({"finish":0,"missionAndCount":{"1":2}})";
  LoadWithQuests(records);
  RunSeconds(4.5);
  EXPECT_TRUE(quests->openQuests.ContainsKey("9"));
  RunSeconds(1);
  EXPECT_FALSE(quests->openQuests.ContainsKey("9"));
  EXPECT_EQ(Saved("9"), R"({"finish":1800000000,"missionAndCount":{"1":999999}})");
  EXPECT_EQ(Counts("1"), (std::map<int, int>{{1, 2}})) << "a quest below its need stays open";
}

// The list mixes the number 7 and the text "9", and both must be read as ids.
TEST_F(QuestLoading, NewUpdateQuestsOfTheSaveAreKeptAndSavedBack) {
  user["newUpdateQuests"] = json::array{7, "9"};
  LoadWithQuests({});
  EXPECT_EQ(quests->GetNewQuests(), (std::vector<int>{7, 9}));
  EXPECT_TRUE(quests->CheckIfNew(9));
  EXPECT_FALSE(quests->CheckIfNew(10));
}

}  // namespace
}  // namespace sky::test
