// The login bonus and the event island as a player meets them on the home island: a new UTC day's
// start opens the bonus two seconds in, its button pays day 1 into the stock; the server's clock a
// day later offers day 2 with day 1 ticked; and at the event island's level the event decorations
// stand on the little island beside the home island.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store.h"
#include "events/event_island.h"
#include "events/event_island_manager.h"
#include "events/everyday_bonus.h"
#include "playthrough_fixture.h"
#include "ui/window.h"
#include "engine/ui/label.h"
#include "save/user_controller.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky::test {
namespace {

constexpr std::int64_t kDay = 86400;
// 10:00 UTC of 15 January 2027, inside the event island's dates.
constexpr std::int64_t kMorning = 1'799'971'200 + 10 * 3600;

std::filesystem::path ClockFile() { return RunFile("daily_bonus_clock_offset"); }

// The local server's clock at T from now on (it follows the wall clock from there).
void SetServerClock(std::int64_t t) {
  const auto wall = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
  std::ofstream(ClockFile()) << (t - wall) << "\n";
}

class DailyBonusInPlay : public PlaythroughTest {
 protected:
  DailyBonusInPlay() {
    keepShots_ = true;
    dailyBonusDue_ = true;
    SetServerClock(kMorning);
    serverArgs_ = {"--clock-offset-file", ClockFile().string()};
  }
  static EverydayBonusWindow* Bonus() {
    EverydayBonusWindow* w = EverydayBonusWindow::instance();
    return w && w->isShown() ? w : nullptr;
  }
  static std::vector<std::string> OnTheEventIsland() {
    std::vector<std::string> out;
    if (EventIsland* island = eng::FindObjectOfType<EventIsland>(true))
      for (const auto& u : island->placedUnits)
        if (u) out.push_back(u->sid);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The bonus window's button, as a finger presses it once the window has popped in.
  void TakeBonus() {
    RunSeconds(0.6);
    Tap(ScreenOfWidget(Bonus()->takeButton));
    RunSeconds(0.5);
  }
};

TEST_F(DailyBonusInPlay, ANewDaysStartPaysTheNextDayAndTheEventIslandDressesAtItsLevel) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(RunUntil([] { return Bonus() != nullptr; }, 3)) << "the bonus opens two seconds in";
  EXPECT_EQ(Bonus()->dayNumber, 1) << "a first start offers day 1";
  Shot("daily_bonus_day1");
  const int coins = Held(3);
  TakeBonus();
  EXPECT_FALSE(Bonus()) << "its button closes it";
  EXPECT_EQ(Held(3), coins + 50) << "day 1's coins are in the stock";
  EXPECT_EQ(eng::Prefs::GetInt("dayNumber"), 2);
  const std::int64_t midnight = kMorning - kMorning % kDay + kDay;
  EXPECT_EQ(eng::Prefs::GetInt("timeChecpoint"), int(midnight));
  EXPECT_EQ(OnTheEventIsland(), (std::vector<std::string>{"2879", "2880", "2881"}))
      << "below the event island's level its default decorations stand";

  // The next morning.
  SetServerClock(kMorning + kDay);
  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(RunUntil([] { return Bonus() != nullptr; }, 3)) << "the next day's bonus";
  EverydayBonusWindow* w = Bonus();
  EXPECT_EQ(w->dayNumber, 2);
  ASSERT_EQ(w->items.size(), 5u);
  EXPECT_TRUE(w->items[0]->checkMark->activeSelf()) << "day 1 is ticked";
  EXPECT_FALSE(w->items[1]->checkMark->activeSelf());
  EXPECT_TRUE(w->items[1]->glow->activeSelf()) << "today glows";
  RunSeconds(0.6);
  Shot("daily_bonus_day2");
  TakeBonus();
  EXPECT_EQ(eng::Prefs::GetInt("dayNumber"), 3);

  // The event island's level reached: its event decorations come within a second.
  uc->userLevel = EventIslandManager::instance()->data.level;
  RunSeconds(1.2);
  EXPECT_EQ(OnTheEventIsland(), (std::vector<std::string>{"2876", "2877", "2878"}));
  EXPECT_TRUE(EventIslandManager::instance()->IsActive());
  Shot("event_island_dressed");

  // The signpost on the home island tells of the event island while its event runs.
  Unit* sign = nullptr;
  for (Unit* u : All<Unit>())
    if (u->sid == "2875") sign = u;
  ASSERT_TRUE(sign) << "the signpost stands on the home island";
  ASSERT_TRUE(BringIntoView(sign));
  Tap(VisiblePointOf(sign));
  RunSeconds(1);
  SimpleWindow* message = WindowManager::instance()->simpleWindow();
  ASSERT_TRUE(message && message->isShown()) << "a tap on it shows its message";
  EXPECT_EQ(message->titleLabel->text(), window_services::Text("flash:1382952380330"));
  EXPECT_EQ(message->messageLabel->text(), window_services::Text("flash:1449506647296"));
  Shot("signpost_message");
}

}  // namespace
}  // namespace sky::test
