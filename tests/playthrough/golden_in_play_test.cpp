// Golden decor on the new player's home island, through the pointer stream: a golden statue bought
// from the shop's golden group pays its first roll a second after it is put down; a tap on the
// statue opens its speed-up window on the treasure, and paying ends the cycle at once; a walking
// golden hen strolls about, pays three times and then stays as a decoration whose taps open nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/ui/frame.h"
#include "input/replace.h"
#include "engine/ui/sprite.h"
#include "playthrough_fixture.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/golden.h"
#include "workers/walk.h"

namespace sky::test {
namespace {

class GoldenInPlay : public PlaythroughTest {
 protected:
  GoldenInPlay() { keepShots_ = true; }
  // The frame as build/golden_in_play/NAME.png.
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "golden_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static BonusItem* Bubble(const Unit* u) { return u->gameObject()->GetComponentInChildren<BonusItem>(true); }
  // Taps the payout bubble over U; true when it paid (each rolled item is in the stock).
  static bool TakePayout(Unit* u) {
    BonusItem* bubble = Bubble(u);
    if (!bubble) return false;
    const std::map<int, int> roll = bubble->sidAndCount;
    std::map<int, int> before;
    for (const auto& [item, n] : roll) before[item] = Held(item);
    BringIntoView(u);
    Tap(ScreenOfPicture(bubble->gameObject()));
    RunFrames(2);
    bool paid = !roll.empty();
    for (const auto& [item, n] : roll) paid = paid && Held(item) >= before[item] + n;
    RunSeconds(1);
    TakeReward();
    TakeLevelUp();  // the rolls' experience may bring a level
    return paid;
  }
  // Taps U and waits for the camera's glide; its speed-up window when it opened.
  static SpeedWindowExtended* OpenSpeedUp(Unit* u) {
    BringIntoView(u);
    Tap(VisiblePointOf(u));
    RunSeconds(1.5);
    SpeedWindowExtended* w = WindowManager::instance()->speedWindowAnimalTree();
    return w && w->isShown() ? w : nullptr;
  }
  static void Pay(SpeedWindowExtended* w) {
    Tap(ScreenOfWidget(w->speedButton));
    RunSeconds(1);
  }
};

TEST_F(GoldenInPlay, AStatuePaysItsRollsAndAWalkingHenPaysThreeTimesThenOpensNothing) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->userLevel = 5;  // golden decor sells from level 3 and 5
  Stock* stock = Stock::instance();
  stock->Add(Stock::GEMS, 30, false);
  stock->Add(3, 500, false);

  auto* statue = dynamic_cast<Golden*>(BuyAndPlace("503", {19, 11}));
  ASSERT_TRUE(statue) << "the golden group sells the statue";
  EXPECT_FALSE(Bubble(statue));
  RunSeconds(1.5);
  ASSERT_TRUE(Bubble(statue)) << "its first payout a second after it was put down";
  BringIntoView(statue);
  Picture("statue_bubble");
  EXPECT_TRUE(TakePayout(statue)) << "the roll is in the stock";
  EXPECT_FALSE(Bubble(statue));
  EXPECT_EQ(statue->crafted - statue->startTime, 7200) << "the next cycle runs its two hours";

  SpeedWindowExtended* w = OpenSpeedUp(statue);
  ASSERT_TRUE(w) << "a tap on the statue opens its speed-up window";
  ASSERT_EQ(Unit::Picked(), statue) << "picked " << (Unit::Picked() ? Unit::Picked()->sid : "none");
  ASSERT_TRUE(w->toIcon);
  Picture("statue_speed_up");
  EXPECT_FALSE(w->toIcon->spriteName().empty()) << "it shows what the treasure holds";
  const int gems = Held(Stock::GEMS);
  Pay(w);
  EXPECT_EQ(Held(Stock::GEMS), gems - 2) << "two gems for a two-hour cycle";
  EXPECT_TRUE(Bubble(statue)) << "paying ends the cycle at once";
  EXPECT_TRUE(TakePayout(statue));

  auto* hen = dynamic_cast<WalkenGolden*>(BuyAndPlace("505", {15, 11}));
  ASSERT_TRUE(hen) << "the golden group sells the walking hen";
  EXPECT_EQ(hen->capacity, 3);
  const eng::Vec2 start = hen->replace()->positionInGrid;
  bool strolled = false;
  for (int i = 0; i < 40 && !strolled; ++i) {
    RunSeconds(0.5);
    strolled = hen->GetComponent<Walk>()->walk || hen->replace()->positionInGrid != start;
  }
  EXPECT_TRUE(strolled) << "the hen strolls within 10 to 15 s";
  ASSERT_TRUE(Bubble(hen)) << "her first payout came a second after she was put down";
  EXPECT_TRUE(TakePayout(hen));
  for (int payout = 2; payout <= 3; ++payout) {
    SCOPED_TRACE(payout);
    SpeedWindowExtended* speed = OpenSpeedUp(hen);
    ASSERT_TRUE(speed) << "a tap on the hen opens her speed-up window";
    Pay(speed);
    EXPECT_TRUE(TakePayout(hen));
  }
  EXPECT_TRUE(hen->UsedUp());
  EXPECT_EQ(hen->capacity, 0);
  BringIntoView(hen);
  Tap(VisiblePointOf(hen));
  RunSeconds(1.5);
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty()) << "a used-up hen opens nothing";
}

}  // namespace
}  // namespace sky::test
