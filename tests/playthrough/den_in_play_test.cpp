// The workers' den of a new player's home island, through the pointer stream: its first level is
// paid in the construction window and borrows a worker, the ready bubble's tap brings two new
// workers beside it, its last levels are paid in gems, and the finished den's window counts the
// workers and leads the camera to a free one.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "workers/factory.h"
#include "workers/factory_window.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

class DenInPlay : public PlaythroughTest {
 protected:
  DenInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const auto file = std::filesystem::path(SKY_BINARY_DIR) / "den_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static std::string Counter() {
    TopPanel* panel = TopPanel::instance();
    return panel && panel->furryLabel ? panel->furryLabel->text() : std::string("-");
  }
  static ConstructWindow* Construction() {
    auto* w = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
    return w && w->isShown() ? w : nullptr;
  }
  static ConstructConfirm* Bubble(const Factory* den) {
    return den->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  }
  // A tap on the den, once it is in view; the construction window when it opens.
  ConstructWindow* TapForConstruction(Factory* den) {
    EXPECT_TRUE(BringIntoView(den));
    Tap(ScreenOfUnit(den));
    RunSeconds(1.5);
    return Construction();
  }
};

TEST_F(DenInPlay, TheDenIsBuiltLevelByLevelAndItsWindowLeadsToAFreeWorker) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  std::vector<Factory*> dens = All<Factory>();
  ASSERT_EQ(dens.size(), 1u) << "the new player's den";
  Factory* den = dens.front();
  EXPECT_EQ(den->unitLevel, 0);
  EXPECT_EQ(den->openProductLevel, 3);
  EXPECT_EQ(den->sprite()->sprite, "unit_180_build");
  RunSeconds(1);
  EXPECT_EQ(Counter(), "0/3");
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 1000, false);
  stock->Add(90, 20, false);
  stock->Add(Stock::GEMS, 500, false);

  // Level 1: the construction window pays its coins and a worker goes to the den.
  ConstructWindow* window = TapForConstruction(den);
  ASSERT_TRUE(window) << "a tap on the unbuilt den opens its construction window";
  Shot("den_construction_window");
  const int coins = stock->GetMaterialCount(Stock::COINS);
  Tap(ScreenOfWidget(window->upgradeButton.get()));
  RunSeconds(1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins - 50);
  EXPECT_TRUE(den->cantClick);
  ASSERT_EQ(den->attachedFurry.size(), 1u) << "one worker works at the den";
  EXPECT_EQ(Counter(), "1/3");
  ASSERT_TRUE(Bubble(den));
  EXPECT_FALSE(Bubble(den)->ready);

  // Its minute passes; the ready bubble's tap pays two workers and 100 coins.
  ASSERT_TRUE(RunUntil([&] { return den->needCollect; }, 90));
  EXPECT_EQ(Counter(), "0/3") << "the worker is free again";
  ASSERT_TRUE(Bubble(den) && Bubble(den)->ready);
  ASSERT_TRUE(BringIntoView(den));
  Shot("den_ready_bubble");
  const int before = stock->GetMaterialCount(Stock::COINS);
  Tap(ScreenOfPicture(Bubble(den)->gameObject()));
  RunSeconds(1);
  EXPECT_EQ(den->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), before + 100);
  EXPECT_EQ(All<WorkerUnit>().size(), 5u);
  EXPECT_EQ(Counter(), "0/5");
  const eng::Vec2 at = den->replace()->positionInGrid;
  int beside = 0;
  for (WorkerUnit* w : All<WorkerUnit>()) {
    const eng::Vec2 c = w->replace()->positionInGrid;
    beside += c.y == at.y + 2 && (c.x == at.x + 2 || c.x == at.x + 1);
  }
  EXPECT_EQ(beside, 2) << "the new workers stand along the den's front";
  TakeReward();
  TakeLevelUp();

  // The game starts again on its save: the den at level 1 and five workers, all free.
  ASSERT_TRUE(RestartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_EQ(All<Factory>().size(), 1u);
  den = All<Factory>().front();
  EXPECT_EQ(den->unitLevel, 1);
  EXPECT_FALSE(den->cantClick);
  EXPECT_FALSE(Bubble(den));
  EXPECT_EQ(All<WorkerUnit>().size(), 5u);
  RunSeconds(1);
  EXPECT_EQ(Counter(), "0/5");

  // Levels 2 and 3 for gems: ready at once.
  for (int level = 1; level < 3; ++level) {
    SCOPED_TRACE(level);
    window = TapForConstruction(den);
    ASSERT_TRUE(window);
    Tap(ScreenOfWidget(window->Button2.get()));
    RunSeconds(1);
    ASSERT_TRUE(den->needCollect);
    ASSERT_TRUE(Bubble(den));
    ASSERT_TRUE(BringIntoView(den));
    Tap(ScreenOfPicture(Bubble(den)->gameObject()));
    RunSeconds(1);
    EXPECT_EQ(den->unitLevel, level + 1);
    TakeReward();
    TakeLevelUp();
  }
  EXPECT_EQ(den->sprite()->sprite, "unit_180");

  // The finished den's window: all five free; its button leads the camera to one.
  ASSERT_TRUE(BringIntoView(den));
  Tap(ScreenOfUnit(den));
  RunSeconds(1.5);
  FactoryWindow* w = WindowManager::instance()->factoryWindow();
  ASSERT_TRUE(w && w->isShown()) << "a tap on the finished den opens its window";
  EXPECT_EQ(w->furryCountLabel->text(), "0/5");
  Shot("den_window");
  const eng::Vec3 camera = eng::Camera::main()->gameObject()->position();
  Tap(ScreenOfWidget(w->button.get()));
  RunSeconds(1.5);
  EXPECT_FALSE(w->isShown());
  EXPECT_NE(eng::Camera::main()->gameObject()->position(), camera) << "the camera goes to a free worker";
  Shot("den_free_worker");
}

}  // namespace
}  // namespace sky::test
