// The fair on the home island, through the pointer stream: bought from the shop and placed; its
// two construction levels built from taps on it and on their bubbles; then the idle fair's tap
// waits for the profile's read-back and reaches the form choice; a form opened for its materials
// runs once the local server has opened it.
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
#include "support/golden.h"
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

TEST_F(FairInPlay, TheFairIsBuiltItsTapReachesTheFormChoiceAndAnOpenedFormRuns) {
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
  ExpectFrameMatchesGolden("fair_idle", 720, 1280);

  // The idle fair's tap opens the form choice once the profile is read back.
  Tap(VisiblePointOf(fair));
  auto* choice = WindowManager::instance()->GetTyped<FairWindow>(FairWindow::kTemplateName);
  ASSERT_TRUE(choice);
  ASSERT_TRUE(RunUntil([&] { return choice->isShown() && !Waiting(); }, 30)) << "the choice after the read-back";
  EXPECT_EQ(fair->unitWindow.get(), choice->gameObject());
  choice->CloseWindow();
  ASSERT_TRUE(NoWindowLeft());

  // A form paid for runs once the server has opened it: the harvest fair takes 5 wheat and 40 coins.
  stock->Add(10, 5, false);
  const int coins = stock->GetMaterialCount(Stock::COINS);
  fair->Action("0");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && fair->unitLevel == 3; }, 30));
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(coins - stock->GetMaterialCount(Stock::COINS), 40);
  EXPECT_TRUE(fair->cantClick);
  RunSeconds(1);
  BringIntoView(fair);
  RunSeconds(1);
  Shot("fair_running");
  ExpectFrameMatchesGolden("fair_running", 720, 1280);
}

}  // namespace
}  // namespace sky::test
