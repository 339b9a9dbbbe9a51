// The online ping against the local game server, measured in game time on the virtual clock.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "core/online_checker.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/time.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;
// Given to the first server as its start time, so the second can be started an exact number of
// seconds later.
constexpr std::int64_t kServerTime = 1700000000;

class OnlinePing : public CoreNetTest {
 protected:
  // The loader's clock object: clock, tick and ping.
  UnixTime* MakeClock() {
    // Timer, checker and clock share one game object, and the clock is registered as the scene's
    // instance before any frame runs.
    auto* go = eng::GameObject::Create("UnixTime");
    go->AddComponent<Timer>();
    checker = go->AddComponent<OnlineChecker>();
    auto* clock = go->AddComponent<UnixTime>();
    eng::SceneInstance<UnixTime>::Set(clock);
    return clock;
  }
  // Requests the client has sent so far (time requests and pings).
  static std::size_t Sent() { return WebRequestPost::ResultCount(); }

  void SetUp() override {
    CoreNetTest::SetUp();
    // The same 0.1 s that these tests pass to RunUntil, so both ways of advancing time use equal
    // frames.
    eng::Engine::SetFrameStepOverride(0.1);
  }

  OnlineChecker* checker = nullptr;
};

TEST_F(OnlinePing, FirstSyncPingsAtOnceThenEvery300SecondsOfGameTime) {
  testsupport::DevServerProcess server;
  StartServer(server);
  UseServer(server.url("/"));
  // Were the stored time obeyed on the first sync, no ping would come within this test; the second
  // request below shows that it is not.
  eng::Prefs::SetInt(OnlineChecker::kTimeToSendKey, INT_MAX - 10);  // due in the far future
  UnixTime* clock = MakeClock();

  // Time request, then the ping at once.
  ASSERT_TRUE(RunUntil([&] { return Sent() == 2 && checker->waitTime == OnlineChecker::defaultTime; }, 10s, 0.1));
  // The ping replaced the far-off value with the current server time plus the 300 s interval.
  EXPECT_EQ(eng::Prefs::GetInt(OnlineChecker::kTimeToSendKey), clock->GetNowTime() + 300);
  EXPECT_EQ(checker->requestOnline, (RequestFields{{"ctr", "user"},
                                                   {"act", "online"},
                                                   {"uID", "test-device-0001"},
                                                   {"platform", "Android"}}));
  const double countdownStart = eng::Time::time();

  // Stops 2 s short of the interval to prove that nothing is sent early; RunUntil then catches the
  // frame in which the third request leaves.
  eng::Engine::RunSeconds(298);
  EXPECT_EQ(Sent(), 2u);
  ASSERT_TRUE(RunUntil([&] { return Sent() == 3; }, 10s, 0.1));
  EXPECT_NEAR(eng::Time::time() - countdownStart, 300.0, 1.0);
  // Sent() counts on the client, so the server's log is polled separately; the time request does
  // not match, which leaves two pings.
  EXPECT_TRUE(RunUntil([&] { return CountRequests(server, "act=online") == 2; }, 10s, 0.1));
}

TEST_F(OnlinePing, AFailedPingIsFollowedByTheNextOneSixtySecondsLater) {
  testsupport::DevServerProcess server;
  // Fails the ping route alone, so the time request still succeeds and the clock syncs.
  StartServer(server, {"--fail-route", "user/online"});
  UseServer(server.url("/"));
  UnixTime* clock = MakeClock();
  // retryTime tells a failed ping from a successful one, which would leave defaultTime; the
  // request count is 2 in both cases.
  ASSERT_TRUE(RunUntil([&] { return Sent() == 2 && checker->waitTime == OnlineChecker::retryTime; }, 10s, 0.1));
  // The stored due time still lies the whole interval ahead.
  EXPECT_EQ(eng::Prefs::GetInt(OnlineChecker::kTimeToSendKey), clock->GetNowTime() + 300);
  const double countdownStart = eng::Time::time();
  // Same method as for the long interval: quiet at 58 s, then the next request within a second of
  // 60.
  eng::Engine::RunSeconds(58);
  EXPECT_EQ(Sent(), 2u);
  ASSERT_TRUE(RunUntil([&] { return Sent() == 3; }, 10s, 0.1));
  EXPECT_NEAR(eng::Time::time() - countdownStart, 60.0, 1.0);
}

TEST_F(OnlinePing, ALaterSyncOnlyRecomputesTheWait) {
  testsupport::DevServerProcess server;
  StartServer(server);
  UseServer(server.url("/"));
  UnixTime* clock = MakeClock();
  ASSERT_TRUE(RunUntil([&] { return Sent() == 2 && checker->waitTime == OnlineChecker::defaultTime; }, 10s, 0.1));
  const RequestFields fields = checker->requestOnline;
  // Recorded so the check below can show that StartCheckOnline adds no second countdown routine.
  const std::size_t routines = checker->RunningRoutines();

  // No frame runs between storing this and the call, so the wait comes out as exactly (now + 100)
  // - now = 100.
  eng::Prefs::SetInt(OnlineChecker::kTimeToSendKey, static_cast<int>(clock->GetNowTime() + 100));
  checker->StartCheckOnline();
  EXPECT_EQ(checker->waitTime, 100);
  EXPECT_EQ(checker->requestOnline, fields);
  EXPECT_EQ(checker->RunningRoutines(), routines);
  // Just past the new wait of 100 s and far short of the old 300 s, so a third request proves that
  // the running countdown picked up the new value.
  eng::Engine::RunSeconds(101.5);
  EXPECT_EQ(Sent(), 3u);  // the one countdown went on with the new wait
}

// One absence, longer or shorter than the 300 s ping interval; name also becomes the test's
// suffix.
struct BackgroundCase {
  const char* name;
  int secondsAway;     // how far the server clock has moved on at the resume
  bool pingsAtOnce;    // within a second of the sync
};
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class PingAfterResume : public OnlinePing, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(PingAfterResume, TheDueTimeIsMeasuredByTheServerClock) {
  testsupport::DevServerProcess before;
  StartServer(before, {"--time", std::to_string(kServerTime)});
  UseServer(before.url("/"));
  UnixTime* clock = MakeClock();
  ASSERT_TRUE(RunUntil([&] { return Sent() == 2 && checker->waitTime == OnlineChecker::defaultTime; }, 10s, 0.1));
  // About kServerTime + 300, stored by the first ping, and the fixed point for both cases.
  const int due = eng::Prefs::GetInt(OnlineChecker::kTimeToSendKey);

  // The servers are swapped while paused, so the sync after the resume reads the later clock.
  eng::Application::SetPaused(true);
  testsupport::DevServerProcess after;
  StartServer(after, {"--time", std::to_string(kServerTime + GetParam().secondsAway)});
  UseServer(after.url("/"));
  eng::Application::SetPaused(false);
  ASSERT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }, 10s, 0.1));
  // Taken as soon as the sync is seen, so the remaining wait is worked out from the same moment.
  const std::int64_t syncedAt = clock->GetNowTime();
  const double syncTime = eng::Time::time();

  // After 600 s the due time is about 300 s past, so the ping follows the sync at once. After 60 s
  // about 240 s remain. Request 3 is the new time request, so request 4 is the ping.
  if (GetParam().pingsAtOnce) {
    ASSERT_TRUE(RunUntil([&] { return Sent() == 4; }, 10s, 0.1));
    EXPECT_LE(eng::Time::time() - syncTime, 1.5);
  } else {
    EXPECT_NEAR(checker->waitTime, due - syncedAt, 1);
    // Runs to 5 s before the due time, with the count still at 3, before waiting for the ping
    // itself.
    eng::Engine::RunSeconds(static_cast<double>(due - syncedAt) - 5);
    EXPECT_EQ(Sent(), 3u);
    ASSERT_TRUE(RunUntil([&] { return Sent() == 4; }, 10s, 0.1));
  }
}

INSTANTIATE_TEST_SUITE_P(OnlinePing, PingAfterResume,
                         ::testing::Values(BackgroundCase{"tenMinutesAway", 600, true},
                                           BackgroundCase{"oneMinuteAway", 60, false}),
                         [](const ::testing::TestParamInfo<BackgroundCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sky::test
