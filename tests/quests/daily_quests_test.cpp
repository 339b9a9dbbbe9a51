// The daily quests: which missions a stage draws, how reports count for them, how a stage and the
// day end, what a load makes of the store, and what the save writes.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "quest_fixture.h"
#include "quests/daily_quest_manager.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using Drawn = std::vector<std::pair<std::string, int>>;

// Stage 1: six missions; "lvl" suits levels 3 and 4 only. Stage 2: two suit level 1. Stage 3: three.
const std::string kDaily = R"(, "daylics": {
  "1": {"count": "3", "bonus": {"3": "100", "2023": "2"}, "missions": {
    "harvest": {"controller": "field", "event": "harvest", "target": [10, 11], "need": "5", "bonus": {"3": "7"},
                "levelStart": "1", "levelFinish": "50"},
    "twice": {"controller": "stock", "event": "sell", "target": [20, 20], "need": "5", "bonus": {"3": "11"},
              "levelStart": "1", "levelFinish": "50"},
    "free": {"controller": "field", "event": "harvest", "target": [10], "need": "0", "bonus": {"3": "1000"},
             "levelStart": "1", "levelFinish": "50"},
    "lvl": {"controller": "x", "event": "y", "target": [1], "need": "1", "levelStart": "3", "levelFinish": "5"},
    "feed": {"controller": "animal", "event": "feed", "target": ["301"], "need": "2", "bonus": {"3": "13"},
             "levelStart": "1", "levelFinish": "50"},
    "last": {"controller": "x", "event": "y", "target": [2], "need": "1", "levelStart": "1", "levelFinish": "50"}}},
  "2": {"count": "3", "bonus": {"3": "200"}, "missions": {
    "a": {"controller": "x", "event": "y", "target": [1], "need": "1", "levelStart": "1", "levelFinish": "50"},
    "b": {"controller": "x", "event": "y", "target": [2], "need": "1", "levelStart": "1", "levelFinish": "50"},
    "c": {"controller": "x", "event": "y", "target": [3], "need": "1", "levelStart": "40", "levelFinish": "50"}}},
  "3": {"count": "3", "bonus": {"3": "300"}, "missions": {
    "p": {"controller": "x", "event": "z", "target": [1], "need": "1", "bonus": {"3": "1"}, "levelStart": "1", "levelFinish": "50"},
    "q": {"controller": "x", "event": "z", "target": [2], "need": "1", "bonus": {"3": "1"}, "levelStart": "1", "levelFinish": "50"},
    "r": {"controller": "x", "event": "z", "target": [3], "need": "1", "bonus": {"3": "1"}, "levelStart": "1", "levelFinish": "50"}}}
})";

// The fixture loads kDaily and replaces the manager's random source, so that draws are
// predictable. Tests either draw a stage with DrawStage or put one in place with Start, then send
// reports through CheckAction.
class DailyQuests : public QuestTest {
 protected:
  DailyQuests() : QuestTest("", "{}", "", kDaily) {}
  void SetUp() override {
    QuestTest::SetUp();
    LoadWithQuests({});
    daily = DailyQuestManager::instance();
    // The draw always takes the first candidate left, unless a case says otherwise.
    daily->random = [](int lo, int) { return lo; };
  }
  // Stage STAGE drawn anew for a player of LEVEL.
  void DrawStage(int stage, int level) {
    // The level and the stage go in first because the draw depends on both: the stage picks the
    // mission list and the level filters it.
    uc->userLevel = level;
    daily->stage = stage;
    daily->GenerateQuests();
  }
  // No draw takes place, so a test can begin with counts already reached or with missions the draw
  // would not have put together.
  void Start(int stage, Drawn missions) {
    daily->stage = stage;
    daily->dailyQuests = std::move(missions);
  }
  // Bonus entries under "3" are paid in this material. The tests compare the balance before and
  // after, so the amount the player starts with does not matter.
  int Coins() const { return Stock::instance()->GetMaterialCount(Stock::COINS); }
  DailyQuestManager* daily = nullptr;
};

// The highest index offered to the random source stops one short of the last candidate. At level 5
// five missions suit, and the top index picks feed out of harvest, twice, free, feed, last; then
// free out of the four left; then twice out of harvest, twice, last. The last candidate is reached
// only when it stands alone, as c does in stage 2.
TEST_F(DailyQuests, AStageDrawsItsCountAmongTheMissionsThatSuitTheLevel) {
  struct Case {
    const char* what;
    // The level range includes levelStart and excludes levelFinish: a mission with 3 and 5 suits
    // levels 3 and 4.
    int stage, level;
    // Left empty, it means the lowest index each time. The one that returns 99 must give the same
    // missions as the one that returns the top index, since the result is held to the bounds.
    std::function<int(int, int)> random;
    int stageAfter;
    std::vector<std::string> drawn;
  } cases[] = {
      {"level 1: the level-bounded mission is left out", 1, 1, {}, 1, {"harvest", "twice", "free"}},
      {"level 3 is its first level", 1, 3, {}, 1, {"harvest", "twice", "free"}},
      {"level 5 is past its last", 1, 5, [](int, int hi) { return hi; }, 1, {"feed", "free", "twice"}},
      {"level 4, always the top index: the bounded one is drawn", 1, 4, [](int, int hi) { return hi; }, 1,
       {"feed", "lvl", "free"}},
      {"the last candidate only once it is the last one left", 2, 45, [](int, int hi) { return hi; }, 2,
       {"b", "a", "c"}},
      {"exactly count suit: all are drawn", 3, 1, {}, 3, {"p", "q", "r"}},
      {"two suit: no stage", 2, 1, {}, 0, {}},
      {"a source out of bounds is held to them", 1, 1, [](int, int) { return 99; }, 1, {"feed", "free", "twice"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    daily->random = c.random ? c.random : [](int lo, int) { return lo; };
    DrawStage(c.stage, c.level);
    // A failed draw shows as stage 0 with no missions. In stage 2 at level 1 only a and b suit, as
    // c starts at level 40.
    EXPECT_EQ(daily->stage, c.stageAfter);
    std::vector<std::string> ids;
    for (const auto& [id, count] : daily->dailyQuests) {
      ids.push_back(id);
      EXPECT_EQ(count, 0);
    }
    // Compared as a list, so the order of the draw counts as well as the choice.
    EXPECT_EQ(ids, c.drawn);
  }
}

TEST_F(DailyQuests, ThreeOrMoreSuitingButFewerThanTheCountGiveNoStage) {
  // Three missions suit, which is enough for a usual stage, but the count now asks for four. The
  // draw must give up instead of making a shorter stage. The number is written as text, like the
  // others in the data.
  daily->dailyQuestsData.as_object()["3"].as_object()["count"] = "4";
  DrawStage(3, 1);
  EXPECT_EQ(daily->stage, 0);
  EXPECT_TRUE(daily->dailyQuests.empty());
}

// A mission's bonus reaches the stock during the report itself, without a reward window, so the
// coins can be read straight after it.
TEST_F(DailyQuests, AReportCountsForTheMissionsItMatchesAndPaysEachOnce) {
  struct Case {
    const char* what;
    int stage;
    Drawn before;
    // Controller, event, target id and count, in the order CheckAction takes them. The id is text
    // even where the data lists a number.
    std::vector<std::tuple<std::string, std::string, std::string, int>> reports;
    Drawn after;
    // The coins gained over all the reports of the case. Each mission has its own bonus, so the
    // sum tells which one paid: 7 is harvest, 11 is twice, and 1000 would betray the free one.
    int coins;
  } cases[] = {
      {"a count", 1, {{"harvest", 1}, {"twice", 0}, {"feed", 0}}, {{"field", "harvest", "11", 2}},
       {{"harvest", 3}, {"twice", 0}, {"feed", 0}}, 0},
      {"a target listed twice counts twice", 1, {{"harvest", 0}, {"twice", 0}, {"feed", 0}},
       {{"stock", "sell", "20", 2}}, {{"harvest", 0}, {"twice", 4}, {"feed", 0}}, 0},
      {"4 to 7 of 5 stores 5 and pays once", 1, {{"harvest", 4}, {"twice", 0}, {"feed", 0}},
       {{"field", "harvest", "10", 3}, {"field", "harvest", "10", 3}}, {{"harvest", 5}, {"twice", 0}, {"feed", 0}}, 7},
      {"a listed-twice target pays once", 1, {{"harvest", 0}, {"twice", 4}, {"feed", 0}},
       {{"stock", "sell", "20", 1}}, {{"harvest", 0}, {"twice", 5}, {"feed", 0}}, 11},
      {"need 0 is done from the start and never pays", 1, {{"harvest", 0}, {"free", 0}, {"feed", 0}},
       {{"field", "harvest", "10", 1}}, {{"harvest", 1}, {"free", 0}, {"feed", 0}}, 0},
      {"a target given as text", 1, {{"harvest", 0}, {"twice", 0}, {"feed", 0}}, {{"animal", "feed", "301", 1}},
       {{"harvest", 0}, {"twice", 0}, {"feed", 1}}, 0},
      {"controller and event are compared exactly", 1, {{"harvest", 0}, {"twice", 0}, {"feed", 0}},
       {{"Field", "harvest", "10", 1}, {"field", "Harvest", "10", 1}, {"field", "harvest", "12", 1}},
       {{"harvest", 0}, {"twice", 0}, {"feed", 0}}, 0},
      {"a negative count lowers nothing", 1, {{"harvest", 3}, {"twice", 0}, {"feed", 0}},
       {{"field", "harvest", "10", -2}}, {{"harvest", 3}, {"twice", 0}, {"feed", 0}}, 0},
      {"a count near the largest int stops at the need and pays once", 1, {{"harvest", 1}, {"twice", 0}, {"feed", 0}},
       {{"field", "harvest", "10", std::numeric_limits<int>::max()}, {"field", "harvest", "10", 1}},
       {{"harvest", 5}, {"twice", 0}, {"feed", 0}}, 7},
      {"stage 0 ignores reports", 0, {{"harvest", 0}, {"twice", 0}, {"feed", 0}}, {{"field", "harvest", "10", 1}},
       {{"harvest", 0}, {"twice", 0}, {"feed", 0}}, 0},
      {"stage 4 ignores reports", 4, {{"harvest", 0}, {"twice", 0}, {"feed", 0}}, {{"field", "harvest", "10", 1}},
       {{"harvest", 0}, {"twice", 0}, {"feed", 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the cases with a running stage at least one mission stays short of its need, so the stage
    // cannot end and add a new draw to the result.
    Start(c.stage, c.before);
    // Taken anew for each case because the coins paid in earlier cases stay in the stock.
    const int coins = Coins();
    // For the listed-twice target one report of 2 adds 2 for each listing, 4 in all. From 4 of 5,
    // a report of 1 reaches 5 at the first listing and pays 11, and the second listing finds the
    // mission done. Near the largest int, 1 plus the count would overflow if it were added before
    // being held to the need.
    for (const auto& [controller, event, fId, count] : c.reports) daily->CheckAction(controller, event, fId, count);
    EXPECT_EQ(daily->dailyQuests, c.after);
    EXPECT_EQ(Coins() - coins, c.coins);
    EXPECT_EQ(daily->stage, c.stage) << "no stage ends";
  }
}

// Follows the two ways a stage can end and what comes after each: from stage 1 the next stage is
// drawn, from stage 3 the day is over.
TEST_F(DailyQuests, AStageEndsWithItsLastMissionOrAReportAfterItAndTheRewardWindowPaysItsBonus) {
  int completes = 0;
  daily->OnDailyComplete.Add([&] { ++completes; });
  uc->userLevel = 45;  // all three of stage 2 suit
  // Its missions done while the stage bonus was being read: the next report, matching nothing, ends it.
  Start(1, {{"harvest", 5}, {"twice", 5}, {"free", 0}});
  // harvest and twice stand at 5 of 5 and free needs 0, so the stage is complete already. The
  // check for its end must therefore run after each report, including one that matches no mission.
  daily->CheckAction("nothing", "matches", "0", 1);
  // The next stage is drawn within the same report, before the reward window has been closed.
  EXPECT_EQ(daily->stage, 2);
  EXPECT_EQ(daily->dailyQuests, (Drawn{{"a", 0}, {"b", 0}, {"c", 0}}));
  EXPECT_FALSE(eng::Prefs::HasKey(DailyQuestManager::kQuestsKey));
  // Read after the report and before the window closes, so the difference of 100 is the stage
  // bonus alone.
  const int coins = Coins();
  ASSERT_TRUE(CloseRewardWindow()) << "the stage's reward shows";
  EXPECT_EQ(Coins() - coins, 100) << "paid when the window closes";
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::KINGCOINS), 2);
  EXPECT_FALSE(CloseRewardWindow()) << "and only once";
  // The end of stage 1 leads to another stage, so the event for the finished day must stay silent.
  EXPECT_EQ(completes, 0);

  // The last stage: its last mission ends the day once.
  Start(3, {{"p", 1}, {"q", 1}, {"r", 0}});
  daily->CheckAction("x", "z", "3", 1);
  EXPECT_EQ(daily->stage, 4);
  EXPECT_TRUE(daily->dailyQuests.empty());
  EXPECT_EQ(completes, 1);
  daily->CheckAction("x", "z", "3", 1);
  EXPECT_EQ(completes, 1) << "a finished day hears nothing";
  // r has already paid its own single coin by now, so the 300 measured below is just the stage
  // bonus.
  const int before = Coins();
  ASSERT_TRUE(CloseRewardWindow());
  EXPECT_EQ(Coins() - before, 300);
}

TEST_F(DailyQuests, AFinishedStageWhoseNextCannotBeDrawnLeavesNoStageUntilTheNextLoad) {
  uc->userLevel = 1;
  // With a gone and c closed below level 40, b is the only mission of stage 2 that suits, too few
  // for a draw.
  daily->dailyQuestsData.as_object()["2"].as_object()["missions"].as_object().erase("a");
  Start(1, {{"harvest", 5}, {"twice", 4}, {"free", 0}});
  // twice goes from 4 to 5 and was the last one open, so this report ends stage 1 and tries to
  // draw stage 2.
  daily->CheckAction("stock", "sell", "20", 1);
  EXPECT_EQ(daily->stage, 0);
  EXPECT_TRUE(daily->dailyQuests.empty());
  // The checkpoint lies ahead, so the new draw that follows comes from the missing stage and not
  // from a day that has passed.
  eng::Prefs::SetInt(DailyQuestManager::kCheckpointKey, int(kNow + 100));
  daily->LoadQuests();  // the level-up window's close
  EXPECT_EQ(daily->stage, 1) << "a new draw from stage 1";
  EXPECT_EQ(daily->dailyQuests.size(), 3u);
}

// The stored day is given up only when the checkpoint is strictly behind the clock: equal to now
// it still goes on, one second earlier it does not. A stage whose record is missing, broken or
// empty keeps its number and only draws its missions again.
TEST_F(DailyQuests, ALoadGoesOnWithTheStoredDayUntilItsCheckpointPasses) {
  // A fresh draw of stage 1 or 3 at level 1 (its order is the draw's).
  const std::vector<std::string> stage1 = {"feed", "free", "harvest", "last", "twice"}, stage3 = {"p", "q", "r"};
  struct Case {
    const char* what;
    int storedStage;
    const char* storedQuests;  // null: no record
    // 0 means that the key is removed from the store, not that a zero is written.
    std::int64_t checkpoint;
    int stage;
    Drawn kept;                             // the stored counts, when the day goes on
    const std::vector<std::string>* fresh;  // else the pool a new draw takes three of
  } cases[] = {
      {"checkpoint ahead: the stored stage and counts", 2, R"({"b":1,"a":0,"c":0})", kNow + 60, 2,
       {{"b", 1}, {"a", 0}, {"c", 0}}, nullptr},
      {"checkpoint now: still the stored day", 3, R"({"r":1,"p":0,"q":0})", kNow, 3, {{"r", 1}, {"p", 0}, {"q", 0}},
       nullptr},
      {"checkpoint passed: a new day", 3, R"({"r":1,"p":0,"q":0})", kNow - 1, 1, {}, &stage1},
      {"no checkpoint: a new day", 2, R"({"a":1})", 0, 1, {}, &stage1},
      {"the day done", 4, "{}", kNow + 60, 4, {}, nullptr},
      {"no stage stored: a new day", 0, nullptr, kNow + 60, 1, {}, &stage1},
      {"a stage without its record is drawn again", 3, nullptr, kNow + 60, 3, {}, &stage3},
      {"an unreadable record is drawn again", 3, "{\"p\":", kNow + 60, 3, {}, &stage3},
      {"an empty record is drawn again", 3, "{}", kNow + 60, 3, {}, &stage3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::SetInt(DailyQuestManager::kStageKey, c.storedStage);
    // Each case writes or deletes every one of the three keys, so nothing stored by the case
    // before can leak into the load.
    if (c.storedQuests) eng::Prefs::SetString(DailyQuestManager::kQuestsKey, c.storedQuests);
    else eng::Prefs::DeleteKey(DailyQuestManager::kQuestsKey);
    if (c.checkpoint) eng::Prefs::SetInt(DailyQuestManager::kCheckpointKey, int(c.checkpoint));
    else eng::Prefs::DeleteKey(DailyQuestManager::kCheckpointKey);
    eng::Prefs::Save();
    LoadWithQuests({});  // a new island start
    // The load may leave the old pointer behind, so the manager is fetched again before it is
    // read.
    daily = DailyQuestManager::instance();
    EXPECT_EQ(daily->stage, c.stage);
    if (!c.fresh) {
      // Order matters here too: b, a, c must come back as it was stored, not sorted by id.
      EXPECT_EQ(daily->dailyQuests, c.kept);
      continue;
    }
    ASSERT_EQ(daily->dailyQuests.size(), 3u);
    for (const auto& [id, count] : daily->dailyQuests) {
      EXPECT_NE(std::find(c.fresh->begin(), c.fresh->end(), id), c.fresh->end()) << id;
      EXPECT_EQ(count, 0);
    }
  }
}

// The store still says 0 of 5 while the manager has counted 5. If the reload read the store,
// harvest would fall back to 0 and its 7 coins could be earned a second time.
TEST_F(DailyQuests, TheLevelUpReloadKeepsWhatWasCountedSinceTheLastSave) {
  eng::Prefs::SetInt(DailyQuestManager::kCheckpointKey, int(kNow + 600));
  Start(1, {{"harvest", 0}, {"twice", 0}, {"feed", 0}});
  daily->SaveDailyQuestsData();
  const int coins = Coins();
  daily->CheckAction("field", "harvest", "10", 5);
  EXPECT_EQ(Coins() - coins, 7);
  daily->LoadQuests();  // the level-up window's close, before any save
  EXPECT_EQ(daily->stage, 1);
  EXPECT_EQ(daily->dailyQuests, (Drawn{{"harvest", 5}, {"twice", 0}, {"feed", 0}}));
  // Enough to finish the mission from 0, so a lost count would show as 14 coins instead of 7.
  daily->CheckAction("field", "harvest", "10", 5);
  EXPECT_EQ(Coins() - coins, 7) << "the bonus is not paid again";

  // Once the checkpoint has passed, the same reload starts the new day.
  clock->serverTime = kNow + 601;
  daily->LoadQuests();
  EXPECT_EQ(daily->stage, 1);
  // The same manager is still in use, with the fixture's random source that takes the lowest
  // index, so here the exact missions can be expected.
  EXPECT_EQ(daily->dailyQuests, (Drawn{{"harvest", 0}, {"twice", 0}, {"free", 0}}));
}

// The text is compared character by character. The ids b, a, c are not in alphabetical order, so a
// writer that sorted its keys would fail, and the quoted id shows that quotes are escaped.
TEST_F(DailyQuests, TheSaveWritesTheStageAndItsCountsInDrawOrder) {
  struct Case {
    const char* what;
    int stage;
    Drawn quests;
    const char* text;
  } cases[] = {
      {"a running stage", 2, {{"b", 1}, {"a", 0}, {"c", 12}}, R"({"b":1,"a":0,"c":12})"},
      {"a finished day", 4, {}, "{}"},
      {"an id that needs quoting", 1, {{"say \"hi\"", 2}}, R"({"say \"hi\"":2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.stage, c.quests);
    daily->SaveDailyQuestsData();
    EXPECT_EQ(eng::Prefs::GetString(DailyQuestManager::kQuestsKey), c.text);
    EXPECT_EQ(eng::Prefs::GetInt(DailyQuestManager::kStageKey), c.stage);
  }
}

TEST_F(DailyQuests, TheSaveOfThePlayerStateWritesTheDailyKeysOnlyAfterTheTutorial) {
  // Phase 5 stands for a tutorial still going on and -1 for one that is over.
  for (const int phase : {5, -1}) {
    SCOPED_TRACE(phase);
    // Removed before each save, so that finding the key afterwards can only mean this save wrote
    // it.
    eng::Prefs::DeleteKey(DailyQuestManager::kStageKey);
    uc->tutorialPhase = phase;
    Start(2, {{"a", 1}});
    uc->SaveUserData();
    EXPECT_EQ(eng::Prefs::HasKey(DailyQuestManager::kStageKey), phase == -1);
  }
}

}  // namespace
}  // namespace sky::test
