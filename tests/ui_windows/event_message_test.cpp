// The timed features' announcement: the days left count down on the server clock and close the
// window at the end, the announced item's "help" fills the three slots, the go button leads on.
#include <gtest/gtest.h>

#include "support/golden.h"

#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/unix_time.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_message_window.h"
#include "ui/window_manager.h"
#include "windows_fixture.h"

namespace sky::test {
namespace {

// The fixed server time, in seconds; the ends of the announcements are offsets from it.
constexpr std::int64_t kNow = 1'700'000'000;

class EventMessage : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    eng::Resources::AddText("dataJSON/game", R"({"storage": {
        "950": {"title": "Harvest fair", "help": {
            "1": {"BSView": "wheat", "text": "fair:1"}, "2": {"BSView": "bread", "text": "fair:2"},
            "3": {"BSView": "apple_pie", "text": "fair:3"}}},
        "951": {"title": "Lantern night"}}})");
    App::ResetGameJson();
    App::SerializeJSON();
    Lang::SetTable({{EventMessageWindow::kLeftKey, "Time left:"},
                    {EventMessageWindow::kGoKey, "Go"},
                    {"flash:1382952379727", "days"},
                    {"fair:1", "Bring wheat to the fair"},
                    {"fair:2", "Bake bread for the stalls"},
                    {"fair:3", "Win the pie contest"}},
                   "en");
    // The clock's object is switched off, so serverTime stays at kNow while frames run and each
    // announcement in a test measures its end from the same moment.
    clock = eng::GameObject::Create("Clock")->AddComponent<UnixTime>();
    clock->gameObject()->SetActive(false);
    clock->serverTime = kNow;
    window = EventMessageWindow::instance();
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    App::ResetGameJson();
    Lang::Clear();
    WindowsTest::TearDown();
  }
  // endIn counts seconds from kNow, and a negative one is an end already past. The window is
  // switched on before it is filled; with zero or less, Initialization has closed it again by the
  // time this returns.
  void Announce(const std::string& sid, std::int64_t endIn, std::function<void()> go = {}) {
    window->gameObject()->SetActive(true);
    window->Initialization(sid, kNow + endIn, std::move(go));
  }
  // Joins picture and text per slot, as in "wheat|Bring wheat to the fair", so one comparison also
  // catches a picture paired with the wrong text.
  std::vector<std::string> Slots() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < 3; ++i)
      out.push_back(window->clickTip[i]->spriteName() + "|" + window->itemLablels[i]->text());
    return out;
  }

  UnixTime* clock = nullptr;
  EventMessageWindow* window = nullptr;
};

TEST_F(EventMessage, TheHelpFillsTheSlotsAndTheDaysCountDown) {
  // The end is 266400 s away and the first step leaves 266399, still three whole days. Without the
  // two extra hours it would leave 259199, which is less than three.
  Announce("950", 3 * 86400 + 7200);
  EXPECT_TRUE(window->isShown());
  EXPECT_EQ(OpenNames(), std::vector<std::string>{"EventMessageWindow(Clone)"});
  EXPECT_TRUE(CameraOff());
  EXPECT_EQ(window->titleLabel->text(), "Harvest fair");
  EXPECT_EQ(window->leftLabel->text(), "Time left:");
  EXPECT_EQ(window->goLabel->text(), "Go");
  EXPECT_EQ(window->leftTimeLabel->text(), "3 days");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"wheat|Bring wheat to the fair", "bread|Bake bread for the stalls",
                                               "apple_pie|Win the pie contest"}));
  for (eng::ui::Sprite* s : window->clickTip) {
    const eng::Vec2 natural = s->nativeSize();
    EXPECT_EQ(s->width(), 160) << s->spriteName();
    // The height follows the picture's own proportions at width 160, with the fraction cut off:
    // 320 by 101 gives 50. A picture without a width is skipped, as it would divide by zero.
    if (natural.x > 0) EXPECT_EQ(s->height(), static_cast<int>(160 / natural.x * natural.y)) << s->spriteName();
  }
  const int left = window->leftTime;
  EXPECT_EQ(left, 3 * 86400 + 7200 - 1) << "the first step runs at once";
  RunSeconds(3);
  EXPECT_EQ(window->leftTime, left - 3);
}

TEST_F(EventMessage, TheLastHoursShowTheClockAndTheEndClosesTheWindow) {
  // The label already lacks the first step's second: 7200 leaves 7199 s, shown as 01:59:59. An end
  // 1 s away shows 00:00:00 and closes a second later. For 0 and -50 the label is not compared,
  // since the window is already hidden.
  const struct Case {
    std::int64_t endIn;
    const char* label;
    bool openAfterASecond;
  } cases[] = {
      {7200, "01:59:59", true},
      {2, "00:00:01", true},
      {1, "00:00:00", false},
      {0, "", false},
      {-50, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endIn);
    Announce("950", c.endIn);
    if (c.endIn > 0) {
      EXPECT_TRUE(window->isShown());
      EXPECT_EQ(window->leftTimeLabel->text(), c.label);
    } else {
      EXPECT_FALSE(window->isShown()) << "an end already past closes at the first step";
    }
    // Slightly more than a second, so the next step has run but not the one after it.
    RunSeconds(1.05);
    EXPECT_EQ(window->isShown(), c.openAfterASecond);
    if (window->isShown()) window->CloseWindow();
    EXPECT_TRUE(OpenNames().empty());
  }
}

TEST_F(EventMessage, AnItemWithoutHelpKeepsTheSlotsOfTheLastAnnouncement) {
  Announce("950", 86400 * 2);
  const std::vector<std::string> before = Slots();
  window->CloseWindow();
  // Entry 951 has a title but no "help", so only the title may change from the first announcement.
  Announce("951", 86400 * 2);
  EXPECT_EQ(window->titleLabel->text(), "Lantern night");
  EXPECT_EQ(Slots(), before);
}

TEST_F(EventMessage, TheGoButtonClosesThenLeadsOn) {
  std::vector<std::string> log;
  // The action notes the window's state at the moment it is called, so "closed" proves that the
  // window hides before the action runs.
  Announce("950", 86400, [&] { log.push_back(window->isShown() ? "open" : "closed"); });
  window->goButton->GetComponent<eng::ui::Button>()->onClick();
  EXPECT_EQ(log, std::vector<std::string>{"closed"});
  EXPECT_TRUE(OpenNames().empty());
  Announce("950", 86400);
  window->ClickButtonGo();  // without an action only closes
  EXPECT_FALSE(window->isShown());
}

TEST_F(EventMessage, MatchesTheStoredPicture) {
  Announce("950", 3 * 86400 + 7200);
  // Less than a second, so the count has taken only its first step when the picture is taken.
  RunSeconds(0.7);
  sky::test::ExpectFrameMatchesGolden("win_event_message", 720, 1280);
}

}  // namespace
}  // namespace sky::test
