// The gift calendar and the timed login prompt as a player meets them on the home island: the HUD's
// calendar button opens this month, today's gift is taken and a missed day bought for a gem, the
// months before and after are looked at and the calendar closed; then, with the login quest in the
// strip, five minutes of play bring the login notice, whose ticked box keeps it away in the save.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "core/app.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "events/calendar_window_controller.h"
#include "periphery/login_notice_window.h"
#include "periphery/notification_manager.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// 10:00 UTC of 15 January 2027.
constexpr std::int64_t kMidJanuary = 1'799'971'200 + 10 * 3600;

// One place for the path, as the fixture writes the file and hands the same path to the server.
std::filesystem::path CalendarClockFile() { return RunFile("calendar_clock_offset"); }

class CalendarInPlay : public PlaythroughTest {
 protected:
  CalendarInPlay() {
    keepShots_ = true;
    // The offset is the wanted time minus the real one, so adding it to the clock gives 10:00 on
    // 15 January whenever the test runs. With a real clock of 1,800,000,000 it would be 7,200.
    const auto wall = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game is started.
    std::ofstream(CalendarClockFile()) << (kMidJanuary - wall) << "\n";
    serverArgs_ = {"--clock-offset-file", CalendarClockFile().string()};
  }
  // Null covers a missing controller, a missing view and a view that is not shown, so the same
  // call serves to check both opening and closing.
  static CalendarWindowView* View() {
    CalendarWindowController* c = CalendarWindowController::instance();
    return c && c->calendarView && c->calendarView->isShown() ? c->calendarView : nullptr;
  }
  static eng::GameObject* HudButton(const std::string& name) {
    eng::GameObject* found = nullptr;
    // The walk has no early exit, so the test on found keeps the first match. Inactive objects of
    // that name are passed over, which lets a caller wait for the button to appear.
    eng::ForEachObject([&](eng::GameObject& go) { if (!found && go.name() == name && go.activeInHierarchy()) found = &go; });
    return found;
  }
  static bool InStrip(const std::string& id) {
    for (const auto& item : TopPanel::instance()->questScrollItems)
      if (item && item->QuestId == id) return true;
    return false;
  }
  void TapAndWait(eng::GameObject* widget, double seconds = 0.5) {
    // A failed assertion leaves this helper but not the test that called it; it does keep a null
    // widget from being tapped.
    ASSERT_NE(widget, nullptr);
    Tap(ScreenOfWidget(widget));
    RunSeconds(seconds);
  }
};

TEST_F(CalendarInPlay, TheCalendarGivesTodaysGiftAndSellsAMissedDayThenTheLoginNoticeComes) {
  ASSERT_TRUE(StartGame([] {
    // A player whose login quest is open.
    json::value user = PastTutorialUser();
    // The quest's state is itself a JSON text inside the user's JSON, hence the raw string and not
    // an object.
    user.as_object()["quests"].as_object()["805"] = R"({"finish":0,"missionAndCount":{"1":0}})";
    eng::Prefs::SetString("User", eng::json::serialize(user));
  }));
  TakeReward();
  ASSERT_TRUE(RunUntil([] { return HudButton("CalendarButton") != nullptr; }, 5));

  {
    SCOPED_TRACE("the calendar from the HUD");
    TapAndWait(HudButton("CalendarButton"), 0.8);
    CalendarWindowView* view = View();
    ASSERT_NE(view, nullptr) << "the button opens the calendar";
    CalendarWindowController* c = CalendarWindowController::instance();
    EXPECT_EQ(c->currentMonth, 1);
    EXPECT_EQ(view->daysCount->text(), "0/31");
    // The children count from 0, so index 14 is the 15th and index 2 further down is the 3rd.
    CalendarItem* today = view->children.at(14);
    ASSERT_TRUE(today->getTodayControl->activeSelf()) << "the 15th is today's free gift";
    Shot("calendar_opened");

    Stock* stock = Stock::instance();
    // Stock id 5 is the gems. Setting 3 makes sure that the missed day can be paid for.
    stock->SetStockValue(5, 3);
    const int coins = Held(3);
    int sid = 0, count = 0;
    // The gift is read from the calendar's own data: the first key of the day's entry is the
    // item's id and its value the count. The expectation therefore follows the data when the gift
    // is changed.
    const json::value* day15 = eng::json::path(*App::GetJsonData("calendar"), {"1", "items", "15"});
    ASSERT_TRUE(day15 && day15->is_object());
    sid = std::stoi(std::string(day15->as_object().begin()->key()));
    count = int(eng::json::asInt(day15->as_object().begin()->value(), 0));
    // Read after the gems are set, so the baseline holds even if the gift is item 5 itself. The
    // gems are likewise read again after the gift and before the purchase.
    const int before = Held(sid);
    TapAndWait(today->buttonGetToday);
    EXPECT_FALSE(today->gameObject()->activeSelf()) << "taken";
    EXPECT_EQ(Held(sid), before + count) << "today's gift is in the stock";
    EXPECT_EQ(view->daysCount->text(), "1/31");

    CalendarItem* missed = view->children.at(2);
    ASSERT_TRUE(missed->buyControl->activeSelf()) << "the 3rd was missed";
    const int gems = Held(5);
    TapAndWait(missed->buttonBuy);
    EXPECT_EQ(Held(5), gems - 1) << "a missed day costs a gem";
    EXPECT_EQ(view->daysCount->text(), "2/31");
    (void)coins;
    Shot("calendar_two_days");

    TapAndWait(view->buttonPrevMonth);
    EXPECT_EQ(c->currentMonth, 12) << "December before January";
    // Two steps forward from December pass January and end in February, where the button for the
    // next month is gone.
    TapAndWait(view->buttonNextMonth);
    TapAndWait(view->buttonNextMonth);
    EXPECT_EQ(c->currentMonth, 2) << "February after it";
    EXPECT_FALSE(view->buttonNextMonth->activeSelf()) << "not beyond";
    TapAndWait(view->closeButton);
    EXPECT_EQ(View(), nullptr) << "closed";
    const json::value user = SavedUser();
    // The days are saved under their month in the order they were taken, 15 before 3, not sorted.
    EXPECT_EQ(user.at("calendarGifts").at("1"), (json::array{15, 3}));
  }

  {
    SCOPED_TRACE("the timed login notice");
    // The quest's place in the strip is confirmed first, so a later timeout points to the notice
    // and not to a missing quest.
    ASSERT_TRUE(RunUntil([] { return InStrip("805"); }, 10)) << "the login quest shows in the strip";
    LoginNoticeWindow* notice = WindowManager::instance()->loginNoticeWindow();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(RunUntil([&] {
      // A reward window that turns up during the wait is closed, and the notice is looked for
      // again on the next round. 330 s gives the five minutes 30 s to spare.
      if (TakeReward()) return false;
      return notice->isShown();
    }, 330)) << "five minutes of play bring the login notice";
    RunSeconds(0.6);
    EXPECT_TRUE(notice->checkBox->activeSelf());
    Shot("login_notice_timed");
    TapAndWait(notice->checkBox, 0.2);
    EXPECT_TRUE(notice->checkMark->activeSelf());
    TapAndWait(notice->closeButton);
    EXPECT_FALSE(notice->isShown());
    // Read from the save after the notice is closed, so the choice is shown to outlast the window.
    EXPECT_EQ(SavedUser().at("showFBWind"), "no") << "the ticked box is saved";
  }
}

}  // namespace
}  // namespace sky::test
