// Timer and target quests: open only inside their time window, opened by the clock at their level,
// counted down by the tick and reset from the server clock at every sync, expired with finish 1 and
// no reward.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include "core/timer.h"
#include "core/unix_time.h"
#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "quests/timer_quest_controller.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

constexpr std::int64_t kT = 1'800'000'000;  // the fixture clock's now

// Both ends are absolute times in seconds. The text starts with a comma so that it can follow the
// other fields of a record.
std::string Window(std::int64_t start, std::int64_t end) {
  return R"(, "tstartAndroid": )" + std::to_string(start) + R"(, "tendAndroid": )" + std::to_string(end);
}

// All of these differ from 801 in one respect that decides whether the clock may open them: 802
// has a parent, 803 takes its times from the other pair, 804 has ended, 805 asks for level 10 and
// 807 is disabled.
const std::string kTimed =
    // Ends five seconds from now.
    QuestRecord(801, R"("0")", R"(, "type": "8", "level": "1")" + Window(kT - 10, kT + 5)) + "," +
    QuestRecord(802, R"("801")", R"(, "type": "8", "level": "1")" + Window(kT - 100, kT + 100)) + "," +
    // Half a window of its own: the other pair serves for both ends.
    QuestRecord(803, R"("0")",
                R"(, "type": "10", "level": "1", "tstartAndroid": 1, "bTime": )" + std::to_string(kT - 100) +
                    R"(, "eTime": )" + std::to_string(kT + 100)) +
    "," + QuestRecord(804, R"("0")", R"(, "type": "10", "level": "1")" + Window(kT - 100, kT - 10)) + "," +
    QuestRecord(805, R"("0")", R"(, "type": "8", "level": "10")" + Window(kT - 100, kT + 100)) + "," +
    QuestRecord(807, R"("0")", R"(, "type": "8", "level": "1", "enable": "0")" + Window(kT - 100, kT + 100));

class TimerQuests : public QuestTest {
 protected:
  TimerQuests() : QuestTest(kTimed) {}
  // Called by each test instead of SetUp, so that a test can put saved quest records in place
  // before the game starts. The timer pointer is borrowed from the quest manager and is valid only
  // after this.
  void Load(const boost::json::object& records = {}) {
    LoadWithQuests(records);
    RunSeconds(1);  // the start routine opens what the clock allows
    timer = quests->timerQuestController.get();
    ASSERT_NE(timer, nullptr);
  }
  // Raises the tick event directly. The countdowns move by one each time while the server clock
  // stands still, so a test can drive the two apart.
  static void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) Timer::OnTick().Invoke();
  }
  bool RewardShown() { return wm->questRewardWindow()->gameObject()->activeSelf(); }
  TimerQuestController* timer = nullptr;
};

// Both bounds are exclusive: with a window from kT - 10 to kT + 5, neither of those two seconds is
// valid. A parent counts as done once its finish is not 0, whether that is a real time or the 1 of
// an expired quest.
TEST_F(TimerQuests, AQuestIsValidOnlyInsideItsWindowAndAfterItsParent) {
  Load();
  struct Case {
    const char* name;
    const char* id;
    std::int64_t now;
    const char* parentRecord;  // the saved record of 801, or none
    bool valid;
  } cases[] = {
      {"inside", "801", kT, nullptr, true},
      {"at its start", "801", kT - 10, nullptr, false},
      {"at its end", "801", kT + 5, nullptr, false},
      {"after its end", "801", kT + 6, nullptr, false},
      {"its parent not in the save", "802", kT, nullptr, false},
      {"its parent open", "802", kT, R"({"finish":0,"missionAndCount":{"1":0}})", false},
      {"its parent finished", "802", kT, R"({"finish":1700000000,"missionAndCount":{"1":999999}})", true},
      {"its parent expired", "802", kT, R"({"finish":1,"missionAndCount":{"1":0}})", true},
      {"the other pair for a half window", "803", kT, nullptr, true},
      {"a window that has ended", "804", kT, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock->serverTime = c.now;
    // The load has already saved a record for 801, and earlier cases leave theirs. It is removed
    // each time so that a case sees only the parent it names.
    uc->questData.Remove("801");
    if (c.parentRecord) uc->questData.Set("801", c.parentRecord);
    EXPECT_EQ(timer->IsQuestValid(c.id), c.valid);
  }
  EXPECT_TRUE(timer->IsSpecial("803"));
  EXPECT_FALSE(timer->IsSpecial("999")) << "not configured";
}

TEST_F(TimerQuests, TheClockOpensDueRootQuestsAtTheirLevelAndTheTickExpiresThem) {
  Load();
  EXPECT_EQ(Open(), (std::vector<std::string>{"801", "803"})) << "not the child, the ended, the disabled or the higher";
  EXPECT_EQ(Saved("801"), R"({"finish":0,"missionAndCount":{"1":0}})");
  EXPECT_EQ(timer->questsLeftTime, (std::map<std::string, int>{{"801", 5}, {"803", 100}}))
      << "one countdown each, however the pass opened them";
  // Five ticks take 801 from 5 to 0, and at 0 it is still open. It takes the next tick, below
  // zero, to expire it.
  Tick(5);
  EXPECT_EQ(timer->questsLeftTime.at("801"), 0);
  EXPECT_TRUE(quests->openQuests.ContainsKey("801"));
  // Taken before the quest expires, so that a reward paid by mistake would show as a difference.
  const int coins = Stock::instance()->GetMaterialCount(Stock::COINS);
  Tick();
  EXPECT_FALSE(quests->openQuests.ContainsKey("801")) << "expired at the sixth tick";
  EXPECT_EQ(Saved("801"), R"({"finish":1,"missionAndCount":{"1":0}})");
  EXPECT_EQ(Strip(), (std::vector<std::string>{"803"}));
  RunSeconds(1);
  EXPECT_FALSE(RewardShown()) << "no reward";
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), coins);
  EXPECT_FALSE(quests->openQuests.ContainsKey("802")) << "no children";

  // The higher one opens at its level.
  uc->userLevel = 10;
  // The level is set before the event is raised, because the pass that follows compares quests
  // with it. 805 starts at a full 100 although six ticks have gone by, as its countdown comes from
  // the server clock, which has not moved.
  UserController::OnLevelGet().Invoke();
  EXPECT_TRUE(quests->openQuests.ContainsKey("805"));
  EXPECT_EQ(timer->questsLeftTime.at("805"), 100);
}

// 804 ended ten seconds before the load but was saved as open. Its progress of 2 is kept, and only
// the finish changes.
TEST_F(TimerQuests, AnOpenQuestWhoseWindowPassedExpiresAtTheLoad) {
  Load({{"804", R"({"finish":0,"missionAndCount":{"1":2}})"}});
  EXPECT_FALSE(quests->openQuests.ContainsKey("804"));
  EXPECT_EQ(Saved("804"), R"({"finish":1,"missionAndCount":{"1":2}})");
}

TEST_F(TimerQuests, ACompletionDropsTheCountdown) {
  Load();
  Begin("801", {{1, 3}});
  quests->CheckQuestComplete({"801"});
  EXPECT_FALSE(timer->questsLeftTime.count("801"));
  // Ten ticks are twice what 801 had left, so a countdown that survived the completion would have
  // overwritten the finish time with 1.
  Tick(10);
  EXPECT_EQ(Saved("801"), R"({"finish":1800000000,"missionAndCount":{"1":999999}})") << "never marked expired";
  EXPECT_TRUE(CloseRewardWindow()) << "its reward is paid the usual way";
}

// Ticks only estimate the time left, and a sync replaces the estimate. At kT + 50, 803 gets 100 -
// 50 = 50 whatever its 98 was, and 801 gets 5 - 50 = -45. The sync itself closes nothing: the
// negative value waits for the next tick.
TEST_F(TimerQuests, EveryTimeSyncSetsTheCountdownsFromTheServerClock) {
  Load();
  Tick(2);
  EXPECT_EQ(timer->questsLeftTime.at("803"), 98);
  // The game resumes after a pause of 50 s: 801's window ended meanwhile.
  clock->serverTime = kT + 50;
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_EQ(timer->questsLeftTime, (std::map<std::string, int>{{"801", -45}, {"803", 50}}));
  Tick();
  EXPECT_FALSE(quests->openQuests.ContainsKey("801")) << "expired at the next tick";
  EXPECT_EQ(Saved("801"), R"({"finish":1,"missionAndCount":{"1":0}})");
  EXPECT_TRUE(quests->openQuests.ContainsKey("803"));
}

}  // namespace
}  // namespace sky::test
