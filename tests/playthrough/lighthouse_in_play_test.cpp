// The festival lighthouse on the new player's home island, through the pointer stream: bought from
// the shop and placed, it takes the top panel's event button with its countdown; a tap on the
// button glides the camera to it and opens its window, where a row is kicked with wheat, a row of
// corn is bought with gems and the stage's reward is taken. The lighthouse finished at its last
// stage leaves its lamp on its cell, and once the festival is over the lighthouse leaves the island
// and the save.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "core/unix_time.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "events/event_icon_manager.h"
#include "input/replace.h"
#include "kick_buildings/hfloors.h"
#include "kick_buildings/hfloors_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/reward_button.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

constexpr int kFestivalEnd = 2114380800;  // "tendAndroid" of the festival lighthouse

class LighthouseInPlay : public PlaythroughTest {
 protected:
  LighthouseInPlay() { keepShots_ = true; }
  // The frame as build/lighthouse_in_play/NAME.png.
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "lighthouse_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static HFloorsWindow* Window() { return WindowManager::instance()->GetTyped<HFloorsWindow>("HFloorsWindow"); }
  static HFloorsKickItem* Row(HFloorsWindow* w, int material, bool bought) {
    for (const auto& [index, item] : w->kickItems)
      if (item->sid == material && item->buyable == bought) return item;
    return nullptr;
  }
  static bool FootprintTaken(Island* island, eng::Vec2 cell) {
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y)
        if (island->Node(int(cell.x) + x, int(cell.y) + y)->isWall) return true;
    return false;
  }
  void TakeWindows() {
    while (TakeReward() || TakeLevelUp()) RunSeconds(0.5);
  }
  HFloors* Buy() {
    Stock::instance()->Add(3, 200, false);
    auto* lighthouse = dynamic_cast<HFloors*>(BuyAndPlace("3171", {19, 11}));
    RunSeconds(1.5);
    TakeWindows();
    return lighthouse;
  }
};

TEST_F(LighthouseInPlay, TheEventButtonLeadsToTheLighthouseWhoseStageIsKickedBoughtAndRewarded) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeWindows();
  HFloors* lighthouse = Buy();
  ASSERT_TRUE(lighthouse) << "bought and placed from the shop";
  const int id = lighthouse->replace()->id;
  const eng::Vec2 cell = lighthouse->replace()->positionInGrid;
  ASSERT_GT(id, 0);
  EXPECT_TRUE(lighthouse->IsActive());
  EXPECT_EQ(lighthouse->formulaId, (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_TRUE(lighthouse->material) << "its template asks for the quest mark";

  // The button counts down to the festival's end.
  eng::GameObject* button = EventIconManager::instance()->eventButton;
  ASSERT_TRUE(button && button->activeInHierarchy()) << "the lighthouse claims the event button";
  const RewardButton* rb = button->GetComponent<RewardButton>();
  const std::string days = std::to_string((kFestivalEnd - UnixTime::CurrentTime()) / 86400);
  EXPECT_EQ(rb->timerLabel->text().rfind(days, 0), 0u) << rb->timerLabel->text();
  Picture("event_button");

  Tap(ScreenOfWidget(button));
  RunSeconds(2.5);
  HFloorsWindow* w = Window();
  ASSERT_TRUE(w && w->isShown()) << "the camera glides to the lighthouse and its window opens";
  EXPECT_EQ(w->curUnit.get(), lighthouse);
  RunSeconds(0.5);
  Picture("window_stage");

  // Wheat kicked in, corn bought with gems, corn kicked in: 10 + 20 + 15 = 45 of 40.
  Stock* stock = Stock::instance();
  stock->Add(10, 2, false);
  stock->Add(11, 1, false);
  stock->Add(5, 10, false);
  HFloorsKickItem* wheat = Row(w, 10, false);
  HFloorsKickItem* boughtCorn = Row(w, 11, true);
  HFloorsKickItem* corn = Row(w, 11, false);
  ASSERT_TRUE(wheat && boughtCorn && corn);
  wheat->RefreshItem(true);
  Tap(ScreenOfWidget(wheat->kickButton));
  RunFrames(2);
  EXPECT_EQ(lighthouse->capacity, 10);
  EXPECT_EQ(Held(10), 0) << "the row's two sheaves";
  const int gems = Held(5);
  Tap(ScreenOfWidget(boughtCorn->buyButton));
  RunFrames(2);
  EXPECT_EQ(Held(5), gems - 2) << "two pieces of corn at a gem each";
  EXPECT_EQ(lighthouse->capacity, 30);
  corn->RefreshItem(true);
  Tap(ScreenOfWidget(corn->kickButton));
  RunSeconds(1.5);
  EXPECT_EQ(lighthouse->capacity, 45);
  ASSERT_EQ(w->rewardItems.size(), 2u);
  for (const auto& [key, item] : w->rewardItems) EXPECT_TRUE(item->isCollectButtonAvailable) << "glowing";
  Picture("window_stage_done");

  const int coins = Held(3);
  Tap(ScreenOfWidget(w->rewardItems.at(1)->gameObject()));
  RunSeconds(1);
  EXPECT_GE(Held(3), coins + 150) << "the first reward pays";
  EXPECT_EQ(lighthouse->unitLevel, 1) << "and the next stage starts";
  EXPECT_TRUE(w->isShown());
  Tap(ScreenOfWidget(w->closeButton));
  RunSeconds(1);
  TakeWindows();

  // The festival is over: the lighthouse leaves, its ground free and its record gone.
  eng::Handle<HFloors> alive(lighthouse);
  Island* island = lighthouse->replace()->unitIsland.get();
  UnixTime::instance()->serverTime = kFestivalEnd + 1;
  RunSeconds(1.5);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(FootprintTaken(island, cell));
  EXPECT_EQ(uc->unitData.Find(std::to_string(id)), nullptr) << "the save without its record";
  EXPECT_FALSE(button->activeInHierarchy() && EventIconManager::instance()->IsCanShowIcon());
}

TEST_F(LighthouseInPlay, TheLastStagesCollectLeavesTheLampOnTheLighthousesCell) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeWindows();
  HFloors* lighthouse = Buy();
  ASSERT_TRUE(lighthouse);
  const eng::Vec2 cell = lighthouse->replace()->positionInGrid;
  Island* island = lighthouse->replace()->unitIsland.get();
  // Two stages raised already: the last one wants 160 points.
  lighthouse->unitLevel = 2;
  lighthouse->capacity = 150;
  lighthouse->SaveUnit();
  BringIntoView(lighthouse);
  Tap(ScreenOfUnit(lighthouse));
  RunSeconds(1.5);
  HFloorsWindow* w = Window();
  ASSERT_TRUE(w && w->isShown());
  EXPECT_TRUE(w->rewardItems.empty());
  EXPECT_TRUE(w->EmptySprite->activeSelf());
  Stock::instance()->Add(21, 1, false);
  HFloorsKickItem* bread = Row(w, 21, false);
  ASSERT_TRUE(bread);
  bread->RefreshItem(true);
  Tap(ScreenOfWidget(bread->kickButton));
  RunFrames(2);
  ASSERT_TRUE(w->isCollectButtonAvailable);
  eng::Handle<HFloors> alive(lighthouse);
  Tap(ScreenOfWidget(w->collectButton));
  RunFrames(2);
  EXPECT_FALSE(w->isShown()) << "the collect completes the lighthouse and closes its window";
  RunSeconds(1);
  EXPECT_FALSE(alive) << "the burst: the lighthouse goes";
  const eng::GameObject* lamp = nullptr;
  for (Unit* u : All<Unit>())
    if (u->sid == "3174") lamp = u->gameObject();
  ASSERT_TRUE(lamp) << "its lamp stands in its place";
  EXPECT_TRUE(island->Node(int(cell.x), int(cell.y))->isWall);
  EXPECT_FALSE(island->Node(int(cell.x) + 1, int(cell.y) + 1)->isWall) << "the rest of the ground is free";
  TakeWindows();
}

}  // namespace
}  // namespace sky::test
