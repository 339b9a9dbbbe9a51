// The material tower on the home island, through the pointer stream: bought from the shop and
// placed, its record pushed so the game server knows it, the hand over it; then its window (opened
// once the profile is read back): two kicks with wood and one paid in gems fill the first level (the
// stock, the bar and the server's count follow, the bonus flies), the grow button grows it; the
// missing kicks of the next levels are bought and grown, and the final reward pays the treasure.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/json.h"
#include "input/replace.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/mfloors_window.h"
#include "stock/collected_item.h"
#include "ui/wait_to_load_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"

namespace sky::test {
namespace {

class MFloorsInPlay : public PlaythroughTest {
 protected:
  MFloorsInPlay() { keepShots_ = true; }
  static bool NoWindowLeft() {
    WindowManager* wm = WindowManager::instance();
    return RunUntil([&] {
      if (!wm->openWindows.empty() && !TakeReward()) TakeLevelUp();
      return wm->openWindows.empty();
    }, 30);
  }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
  static void Press(eng::GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "none");
    Tap(ScreenOfWidget(go));
    RunFrames(2);
  }
  // A tap on the tower, and its window once the profile has been read back.
  static MFloorsWindow* OpenTower(::sky::MFloors* tower) {
    EXPECT_TRUE(NoWindowLeft());
    BringIntoView(tower);
    RunSeconds(1);
    Tap(VisiblePointOf(tower));
    auto* window = WindowManager::instance()->GetTyped<MFloorsWindow>(::sky::MFloors::kWindowName);
    EXPECT_TRUE(window && RunUntil([&] { return window->isShown() && !Waiting(); }, 30)) << "the window after the read-back";
    RunSeconds(1);  // the HUD slides away
    return window;
  }
  static MFloorsMaterialItem* Item(MFloorsWindow* w, int sid) {
    for (MFloorsMaterialItem* i : w->MaterialItems())
      if (i->sid == sid) return i;
    return nullptr;
  }
  int ServerKicks(const std::string& id) {
    UserController* uc = UserController::instance();
    const boost::json::value* e = eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", id});
    return e ? eng::json::getInt(*e, "kicks") : -1;
  }
  static bool HasHand(const Unit* u) {
    for (eng::GameObject* child : u->gameObject()->children())
      if (child->GetComponent<NotificationSample>()) return true;
    return false;
  }
};

TEST_F(MFloorsInPlay, TheTowerIsBoughtKickedThroughItsWindowGrownAndCompleted) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock::instance()->Add(Stock::COINS, 500, false);  // the tower's price
  auto* tower = dynamic_cast<::sky::MFloors*>(BuyAndPlace("2895", {19, 11}));
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->unitLevel, 0);
  EXPECT_EQ(tower->maxLevel, 4);
  ASSERT_TRUE(NoWindowLeft());
  UserController* uc = UserController::instance();
  const std::string id = std::to_string(tower->replace()->id);
  ASSERT_TRUE(RunUntil([&] { return eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", id}); }, 30))
      << "the purchase pushed the tower's record; the read-back lists it";
  BringIntoView(tower);
  RunSeconds(1);
  EXPECT_TRUE(HasHand(tower)) << "the hand over an unfinished tower";
  Shot("mfloors_placed");

  const boost::json::value saved = SavedWorld();
  const boost::json::value* record = eng::json::path(saved, {"81", "units", id});
  ASSERT_TRUE(record);
  EXPECT_EQ(eng::json::getInt(*record, "level"), 0);

  // The window: two wood kicks and one in gems fill the first level's five kicks.
  Stock::instance()->Add(50, 6, false);
  Stock::instance()->Add(Stock::GEMS, 40, false);
  MFloorsWindow* window = OpenTower(tower);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->MaterialItems().size(), 3u);
  Shot("mfloors_window");
  MFloorsMaterialItem* wood = Item(window, 50);
  MFloorsMaterialItem* plank = Item(window, 70);
  ASSERT_TRUE(wood && plank);
  for (int kick = 1; kick <= 2; ++kick) {
    SCOPED_TRACE(kick);
    const int coins = Held(Stock::COINS);
    ASSERT_NO_FATAL_FAILURE(Press(wood->decorateButton.get()));
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 30));
    EXPECT_EQ(Held(50), 6 - 3 * kick) << "three wood a kick";
    EXPECT_EQ(tower->capacity, kick);
    EXPECT_FLOAT_EQ(window->progressBar->fillAmount(), kick / 5.f);
    EXPECT_FALSE(eng::FindObjectsOfType<CollectedItem>(true).empty()) << "the bonus flies";
    RunSeconds(3);
    EXPECT_EQ(Held(Stock::COINS) - coins, 5) << "the server's bonus";
  }
  EXPECT_FALSE(wood->KickTakesTaps()) << "no wood left for a third kick";
  const int gems = Held(Stock::GEMS);
  ASSERT_NO_FATAL_FAILURE(Press(plank->rubiesButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 30));
  EXPECT_EQ(gems - Held(Stock::GEMS), 2) << "the plank's gem price";
  EXPECT_EQ(tower->capacity, 5);
  ASSERT_TRUE(window->buildButton->activeInHierarchy());
  Shot("mfloors_window_filled");
  const int coins = Held(Stock::COINS);
  ASSERT_NO_FATAL_FAILURE(Press(window->buildButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !window->isShown(); }, 30)) << "growing closes the window";
  EXPECT_EQ(tower->unitLevel, 1);
  EXPECT_EQ(Held(Stock::COINS) - coins, 120) << "the first level's treasure";
  ASSERT_TRUE(RunUntil([&] { return ServerKicks(id) == 5; }, 30)) << "the server counted the three kicks";

  // The next levels: their missing kicks bought, then grown.
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    window = OpenTower(tower);
    ASSERT_TRUE(window);
    const int left = window->kicksLeft;
    ASSERT_GT(left, 0);
    const int before = Held(Stock::GEMS);
    ASSERT_NO_FATAL_FAILURE(Press(window->buyButton.get()));
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 30));
    EXPECT_EQ(before - Held(Stock::GEMS), left) << "a gem a missing kick";
    ASSERT_NO_FATAL_FAILURE(Press(window->buildButton.get()));
    ASSERT_TRUE(RunUntil([&] { return !Waiting() && !window->isShown(); }, 30));
    EXPECT_EQ(tower->unitLevel, level + 1);
  }

  // The final step: the reward button pays the tower's treasure.
  window = OpenTower(tower);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->finalRewardButton->activeInHierarchy());
  Shot("mfloors_window_final");
  const int gemsBefore = Held(Stock::GEMS);
  ASSERT_NO_FATAL_FAILURE(Press(window->finalRewardButton.get()));
  RunSeconds(2);
  EXPECT_FALSE(window->isShown());
  EXPECT_EQ(tower->unitLevel, 5);
  EXPECT_EQ(Held(Stock::GEMS) - gemsBefore, 12) << "the final treasure";
  ASSERT_TRUE(NoWindowLeft());
  BringIntoView(tower);
  RunSeconds(1);
  EXPECT_FALSE(HasHand(tower)) << "the complete tower has no hand";
  Shot("mfloors_complete");
}

}  // namespace
}  // namespace sky::test
