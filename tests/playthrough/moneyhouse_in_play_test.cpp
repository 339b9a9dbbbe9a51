// The timed buildings' windows on the home island, through the pointer stream: the spring's heap is
// taken, its tap opens the mining window with the heap and the time to the next step, and one gem
// speeds the step up (the window closes, the heap grows by a step). The money house is bought from
// the shop, its first level built; an hour later its coins wait in a bubble, whose tap pays 50 coins,
// and the save holds the next cycle.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "production/material_sample.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/mining.h"
#include "workers/mining_window.h"
#include "workers/moneyhouse.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class TimedBuildingsInPlay : public PlaythroughTest {
 protected:
  TimedBuildingsInPlay() { keepShots_ = true; }
  static ConstructWindow* Construction() {
    auto* w = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
    return w && w->isShown() ? w : nullptr;
  }
  static void CloseOpenWindows() {
    for (const auto& open : std::vector(WindowManager::instance()->openWindows))
      if (Window* w = open ? open->GetComponent<Window>() : nullptr) w->CloseWindow();
    RunSeconds(1);
  }
};

TEST_F(TimedBuildingsInPlay, TheSpringsWindowSpeedsAStepUpAndTheMoneyHousePaysItsHour) {
  ASSERT_TRUE(StartGame());
  TakeReward();
  TakeLevelUp();
  Mining* spring = nullptr;
  for (Mining* m : All<Mining>())
    if (m->sid == "220" && m->unitLevel >= m->openProductLevel) spring = m;
  ASSERT_TRUE(spring) << "the home island's producing spring";

  // Its full heap takes the first tap.
  ASSERT_TRUE(BringIntoView(spring));
  if (spring->needCollect) {
    const int energy = Held(Mining::kProduct);
    Tap(VisiblePointOf(spring));
    RunSeconds(1.5);
    EXPECT_GT(Held(Mining::kProduct), energy) << "the heap went into the stock";
  }
  ASSERT_FALSE(spring->needCollect);
  Tap(VisiblePointOf(spring));
  MiningWindow* window = WindowManager::instance()->miningWindow();
  ASSERT_TRUE(RunUntil([&] { return window && window->isShown(); }, 3)) << "the tap opens the mining window";
  RunSeconds(0.6);
  EXPECT_EQ(window->minedItemsLabel->text(), std::to_string(spring->minedItems) + "/" + std::to_string(spring->capacity));
  EXPECT_EQ(window->leftTimeLabel->text(), TimeConverter::timeToString(window->leftTime));
  EXPECT_NEAR(window->leftTime, spring->productTime, 1);
  Shot("mining_window");
  const int heap = spring->minedItems;
  Stock::instance()->SetStockValue(Stock::GEMS, 1);
  Tap(ScreenOfWidget(window->gameObject()->Find("ButtonAction")));
  RunSeconds(1);
  EXPECT_EQ(Held(Stock::GEMS), 0);
  EXPECT_FALSE(window->isShown()) << "the paid speed-up closes the window";
  ASSERT_TRUE(spring->ReadyBubble(false));
  EXPECT_EQ(spring->ReadyBubble(false)->count, heap + spring->itemsPerTime) << "one step more";
  Shot("mining_sped_up");

  // The money house from the shop, its first level built.
  Stock::instance()->Add(Stock::COINS, 1000, false);
  auto* house = dynamic_cast<Moneyhouse*>(BuyAndPlace("3320", {12, 12}));
  ASSERT_TRUE(house) << "the shop sells the money house";
  RunSeconds(1.5);
  if (!Construction()) {
    ASSERT_TRUE(BringIntoView(house));
    Tap(VisiblePointOf(house));
    RunSeconds(1.5);
  }
  ConstructWindow* build = Construction();
  ASSERT_TRUE(build) << "the money house's construction window";
  Tap(ScreenOfWidget(build->upgradeButton.get()));
  RunSeconds(1);
  EXPECT_TRUE(house->cantClick) << "its first level is being built";
  ASSERT_TRUE(RunUntil([&] { return house->needCollect; }, 90)) << "its minute passes";
  ConstructConfirm* site = house->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(site && site->ready);
  ASSERT_TRUE(BringIntoView(house));
  Tap(ScreenOfPicture(site->gameObject()));
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  CloseOpenWindows();
  ASSERT_EQ(house->unitLevel, 1);
  EXPECT_EQ(house->formulaId.at(0), "1") << "the first cycle runs";

  // The hour passes while the game is away; the clock's answer brings it back.
  UnixTime::instance()->serverTime += 3600;
  UnixTime::OnServerTimeSync().Invoke();
  ASSERT_TRUE(RunUntil([&] { return house->needCollect; }, 5)) << "the hour is over";
  MaterialSample* coins = ReadyBubbleOf(*house, false);
  ASSERT_TRUE(coins) << "the coins bubble";
  EXPECT_EQ(coins->count, 50);
  ASSERT_TRUE(BringIntoView(house));
  Shot("moneyhouse_coins_waiting");
  const int before = Held(Stock::COINS);
  Tap(ScreenOfPicture(coins->gameObject()));
  RunSeconds(1.5);
  TakeReward();
  TakeLevelUp();
  EXPECT_EQ(Held(Stock::COINS), before + 50);
  EXPECT_FALSE(house->needCollect);
  RunSeconds(2);
  const json::value* record = nullptr;
  const json::value world = SavedWorld();
  if (const json::value* units = eng::json::path(world, {"81", "units"}))
    for (const auto& [id, r] : units->as_object())
      if (eng::json::getString(r, "sid") == "3320") record = &r;
  ASSERT_TRUE(record) << "the save holds the money house";
  EXPECT_EQ(eng::json::getInt(*record, "level"), 1);
  EXPECT_EQ(eng::json::getInt(*record, "crafted"), house->crafted) << "and its next cycle";
  EXPECT_GE(house->crafted, Unit::Now() + 3590) << "a full hour after the tap";
}

}  // namespace
}  // namespace sky::test
