// The fortune wheel and the first tap game in a real session, through the pointer stream. The
// wheel is bought from the shop and placed, tapped, spun free (its sector's goods in the stock, the
// countdown running and the next free day saved), spun for a gem, and offers the free spin again
// once the server's clock passes the next local midnight. The first tap game's window, opened by
// the test as nothing in the game opens it, is played through its three levels by taps on the
// treat with each booster used once.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "minigames/clicker.h"
#include "minigames/gamble.h"
#include "playthrough_fixture.h"
#include "stock/stock.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Fixes the wheel's local time zone for the length of a test, so that its day boundary falls at
// the same hour on each machine.
class WheelInPlay : public PlaythroughTest {
 protected:
  void SetUp() override {
    PlaythroughTest::SetUp();
    // Three hours is 10800 s, the same amount the midnight jump below subtracts, so the two must
    // change together. The setting outlives the fixture, which is why TearDown sets a zero offset.
    GambleClock::UtcOffset() = [] { return std::int64_t{3 * 3600}; };
  }
  void TearDown() override {
    GambleClock::UtcOffset() = [] { return std::int64_t{0}; };
    PlaythroughTest::TearDown();
  }
  static bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }
  // Taps without checking that the widget is shown, then lets AFTER seconds of play pass. A press
  // that starts a spin needs a longer wait than the default.
  static void Press(eng::GameObject* widget, double after = 0.3) {
    Tap(ScreenOfWidget(widget));
    RunSeconds(after);
  }
  // Looks the unit up under the first entry of the saved world, whatever its key. Gives -1 if
  // there are no units or no such record, which cannot equal a real day key. WORLD stays a local
  // because the other two pointers point into it.
  static int SavedCrafted(int id) {
    const boost::json::value world = SavedWorld();
    const boost::json::value* units = eng::json::find(world.as_object().begin()->value(), "units");
    const boost::json::value* record = units ? eng::json::find(*units, std::to_string(id)) : nullptr;
    return record ? eng::json::getInt(*record, "crafted") : -1;
  }
};

TEST_F(WheelInPlay, TheWheelIsPlacedSpunFreeThenForAGemAndIsFreeAgainAfterMidnight) {
  ASSERT_TRUE(StartGame());
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);
  auto* wheel = dynamic_cast<Gamble*>(BuyAndPlace("689", {16, 16}));
  ASSERT_TRUE(wheel);
  EXPECT_TRUE(wheel->FreeSpinReady()) << "a wheel just placed offers today's free spin";
  EXPECT_EQ(wheel->crafted, GambleClock::DayKey());

  BringIntoView(wheel);
  Tap(VisiblePointOf(wheel));
  RunSeconds(1);
  auto* w = WindowManager::instance()->GetTyped<GambleWindow>("GambleWindow");
  ASSERT_TRUE(w && w->isShown()) << "a tap opens the wheel's window";
  ASSERT_TRUE(Shown(w->freeSpinButton));
  EXPECT_FALSE(Shown(w->paidSpinButton));
  Shot("wheel_window");

  // Stops part way through the turn to check the hidden close button. The 2.8 s that follow make
  // 5.3 s in all, enough for the wheel to rest before its angle is read.
  Press(w->freeSpinButton, 2.5);
  EXPECT_FALSE(Shown(w->closeButton)) << "no way out while it turns";
  Shot("wheel_turning");
  RunSeconds(2.8);
  // The sector comes from the angle at rest, so the check holds wherever the random spin ends.
  const int sector = GambleWindow::SectorAt(w->gambleWheel->localEulerAngles().z);
  const GambleWheelItem* won = w->gambleWheelItems[static_cast<std::size_t>(sector)];
  EXPECT_GT(Held(won->sid), 0) << "sector " << sector << " paid its goods";
  EXPECT_TRUE(Shown(w->closeButton));
  EXPECT_TRUE(Shown(w->paidSpinButton));
  EXPECT_FALSE(Shown(w->freeSpinButton));
  const int left = w->leftTime;
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 86400);
  // The countdown is in whole seconds, so the wait must be longer than one for the number to drop.
  RunSeconds(2.1);
  EXPECT_LT(w->leftTime, left) << "the countdown runs";
  ASSERT_TRUE(wheel->replace());
  EXPECT_EQ(SavedCrafted(wheel->replace()->id), wheel->crafted)
      << "the next free day is saved with the unit";
  Shot("wheel_countdown");

  // Emptied first so that exactly two gems are held: the paid spin leaves one, and the next press
  // must leave that one and start no spin.
  stock->Take(Stock::GEMS, stock->GetMaterialCount(Stock::GEMS));
  stock->Add(Stock::GEMS, 2, false);
  Press(w->paidSpinButton, 5.5);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 1) << "a paid spin costs one gem";
  Press(w->paidSpinButton, 1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 1) << "one gem is not enough";
  EXPECT_FALSE(w->Spinning());

  // After the free spin, crafted is the next local midnight counted in local seconds; taking off
  // the offset gives UTC. A key of 172800 gives 172800 - 10800 + 2 = 162002, which is 21:00:02 UTC
  // or 00:00:02 local.
  UnixTime::instance()->serverTime = wheel->crafted - 3 * 3600 + 2;  // just past the local midnight
  RunSeconds(1.1);
  EXPECT_TRUE(Shown(w->freeSpinButton)) << "the free spin is back without reopening";
  EXPECT_FALSE(Shown(w->paidSpinButton));
  Press(w->closeButton);
  EXPECT_FALSE(w->isShown());
}

TEST_F(WheelInPlay, TheFirstTapGameIsPlayedThroughItsThreeLevels) {
  ASSERT_TRUE(StartGame());
  Stock* stock = Stock::instance();
  stock->Add(Stock::GEMS, 20, false);
  // Must come before the window is activated, so that the game starts at level 1 as the loop
  // expects.
  eng::Prefs::DeleteKey(Clicker::kLevelKey);
  auto* w = WindowManager::instance()->GetTyped<ClickerWindow>("ClickerWindow");
  ASSERT_TRUE(w);
  w->gameObject()->SetActive(true);
  RunSeconds(0.5);
  auto* play = w->GetComponent<Clicker>();
  ASSERT_TRUE(play && play->keks);
  ClickerImprovement* adding = nullptr;
  ClickerImproveMultiple* multiplier = nullptr;
  // Both boosters are found through the base type; the cast picks out the multiplier, and what
  // fails it is taken as the adding one.
  for (ClickerImprovement* r : w->gameObject()->GetComponentsInChildren<ClickerImprovement>())
    if (auto* m = dynamic_cast<ClickerImproveMultiple*>(r))
      multiplier = m;
    else
      adding = r;
  ASSERT_TRUE(adding && multiplier);

  // Each booster bought with gems and used once.
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  Press(adding->buyButton);
  Press(multiplier->buyButton);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems - adding->cost - multiplier->cost);
  ASSERT_TRUE(Shown(adding->useButton) && Shown(multiplier->useButton)) << "bought, each offers its use";
  Press(adding->useButton);
  Press(multiplier->useButton);
  EXPECT_FALSE(Shown(adding->useButton));
  EXPECT_FALSE(Shown(multiplier->useButton));
  EXPECT_EQ(Clicker::extraClicks, 2);

  // Read after the boosters are bought, so the difference at the end is the rewards alone: 40 + 80
  // + 150 = 270.
  const int coins = Held(Stock::COINS);
  const auto note = [] { return WindowManager::instance()->GetWindow("ClickerNotificationWindow"); };
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(play->currLevel, level);
    // Read before the first tap, while the level it belongs to is still current.
    const int need = play->needClick;
    int taps = 0;
    // The limit of 60 taps ends the loop if the level never advances; the check on the next level
    // then fails instead of the test hanging.
    while (play->currLevel == level && taps < 60) {
      Press(play->keks->buttonToPunch, 0.15);
      ++taps;
      if (level == 2 && taps == 8) Shot("first_clicker_mid_level");
    }
    EXPECT_LT(taps, need) << "the boosters' taps helped";
    if (level < 3) {
      ASSERT_TRUE(note() && note()->isShown()) << "the level's reward";
      // The notification is closed before the next level's taps on the treat begin.
      note()->CloseWindow();
      RunFrames(2);
    }
  }
  EXPECT_EQ(Held(Stock::COINS), coins + 40 + 80 + 150) << "the three rooms' coins";
  // One past the last level: the saved value that stands for all three being done.
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kLevelKey), 4);
  EXPECT_FALSE(w->isShown()) << "the last level closes the window";
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kResetKey), static_cast<int>(UnixTime::instance()->GetTommorowTime()));
}

}  // namespace
}  // namespace sky::test
