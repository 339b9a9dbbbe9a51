// Play sessions counted into the day's statistics, and the milestones sent to the social network
// as app events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unix_time.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/store.h"
#include "periphery/facebook_collector.h"
#include "periphery/session_checker.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "statistics_fixture.h"
#include "stock/stock.h"
#include "tutorial/tutorial_manager.h"

namespace sky::test {
namespace {

// Puts the player at level 14, which is why the counters are looked up under "14" and the app
// events carry current_level 14.
class SessionTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    uc->userLevel = 14;
  }
  // The server's time arrives at T (at start or after a resume).
  void TimeArrives(std::int64_t t) {
    // The clock is set before the event is raised, so whoever handles the event already reads T as
    // the present.
    SetNow(t);
    UnixTime::OnServerTimeSync().Invoke();
    RunFrames(1);
  }
  // The application is paused at T and comes back.
  void PausedAt(std::int64_t t) {
    // Only the clock moves here and no sync event is raised, so the pause is stamped with T while
    // the next session waits for TimeArrives.
    clock->serverTime = t;
    Pause();
    Resume();
  }
};

TEST_F(SessionTest, EachSessionIsCountedAtTheNextStartOrResume) {
  StatisticsCollector* stats = Collector();
  TimeArrives(kT0);
  EXPECT_EQ(stats->Counter("session", {"14", "sum"}), std::nullopt) << "the first run ever reports nothing";
  EXPECT_EQ(eng::Prefs::GetInt(SessionChecker::kStartKey), kT0);
  PausedAt(kT0 + 640);
  EXPECT_EQ(eng::Prefs::GetInt(SessionChecker::kEndKey), kT0 + 640);
  // The finished session is 640 s, from kT0 to the pause. The 360 s spent away are not counted,
  // and the next session starts at kT0 + 1000.
  TimeArrives(kT0 + 1000);
  EXPECT_EQ(stats->Counter("session", {"14", "sum"}), 640);
  EXPECT_EQ(stats->Counter("session", {"14", "count"}), 1);
  // The level changes in the middle of the session that runs from kT0 + 1000 to kT0 + 1100, so its
  // 100 s must land under 15 although it began at 14.
  uc->userLevel = 15;
  PausedAt(kT0 + 1100);
  // The pointer is taken again because the new run has its own collector. The 640 under "14" must
  // still be there after the restart.
  stats = Restart(kT0 + 2000);  // a new run: its time arrives
  UnixTime::OnServerTimeSync().Invoke();
  RunFrames(1);
  EXPECT_EQ(stats->Counter("session", {"15", "sum"}), 100) << "under the level at the report";
  EXPECT_EQ(stats->Counter("session", {"14", "sum"}), 640);
}

TEST_F(SessionTest, ASessionThatEndsNoLaterThanItStartedReportsNothing) {
  const struct Case {
    const char* name;
    int start, end;
  } cases[] = {{"ended when it began", kT0, kT0}, {"ended before it began", kT0, kT0 - 30}, {"never ended", kT0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatisticsCollector* stats = Collector();
    stats->CreateNewStatLog();
    // Both keys are written anew for each case, because the previous TimeArrives left kT0 + 500 as
    // the start. The differences are 0, -30 and, with an end of 0, minus kT0, so none is positive.
    eng::Prefs::SetInt(SessionChecker::kStartKey, c.start);
    eng::Prefs::SetInt(SessionChecker::kEndKey, c.end);
    TimeArrives(kT0 + 500);
    EXPECT_EQ(stats->Counter("session", {"14", "count"}), std::nullopt);
    EXPECT_EQ(eng::Prefs::GetInt(SessionChecker::kStartKey), kT0 + 500) << "the new session begins";
  }
}

TEST_F(SessionTest, TheMilestonesAreAppEventsWithTheirValuesAndTheLevel) {
  Collector();
  auto* social = eng::Platform::LocalSocial();
  ASSERT_TRUE(social);
  // Events logged before this point are skipped by comparing from this offset on.
  const std::size_t before = social->AppEvents().size();
  UserController::OnLevelGet().Invoke();
  TutorialManager::TutorialComplete().Invoke();
  SocialNetworking::OnFirstFBConnect().Invoke();
  // Taking 7 out of 20 must report the 7 spent, not the 13 left.
  stock->SetStockValue(Stock::GEMS, 20);
  stock->Take(Stock::GEMS, 7);
  auto* facebook = dynamic_cast<FacebookCollector*>(StatisticsCollector::instance()->collectors.at(0).get());
  ASSERT_TRUE(facebook);
  facebook->FBstat_UnlockedAchievement("12");

  using KV = eng::platform::KeyValues;
  // The rows stand in the order of the calls above, since events are compared by position.
  const struct Expected {
    const char* name;
    double value;
    KV params;
  } expected[] = {
      {"fb_mobile_level_achieved", 1, {{"current_level", "14"}}},
      {"fb_mobile_tutorial_completion", 1, {{"current_level", "14"}}},
      {"fb_mobile_complete_registration", 1, {{"current_level", "14"}}},
      {"fb_mobile_spent_credits", 7, {{"count", "7"}, {"current_level", "14"}}},
      {"fb_mobile_achievement_unlocked", 1, {{"achId", "12"}, {"current_level", "14"}}},
  };
  const auto& events = social->AppEvents();
  ASSERT_EQ(events.size() - before, std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(events[before + i].name, expected[i].name);
    EXPECT_EQ(events[before + i].valueToSum, expected[i].value);
    EXPECT_EQ(events[before + i].params, expected[i].params);
  }
  // The platform's call log keeps the same event as flat text, with the value as "1" and each
  // parameter as key=value.
  EXPECT_EQ(social->Last("LogAppEvent")->args, (std::vector<std::string>{"fb_mobile_achievement_unlocked", "1",
                                                                         "achId=12", "current_level=14"}));
}

TEST_F(SessionTest, AResumeActivatesTheAppInitialisingTheServiceFirst) {
  Collector();
  auto* social = eng::Platform::LocalSocial();
  ASSERT_FALSE(social->IsInitialized());
  Pause();
  Resume();
  // The calls are read only after the flush, because the activation waits for the initialisation
  // to complete.
  eng::Platform::Flush();
  std::vector<std::string> calls;
  for (const auto& call : social->Calls()) calls.push_back(call.name);
  EXPECT_EQ(calls, (std::vector<std::string>{"Init", "ActivateApp"})) << "activated once the service is ready";
  Pause();
  Resume();
  // The second resume finds the service ready, so Init stays at one while ActivateApp goes to two.
  EXPECT_EQ(social->Count("Init"), 1u);
  EXPECT_EQ(social->Count("ActivateApp"), 2u);
  auto* facebook = dynamic_cast<FacebookCollector*>(StatisticsCollector::instance()->collectors.at(0).get());
  facebook->StopCollect();
  Pause();
  Resume();
  EXPECT_EQ(social->Count("ActivateApp"), 2u) << "not while it does not collect";
}

}  // namespace
}  // namespace sky::test
