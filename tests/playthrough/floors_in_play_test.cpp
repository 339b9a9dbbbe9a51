// The floors tower on the new player's home island, through the pointer stream: bought from the
// shop's buildings, placed, built in the construction window and collected; then filled with the
// player's own wheat, flour and corn until the first level is complete, when its bonus bubble shows
// over the tower and pays on a tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/frame.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/bfloors_window.h"
#include "playthrough_fixture.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class FloorsInPlay : public PlaythroughTest {
 protected:
  FloorsInPlay() { keepShots_ = true; }
  // The frame as build/floors_in_play/NAME.png.
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "floors_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static void TapUnit(const Unit* unit) {
    BringIntoView(unit);
    Tap(ScreenOfUnit(unit));
    RunSeconds(1.5);
  }
  // The tower bought from the shop, placed, paid in its construction window and collected after
  // the minute: at level 1, filling.
  void BuildTower(BFloors*& out) {
    ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
    Stock* stock = Stock::instance();
    stock->Add(3, 200, false);  // the tower's price and its build
    stock->Add(50, 2, false);
    auto* tower = dynamic_cast<BFloors*>(BuyAndPlace("2870", {19, 11}));
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->state, BFloors::State::needConstruct);
    TapUnit(tower);
    auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
    ASSERT_TRUE(construct && construct->isShown()) << "an unbuilt tower opens its construction window";
    ASSERT_TRUE(construct->upgradeBttnActive);
    Tap(ScreenOfWidget(construct->upgradeButton.get()));
    RunFrames(2);
    ASSERT_TRUE(tower->cantClick) << "the build runs";
    RunSeconds(62);
    ASSERT_TRUE(tower->needCollect);
    ConstructConfirm* sign = tower->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
    ASSERT_TRUE(sign && sign->ready);
    BringIntoView(tower);
    Tap(ScreenOfPicture(sign->gameObject()));
    RunFrames(2);
    TakeReward();
    RunSeconds(3);
    EXPECT_EQ(tower->unitLevel, 1);
    EXPECT_EQ(tower->state, BFloors::State::needField);
    EXPECT_EQ(tower->needFillCount, 30);
    out = tower;
  }
};

TEST_F(FloorsInPlay, TheTowerIsBoughtBuiltFilledAndItsLevelBubblePaysOnATap) {
  BFloors* tower = nullptr;
  ASSERT_NO_FATAL_FAILURE(BuildTower(tower));
  Stock* stock = Stock::instance();

  // Wheat, flour and corn of the player's own: one piece of each goes in, and one fill of 30
  // points completes level 1.
  stock->Add(10, 3, false);
  stock->Add(20, 1, false);
  stock->Add(11, 1, false);
  for (const char* material : {"10", "20", "11"}) EXPECT_TRUE(tower->AddMaterial(material)) << material;
  EXPECT_EQ(Held(10), 2) << "one piece of the three held";
  ASSERT_TRUE(tower->IsCanFill());
  const int coins = Held(3);
  EXPECT_FALSE(tower->AddFillPoints());
  RunSeconds(1);
  EXPECT_EQ(tower->unitLevel, 2);
  EXPECT_EQ(Held(3), coins + 20) << "the fill pays level 2's treasure";
  BonusItem* bubble = tower->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble) << "the level's bonus bubble";
  EXPECT_EQ(bubble->sidAndCount[3], 100) << "level 2's bonus";
  EXPECT_EQ(tower->crafted, 1);
  BringIntoView(tower);
  RunSeconds(0.5);
  Picture("tower_level_bubble");
  const int before = Held(3);
  const eng::Handle<BonusItem> tapped(bubble);
  Tap(ScreenOfPicture(bubble->gameObject()));
  RunFrames(2);
  // The collect's "reward" may also finish a quest that pays coins of its own.
  EXPECT_GE(Held(3), before + 100) << "the bubble pays on the tap";
  EXPECT_FALSE(tapped) << "and is gone";
  RunSeconds(1);
  TakeReward();
  EXPECT_EQ(tower->crafted, 0);
  EXPECT_FALSE(tower->needCollect);
}

// The same tower filled through its window: two materials put in by their buttons, the third
// bought for a gem and put in, the exchange; the completed level closes the window and its bubble
// pays on a tap.
TEST_F(FloorsInPlay, TheWindowFillsTheTowerByItsButtons) {
  BFloors* tower = nullptr;
  ASSERT_NO_FATAL_FAILURE(BuildTower(tower));
  Stock* stock = Stock::instance();
  stock->Add(10, 3, false);
  stock->Add(20, 1, false);
  stock->Take(11, Held(11));
  stock->Add(5, 5, false);
  TapUnit(tower);
  auto* w = WindowManager::instance()->GetTyped<BFloorsWindow>("BFloorsWindow");
  ASSERT_TRUE(w && w->isShown()) << "a filling tower opens its window";
  const auto item = [&](int sid) {
    for (BFloorsItem* i : w->materialsItems)
      if (i->sid == sid) return i;
    return static_cast<BFloorsItem*>(nullptr);
  };
  ASSERT_TRUE(item(10) && item(20) && item(11));
  for (int sid : {10, 20}) {
    Tap(ScreenOfWidget(item(sid)->addButton));
    RunFrames(2);
  }
  EXPECT_EQ(tower->formulaId, (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(Held(10), 2) << "one piece of the three held";
  ASSERT_TRUE(item(11)->buyButton->activeSelf()) << "corn is not held: it can be bought";
  const int gems = Held(5);
  Tap(ScreenOfWidget(item(11)->buyButton));
  RunFrames(2);
  EXPECT_EQ(Held(5), gems - 1) << "a piece of corn costs a gem";
  EXPECT_EQ(Held(11), 1);
  ASSERT_TRUE(item(11)->addButton->activeSelf());
  Tap(ScreenOfWidget(item(11)->addButton));
  RunFrames(2);
  ASSERT_TRUE(tower->IsCanFill());
  const int coins = Held(3);
  Tap(ScreenOfWidget(w->exchangeButtongGO));
  RunSeconds(1.5);
  EXPECT_EQ(tower->capacity, 30) << "after the effect, the set's points";
  EXPECT_GE(Held(3), coins + 20) << "and the fill's treasure";
  EXPECT_EQ(tower->unitLevel, 2);
  EXPECT_FALSE(w->isShown()) << "the completed level closes every window";
  BonusItem* bubble = tower->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble) << "the level's bubble";
  const int bonus = bubble->sidAndCount[3];
  EXPECT_EQ(bonus, 100);
  RunSeconds(1);
  TakeReward();
  BringIntoView(tower);
  const int before = Held(3);
  Tap(ScreenOfPicture(bubble->gameObject()));
  RunFrames(2);
  EXPECT_GE(Held(3), before + bonus) << "the bubble pays on the tap";
  EXPECT_EQ(tower->crafted, 0);
}

}  // namespace
}  // namespace sky::test
