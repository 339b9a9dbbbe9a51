// The quest boss and the freezers on the new player's home island, through the pointer stream: from
// level 3 the chain's first boss stands with its star mark; a tap opens its construction window,
// the level starts with a worker, a second tap shows the speed-up window on the running level, the
// level's time passes and the bubble's tap pays it; after its last level the boss dies and the next
// of the chain appears. Then the closed zone opens: half a second later its units are blue, a tap
// on one shows the notice, and a golden hen put down beside them kicks three freezers away.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "minigames/freezer.h"
#include "minigames/qboss.h"
#include "playthrough_fixture.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/resource.h"
#include "world/island.h"

namespace sky::test {
namespace {

class QBossFreezersInPlay : public PlaythroughTest {
 protected:
  QBossFreezersInPlay() { keepShots_ = true; }
  static QBoss* Boss(const std::string& sid) {
    for (QBoss* b : All<QBoss>())
      if (b->sid == sid && !b->dying()) return b;
    return nullptr;
  }
  static ConstructConfirm* Site(const Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
  static ConstructWindow* Construction() {
    auto* w = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
    return w && w->isShown() ? w : nullptr;
  }
  static bool Frozen(const Replace* r) { return r->blockState == IReplace::BlockState::FROZEN; }
  // Starts the boss's level from its construction window, waits for its time and taps its bubble;
  // what did not happen, or nothing once the level is paid.
  static std::string FightLevel(QBoss* boss) {
    const int level = boss->unitLevel;
    BringIntoView(boss);
    Tap(VisiblePointOf(boss));
    RunSeconds(1.5);
    ConstructWindow* w = Construction();
    if (!w) return "no construction window";
    Tap(ScreenOfWidget(w->upgradeButton.get()));
    RunSeconds(1);
    if (!boss->cantClick) return "the level did not start";
    if (!RunUntil([&] { return boss->needCollect; }, 150)) return "the level's time did not pass";
    ConstructConfirm* site = Site(boss);
    if (!site || !site->ready) return "no ready bubble";
    BringIntoView(boss);
    Tap(ScreenOfPicture(site->gameObject()));
    RunFrames(3);
    // Read before the windows are answered: after its last level the boss is gone 2.4 s later.
    const std::string paid = boss->unitLevel == level + 1 ? "" : "the bubble's tap paid nothing";
    TakeReward();
    TakeLevelUp();
    return paid;
  }
};

TEST_F(QBossFreezersInPlay, TheBossFallsLevelByLevelAndAGoldenHenKicksTheFreezersAway) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeReward();
  // Past level 3, where the chain starts: the boss's experience does not bring level 4, whose bonus
  // offer opens the bank (which this scene lacks).
  uc->userLevel = 4;
  ASSERT_TRUE(RunUntil([] { return Boss("2381") != nullptr; }, 10)) << "the chain's first boss from level 3";
  RunFrames(2);  // its first frame
  QBoss* boss = Boss("2381");
  ASSERT_TRUE(boss->material) << "its star mark";
  BringIntoView(boss);
  Shot("qboss_waiting");

  // Level 1: the construction window starts it, a second tap shows the running level's speed-up.
  BringIntoView(boss);
  Tap(VisiblePointOf(boss));
  RunSeconds(1.5);
  ConstructWindow* build = Construction();
  ASSERT_TRUE(build) << "its construction window";
  Shot("qboss_construct_window");
  Tap(ScreenOfWidget(build->upgradeButton.get()));
  RunSeconds(1);
  ASSERT_TRUE(boss->cantClick) << "the level runs";
  EXPECT_EQ(boss->attachedFurry.size(), 1u) << "a worker fights it";
  Tap(VisiblePointOf(boss));
  RunSeconds(1.5);
  SpeedWindowSimple* speed = WindowManager::instance()->speedWindow();
  ASSERT_TRUE(speed && speed->isShown()) << "the speed-up window while it runs";
  EXPECT_EQ(speed->finishTime, boss->finishTime);
  EXPECT_EQ(speed->startTime, boss->startTime);
  Shot("qboss_speed_window");
  speed->CloseWindow();
  RunSeconds(1);
  ASSERT_TRUE(RunUntil([&] { return boss->needCollect; }, 20)) << "its 10 s pass";
  BringIntoView(boss);
  Shot("qboss_bubble");
  const int coins = Held(Stock::COINS);
  Tap(ScreenOfPicture(Site(boss)->gameObject()));
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  EXPECT_EQ(boss->unitLevel, 1);
  EXPECT_GE(Held(Stock::COINS), coins + 20 + 50) << "the level's coins and the treasure's";

  // Levels 2 and 3, then its death and the next of the chain.
  const eng::Handle<QBoss> first(boss);
  ASSERT_EQ(FightLevel(boss), "") << "level 2";
  ASSERT_EQ(FightLevel(boss), "") << "level 3";
  RunSeconds(2.5);
  EXPECT_FALSE(first) << "gone 2.4 s after its last level";
  ASSERT_TRUE(RunUntil([] { return Boss("2382") != nullptr; }, 5)) << "the next boss of the chain";
  RunFrames(2);
  BringIntoView(Boss("2382"));
  Shot("qboss_next_of_chain");

  // The closed zone opens: its freezers freeze their squares half a second later.
  std::vector<Freezer*> freezers = All<Freezer>();
  ASSERT_EQ(freezers.size(), 4u) << "the home island's freezers";
  for (Freezer* f : freezers) EXPECT_EQ(f->replace()->blockState, IReplace::BlockState::BLOCKED);
  Home()->OpenIslandZone("1003", true);  // the way to the lower right zone
  Home()->OpenIslandZone("1004", true);
  RunSeconds(0.7);
  Replace* tree = nullptr;  // the tree beside the first freezer
  for (Resource* r : All<Resource>())
    if (r->replace() && r->replace()->positionInGrid == eng::Vec2{22, 22}) tree = r->replace();
  ASSERT_TRUE(tree) << "the tree beside the first freezer";
  EXPECT_TRUE(Frozen(tree));
  EXPECT_EQ(tree->GetComponent<SpriteRenderer>()->color, Freezer::kFrozenTint);
  RunSeconds(2.5);  // the zone's clouds fade away
  // The player taps a frozen unit that shows (the stream may lie over the rock).
  Unit* tapped = nullptr;
  for (Unit* u : All<Unit>())
    if (u->replace() && Frozen(u->replace()) && !dynamic_cast<Freezer*>(u) && !tapped) {
      if (BringIntoView(u)) tapped = u;
    }
  ASSERT_TRUE(tapped) << "a frozen unit in view";
  Shot("frozen_units");
  Tap(VisiblePointOf(tapped));
  RunSeconds(1);
  SimpleWindow* notice = WindowManager::instance()->simpleWindow();
  ASSERT_TRUE(notice && notice->isShown()) << "the notice on a frozen unit";
  notice->CloseWindow();
  RunSeconds(1);
  // The tap went on to the unit, as on any unit: whatever it opened is shut too.
  while (!WindowManager::instance()->openWindows.empty()) {
    eng::GameObject* open = WindowManager::instance()->openWindows.back().get();
    Window* w = open ? open->GetComponent<Window>() : nullptr;
    if (!w) break;
    w->CloseWindow();
    RunSeconds(0.5);
  }
  RunSeconds(1);

  // A golden hen put down beside them kicks three away with their loot.
  uc->userLevel = 5;
  Stock::instance()->Add(Stock::GEMS, 20, false);
  const int coinsBefore = Held(Stock::COINS);
  Unit* hen = BuyAndPlace("506", {24, 24});
  ASSERT_TRUE(hen) << "the shop sells the golden hen";
  RunSeconds(2.5);
  TakeReward();
  TakeLevelUp();
  EXPECT_EQ(hen->unitLevel, 3) << "three kicks";
  EXPECT_EQ(All<Freezer>().size(), 1u) << "one freezer stays";
  EXPECT_GT(Held(Stock::COINS), coinsBefore) << "the kicked freezers' loot";
  EXPECT_FALSE(Frozen(tree));
  Shot("freezers_kicked");
}

}  // namespace
}  // namespace sky::test
