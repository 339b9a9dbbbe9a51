// The server clock: day helpers, the tick, reading replies, the store-version check and the
// no-internet window, the last ones against the local game server and misbehaving loopback peers.
#include <gtest/gtest.h>

#include "core/actions_from_server.h"

#include <boost/json/value.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/network_manager.h"
#include "core/settings.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kMidnight = 1700006400;  // 2023-11-15 00:00:00 UTC
// 6400 seconds before kMidnight, that is 22:13:20 on the evening of 14 November.
constexpr std::int64_t kServerNow = 1700000000;

// Records instead of showing. The kept `retry` lets a test press the button; it returns whether a
// new request went out, not whether the time has arrived.
struct FakeNoInternetWindow : NoInternetWindowHook {
  int opens = 0;
  std::function<bool()> retry;
  void Open(std::function<bool()> r) override {
    ++opens;
    retry = std::move(r);
  }
};

// `shown` changes only in Open and Hide. Calling `close` runs the clock's callback and nothing
// else, so if `shown` turns false afterwards, the clock itself has called Hide.
struct FakeStoreWindow : StoreUpdateWindowHook {
  int opens = 0;
  bool shown = false;
  bool canClose = false;
  std::function<void()> ok, close;
  void Open(bool c, std::function<void()> onOk, std::function<void()> onClose) override {
    ++opens;
    shown = true;
    canClose = c;
    ok = std::move(onOk);
    close = std::move(onClose);
  }
  void Hide() override { shown = false; }
};

class UnixTimeClock : public CoreNetTest {
 protected:
  void SetUp() override {
    CoreNetTest::SetUp();
    syncs = 0;
    pauses.clear();
    // Subscribed before a test first asks for UnixTime::instance(), so the first sync and the
    // resume that stands for the start are recorded too.
    UnixTime::OnServerTimeSync().Add([this] { ++syncs; });
    UnixTime::OnPauseChanged().Add([this](bool p) { pauses.push_back(p); });
  }

  // The loader scene's clock, with its own windows; it asks for the time at its first frame.
  UnixTime* LoaderClock() {
    EnterScene(UnixTime::kLoaderScene);
    UnixTime* clock = UnixTime::instance();
    // Both windows are set before the next frame is stepped: a failed look-up opens the
    // no-internet window in the clock's very first frame.
    clock->noInternetWindow = window;
    clock->needUpdateFromMarketWindow = storeWindow;
    return clock;
  }

  // A player state in the scene, at a tutorial step.
  static UserController* InTutorial() {
    auto* uc = eng::GameObject::Create("UserController")->AddComponent<UserController>();
    // A phase of 2 holds the no-internet window back. Tests end the tutorial by setting -1.
    uc->tutorialPhase = 2;
    return uc;
  }

  int syncs = 0;
  std::vector<bool> pauses;
  std::shared_ptr<FakeNoInternetWindow> window = std::make_shared<FakeNoInternetWindow>();
  std::shared_ptr<FakeStoreWindow> storeWindow = std::make_shared<FakeStoreWindow>();
};

// ---- pure rules ---------------------------------------------------------------------------------

TEST_F(UnixTimeClock, UtcDayHelpers) {
  struct Case {
    std::int64_t now, today, tomorrow, yesterday;
  };
  UnixTime* clock = UnixTime::instance();
  // Midnight itself belongs to the day it begins, and the second before it to the day that ends:
  // for kMidnight - 1, today is kMidnight - 86400 and tomorrow is kMidnight. The last case is
  // 12:34:56 in the day (45296 seconds).
  for (const Case& c : {Case{kMidnight, kMidnight, kMidnight + 86400, kMidnight - 86400},
                        Case{kMidnight - 1, kMidnight - 86400, kMidnight, kMidnight - 2 * 86400},
                        Case{kMidnight + 45296, kMidnight, kMidnight + 86400, kMidnight - 86400}}) {
    SCOPED_TRACE(c.now);
    // Set directly, so no request is needed and the helpers can be checked as plain arithmetic.
    clock->serverTime = c.now;
    EXPECT_EQ(clock->GetTodayTime(), c.today);
    EXPECT_EQ(clock->GetTommorowTime(), c.tomorrow);
    EXPECT_EQ(clock->GetYestardayTime(), c.yesterday);
  }
  auto day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(UnixTime::DateTimeFromUnixTime(kMidnight)));
  EXPECT_EQ(day, std::chrono::year_month_day(std::chrono::year(2023), std::chrono::month(11), std::chrono::day(15)));
}

// The comparison is strict. From kMidnight - 1 the first tick brings the clock to exactly
// kMidnight, which does not count yet; the second brings it to kMidnight + 1, which does.
TEST_F(UnixTimeClock, AStoredMidnightPassesTwoTicksAfterTheSecondBeforeIt) {
  UnixTime* clock = UnixTime::instance();
  clock->serverTime = kMidnight - 1;
  EXPECT_EQ(clock->GetTommorowTime(), kMidnight);
  EXPECT_FALSE(clock->IsTomorrowComing(kMidnight));
  clock->Tick();
  EXPECT_FALSE(clock->IsTomorrowComing(kMidnight));
  clock->Tick();
  EXPECT_TRUE(clock->IsTomorrowComing(kMidnight));
}

TEST_F(UnixTimeClock, TicksFromFrameDeltas) {
  Timer* timer = eng::GameObject::Create("Tick")->AddComponent<Timer>();
  std::vector<int> tickFrames;
  int frame = 0;
  Timer::OnTick().Add([&] { tickFrames.push_back(frame); });
  // Four frames of 0.25 make one second, so ticks fall in frames 4 and 8. A quarter is exact in
  // binary, so no rounding can move a tick to a neighbouring frame.
  for (frame = 1; frame <= 10; ++frame) eng::Engine::Step(0.25);
  EXPECT_EQ(tickFrames, (std::vector<int>{4, 8}));

  // A long frame ticks once, and its surplus is worked off one tick per following frame.
  tickFrames.clear();
  frame = 0;
  // Frames 9 and 10 left half a second in the timer, which would shift the counts below.
  timer->time = 0;
  // 2.5 ticks and leaves 1.5; 0.01 more makes 1.51, which ticks again and leaves 0.51. The last
  // two frames only reach 0.53, so frames 1 and 2 are the ones that tick.
  for (double dt : {2.5, 0.01, 0.01, 0.01}) {
    ++frame;
    eng::Engine::Step(dt);
  }
  EXPECT_EQ(tickFrames, (std::vector<int>{1, 2}));
}

TEST_F(UnixTimeClock, EachTickAdvancesAClockThatHasATime) {
  UnixTime* clock = UnixTime::instance();
  NetworkManager::SetQuickCheckOverride([] { return false; });  // no time request in this test
  eng::Engine::SetFrameStepOverride(0.25);
  eng::Engine::RunSeconds(2.1);
  // Zero means that no time is known. Ticks must not move it, or the clock would start counting
  // from 1970.
  EXPECT_EQ(clock->GetNowTime(), 0);  // nothing to advance before the first reply
  clock->serverTime = kServerNow;
  // At 0.25 a frame this is 20 frames, so five ticks fall into it whatever fraction of a second
  // the timer already held.
  eng::Engine::RunSeconds(5);
  EXPECT_EQ(clock->GetNowTime(), kServerNow + 5);
}

struct ReplyCase {
  const char* name;
  const char* reply;
  // Empty when the reply must be refused.
  std::optional<std::int64_t> time;
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class TimeReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TimeReplies, OnlyAWholePositiveTimeIsATime) {
  std::string why;
  // ReadServerTime gives either a time or a reason: for a refused reply `why` must not be empty,
  // so that the log can say what was wrong.
  EXPECT_EQ(UnixTime::ReadServerTime(GetParam().reply, nullptr, &why), GetParam().time) << why;
  if (!GetParam().time) {
    EXPECT_FALSE(why.empty());
  }
}

// A number written as text is accepted. Zero is refused because the clock uses it for "no time
// yet", and 4294967296 is 2 to the power of 32, one more than 32 bits can hold. "ERROR" is the
// text the transport leaves behind after a failure.
INSTANTIATE_TEST_SUITE_P(
    UnixTimeClock, TimeReplies,
    ::testing::Values(ReplyCase{"valid", R"({"data":{"__time":1700000000}})", 1700000000},
                      ReplyCase{"numberAsText", R"({"data":{"__time":"1700000000"}})", 1700000000},
                      ReplyCase{"empty", "", std::nullopt}, ReplyCase{"notJson", "<html>oops</html>", std::nullopt},
                      ReplyCase{"errorMarker", "ERROR", std::nullopt},
                      ReplyCase{"noData", R"({"time":1700000000})", std::nullopt},
                      ReplyCase{"noTime", R"({"data":{}})", std::nullopt},
                      ReplyCase{"zero", R"({"data":{"__time":0}})", std::nullopt},
                      ReplyCase{"negative", R"({"data":{"__time":-5}})", std::nullopt},
                      ReplyCase{"beyond32Bits", R"({"data":{"__time":4294967296}})", std::nullopt},
                      ReplyCase{"object", R"({"data":{"__time":{}}})", std::nullopt},
                      ReplyCase{"textNotNumber", R"({"data":{"__time":"soon"}})", std::nullopt}),
    [](const ::testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

// ---- the store version ---------------------------------------------------------------------------

struct StoreCase {
  const char* name;
  const char* scene;
  const char* reply;
  const char* appVersion;
  bool opens;
  // Looked at only when the window opens; in the other cases the value has no meaning.
  bool canClose;
  const char* logged;  // a line the check writes, or ""
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreVersion : public UnixTimeClock, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreVersion, WindowOnlyInTheLoaderForANewerStoreVersion) {
  const StoreCase& c = GetParam();
  eng::Device::SetAppVersion(c.appVersion);
  // Keeps the clock from sending a time request of its own, whose reply could bring a second
  // version block.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  EnterScene(c.scene);
  UnixTime* clock = UnixTime::instance();
  clock->needUpdateFromMarketWindow = storeWindow;
  // The check is called directly with a parsed reply, so no server is involved. The result is
  // dereferenced unchecked, so every reply in the table has to be valid JSON.
  clock->CheckMarketAppVersion(*eng::json::parse(c.reply));
  EXPECT_EQ(storeWindow->opens, c.opens ? 1 : 0);
  EXPECT_EQ(clock->IsUpdateWindowOpen(), c.opens);
  if (c.opens) {
    EXPECT_EQ(storeWindow->canClose, c.canClose);
  }
  // Tests the first character, so "" means that the case expects no particular line.
  if (*c.logged) {
    EXPECT_TRUE(LoggedAny(c.logged));
  }
}

// "critical" decides only whether the window can be closed, not whether it opens: with equal or
// older versions, "1" still opens nothing. A missing or unreadable block is logged as an error,
// while an empty version passes without a window.
INSTANTIATE_TEST_SUITE_P(
    UnixTimeClock, StoreVersion,
    ::testing::Values(
        StoreCase{"newerCanClose", "PreGameScene", R"({"data":{"version":{"android":"1.6.0","critical":"0"}}})",
                  "1.5.3", true, true, "income 1.6.0 /our 1.5.3"},
        StoreCase{"newerCritical", "PreGameScene", R"({"data":{"version":{"android":"1.6.0","critical":"1"}}})",
                  "1.5.3", true, false, ""},
        StoreCase{"same", "PreGameScene", R"({"data":{"version":{"android":"1.5.3","critical":"1"}}})", "1.5.3",
                  false, false, "income 1.5.3 /our 1.5.3"},
        StoreCase{"older", "PreGameScene", R"({"data":{"version":{"android":"1.4.9","critical":"1"}}})", "1.5.3",
                  false, false, ""},
        StoreCase{"inAnIsland", "81", R"({"data":{"version":{"android":"9.0.0","critical":"1"}}})", "1.5.3", false,
                  false, ""},
        StoreCase{"emptyVersion", "PreGameScene", R"({"data":{"version":{"android":"","critical":"0"}}})", "1.5.3",
                  false, false, ""},
        StoreCase{"noBlock", "PreGameScene", R"({"data":{"__time":5}})", "1.5.3", false, false,
                  "Market AppVersion ERROR"},
        StoreCase{"blockOfWrongShape", "PreGameScene", R"({"data":{"version":{"android":[1],"critical":"0"}}})",
                  "1.5.3", false, false, "Market AppVersion ERROR"},
        StoreCase{"versionNotNumbers", "PreGameScene", R"({"data":{"version":{"android":"1.x","critical":"0"}}})",
                  "1.5.3", false, false, "Market AppVersion ERROR"}),
    [](const ::testing::TestParamInfo<StoreCase>& i) { return std::string(i.param.name); });

TEST_F(UnixTimeClock, StoreVersionIsCheckedOncePerRun) {
  eng::Device::SetAppVersion("1.0.0");
  NetworkManager::SetQuickCheckOverride([] { return false; });
  EnterScene(UnixTime::kLoaderScene);
  UnixTime* clock = UnixTime::instance();
  clock->needUpdateFromMarketWindow = storeWindow;
  auto same = eng::json::parse(R"({"data":{"version":{"android":"1.0.0","critical":"0"}}})");
  auto newer = eng::json::parse(R"({"data":{"version":{"android":"2.0.0","critical":"0"}}})");
  clock->CheckMarketAppVersion(*same);
  // The first check used up the one check of the run although it opened nothing, so even a clearly
  // newer version is no longer offered.
  clock->CheckMarketAppVersion(*newer);
  EXPECT_EQ(storeWindow->opens, 0);
  EXPECT_TRUE(clock->wasCheckedStoreVersion());
}

// The server's reply carries both the time and the version. The time is applied at once, but
// IsTimeGet, which the loader waits for, stays false as long as the update window is up.
TEST_F(UnixTimeClock, AStoreUpdateHoldsTheStartUntilClosedAndOkOpensTheStorePage) {
  testsupport::DevServerProcess server;
  StartServer(server, {"--time", std::to_string(kServerNow), "--store-version", "9.0.0", "--store-critical", "0"});
  UseServer(server.url("/"));
  UnixTime* clock = LoaderClock();
  ASSERT_TRUE(RunUntil([&] { return storeWindow->opens == 1; }));
  EXPECT_EQ(syncs, 1);  // countdowns may resync, the loader still waits
  RunFor(300ms);
  EXPECT_FALSE(clock->IsTimeGet());

  // Stands for the player pressing OK. The local opener only records the address, so the test can
  // compare it with the setting.
  storeWindow->ok();
  EXPECT_EQ(eng::Platform::LocalUrl()->Opened().back(), GameSettings::Get().storePageUrl);
  EXPECT_FALSE(clock->IsTimeGet());  // OK leaves the window up

  storeWindow->close();
  EXPECT_FALSE(storeWindow->shown);
  EXPECT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }, 2s));
}

// The scene is entered without LoaderClock, because that would supply a window. Even a critical
// update must then be logged and let go, since nobody could close a window that does not exist.
TEST_F(UnixTimeClock, WithoutAStoreWindowAnUpdateDoesNotHoldTheStartForEver) {
  eng::Device::SetAppVersion("1.0.0");
  NetworkManager::SetQuickCheckOverride([] { return false; });
  EnterScene(UnixTime::kLoaderScene);
  UnixTime* clock = UnixTime::instance();
  clock->CheckMarketAppVersion(*eng::json::parse(R"({"data":{"version":{"android":"2.0.0","critical":"1"}}})"));
  EXPECT_FALSE(clock->IsUpdateWindowOpen());
  EXPECT_TRUE(LoggedAny("no store-update window"));
}

// ---- syncing -------------------------------------------------------------------------------------

TEST_F(UnixTimeClock, SyncsAtStartAndAgainAtEveryResume) {
  testsupport::DevServerProcess server;
  StartServer(server, {"--time", std::to_string(kServerNow)});
  UseServer(server.url("/"));
  eng::Platform::Use(std::unique_ptr<eng::platform::Notifications>());

  UnixTime* clock = UnixTime::instance();
  EXPECT_FALSE(clock->IsTimeGet());
  ASSERT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }));
  EXPECT_EQ(syncs, 1);
  // The start is reported as a resume, so listeners get one `false` before any real pause.
  EXPECT_EQ(pauses, std::vector<bool>{false});
  EXPECT_GE(clock->GetNowTime(), kServerNow);
  // The upper bound leaves room for ticks counted while the reply was being awaited.
  EXPECT_LT(clock->GetNowTime(), kServerNow + 30);

  eng::Engine::RunSeconds(20);
  const std::int64_t ticked = clock->GetNowTime();
  EXPECT_GE(ticked, kServerNow + 20);

  eng::Application::SetPaused(true);
  // Pausing alone does not make the time invalid; only the resume asks for a new one.
  EXPECT_TRUE(clock->IsTimeGet());
  eng::Application::SetPaused(false);
  EXPECT_FALSE(clock->IsTimeGet());  // at once; the old clock goes on meanwhile
  EXPECT_EQ(clock->GetNowTime(), ticked);
  ASSERT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }));
  EXPECT_EQ(syncs, 2);
  EXPECT_EQ(pauses, (std::vector<bool>{false, true, false}));
  // The server was started with a fixed time, so its second answer is at least 20 seconds behind
  // the ticked clock. The step back shows that the new reply replaced the time.
  EXPECT_LT(clock->GetNowTime(), ticked);  // back to the server's fixed time
  // The server logs a request once it has answered it: its line may follow the reply.
  EXPECT_TRUE(server.awaitRequests("user", "time", 2));
  // One request for the start and one for the resume; the pause sends none.
  EXPECT_EQ(CountRequests(server, "act=time"), 2);
  EXPECT_EQ(eng::Platform::LocalNotifications()->Count("SetBadgeNumber"), 3u);
  EXPECT_EQ(eng::Platform::Notifications().BadgeNumber(), 0);
}

TEST_F(UnixTimeClock, AResumeWithoutAPauseBetweenAsksOnce) {
  NetworkManager::SetQuickCheckOverride([] { return false; });
  UnixTime::instance();
  eng::Engine::Step(1.0 / 60);  // the first frame stands for the start's resume
  // The application was not paused, so this is no change: no second entry appears.
  eng::Application::SetPaused(false);
  EXPECT_EQ(pauses, std::vector<bool>{false});
}

// ---- the no-internet window -----------------------------------------------------------------------

TEST_F(UnixTimeClock, ServerDownOpensTheLoaderWindowAndItsRetrySucceedsOnceTheServerIsBack) {
  DeadPort dead;
  UseServer(dead.url());
  UnixTime* clock = LoaderClock();
  ASSERT_TRUE(RunUntil([&] { return window->opens == 1; }));
  EXPECT_FALSE(clock->IsTimeGet());
  EXPECT_EQ(syncs, 0);
  EXPECT_EQ(clock->GetNowTime(), 0);  // never a countdown from a clock of 0

  testsupport::DevServerProcess server;
  StartServer(server, {"--time", std::to_string(kServerNow)});
  UseServer(server.url("/"));
  // True says only that the look-up passed and a request was sent; the time comes some frames
  // later, hence the wait below.
  EXPECT_TRUE(window->retry());
  ASSERT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }));
  EXPECT_EQ(syncs, 1);
  EXPECT_GE(clock->GetNowTime(), kServerNow);
  // Still the one opening from the outage: a successful retry does not open the window again.
  EXPECT_EQ(window->opens, 1);
}

TEST_F(UnixTimeClock, OutsideTheLoaderTheWindowManagersWindowOpens) {
  DeadPort dead;
  UseServer(dead.url());
  eng::SceneManager::Register("81", [](eng::Scene&) {
    auto* root = eng::ui::Root::Create();
    auto* go = eng::GameObject::Create("WindowManager");
    // Kept inactive until its root and its list of prefabs are set, so that the manager finds both
    // when it wakes.
    go->SetActive(false);
    auto* wm = go->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    wm->windowsPrefabs = {"NoInternetWindow"};
    go->SetActive(true);
  });
  eng::SceneManager::LoadScene("81");
  eng::Engine::Step(1.0 / 60);
  UnixTime* clock = UnixTime::instance();
  // The loader's window is supplied as well, so the count of 0 at the end shows that the clock
  // chose the other one outside the loader.
  clock->noInternetWindow = window;
  ASSERT_NE(WindowManager::instance(), nullptr);
  NoInternetWindow* registryWindow = WindowManager::instance()->noInternetWindow();
  ASSERT_NE(registryWindow, nullptr);
  ASSERT_TRUE(RunUntil([&] { return registryWindow->isShown(); }));
  EXPECT_EQ(window->opens, 0);
}

TEST_F(UnixTimeClock, AFailedQuickCheckSendsNothingAndOpensTheWindow) {
  NetworkManager::SetQuickCheckOverride([] { return false; });
  UnixTime* clock = LoaderClock();
  // One frame is enough: the look-up fails before anything is sent, so there is no reply to wait
  // for.
  eng::Engine::Step(1.0 / 60);
  EXPECT_EQ(window->opens, 1);
  EXPECT_EQ(WebRequestPost::ResultCount(), 0u);
  // The retry makes the same look-up again; it fails again, so it returns false and opens the
  // window a second time.
  EXPECT_FALSE(window->retry());
  EXPECT_EQ(window->opens, 2);
  EXPECT_FALSE(clock->IsTimeGet());
}

TEST_F(UnixTimeClock, TheWindowWaitsForTheTutorialAndIsSkippedWhenTheNetworkCameBack) {
  bool online = false;
  // Captured by reference, so the test can bring the network back halfway through. It answers only
  // the look-up; the address behind it stays dead.
  NetworkManager::SetQuickCheckOverride([&] { return online; });
  DeadPort dead;
  UseServer(dead.url());
  // The offer list of this run came in an earlier scene: only the clock asks the server here.
  ActionsFromServer::WebRequestPost_RequestActions("");
  LoaderClock();
  UserController* uc = InTutorial();
  // The look-up fails in the first frame, but the tutorial holds the window back for the whole
  // three seconds.
  eng::Engine::RunSeconds(3);
  EXPECT_EQ(window->opens, 0);
  EXPECT_EQ(WebRequestPost::ResultCount(), 0u);

  // Set before the tutorial ends, so that the clock, when it is free to open the window, finds the
  // network working again.
  online = true;
  uc->tutorialPhase = -1;
  eng::Engine::RunSeconds(1.1);
  EXPECT_EQ(WebRequestPost::ResultCount(), 1u);  // asked again instead of showing the window
  // That request fails (nothing listens): now the window opens, the look-up working or not.
  ASSERT_TRUE(RunUntil([&] { return window->opens == 1; }));
}

// The counterpart of the test above: the network stays away, so the window that was held back
// opens after the tutorial, and only once.
TEST_F(UnixTimeClock, AfterTheTutorialTheWindowOpensWhenStillOffline) {
  NetworkManager::SetQuickCheckOverride([] { return false; });
  LoaderClock();
  UserController* uc = InTutorial();
  eng::Engine::RunSeconds(2);
  EXPECT_EQ(window->opens, 0);
  uc->tutorialPhase = -1;
  // Slightly more than a second, so at least one tick of the timer falls into it.
  eng::Engine::RunSeconds(1.1);
  EXPECT_EQ(window->opens, 1);
}

// What the canned server answers. The cases below use status 200, so the transport reports success
// and the fault is found only when the time is read from the body.
struct BadReplyCase {
  const char* name;
  int status;
  const char* body;
};
void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }

class UnreadableTimeReplies : public UnixTimeClock, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(UnreadableTimeReplies, FailLikeALostReplyAndTheRetryRecovers) {
  CannedServer canned(GetParam().status, GetParam().body);
  UseServer(canned.url());
  UnixTime* clock = LoaderClock();
  ASSERT_TRUE(RunUntil([&] { return window->opens == 1; }));
  EXPECT_EQ(syncs, 0);
  EXPECT_FALSE(clock->IsTimeGet());
  // A bad reply must leave the clock untouched, at 0 here, instead of giving it a partly read
  // value.
  EXPECT_EQ(clock->GetNowTime(), 0);
  EXPECT_TRUE(LoggedAny("UnixTime: the time reply"));

  // The same server changes its answer, so the retry goes to the unchanged address and only the
  // body differs.
  canned.SetReply(200, R"({"data":{"__time":1700000000}})");
  EXPECT_TRUE(window->retry());
  ASSERT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }));
  EXPECT_GE(clock->GetNowTime(), kServerNow);
}

INSTANTIATE_TEST_SUITE_P(UnixTimeClock, UnreadableTimeReplies,
                         ::testing::Values(BadReplyCase{"empty", 200, ""}, BadReplyCase{"notJson", 200, "<html>"},
                                           BadReplyCase{"noTime", 200, R"({"data":{}})"},
                                           BadReplyCase{"zeroTime", 200, R"({"data":{"__time":0}})"}),
                         [](const ::testing::TestParamInfo<BadReplyCase>& i) { return std::string(i.param.name); });

// No window is supplied and no WindowManager exists in this scene, so there is no retry button.
// The clock has to ask again after a fixed wait.
TEST_F(UnixTimeClock, WithNoWindowAtAllTheClockAsksAgainByItself) {
  DeadPort dead;
  UseServer(dead.url());
  EnterScene("81");
  UnixTime* clock = UnixTime::instance();
  // The log line is the only sign that the first request has failed and the wait has begun; the
  // server is started only after it.
  ASSERT_TRUE(RunUntil([&] { return LoggedAny("no no-internet window"); }));

  testsupport::DevServerProcess server;
  StartServer(server, {"--time", std::to_string(kServerNow)});
  UseServer(server.url("/"));
  // The extra half second takes the clock past the end of its wait, so the second request goes out
  // within these frames.
  eng::Engine::RunSeconds(UnixTime::kRetryWithoutWindowSeconds + 0.5);
  ASSERT_TRUE(RunUntil([&] { return clock->IsTimeGet(); }));
  EXPECT_EQ(syncs, 1);
}

}  // namespace
}  // namespace sky::test
