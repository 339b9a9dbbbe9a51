// The butterfly catcher on the home island, through the pointer stream: the spawn manager puts her
// there; her window's missions tab shows the butterfly she wants, whose search switches to the
// catching tab with the right net lit; the missing nets are bought and the catch started; a tap
// while it runs shows the speed-up window; once its time has passed on the clock her bubble pays
// the butterflies, and the chest the mission's reward. A restart keeps the missions done, and the
// last chest ends the chain.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "core/app.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "minigames/butterfly_window.h"
#include "minigames/task_barter.h"
#include "playthrough_fixture.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

constexpr int kSilkNet = 2956;
constexpr int kBlue = 2958;

class ButterflyInPlay : public PlaythroughTest {
 protected:
  ButterflyInPlay() { keepShots_ = true; }
  static TaskBarter* Catcher() {
    auto all = All<TaskBarter>();
    return all.empty() ? nullptr : all.front();
  }
  static ButterflyWindow* Win() {
    ButterflyWindow* w = ButterflyWindow::instance();
    return w && w->isShown() ? w : nullptr;
  }
  static bool TapCatcher() {
    TaskBarter* b = Catcher();
    if (!b) return false;
    BringIntoView(b);
    Tap(VisiblePointOf(b));
    RunSeconds(1.5);
    return true;
  }
  static ButterflyNetItem* Row(int net) {
    ButterflyWindow* w = Win();
    if (w)
      for (ButterflyNetItem* r : w->NetItems())
        if (r->Sid() == net) return r;
    return nullptr;
  }
  static std::string MessageTitle() {
    SimpleWindow* s = WindowManager::instance()->simpleWindow();
    return s && s->isShown() && s->titleLabel ? s->titleLabel->text() : std::string();
  }
  // Opens the chest of the mission shown and waits for the next one; what went wrong, or nothing.
  static std::string OpenChest() {
    ButterflyWindow* w = Win();
    if (!w) return "no window";
    if (!w->IsChestAvailable || !w->OpenChestButton->activeInHierarchy()) return "the chest is closed";
    Tap(ScreenOfWidget(w->OpenChestButton));
    RunSeconds(4.5);
    return "";
  }
};

TEST_F(ButterflyInPlay, ACatchForTheFirstMissionThenTheChainToItsEnd) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeReward();
  uc->userLevel = 6;
  ASSERT_TRUE(RunUntil([] { return Catcher() != nullptr; }, 15)) << "the spawn manager puts her on the island";
  RunFrames(2);
  Stock::instance()->SetStockValue(Stock::GEMS, 30);
  Stock::instance()->SetStockValue(kSilkNet, 0);
  Stock::instance()->SetStockValue(kBlue, 0);

  // The missions tab: the blue morpho is short; its search lights the silk net.
  ASSERT_TRUE(TapCatcher());
  ButterflyWindow* w = Win();
  ASSERT_TRUE(w) << "her window";
  EXPECT_EQ(w->questCounter->text(), "Mission 1/3");
  ASSERT_EQ(w->Items().size(), 1u);
  ButterflyItem* wanted = w->Items().front();
  EXPECT_EQ(wanted->Sid(), kBlue);
  ASSERT_TRUE(wanted->searchButton->activeInHierarchy());
  Shot("butterfly_missions");
  Tap(ScreenOfWidget(wanted->searchButton));
  RunFrames(3);
  ASSERT_EQ(w->state, ButterflyWindow::CurSateOfButterflyWindow::Catching);
  ButterflyNetItem* silk = Row(kSilkNet);
  ASSERT_TRUE(silk);
  EXPECT_TRUE(silk->Shining());
  Shot("butterfly_catching_lit");

  // Buy the two missing nets, then start.
  ASSERT_TRUE(silk->buyButton->activeInHierarchy());
  Tap(ScreenOfWidget(silk->buyButton));
  RunFrames(3);
  EXPECT_EQ(Held(kSilkNet), 2);
  EXPECT_EQ(Held(Stock::GEMS), 24);
  ASSERT_TRUE(silk->collectButton->activeInHierarchy());
  Tap(ScreenOfWidget(silk->collectButton));
  RunSeconds(1);
  EXPECT_FALSE(Win()) << "the start closes the window";
  EXPECT_EQ(Held(kSilkNet), 0);
  TaskBarter* b = Catcher();
  ASSERT_TRUE(b->Catching());

  // A tap while she catches: the borderless speed-up window; closed again.
  ASSERT_TRUE(TapCatcher());
  SpeedWindowWithoutBorder* speed = WindowManager::instance()->speedWindowWithoutBorder();
  ASSERT_TRUE(speed && speed->isShown()) << "the speed-up window while she catches";
  EXPECT_EQ(speed->finishTime, b->finishTime);
  Shot("butterfly_speed_window");
  speed->CloseWindow();
  RunSeconds(1);

  // The catch's time passes: her bubble pays the butterflies.
  ASSERT_TRUE(RunUntil([&] { return b->needCollect; }, 40)) << "its 30 s pass";
  RunFrames(3);
  ASSERT_TRUE(b->RewardBubble());
  BringIntoView(b);
  Shot("butterfly_bubble");
  Tap(ScreenOfPicture(b->RewardBubble()));
  RunSeconds(1);
  EXPECT_EQ(Held(kBlue), 2) << "the caught butterflies in the stock";
  EXPECT_FALSE(b->needCollect);

  // The chest of the first mission.
  ASSERT_TRUE(TapCatcher());
  ASSERT_TRUE(Win());
  EXPECT_TRUE(Win()->IsChestAvailable);
  Shot("butterfly_chest");
  const int coins = Held(Stock::COINS);
  ASSERT_EQ(OpenChest(), "");
  EXPECT_EQ(Held(Stock::COINS), coins + 60);
  EXPECT_EQ(Held(kBlue), 0);
  EXPECT_EQ(Win()->questCounter->text(), "Mission 2/3");
  Win()->CloseWindow();
  RunSeconds(1);

  // A restart keeps the mission done.
  ASSERT_TRUE(RestartGame());
  TakeReward();
  uc->userLevel = 6;
  ASSERT_TRUE(RunUntil([] { return Catcher() != nullptr; }, 15));
  RunFrames(2);
  EXPECT_EQ(Catcher()->unitLevel, 1);

  // The last two missions, their butterflies given.
  for (const auto& [sid, count] : {std::pair{2958, 2}, {2959, 1}, {2961, 1}, {2962, 1}})
    Stock::instance()->SetStockValue(sid, count);
  ASSERT_TRUE(TapCatcher());
  ASSERT_EQ(OpenChest(), "") << "the second mission";
  ASSERT_EQ(OpenChest(), "") << "the third mission";
  EXPECT_EQ(Catcher()->unitLevel, 3);
  EXPECT_FALSE(Win()) << "after the last mission the window closes";
  RunSeconds(1);
  ASSERT_TRUE(TapCatcher());
  EXPECT_EQ(MessageTitle(), "Congratulations!") << "the chain is done";
  EXPECT_FALSE(Win());
  Shot("butterfly_all_done");
}

}  // namespace
}  // namespace sky::test
