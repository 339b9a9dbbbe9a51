// The HUD's event button: the last feature to claim it owns it, its countdown runs once a second
// on the server clock while the owner wants it, and its mark shows only on the home island.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "hud_fixture.h"
#include "ui/reward_button.h"

namespace sky::test {
namespace {

// A fixed server time, so that the end times and the expected texts can be worked out by hand.
constexpr std::int64_t kNow = 1'700'000'000;

// Holds the manager and button of the currently loaded scene. A test that loads an island again
// must fetch both anew before using them.
class EventButton : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Set before the island loads, so the scene starts with its clock at kNow.
    serverTime = kNow;
    LoadIsland();
    // Supplies the suffix for days, which is where the "d" in a text such as "2d" comes from.
    Lang::SetTable({{EventIconManager::kDaysKey, "d"}}, "en");
    icons = EventIconManager::instance();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers without checking them.
    ASSERT_TRUE(icons->eventButton) << "the HUD hands its event button to the manager";
    button = icons->eventButton->GetComponent<RewardButton>();
    ASSERT_TRUE(button);
  }
  std::string Timer() const { return button->timerLabel->text(); }
  bool Shown() const { return icons->eventButton->activeSelf(); }
  void Tap() { icons->eventButton->GetComponent<eng::ui::Button>()->onClick(); }
  // Seconds of the server clock pass, and the frames with them.
  void Pass(double seconds) {
    // The cast drops the fraction: Pass(1.1) moves the server clock by 1 second but runs frames
    // for 1.1. RunSeconds on its own leaves this clock where it is.
    clock->serverTime += static_cast<std::int64_t>(seconds);
    RunSeconds(seconds);
  }

  EventIconManager* icons = nullptr;
  RewardButton* button = nullptr;
};

// Days are whole and shown when more than 86400 seconds remain: 172805 gives "2d" and 86401 gives
// "1d", while exactly 86400 still reads "24:00:00". An end 40 seconds in the past is held at zero.
TEST_F(EventButton, TheCountdownShowsDaysAboveADayThenTheClockAndNeverBelowZero) {
  const struct Case {
    std::int64_t left;
    const char* text;
  } cases[] = {
      {86400 * 2 + 5, "2d"},
      {86401, "1d"},
      {86400, "24:00:00"},
      {1, "00:00:01"},
      {0, "00:00:00"},
      {-40, "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    // A later claim keeps the running countdown: its next second shows the new end.
    icons->Initialization(clock->serverTime + c.left, [] { return true; }, {});
    // Frames run but the server clock stands still, so the text matches c.left exactly and not one
    // second less.
    RunSeconds(1);
    EXPECT_EQ(Timer(), c.text);
  }
}

TEST_F(EventButton, TheFirstClaimKeepsTheButtonHiddenUntilThePanelShowsIt) {
  std::vector<std::string> clicks;
  icons->Initialization(kNow + 100, [] { return true; }, [&] { clicks.push_back("first"); });
  RunFrames(1);
  EXPECT_FALSE(Shown()) << "no earlier owner said it was wanted";
  EXPECT_EQ(button->icon->spriteName(), EventIconManager::kSprite);
  EXPECT_TRUE(button->timerLabel->gameObject()->activeSelf());
  // 100 seconds are 1 minute and 40 seconds; the text is filled in although the button itself is
  // still hidden.
  EXPECT_EQ(Timer(), "00:01:40");
  icons->OnIcon();
  EXPECT_TRUE(Shown());
  Tap();
  EXPECT_EQ(clicks, std::vector<std::string>{"first"});
}

TEST_F(EventButton, TheSecondClaimReplacesTheFirstsEndTestAndAction) {
  std::vector<std::string> clicks;
  // The tests capture these flags by reference, so flipping one changes the owner's answer while
  // the countdown runs.
  bool firstWanted = true, secondWanted = true;
  icons->Initialization(kNow + 100, [&] { return firstWanted; }, [&] { clicks.push_back("first"); });
  icons->OnIcon();
  icons->Initialization(kNow + 7200, [&] { return secondWanted; }, [&] { clicks.push_back("second"); });
  EXPECT_TRUE(Shown()) << "the first owner's test still said yes";
  Pass(1);
  // 7200 seconds less the one that passed leaves 7199, or 01:59:59. The first claim's end would
  // have given 99 seconds.
  EXPECT_EQ(Timer(), "01:59:59");
  firstWanted = false;
  Pass(2);
  EXPECT_TRUE(Shown()) << "only the owner's test counts";
  Tap();
  EXPECT_EQ(clicks, std::vector<std::string>{"second"});
  secondWanted = false;
  // Slightly more than a second of frames, so that the once-a-second check comes round again and
  // sees the new answer.
  Pass(1.1);
  EXPECT_FALSE(Shown()) << "the owner's test hides it";
}

TEST_F(EventButton, ATestThatFailsOrThrowsHidesTheButtonAndFreezesItsTimer) {
  const struct Case {
    const char* name;
    std::function<bool()> test;
  } cases[] = {
      {"false at once", [] { return false; }},
      {"throws", []() -> bool { throw std::runtime_error("no event data"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh scene, because the previous one ended its countdown. The
    // manager and button are fetched again since the old pointers belong to the scene before.
    LoadIsland();
    icons = EventIconManager::instance();
    button = icons->eventButton->GetComponent<RewardButton>();
    // A marker text: if the countdown wrote even once, it would be replaced.
    button->timerLabel->setText("frozen");
    icons->Initialization(kNow + 500, c.test, {});
    RunFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(icons->IsCanShowIcon());
    // OnIcon shows the button without asking the owner's test, which still says no here.
    icons->OnIcon();
    EXPECT_TRUE(Shown()) << "the panel may still show it";
    Pass(3);
    EXPECT_TRUE(Shown()) << "the countdown has ended: nothing hides it again";
    EXPECT_EQ(Timer(), "frozen") << "and its text no longer changes in this scene";
  }
  // Comes from the throwing case: the exception is caught, logged with its message and treated
  // like a false answer.
  EXPECT_TRUE(Logged("EventIconManager: the owner's test failed: no event data"));
}

TEST_F(EventButton, OffIconStopsTheCountdownAndHidesTheButton) {
  icons->Initialization(kNow + 500, [] { return true; }, {});
  icons->OnIcon();
  Pass(1);
  const std::string before = Timer();
  icons->OffIcon();
  EXPECT_FALSE(Shown());
  // Three more seconds pass on the server clock, so a countdown still running would have changed
  // the text.
  Pass(3);
  EXPECT_EQ(Timer(), before);
  // The icon can still be changed while the button is hidden and its countdown stopped.
  icons->SetSprite("OtherIcon");
  EXPECT_EQ(button->icon->spriteName(), "OtherIcon");
}

TEST_F(EventButton, TheMarkShowsOnlyOnTheHomeIsland) {
  eng::GameObject* mark = icons->eventButton->Find("ico");
  ASSERT_TRUE(mark);
  EXPECT_FALSE(mark->activeSelf());
  icons->SetMark(true);
  EXPECT_TRUE(mark->activeSelf());
  icons->SetMark(false);
  EXPECT_FALSE(mark->activeSelf());

  App* app = eng::GameObject::Create("App")->AddComponent<App>();
  // SetMark(true) showed the mark a moment ago; with this flag set the same call leaves it hidden.
  app->isFriendWorld = true;
  icons->SetMark(true);
  EXPECT_FALSE(mark->activeSelf()) << "not on a friend's island";

  LoadIsland("112");
  // Loading another island brings a new manager and button, so the mark has to be looked up again
  // as well.
  icons = EventIconManager::instance();
  mark = icons->eventButton->Find("ico");
  icons->SetMark(true);
  EXPECT_FALSE(mark->activeSelf()) << "not on another island";
}

TEST_F(EventButton, WithoutAButtonNothingHappens) {
  auto* bare = eng::GameObject::Create("Bare")->AddComponent<EventIconManager>();
  bool called = false;
  // The test records its own call by assigning and returning true, so a countdown that started
  // despite the missing button would be noticed.
  bare->Initialization(kNow + 10, [&] { return called = true; }, {});
  bare->SetSprite("x");
  bare->OnIcon();
  bare->OffIcon();
  bare->SetMark(true);
  // Two seconds leave room for more than one step of a once-a-second countdown.
  RunSeconds(2);
  EXPECT_FALSE(called) << "no countdown runs";
}

}  // namespace
}  // namespace sky::test
