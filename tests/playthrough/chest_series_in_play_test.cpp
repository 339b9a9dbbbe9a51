// The timed chest series as a player meets it on the shipped game, through the pointer stream: five
// seconds into the home island the HUD's reward button counts chest 1 down; once its minute has
// gone the series window opens by itself; a tap on the ready chest pays it and starts chest 2; and a
// new start from the store finds the series at chest 2 with the same end.
#include <gtest/gtest.h>

#include "core/time_converter.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "playthrough_fixture.h"
#include "progression/chest_bonus_window.h"
#include "progression/mbox_manager.h"
#include "stock/stock.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class ChestSeriesInPlay : public PlaythroughTest {
 protected:
  ChestSeriesInPlay() { playsChestSeries_ = true; }
  static ChestBonusWindow* Shown() {
    WindowManager* wm = WindowManager::instance();
    ChestBonusWindow* w = wm ? wm->chestBonusWindow() : nullptr;
    return w && w->isShown() ? w : nullptr;
  }
  static RewardButton* Button() {
    TopPanel* top = TopPanel::instance();
    return top ? top->rewardButton : nullptr;
  }
};

TEST_F(ChestSeriesInPlay, TheButtonCountsDownTheWindowOpensAndTheTakenChestStartsTheNext) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(MBoxManager::kStartDelay + 1.5);
  RewardButton* button = Button();
  ASSERT_TRUE(button && button->gameObject()->activeInHierarchy()) << "the series shows on the reward button";
  EXPECT_EQ(button->icon->spriteName(), MBoxManager::kSprite);
  ASSERT_TRUE(button->timerLabel->gameObject()->activeInHierarchy());
  EXPECT_EQ(button->timerLabel->text().substr(0, 6), "00:00:") << button->timerLabel->text();
  Shot("chest_series_button");

  MBoxManager* mbox = MBoxManager::instance();
  ASSERT_NE(mbox, nullptr);
  EXPECT_EQ(mbox->CurrentChest(), 1);
  ASSERT_TRUE(RunUntil([] { return Shown() != nullptr; }, 70)) << "chest 1's minute passes and the window opens by itself";
  RunSeconds(0.6);
  ChestBonusWindow* w = Shown();
  ChestBonusItem* first = w->chestItems.at("1");
  ASSERT_TRUE(first->getRewardButton->activeInHierarchy()) << "chest 1 is ready";
  Shot("chest_series_window");

  const int coins = Held(Stock::COINS), energy = Held(Stock::FANTASY);
  Tap(ScreenOfWidget(first->getRewardButton));
  RunSeconds(0.2);
  EXPECT_EQ(Held(Stock::COINS), coins + 100) << "the stock holds chest 1's reward";
  EXPECT_EQ(Held(Stock::FANTASY), energy + 10);
  ChestBonusItem* second = w->chestItems.at("2");
  ASSERT_TRUE(second->timeLabel->gameObject()->activeInHierarchy()) << "chest 2 counts down";
  EXPECT_EQ(second->timeLabel->text(), "00:10:00");
  EXPECT_TRUE(first->mark->activeInHierarchy());
  Shot("chest_series_taken");
  const std::int32_t end = mbox->NextBonusTime();
  EXPECT_EQ(mbox->CurrentChest(), 2);

  Tap(ScreenOfWidget(w->okButton));
  RunSeconds(0.5);
  EXPECT_EQ(Shown(), nullptr);
  ASSERT_TRUE(RestartGame());
  mbox = MBoxManager::instance();
  ASSERT_NE(mbox, nullptr);
  EXPECT_EQ(mbox->CurrentChest(), 2) << "the series is at chest 2 after a new start";
  EXPECT_EQ(mbox->NextBonusTime(), end) << "with the same end";
  RunSeconds(MBoxManager::kStartDelay + 1.5);
  ASSERT_TRUE(Button()->timerLabel->gameObject()->activeInHierarchy());
  EXPECT_GT(mbox->TimeLeft(), 0);
  EXPECT_EQ(Button()->timerLabel->text(), TimeConverter::timeToString(std::int32_t(mbox->TimeLeft())))
      << "the button counts chest 2 down";
}

}  // namespace
}  // namespace sky::test
