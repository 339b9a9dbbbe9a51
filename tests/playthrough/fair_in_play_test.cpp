// The fair on the home island, through the pointer stream: bought from the shop and placed; its
// two construction levels built from taps on it and on their bubbles; then the idle fair's tap
// waits for the profile's read-back and reaches the form choice; a form opened for its materials
// runs once the local server has opened it; its progress buys the missing kicks and finishes it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/json.h"
#include "input/replace.h"
#include "kick_buildings/fair.h"
#include "kick_buildings/fair_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"

namespace sky::test {
namespace {

class FairInPlay : public PlaythroughTest {
 protected:
  FairInPlay() { keepShots_ = true; }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
};

TEST_F(FairInPlay, TheFairIsBuiltAFormOpensForItsMaterialsAndItsBoughtKicksFinishIt) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);  // the fair's price and its first level
  stock->Add(70, 2, false);              // the second level's planks
  auto* fair = dynamic_cast<::sky::Fair*>(BuyAndPlace("2867", {19, 11}));
  ASSERT_TRUE(fair);
  EXPECT_EQ(fair->unitLevel, 0);
  RunSeconds(1.5);
  TakeReward();
  ASSERT_NO_FATAL_FAILURE(BuildLevel(fair, 120));
  EXPECT_EQ(fair->unitLevel, 1);
  ASSERT_NO_FATAL_FAILURE(BuildLevel(fair, 240));
  ASSERT_EQ(fair->unitLevel, 2) << "built: the fair is idle";
  ASSERT_TRUE(NoWindowLeft());
  RunSeconds(1);
  BringIntoView(fair);
  RunSeconds(1);
  for (eng::GameObject* child : fair->gameObject()->children())
    EXPECT_FALSE(child->GetComponent<NotificationSample>() || child->GetComponent<ConstructConfirm>())
        << "a built fair shows no construction bubble: " << child->name();
  Shot("fair_built");

  // The idle fair's tap opens the form choice once the profile is read back.
  WindowManager* wm = WindowManager::instance();
  Tap(VisiblePointOf(fair));
  auto* choice = wm->GetTyped<FairWindow>(FairWindow::kTemplateName);
  ASSERT_TRUE(choice);
  ASSERT_TRUE(RunUntil([&] { return choice->isShown() && !Waiting(); }, 30)) << "the choice after the read-back";
  EXPECT_EQ(fair->unitWindow.get(), choice->gameObject());
  RunSeconds(1);
  Shot("fair_choice");

  // The harvest fair's row opens its materials over the choice; the start button is grey until
  // the wheat is there, and its press then opens the fair: 5 wheat and 40 coins go once the server
  // has opened it.
  FairItem* harvest = nullptr;
  for (eng::GameObject* row : choice->grid->children())
    if (auto* item = row->GetComponent<FairItem>(); item && row->activeSelf() && item->level == 0) harvest = item;
  ASSERT_TRUE(harvest);
  Tap(ScreenOfWidget(harvest->gameObject()));
  RunSeconds(1);
  auto* open = wm->GetTyped<FairOpenWindow>(FairOpenWindow::kTemplateName);
  ASSERT_TRUE(open && open->isShown());
  EXPECT_FALSE(open->upgradeBttnActive) << "no wheat yet";
  stock->Add(10, 5, false);
  RunFrames(2);
  ASSERT_TRUE(open->upgradeBttnActive);
  Shot("fair_open");
  const int coins = stock->GetMaterialCount(Stock::COINS);
  Tap(ScreenOfWidget(open->actionButton.get()));
  RunFrames(2);
  EXPECT_FALSE(open->isShown());
  EXPECT_FALSE(choice->isShown());
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && fair->unitLevel == 3; }, 30));
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(coins - stock->GetMaterialCount(Stock::COINS), 40);
  EXPECT_TRUE(fair->cantClick);
  ASSERT_TRUE(NoWindowLeft());
  RunSeconds(1);
  BringIntoView(fair);
  RunSeconds(1);
  Shot("fair_running");

  // The running fair's tap opens its progress; the missing kicks are bought for the form's gems, and
  // the finish pays the harvest fair's treasure.
  stock->Add(5, 10, false);
  Tap(VisiblePointOf(fair));
  auto* progress = wm->GetTyped<FairWindowProgress>(FairWindowProgress::kTemplateName);
  ASSERT_TRUE(progress);
  ASSERT_TRUE(RunUntil([&] { return progress->isShown() && !Waiting(); }, 30)) << "the progress after the read-back";
  RunSeconds(1);
  Shot("fair_progress");
  ASSERT_TRUE(progress->buyButton->activeInHierarchy());
  const int gems = stock->GetMaterialCount(5);
  Tap(ScreenOfWidget(progress->buyButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && progress->buildButton->activeInHierarchy(); }, 30));
  EXPECT_EQ(gems - stock->GetMaterialCount(5), 10) << "the harvest fair's price";
  EXPECT_EQ(fair->capacity, 5);
  const int before = stock->GetMaterialCount(Stock::COINS);
  Tap(ScreenOfWidget(progress->buildButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !progress->isShown(); }, 30)) << "the finish closes the window";
  RunSeconds(2);
  // The treasure's experience may raise the level, whose reward pays coins too.
  EXPECT_GE(stock->GetMaterialCount(Stock::COINS) - before, 60) << "the harvest fair's coins";
  EXPECT_EQ(fair->unitLevel, 2) << "idle again";
  EXPECT_EQ(fair->capacity, 0);
  EXPECT_FALSE(fair->cantClick);
}

}  // namespace
}  // namespace sky::test
