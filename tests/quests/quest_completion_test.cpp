// Completing quests: the check that marks done missions, the completion's steps in their order, the
// tutorial's records, and the quests of the newest update.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Mission 1 needs 2 and mission 2 needs 1, so counts of {1: 2, 2: 1} are the smallest that finish
// both.
const std::string kTwoMissions =
    R"({"1": )" + Mission("building", "storage", "10", 2) + R"(, "2": )" + Mission("field", "harvest", "10", 1) + "}";

// Quest 603 is the parent of 604 and 605, and 605 is shown only on island 82, so completing 603
// opens one child for this island and one for another. Quest 602 has a null bonus. Records without
// a missions text get the default single mission, which needs 3.
const std::string kCompletion =
    QuestRecord(601, R"("0")", "", kTwoMissions) + "," + QuestRecord(602, R"("0")", "", "", "null") + "," +
    QuestRecord(603, R"("0")") + "," + QuestRecord(604, "603") + "," + QuestRecord(605, "603", R"(, "dream": [82])") +
    "," + QuestRecord(606, R"("0")", "", "{}");

class QuestCompletion : public QuestTest {
 protected:
  QuestCompletion() : QuestTest(kCompletion) {}
  // The subscription has to follow LoadWithQuests, because that call is what fills in the quests
  // pointer. The handler stores each announcement as quest/mission, for example 601/2, so a test
  // can compare both the set and the order.
  void SetUp() override {
    QuestTest::SetUp();
    LoadWithQuests({});
    quests->MissionCompleteEvent.Add([this](QuestManager*, const MissionEventArgs& e) {
      missions.push_back(e.QuestID + "/" + std::to_string(e.MissionID));
    });
  }
  std::vector<std::string> missions;
};

// The missions are walked in number order. With {1: 1, 2: 5}, mission 1 is below its need of 2, so
// the walk ends there and mission 2 is not announced although 5 exceeds its need of 1. With {1: 2,
// 3: 0}, the unknown mission 3 does not hold the quest open. A quest with no missions completes as
// well.
TEST_F(QuestCompletion, TheCheckMarksDoneMissionsInOrderAndCompletesWhenAllAre) {
  struct Case {
    const char* name;
    std::map<int, int> counts;
    std::vector<std::string> events;
    std::map<int, int> after;  // empty: completed
  } cases[] = {
      {"a done mission is not announced again", {{1, 999999}, {2, 0}}, {}, {{1, 999999}, {2, 0}}},
      {"a skipped mission is announced once", {{1, 99999}, {2, 0}}, {"601/1"}, {{1, 999999}, {2, 0}}},
      {"the walk stops at the first mission below its need", {{1, 1}, {2, 5}}, {}, {{1, 1}, {2, 5}}},
      {"a mission the quest does not have is passed over", {{1, 2}, {3, 0}}, {"601/1"}, {}},
      {"every mission done", {{1, 2}, {2, 1}}, {"601/1", "601/2"}, {}},
      {"no missions at all", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    missions.clear();
    Begin("601", c.counts);
    // The id is passed twice on purpose: the expected events hold each mission once, so the second
    // pass over the same quest must announce nothing new.
    quests->CheckQuestComplete({"601", "601"});
    EXPECT_EQ(missions, c.events);
    // Counts returns an empty map for a quest that is not open, so whether the quest is still open
    // is checked separately here.
    EXPECT_EQ(quests->openQuests.ContainsKey("601"), !c.after.empty());
    if (!c.after.empty()) {
      EXPECT_EQ(Counts("601"), c.after);
    }
    // A case that completed has already lost this key, so the call only has work to do after the
    // unfinished ones.
    quests->openQuests.Remove("601");
  }
}

TEST_F(QuestCompletion, TheCheckSkipsQuestsThatAreNotOpen) {
  // The record goes into the save only, without Begin, and its count of 3 meets the need. If the
  // check went by the save instead of openQuests, it would stamp this quest. The id 777 is not
  // configured at all.
  uc->questData.Set("603", R"({"finish":0,"missionAndCount":{"1":3}})");
  quests->CheckQuestComplete({"603", "777"});
  EXPECT_EQ(Saved("603"), R"({"finish":0,"missionAndCount":{"1":3}})");
}

// The steps vector collects entries from three different sources, so one comparison at the end
// proves their order: the instance's event, the shared action, then the strip item of the child.
// The handlers also look at the save, which shows where between those steps it is written.
TEST_F(QuestCompletion, CompletingPaysStampsAnnouncesSavesAndOpensTheChildrenBeforeTheStripShowsThem) {
  Begin("603", {{1, 3}});
  // Begin does not touch the strip, so it has to be refreshed before 603 can be seen there.
  top->UpdateQuestScroll(quests->openQuests);
  ASSERT_EQ(Strip(), (std::vector<std::string>{"603"}));
  Stock* stock = Stock::instance();
  const int coins = stock->GetMaterialCount(Stock::COINS), exp = stock->GetMaterialCount(Stock::EXP);
  std::vector<std::string> steps;
  // Both completion signals must see the same state: the quest is still open and the save still
  // holds the old text, while the event data already carries the finish time and the 999999 mark.
  // A listener that read the save at this point would get the unfinished record.
  auto during = [&](const char* what, const QuestEventArgs& e) {
    steps.push_back(what);
    EXPECT_EQ(e.QuestID, "603");
    EXPECT_TRUE(quests->openQuests.ContainsKey("603")) << what << ": still open";
    EXPECT_EQ(Saved("603"), R"({"finish":0,"missionAndCount":{"1":3}})") << what << ": not yet saved";
    std::vector<std::pair<std::string, int>> data(e.missionData.begin(), e.missionData.end());
    EXPECT_EQ(data, (std::vector<std::pair<std::string, int>>{{"finished", int(kNow)}, {"1", 999999}}));
  };
  quests->QuestCompleteEvent.Add([&](QuestManager*, const QuestEventArgs& e) { during("event", e); });
  // The action is reached through the class and not through this manager, so the subscription
  // could outlive the test. Its handler refers to local variables, which is why the returned token
  // is kept and used for removal below.
  const auto action = QuestManager::QuestCompleteAction().Add([&](QuestManager*, const QuestEventArgs& e) {
    during("action", e);
  });
  // By the time a child reaches the strip, the parent's finished record must already be in the
  // save, which is the reverse of what the two signals above see.
  top->QuestItemAddEvent.Add([&](TopPanel*, const QuestEventArgs& e) {
    steps.push_back("strip " + e.QuestID);
    EXPECT_EQ(Saved("603"), R"({"finish":1800000000,"missionAndCount":{"1":999999}})");
  });
  quests->CheckQuestComplete({"603"});
  QuestManager::QuestCompleteAction().Remove(action);
  EXPECT_EQ(steps, (std::vector<std::string>{"event", "action", "strip 604"}));
  // Both children are opened, since the island decides only what the strip shows and not which
  // quests open.
  EXPECT_EQ(Open(), (std::vector<std::string>{"604", "605"}));
  EXPECT_EQ(Strip(), (std::vector<std::string>{"604"})) << "the child shown on another island stays off the strip";
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins) << "paid when the reward window closes";
  EXPECT_TRUE(CloseRewardWindow());
  // The default bonus is 10 of item 3 and 2 of item 4, which the fixture's storage lists as coins
  // and experience.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 10);
  EXPECT_EQ(stock->GetMaterialCount(Stock::EXP), exp + 2);
}

TEST_F(QuestCompletion, AQuestWithoutABonusStillCompletes) {
  Stock* stock = Stock::instance();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  // The default mission needs 3, so this count completes the quest and the null bonus is the only
  // thing that differs from an ordinary completion.
  Begin("602", {{1, 3}});
  quests->CheckQuestComplete({"602"});
  EXPECT_EQ(Saved("602"), R"({"finish":1800000000,"missionAndCount":{"1":999999}})");
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins);
}

// Two conditions have to hold together. Quest 605 is open but belongs to island 82, and 604
// belongs to this island but is not open, so each fails on one of them.
TEST_F(QuestCompletion, TheStripShowsOnlyTheOpenQuestsOfThisIsland) {
  Begin("603", {{1, 0}});
  Begin("605", {{1, 0}});
  EXPECT_TRUE(quests->ShowThisQuestInThisWorld("603"));
  EXPECT_FALSE(quests->ShowThisQuestInThisWorld("605")) << "shown on island 82";
  EXPECT_FALSE(quests->ShowThisQuestInThisWorld("604")) << "not open";
}

// ---- the tutorial's quests ----

TEST_F(QuestCompletion, TheTutorialRecordsItsQuestsAndPushesThemUntilItEnds) {
  // A next of -1 stands for no following quest, and the expected empty text under that id checks
  // that no record is created for it. A phase of -1 means the tutorial is over, so neither quest
  // is recorded.
  struct Case {
    const char* name;
    int phase, done, next;
    std::vector<std::pair<std::string, std::string>> saved;  // afterwards
  } cases[] = {
      {"a quest and the next", 5, 90, 1,
       {{"90", R"({"finish":1800000000,"missionAndCount":{"1":1}})"}, {"1", R"({"finish":0,"missionAndCount":{"1":0}})"}}},
      {"the last has no next", 36, 96, -1, {{"96", R"({"finish":1800000000,"missionAndCount":{"1":1}})"}, {"-1", ""}}},
      {"a next already reached is kept", 8, 80, 91,
       {{"80", R"({"finish":1800000000,"missionAndCount":{"1":1}})"}, {"91", R"({"finish":1700000000,"missionAndCount":{"1":1}})"}}},
      {"after the tutorial nothing", -1, 95, 88, {{"95", ""}, {"88", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uc->questData.Clear();
    // Quest 91 is present in each case with an older finish time. It shows that a next quest with
    // a record is not reset to 0, and it adds one record to the pushed total: the first case sends
    // 91, 90 and 1, so three.
    uc->questData.Set("91", R"({"finish":1700000000,"missionAndCount":{"1":1}})");
    // The same instance serves all cases, so a text left by an earlier push would spoil the check
    // that nothing is sent after the tutorial.
    SocialNetworking::instance()->SendTutorialQuestsPushStr.clear();
    uc->tutorialPhase = c.phase;
    quests->TutorialQuestComplete(c.done, c.next);
    for (const auto& [id, text] : c.saved) EXPECT_EQ(Saved(id), text) << id;
    EXPECT_TRUE(Open().empty()) << "the open quests wait for the next load";
    const std::string push = SocialNetworking::instance()->SendTutorialQuestsPushStr;
    if (c.phase == -1) {
      EXPECT_EQ(push, "");
    } else {
      // Every saved record as {"finished": ..., "1": ...}.
      const json::value sent = json::parse(push);
      EXPECT_EQ(sent.at("quests").as_object().size(), uc->questData.Count());
      // The pushed form is flatter than the saved one: the finish time and the mission counts are
      // members of one object. The count stays 1 here and is not raised to 999999 as in an
      // ordinary completion.
      EXPECT_EQ(sent.at("quests").at(std::to_string(c.done)), json::parse(R"({"finished":1800000000,"1":1})"));
    }
  }
}

TEST_F(QuestCompletion, TheNewestUpdatesQuestReplacesTheNewOnesUnlessListed) {
  struct Case {
    std::vector<int> before;
    int coming;
    std::vector<int> after;
  } cases[] = {
      {{}, 7, {7}},
      {{5, 6}, 7, {7}},
      {{5, 6}, 6, {5, 6}},
  };
  for (const Case& c : cases) {
    // The list is set outright for each case. With {5, 6}, an incoming 7 leaves only 7, while an
    // incoming 6 is already listed and leaves both.
    quests->newUpdateQuestsID = c.before;
    quests->NewUpdateQuestComing(c.coming);
    EXPECT_EQ(quests->GetNewQuests(), c.after);
  }
}

}  // namespace
}  // namespace sky::test
