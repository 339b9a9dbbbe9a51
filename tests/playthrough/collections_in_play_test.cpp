// The collections and the achievements as a new player meets them, through the pointer stream: the
// chest of the home island gives the last shell of the sky shells, the HUD's collections button
// shows the set ready on the first page, the exchange pays its reward, and the achievements window
// then offers the stage the exchange completed.
#include <gtest/gtest.h>

#include "playthrough_fixture.h"
#include "progression/achivement_manager.h"
#include "progression/achivement_window.h"
#include "progression/collection_manager.h"
#include "progression/collection_window.h"
#include "stock/stock.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/box.h"

namespace sky::test {
namespace {

// 900 is compared with a collection item's sid, while 905 and 70 are ids counted in the stock. The
// set's shells run from 901 to 905, so kLastShell is both the chest's find and the end of the
// shell loops.
constexpr int kSkyShells = 900, kLastShell = 905, kPlank = 70;

class CollectionsInPlay : public PlaythroughTest {
 protected:
  // Null counts as not shown, so a window pointer can be passed without a check of its own.
  static bool Shown(const Window* w) { return w && w->isShown(); }
  // Depth-first search that tests the object itself before its children and returns the first
  // match in child order. A null start gives null, which HudButton relies on when there is no
  // TopPanel.
  static eng::GameObject* Below(eng::GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    if (go->name() == name) return go;
    for (eng::GameObject* child : go->children())
      if (eng::GameObject* found = Below(child, name)) return found;
    return nullptr;
  }
  static eng::GameObject* HudButton(const char* name) {
    TopPanel* top = TopPanel::instance();
    return Below(top ? top->gameObject() : nullptr, name);
  }
};

TEST_F(CollectionsInPlay, AChestCompletesASetThatIsExchangedAndTheExchangeCompletesAnAchievementStage) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock* stock = Stock::instance();
  // The player has found four of the five shells.
  for (int shell = 901; shell < kLastShell; ++shell) stock->Add(shell, 1, false);
  CollectionManager* manager = CollectionManager::instance();
  ASSERT_NE(manager, nullptr);
  // Four of five shells make no full set, so the count must still be 0 here; the 1 expected after
  // the chest then comes from shell 905 alone.
  EXPECT_EQ(manager->collectionCount, 0);

  std::vector<Box*> chests = All<Box>();
  ASSERT_FALSE(chests.empty()) << "the home island has its chest";
  ASSERT_TRUE(BringIntoView(chests.front()));
  Tap(ScreenOfUnit(chests.front()));
  RunSeconds(3);
  // TakeLevelUp is tried only when TakeReward took nothing, and the loop ends once both return
  // false, so neither window is left to catch the tap on the HUD.
  while (TakeReward() || TakeLevelUp()) {}
  ASSERT_EQ(Held(kLastShell), 1) << "the chest gives the last shell";
  EXPECT_EQ(manager->collectionCount, 1);
  TopPanel* top = TopPanel::instance();
  ASSERT_TRUE(top->collCountObj && top->collCountObj->activeSelf()) << "the HUD counts the set";

  eng::GameObject* openCollections = HudButton("ButtonOpenCollectionWindow");
  ASSERT_NE(openCollections, nullptr);
  Tap(ScreenOfWidget(openCollections));
  RunSeconds(1.5);
  CollectionWindow* collections = WindowManager::instance()->collectionWindow();
  ASSERT_TRUE(Shown(collections)) << "the HUD button opens the collections";
  CollectionItem* shells = nullptr;
  for (CollectionItem* item : collections->itemsSort)
    if (item->sid == kSkyShells) shells = item;
  ASSERT_NE(shells, nullptr);
  // Pages count from 0. The set's page has to be the open one, because the test taps its exchange
  // button without turning pages.
  EXPECT_EQ(shells->PageNumber, 0);
  EXPECT_EQ(collections->openPage, 0);
  EXPECT_TRUE(shells->mark->activeInHierarchy());
  Shot("collections_ready");

  // Read after the chest's rewards are taken, so the differences below belong to the exchange
  // alone.
  const int coins = Held(Stock::COINS), planks = Held(kPlank);
  Tap(ScreenOfWidget(shells->exchangeButton));
  RunSeconds(0.2);
  // One of each shell was held, so the exchange must bring all five to 0; this loop includes 905,
  // which the seeding loop left out.
  for (int shell = 901; shell <= kLastShell; ++shell) EXPECT_EQ(Held(shell), 0) << shell;
  EXPECT_EQ(Held(Stock::COINS), coins + 150);
  EXPECT_EQ(Held(kPlank), planks + 3);
  EXPECT_EQ(manager->collectionCount, 0);
  EXPECT_FALSE(top->collCountObj->activeSelf()) << "the HUD counter drops";
  RunSeconds(3);
  ASSERT_FALSE(collections->closeColliders.empty());
  Tap(ScreenOfWidget(collections->closeColliders.front()));
  RunSeconds(0.5);
  EXPECT_FALSE(Shown(collections));

  eng::GameObject* openAchievements = HudButton("ButtonOpenAchivementsWindow");
  ASSERT_NE(openAchievements, nullptr);
  Tap(ScreenOfWidget(openAchievements));
  RunSeconds(1.5);
  AchivementWindow* achievements = WindowManager::instance()->achivementWindow();
  ASSERT_TRUE(Shown(achievements)) << "the HUD button opens the achievements";
  // The same 2 goes to Find at the end, so the row and the manager's stage are checked for one
  // achievement.
  AchivementItem* swap = achievements->achivementsItems[2];
  ASSERT_NE(swap, nullptr);
  ASSERT_TRUE(swap->isGetReward) << "the exchange completed the first stage";
  EXPECT_EQ(achievements->listed().front(), swap) << "collectable entries lead the list";
  Shot("achievements_ready");
  const int gems = Held(Stock::GEMS);
  Tap(ScreenOfWidget(swap->getRewardButton));
  RunSeconds(0.5);
  EXPECT_EQ(Held(Stock::GEMS), gems + 1);
  EXPECT_EQ(AchivementManager::instance()->Find(2)->stage, 1);
  EXPECT_FALSE(swap->isGetReward);
}

}  // namespace
}  // namespace sky::test
