// The kick tower on the home island, through the pointer stream: bought from the shop and placed;
// its two construction levels built from taps on it and on their bubbles; then a tap waits for the
// profile's read-back and opens its window, whose buy button buys the floor's missing kicks for gems
// and whose grow button grows the floor: its treasure arrives, the server's guests of the floor are
// gone, and the save and the server's record of the tower agree.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/json.h"
#include "input/replace.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/floors_window.h"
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

class KickTowerInPlay : public PlaythroughTest {
 protected:
  KickTowerInPlay() { keepShots_ = true; }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
  static void Press(eng::GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "none");
    Tap(ScreenOfWidget(go));
    RunFrames(2);
  }
};

TEST_F(KickTowerInPlay, TheTowerIsBuiltItsWindowBuysTheMissingKicksAndItsFloorGrows) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock::instance()->Add(Stock::COINS, 500, false);  // the tower's price and its two levels
  Stock::instance()->Add(5, 10, false);              // the first floor's five kicks
  auto* tower = dynamic_cast<::sky::Floors*>(BuyAndPlace("2890", {19, 11}));
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->unitLevel, 0);
  RunSeconds(1.5);
  TakeReward();
  ASSERT_NO_FATAL_FAILURE(BuildLevel(tower, 60));
  EXPECT_EQ(tower->unitLevel, 1);
  ASSERT_NO_FATAL_FAILURE(BuildLevel(tower, 120));
  ASSERT_EQ(tower->unitLevel, 2) << "built: the first floor collects kicks";
  ASSERT_TRUE(NoWindowLeft());
  RunSeconds(1);
  BringIntoView(tower);
  RunSeconds(1);
  for (eng::GameObject* child : tower->gameObject()->children())
    EXPECT_FALSE(child->GetComponent<NotificationSample>() || child->GetComponent<ConstructConfirm>())
        << "a built tower shows no construction bubble: " << child->name();
  Shot("kick_tower_built");

  // The window opens once the player's profile is read back.
  Tap(VisiblePointOf(tower));
  auto* window = WindowManager::instance()->GetTyped<FloorsWindow>(::sky::Floors::kWindowName);
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunUntil([&] { return window->isShown() && !Waiting(); }, 30)) << "the window after the read-back";
  ASSERT_EQ(window->kicksLeft, 5);
  RunSeconds(1);  // the HUD slides away
  Shot("kick_tower_window");

  const int gems = Held(5);
  ASSERT_NO_FATAL_FAILURE(Press(window->buyButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 30));
  EXPECT_EQ(gems - Held(5), 5) << "one gem a kick";
  EXPECT_EQ(tower->capacity, 5);
  ASSERT_TRUE(window->buildButton->activeSelf());

  const int coins = Held(Stock::COINS);
  ASSERT_NO_FATAL_FAILURE(Press(window->buildButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !window->isShown(); }, 30)) << "growing closes the window";
  EXPECT_EQ(tower->unitLevel, 3);
  EXPECT_EQ(Held(Stock::COINS) - coins, 150) << "the first floor's treasure";
  BringIntoView(tower);
  RunSeconds(1);
  Shot("kick_tower_first_floor");

  // The server grew the floor: its guests are gone and its record is the save's.
  UserController* uc = UserController::instance();
  const std::string id = std::to_string(tower->replace()->id);
  const boost::json::value* entry = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    entry = eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", id});
    return entry && eng::json::getInt(*entry, "level") == 3;
  }, 30)) << "the profile read back after the push";
  const boost::json::value* guests = eng::json::find(*entry, "guests");
  ASSERT_TRUE(guests && guests->is_object());
  EXPECT_TRUE(guests->as_object().empty());
  EXPECT_EQ(eng::json::getInt(*entry, "kicks"), 5);
  const boost::json::value saved = SavedWorld();
  const boost::json::value* record = eng::json::path(saved, {"81", "units", id});
  ASSERT_TRUE(record) << eng::json::serialize(saved).substr(0, 300);
  EXPECT_EQ(eng::json::getInt(*record, "level"), eng::json::getInt(*entry, "level"));
  EXPECT_EQ(eng::json::getInt(*record, "capacity"), eng::json::getInt(*entry, "capacity"));
}

}  // namespace
}  // namespace sky::test
