// The floors tower on the new player's home island, through the pointer stream: bought from the
// shop's buildings, placed, built in the construction window and collected; then filled with the
// player's own wheat, flour and corn until the first level is complete, when its bonus bubble shows
// over the tower and pays on a tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/frame.h"
#include "kick_buildings/bfloors.h"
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
};

TEST_F(FloorsInPlay, TheTowerIsBoughtBuiltFilledAndItsLevelBubblePaysOnATap) {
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

}  // namespace
}  // namespace sky::test
