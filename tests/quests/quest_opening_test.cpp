// Opening quests: the children of a quest with their missions pre-counted from the player's state,
// one quest by id, and the root quests that open by themselves at a level.
#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>

#include "engine/store.h"
#include "core/app.h"
#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Wraps a single mission under the key "1", so the expected counts of such a quest have one entry,
// for mission 1.
std::string Missions(const std::string& mission) { return R"({"1": )" + mission + "}"; }

// An upgrade of 0 means that none is set; the reward case passes a non-zero one to have it
// counted.
UnitData Unit(const std::string& sid, int level, int upgrade = 0) {
  UnitData u;
  u.sid = sid;
  u.level = level;
  u.upgrade = upgrade;
  return u;
}

// ---- children ----

// The children of 100, in the order they are configured.
const std::string kChildren =
    QuestRecord(100, R"("0")") + "," + QuestRecord(101, "100") + "," +
    QuestRecord(102, "100", R"(, "update": "1")") + "," + QuestRecord(103, "100", R"(, "update": "2")") + "," +
    QuestRecord(104, "100", R"(, "update": "1", "onlyForDev": "1")") + "," + QuestRecord(120, "104") + "," +
    QuestRecord(105, "100", R"(, "enable": "0")") + "," + QuestRecord(106, "100", "", "{}") + "," +
    QuestRecord(121, "106") + "," + QuestRecord(107, "100") + "," + QuestRecord(108, "100", R"(, "type": "8")") +
    "," + QuestRecord(109, "100", R"(, "type": 10)") + "," + QuestRecord(110, R"("100")") + "," +
    QuestRecord(111, "101") + "," +
    // Two dialogues, each the other's parent: a broken configuration.
    QuestRecord(700, "701", "", "{}") + "," + QuestRecord(701, "700", "", "{}");

// The handlers are added after the load, so the lists hold only what the test itself causes. The
// save starts with 107 finished, a child of 100 that was reached before, and with 100 marked as
// new, so that the tests can see the mark pass on to its children.
class ChildQuests : public QuestTest {
 protected:
  ChildQuests() : QuestTest(kChildren) {}
  void SetUp() override {
    QuestTest::SetUp();
    json::object records;
    records["107"] = R"({"finish":1700000000,"missionAndCount":{"1":3}})";
    user["newUpdateQuests"] = json::array{100};
    LoadWithQuests(records);
    quests->QuestAddEventEvent.Add([this](QuestManager*, const QuestEventArgs& e) { added.push_back(e.QuestID); });
    quests->NoneMissionsQuestAddEvent.Add(
        [this](QuestManager*, const QuestEventArgs& e) { dialogues.push_back(e.QuestID); });
  }
  // Ids in the order of the events: quests that opened with missions, and quests without missions
  // that were merely reached.
  std::vector<std::string> added, dialogues;
};

// One call on 100 runs through its configured children. Two of them are passed through: 104 is for
// developers, so its child 120 opens in its place, and 106 has no missions, so it is announced as
// a dialogue and its child 121 opens at once. Quest 111 stays closed because its parent 101 has
// just opened and is not finished.
TEST_F(ChildQuests, OpenWhenOfferedHereEnabledAndNotYetReached) {
  quests->OpenChildQuests("100");
  struct Case {
    const char* id;
    const char* why;
    bool open;
  } cases[] = {
      {"101", "a usual child", true},
      {"102", "its update is offered here", true},
      {"103", "its update is not offered here", false},
      {"104", "a developer quest with an update", false},
      {"120", "the developer quest's child, opened in its place", true},
      {"105", "switched off", false},
      {"106", "no missions: reached, never open", false},
      {"121", "the child of the quest without missions", true},
      {"107", "reached before", false},
      {"108", "a timer quest outside its time", false},
      {"109", "a target quest outside its time", false},
      {"110", "its parent written as text", true},
      {"111", "a grandchild", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ": " + c.why);
    EXPECT_EQ(quests->openQuests.ContainsKey(c.id), c.open);
    if (c.open) {
      // A quest that opens is written to the save at once with zero counts, so a later call finds
      // it already reached.
      EXPECT_EQ(Saved(c.id), R"({"finish":0,"missionAndCount":{"1":0}})");
    }
  }
  // With no record in the save, nothing marks the dialogue as reached; the next test depends on
  // this.
  EXPECT_EQ(Saved("106"), "") << "a quest without missions is not saved";
  EXPECT_EQ(Saved("107"), R"({"finish":1700000000,"missionAndCount":{"1":3}})");
  // The order follows the configuration depth first: 120 takes the place of 104, and 121 comes
  // straight after 106 and before 110.
  EXPECT_EQ(added, (std::vector<std::string>{"101", "102", "120", "121", "110"}));
  EXPECT_EQ(dialogues, (std::vector<std::string>{"106"}));
  // The new parent's children are new; the developer quest's are not, the dialogue's are.
  EXPECT_EQ(quests->GetNewQuests(), (std::vector<int>{100, 101, 102, 106, 121, 110}));
  EXPECT_TRUE(Strip().empty()) << "opening children leaves the strip to the caller";
}

// The records saved by the first call stop 101, 102, 120, 121 and 110 from opening again. Only the
// list of added quests is cleared between the calls, so the two entries of 106 are one for each
// call.
TEST_F(ChildQuests, AParentsChildrenOpenOnceButADialogueIsReachedEachTime) {
  quests->OpenChildQuests("100");
  added.clear();
  quests->OpenChildQuests("100");
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(dialogues, (std::vector<std::string>{"106", "106"})) << "a dialogue is not saved";
}

// From 700 the walk reaches its child 701, then 700 as the child of 701, and stops there with a
// log line. Without that stop the two dialogues would call each other without end, since neither
// leaves a record in the save.
TEST_F(ChildQuests, DialoguesThatLeadBackToEachOtherAreReachedOnceAndLogged) {
  quests->OpenChildQuests("700");
  EXPECT_EQ(dialogues, (std::vector<std::string>{"701", "700"}));
  EXPECT_TRUE(Logged("the quests under 700 lead back to it"));
}

// ---- the start ----

TEST_F(ChildQuests, TheStartReportsTheSceneThenOpensTheDevelopersQuestAndListensToLevels) {
  // Loads a second time with an empty save, because the record of 107 from the set-up would keep
  // the developer's quest from opening anything, as the next test shows.
  LoadWithQuests({});
  quests->needOpenQuest = "100";
  // Clears what the load itself reported, so that entry 0 below is the first report of the delayed
  // start.
  quests->reported.clear();
  RunSeconds(0.6);
  EXPECT_TRUE(quests->reported.empty()) << "0.7 s after the first frame";
  EXPECT_TRUE(Open().empty());
  // Brings the time since the load to about 0.8 s, past the 0.7 s at which the start does its
  // work.
  RunSeconds(0.2);
  ASSERT_FALSE(quests->reported.empty());
  EXPECT_EQ(quests->reported[0].controller + " " + quests->reported[0].event + " " + quests->reported[0].fId,
            "user state 81");
  EXPECT_DOUBLE_EQ(quests->reported[0].delay, 0.5);
  EXPECT_TRUE(Logged("WARNING: QuestManager contains NEED_OPEN_QUEST"));
  EXPECT_TRUE(quests->openQuests.ContainsKey("101"));
  EXPECT_EQ(Strip(), Open()) << "and the strip shows them";
  // The count is taken while the manager is alive, so the difference of one after the destroy is
  // its own handler. A handler left behind would be called on a destroyed object at the next
  // level-up.
  const std::size_t listeners = UserController::OnLevelGet().Count();
  eng::DestroyImmediate(quests->gameObject());
  EXPECT_EQ(UserController::OnLevelGet().Count(), listeners - 1) << "the level-ups are no longer heard";
}

// A finished child is enough to hold it back: 107 is closed, yet 101, which could open, stays shut
// too. The warning is logged in either case.
TEST_F(ChildQuests, TheDevelopersQuestOpensNothingWhenTheLoadedSaveHeldOneOfItsChildren) {
  // The set-up's save holds 107, a child of 100.
  quests->needOpenQuest = "100";
  RunSeconds(1);
  EXPECT_TRUE(Logged("WARNING: QuestManager contains NEED_OPEN_QUEST"));
  EXPECT_TRUE(Open().empty());
}

// ---- the pre-count ----

struct PreCount {
  const char* name;
  // The quest under test; its parent is this id plus 10000. The ids 1943, 1944 and 2071 are
  // written out because their cases are named after the quest and count by rules of their own.
  int id;
  std::string mission;
  // Puts the player's state in place before the quest opens. It is empty where the cleared state
  // is the case itself, so it must be tested before the call.
  std::function<void(UserController&)> state;
  // Compared only for a quest that stays open. A completed one has its count replaced by 999999,
  // so there the number just tells the reader what the pre-count finds.
  int count;
  bool completes;  // fulfilled by the pre-count and complete at once
};

// Each mission's fourth argument is the number it needs and the fifth its score, where "0" turns
// the pre-count off: three placed units of 160 complete quest 401, which needs 2, but leave quest
// 420 at 0. Cases mostly come in pairs, one with the state that counts and one that lacks a single
// condition of it.
const PreCount kPreCounts[] = {
    {"instance, placed", 401, Mission("field", "instance", "160", 2, "1"),
     [](UserController& u) { u.unitsCount["160"] = 3; }, 3, true},
    {"instance, none placed", 402, Mission("field", "instance", "160", 2, "1"), {}, 0, false},
    {"reward: levels and upgrades of the placed", 403, Mission("building", "reward", "200", 4, "1"),
     [](UserController& u) {
       // The need of 4 is met by the levels 2 and 1 of the two units of 200 and the one upgrade
       // that is set. The unit of 201 is not the target, so its level 5 adds nothing.
       u.unitsCount["200"] = 2;
       u.unitData.Set("1", Unit("200", 2));
       u.unitData.Set("2", Unit("200", 1, 1800000100));
       u.unitData.Set("3", Unit("201", 5));
     },
     4, true},
    {"reward, none placed", 404, Mission("building", "reward", "200", 1, "1"),
     [](UserController& u) { u.unitData.Set("1", Unit("200", 2)); }, 0, false},
    {"finished one-time constructions", 405, Mission("single", "kostulrewardotgd", "200", 1, "1"),
     [](UserController& u) {
       // Only the unit at level 99 counts as finished; the one at level 2 does not, which gives 1
       // and not 2.
       u.unitsCount["200"] = 2;
       u.unitData.Set("1", Unit("200", 99));
       u.unitData.Set("2", Unit("200", 2));
     },
     1, true},
    {"finished one-time constructions, none placed", 406, Mission("single", "kostulrewardotgd", "200", 1, "1"),
     [](UserController& u) { u.unitData.Set("1", Unit("200", 99)); }, 0, false},
    {"quest 1944: fully upgraded units of each target", 1944, Mission("building", "storage", "200, 201", 2, "1"),
     [](UserController& u) {
       // Unit 200 at level 2 and unit 201 at level 3 count as fully upgraded, while the second 201
       // at level 1 does not. That makes 2, summed over both targets of the list.
       u.unitsCount["200"] = 1;
       u.unitsCount["201"] = 2;
       u.unitData.Set("1", Unit("200", 2));
       u.unitData.Set("2", Unit("201", 3));
       u.unitData.Set("3", Unit("201", 1));
     },
     2, true},
    {"quest 2071, none placed", 2071, Mission("building", "upgrade", "200, 201", 1, "1"),
     [](UserController& u) { u.unitData.Set("1", Unit("200", 2)); }, 0, false},
    {"quest 1943 upgrade: only the placed targets", 1943, Mission("building", "upgrade", "200, 201", 1, "1"),
     [](UserController& u) {
       // Unit 200 has the level that counted in the case of quest 1944, but no 200 is among the
       // placed units, so only the 201 at level 3 is counted.
       u.unitsCount["201"] = 1;
       u.unitData.Set("1", Unit("200", 2));
       u.unitData.Set("2", Unit("201", 3));
     },
     1, true},
    {"the treasure island's chest taken", 411, Mission("resource", "remove", "1980", 1, "1"),
     [](UserController& u) { u.isTreasureIsland = 1; }, 1, true},
    {"the treasure island's chest still there", 412, Mission("resource", "remove", "1980", 1, "1"),
     [](UserController& u) {
       // The chest is looked up by its object name in the scene, so creating an object of that
       // name is enough to keep the count at 0.
       u.isTreasureIsland = 1;
       eng::GameObject::Create("1980(Clone)");
     },
     0, false},
    {"the chest away from the treasure island", 413, Mission("resource", "remove", "1980", 1, "1"), {}, 0, false},
    {"an open zone", 414, Mission("world", "zone", "1003", 1, "1"),
     [](UserController&) { WorldManager::instance()->zonesData.Set("1003", "Island1"); }, 1, true},
    {"a closed zone", 415, Mission("world", "zone", "1003", 1, "1"), {}, 0, false},
    {"a zone counted on the treasure island", 416, Mission("world", "zone", "1003", 1, "1"),
     [](UserController& u) {
       // The zone is open just as in quest 414; the treasure island flag alone keeps it from being
       // counted.
       u.isTreasureIsland = 1;
       WorldManager::instance()->zonesData.Set("1003", "Island1");
     },
     0, false},
    {"logged in to the social network", 417, Mission("social", "facebook", "1", 1, "1"),
     [](UserController&) { eng::Prefs::SetInt("needConnectFB", 1); }, 1, true},
    {"not logged in", 418, Mission("social", "facebook", "1", 1, "1"), {}, 0, false},
    {"the rating button pressed", 419, Mission("social", "rate", "1998", 1, "1"),
     [](UserController&) { eng::Prefs::SetInt("clickRateButton?", 1); }, 1, true},
    {"not counted ahead (score 0)", 420, Mission("field", "instance", "160", 1, "0"),
     [](UserController& u) { u.unitsCount["160"] = 3; }, 0, false},
    {"an event counted only as it comes", 421, Mission("building", "storage", "10", 1, "1"),
     [](UserController& u) { u.unitsCount["10"] = 3; }, 0, false},
};

// Gives every case a root of its own, for example 10401 above 401, so that opening the children of
// one root opens that case's quest and no other.
std::string PreCountQuests() {
  std::string out;
  for (const PreCount& c : kPreCounts) {
    if (!out.empty()) out += ",";
    out += QuestRecord(c.id + 10000, R"("0")") + "," + QuestRecord(c.id, std::to_string(c.id + 10000), "", Missions(c.mission));
  }
  return out;
}

class PreCountedQuests : public QuestTest {
 protected:
  PreCountedQuests() : QuestTest(PreCountQuests()) {}
  // All the cases share one loaded scene, so whatever a state function sets has to be undone here,
  // or it would count in the next case. The save's quest records may stay, because each case has
  // its own id.
  void Reset() {
    uc->unitsCount.clear();
    uc->unitData.Clear();
    uc->isTreasureIsland = 0;
    WorldManager::instance()->zonesData.Clear();
    eng::Prefs::DeleteKey("needConnectFB");
    eng::Prefs::DeleteKey("clickRateButton?");
    // Left over from the case with the chest still there, the object would go on hiding the
    // chest's removal.
    if (eng::GameObject* chest = eng::FindObject("1980(Clone)")) eng::DestroyImmediate(chest);
    // The reward of the case before would hold back this case's completion.
    CloseRewardWindow();
  }
};

// A fulfilled quest completes inside the call that opens its parent's children: no frame runs
// between that call and the checks.
TEST_F(PreCountedQuests, MissionsStartFromThePlayersStateAndAQuestAlreadyDoneCompletesAtOnce) {
  LoadWithQuests({});
  for (const PreCount& c : kPreCounts) {
    SCOPED_TRACE(c.name);
    // Has to come before the case's state is set, since it would wipe it.
    Reset();
    if (c.state) c.state(*uc);
    const std::string id = std::to_string(c.id);
    quests->OpenChildQuests(std::to_string(c.id + 10000));
    if (c.completes) {
      EXPECT_FALSE(quests->openQuests.ContainsKey(id));
      EXPECT_EQ(Saved(id), R"({"finish":1800000000,"missionAndCount":{"1":999999}})");
    } else {
      EXPECT_EQ(Counts(id), (std::map<int, int>{{1, c.count}}));
      // The pre-count goes into the save together with the new record, so it is not lost if the
      // game ends before the next event.
      EXPECT_EQ(Saved(id), "{\"finish\":0,\"missionAndCount\":{\"1\":" + std::to_string(c.count) + "}}");
    }
  }
}

// Quest 401 needs 2 and finds 3 placed units, so without a window it would complete inside the
// call. With one open it keeps its count of 3 and looks again every 0.2 s: still open 0.1 s after
// the close, completed by 0.25 s.
TEST_F(PreCountedQuests, AQuestDoneAheadWaitsForTheWindowsToClose) {
  LoadWithQuests({});
  uc->unitsCount["160"] = 3;
  const int coins = Stock::instance()->GetMaterialCount(Stock::COINS);
  // Opened before the quest is, as the quest would otherwise be done before the window could hold
  // it.
  eng::GameObject* window = OpenAWindow();
  quests->OpenChildQuests("10401");
  RunSeconds(2);
  EXPECT_EQ(Counts("401"), (std::map<int, int>{{1, 3}})) << "open while a window is";
  CloseTheWindow(window);
  RunSeconds(0.1);
  EXPECT_TRUE(quests->openQuests.ContainsKey("401")) << "the windows are looked at every 0.2 s";
  RunSeconds(0.15);
  EXPECT_FALSE(quests->openQuests.ContainsKey("401"));
  // Closing the window is what pays the reward, so the coins are compared only after this line.
  EXPECT_TRUE(CloseRewardWindow()) << "its reward shows";
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), coins + 10) << "its reward is paid";
}

// ---- one quest by id ----

TEST_F(ChildQuests, OneQuestOpensByIdWithTheSameRulesAndShowsInTheStrip) {
  // Of the five calls only this one opens a quest: 103 belongs to an update not offered here, 105
  // is switched off, 107 has a record in the save, and 999 is not configured. The unknown id is
  // passed over without opening or announcing anything.
  quests->OpenQuest(101);
  quests->OpenQuest(103);
  quests->OpenQuest(105);
  quests->OpenQuest(107);
  quests->OpenQuest(999);
  EXPECT_EQ(Open(), (std::vector<std::string>{"101"}));
  EXPECT_EQ(Strip(), (std::vector<std::string>{"101"}));
  EXPECT_EQ(added, (std::vector<std::string>{"101"}));
  EXPECT_EQ(Saved("107"), R"({"finish":1700000000,"missionAndCount":{"1":3}})") << "already reached";
  // For a dialogue the call goes on to its children, just as when it is reached through its
  // parent, and leaves no record of 106.
  quests->OpenQuest(106);
  EXPECT_EQ(dialogues, (std::vector<std::string>{"106"}));
  EXPECT_TRUE(quests->openQuests.ContainsKey("121")) << "a quest without missions opens its children";
  EXPECT_EQ(Saved("106"), "");
}

// ---- by level ----

const std::string kLevelQuests =
    QuestRecord(501, R"("0")", R"(, "level": "3")") + "," + QuestRecord(502, R"("0")", R"(, "level": "10")") + "," +
    QuestRecord(503, R"("0")", R"(, "level": 10, "dream": ["82"])") + "," +
    QuestRecord(504, R"("0")", R"(, "level": "10", "type": "8", "tstartAndroid": 1, "tendAndroid": 2)") + "," +
    QuestRecord(505, "null", R"(, "level": "10")", "{}") + "," + QuestRecord(506, "505") + "," +
    QuestRecord(507, "501", R"(, "level": "10")") + "," +
    QuestRecord(508, R"("0")", R"(, "level": "10", "enable": "0")") + "," +
    QuestRecord(509, R"("0")", R"(, "level": "10", "onlyForDev": "1")") + "," +
    QuestRecord(510, R"("0")", R"(, "level": "10", "dream": [81, "196"])", R"({"1": )" +
        Mission("building", "storage", "10", 3) + R"(, "2": )" + Mission("field", "harvest", "10", 1) + "}") + "," +
    QuestRecord(511, R"("0")", R"(, "level": "10", "update": "1")");

// The level is written to the save before the load, so a test can start below a quest's level or
// already above it. The handlers are in place before the delayed start runs, and so also hear what
// that start opens.
class LevelQuests : public QuestTest {
 protected:
  LevelQuests() : QuestTest(kLevelQuests) {}
  void Load(int level) {
    user["levels"] = level;
    LoadWithQuests({});
    quests->QuestAddEventEvent.Add([this](QuestManager*, const QuestEventArgs& e) { added.push_back(e.QuestID); });
    quests->NoneMissionsQuestAddEvent.Add(
        [this](QuestManager*, const QuestEventArgs& e) { dialogues.push_back(e.QuestID); });
  }
  std::vector<std::string> added, dialogues;
};

// Level 10 opens 502, 510 and 511 directly. Quest 505, whose parent is null, counts as a root;
// having no missions, it is saved as finished and gives way to its child 506. Shut out are 501 for
// its level 3, 503 for a scene list without 81, 504 for a period that is over, 507 for having a
// parent, 508 as switched off and 509 as a developer's quest.
TEST_F(LevelQuests, RootQuestsOpenAtTheirLevelInTheScenesThatShowThem) {
  Load(9);
  // Runs past the start, at which the manager begins to listen to level-ups; a level gained
  // earlier would not be heard as an event.
  RunSeconds(1);
  EXPECT_TRUE(Open().empty()) << "level 3 does not count, 10 is not reached";
  // The quests open inside this call, so the checks follow without running a frame.
  uc->LevelUp();
  EXPECT_EQ(uc->userLevel, 10);
  EXPECT_EQ(Open(), (std::vector<std::string>{"502", "506", "510", "511"}));
  EXPECT_EQ(Saved("502"), R"({"finish":0,"missionAndCount":{"1":0}})");
  EXPECT_EQ(Saved("510"), R"({"finish":0,"missionAndCount":{"1":0,"2":0}})");
  // Unlike a dialogue reached through its parent, one opened by level gets a record. Without it
  // the dialogue would come again at each later level.
  EXPECT_EQ(Saved("505"), R"({"finish":1800000000,"missionAndCount":{"1":1}})") << "a dialogue is closed at once";
  for (const char* never : {"501", "503", "504", "507", "508", "509"}) {
    SCOPED_TRACE(never);
    EXPECT_EQ(Saved(never), "");
  }
  EXPECT_EQ(added, (std::vector<std::string>{"506"})) << "only the dialogue's child is announced";
  EXPECT_EQ(dialogues, (std::vector<std::string>{"505"}));
  EXPECT_EQ(Strip(), (std::vector<std::string>{"502", "506", "510", "511"}));
  // At level 11 the same quests still meet their level of 10, so it is their saved records that
  // keep them from opening twice.
  uc->LevelUp();
  EXPECT_EQ(Open(), (std::vector<std::string>{"502", "506", "510", "511"})) << "each opens once";
}

// The player is at 12 and the quests ask for 10, so the start has to take levels already passed
// and not only an exact match. The load opens nothing by itself; the quests come with the delayed
// start.
TEST_F(LevelQuests, ALevelReachedBeforeTheSceneOpensItsQuestsAtTheStart) {
  Load(12);
  EXPECT_TRUE(Open().empty());
  RunSeconds(0.75);
  EXPECT_EQ(Open(), (std::vector<std::string>{"502", "506", "510", "511"}));
}

// Quest 511 belongs to update "1" and is new only while that is the newest release. With "2" or no
// list at all nothing is new, and the quests without an update, such as 502, never are.
TEST_F(LevelQuests, AQuestOfTheNewestUpdateReachedByLevelIsNew) {
  for (const char* newest : {"1", "2", ""}) {
    SCOPED_TRACE(newest);
    // The newest release of the platform names the update (none without a release list).
    boost::json::object& config = App::jsonData().as_object();
    // Clears the entry of the round before; the round with the empty name then runs with no list
    // at all.
    config.erase("updatelist");
    if (*newest) config["updatelist"] = boost::json::object{{"Android", boost::json::object{{newest, "1700000000"}}}};
    Load(12);
    RunSeconds(1);
    EXPECT_EQ(quests->GetNewQuests(), std::string(newest) == "1" ? std::vector<int>{511} : std::vector<int>{});
  }
}

}  // namespace
}  // namespace sky::test
