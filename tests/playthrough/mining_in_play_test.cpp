// Mining buildings on the new player's home island, through the pointer stream: the spring's full
// heap goes into the stock at a tap and the spring mines again from then; a sun well bought from
// the shop is built in its construction window with a worker at it, mines once its bubble is
// tapped, and after a restart both heaps are recomputed from their saved start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/scene.h"
#include "playthrough_fixture.h"
#include "production/material_sample.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/mining.h"

namespace sky::test {
namespace {

std::filesystem::path MiningClockFile() { return RunFile("mining_clock_offset"); }

// The local server's clock at T from now on (it follows the wall clock from there).
void SetMiningClock(std::int64_t t) {
  const auto wall = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
  std::ofstream(MiningClockFile()) << (t - wall) << "\n";
}

class MiningInPlay : public PlaythroughTest {
 protected:
  MiningInPlay() {
    keepShots_ = true;
    SetMiningClock(1'800'000'000);
    serverArgs_ = {"--clock-offset-file", MiningClockFile().string()};
  }
  static Mining* Find(const std::string& sid) {
    for (Mining* m : All<Mining>())
      if (m->sid == sid) return m;
    return nullptr;
  }
  static MaterialSample* Heap(const Mining* m) { return m->ReadyBubble(false); }
  static ConstructConfirm* Site(const Mining* m) {
    return m->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  }
  // Taps the heap over M; the energy it brought.
  static int TakeHeap(Mining* m) {
    const int before = Held(Mining::kProduct);
    EXPECT_TRUE(BringIntoView(m));
    Tap(ScreenOfPicture(Heap(m)->gameObject()));
    RunSeconds(1);
    TakeReward();
    TakeLevelUp();
    return Held(Mining::kProduct) - before;
  }
  // What the heap of M is from its saved start.
  static int Expected(const Mining* m) {
    return std::min(m->capacity, std::max(0, Unit::Now() - m->crafted) / m->itemBuildTime * m->itemsPerTime);
  }
};

TEST_F(MiningInPlay, TheSpringsHeapIsCollectedAndABoughtWellIsBuiltAndMines) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Mining* spring = Find("220");
  ASSERT_TRUE(spring) << "the new player's spring";
  EXPECT_EQ(spring->unitLevel, 3);
  EXPECT_EQ(spring->openProductLevel, 3);
  ASSERT_TRUE(Heap(spring)) << "its heap filled long ago";
  EXPECT_EQ(Heap(spring)->count, 10);
  ASSERT_TRUE(BringIntoView(spring));
  Shot("spring_heap");
  const int now = Unit::Now();
  EXPECT_EQ(TakeHeap(spring), 10) << "the heap is in the stock";
  EXPECT_FALSE(Heap(spring));
  EXPECT_EQ(spring->minedItems, 0) << "the count starts again";
  EXPECT_GE(spring->crafted, now);
  EXPECT_EQ(spring->formulaId.at(0), "1");
  EXPECT_GT(spring->productTime, 55);

  UserController::instance()->userLevel = 5;  // the sun well sells from level 3
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 1000, false);
  auto* well = dynamic_cast<Mining*>(BuyAndPlace("221", {9, 4}));
  ASSERT_TRUE(well) << "the shop sells the sun well beside the ponds";
  EXPECT_EQ(well->unitLevel, 0);
  ASSERT_TRUE(BringIntoView(well));
  Tap(ScreenOfUnit(well));
  RunSeconds(1.5);
  auto* window = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(window && window->isShown()) << "a tap on the bought well opens its construction window";
  Shot("well_construction_window");
  const int coins = stock->GetMaterialCount(Stock::COINS);
  Tap(ScreenOfWidget(window->upgradeButton.get()));
  RunSeconds(1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins - 50);
  EXPECT_TRUE(well->cantClick);
  EXPECT_GE(well->constructTime, 55) << "its minute counts down";
  ASSERT_EQ(well->attachedFurry.size(), 1u) << "a worker works at the well";
  ASSERT_TRUE(Site(well));

  ASSERT_TRUE(RunUntil([&] { return well->needCollect; }, 90));
  EXPECT_TRUE(well->attachedFurry.empty());
  ASSERT_TRUE(Site(well) && Site(well)->ready);
  ASSERT_TRUE(BringIntoView(well));
  Tap(ScreenOfPicture(Site(well)->gameObject()));
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  EXPECT_EQ(well->unitLevel, 1);
  EXPECT_EQ(well->formulaId.at(0), "1") << "it mines from its first level";
  EXPECT_EQ(well->capacity, 5);

  ASSERT_TRUE(RunUntil([&] { return Heap(well) != nullptr; }, 40)) << "its first step";
  Shot("well_heap");
  EXPECT_EQ(TakeHeap(well), 1);

  // The heaps are not saved: a restart two minutes later recomputes them from the saved start.
  SetMiningClock(Unit::Now() + 120);
  ASSERT_TRUE(RestartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  well = Find("221");
  spring = Find("220");
  ASSERT_TRUE(well && spring);
  EXPECT_EQ(well->unitLevel, 1);
  EXPECT_GE(well->minedItems, 4) << "now " << Unit::Now() << " from " << well->crafted;
  EXPECT_EQ(well->minedItems, Expected(well));
  ASSERT_TRUE(Heap(well));
  EXPECT_EQ(Heap(well)->count, well->minedItems);
  EXPECT_EQ(spring->minedItems, Expected(spring));
}

}  // namespace
}  // namespace sky::test
