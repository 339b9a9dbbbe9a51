// The trading partners on the new player's home island, through the pointer stream: the barter
// trader the spawner brings is tapped (the camera glides onto it and its window opens), one swap is
// made twice, and once its time is over it leaves the island and the save.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/ui/button.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "trade/barter.h"
#include "trade/barter_window.h"
#include "world/island.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class TradeInPlay : public PlaythroughTest {
 protected:
  TradeInPlay() { keepShots_ = true; }
  static int Swaps() {
    int n = 0;
    for (const auto& r : QuestManager::instance()->reported)
      n += r.controller == "barter" && r.event == "exchange" && r.fId == "2960";
    return n;
  }
  // Whether the saved island holds the trader's record.
  static bool SavedTrader(const Barter* trader) {
    return eng::json::path(SavedWorld(), {"81", "units", std::to_string(trader->replace()->id)}) != nullptr;
  }
};

TEST_F(TradeInPlay, TheBarterTraderSwapsGoodsUntilItsTimeIsOverAndThenLeavesTheIslandAndTheSave) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  // The trader comes to players from level 2, and swaps with them; this one has reached it.
  uc->userLevel = 2;
  ASSERT_TRUE(RunUntil([] { return !All<Barter>().empty(); }, 60)) << "the spawner brings the trader to \"81\"";
  Barter* trader = All<Barter>().front();
  RunSeconds(1);
  ASSERT_TRUE(SavedTrader(trader)) << "the trader is kept with the island";

  // The player holds the goods of one swap twice over.
  Stock* stock = Stock::instance();
  stock->Add(90, 6, false);
  const int wood = stock->GetMaterialCount(90), gained = stock->GetMaterialCount(10);
  BringIntoView(trader);
  const eng::Vec3 before = eng::Camera::main()->gameObject()->position();
  Tap(ScreenOfUnit(trader));
  RunSeconds(2);
  auto* window = WindowManager::instance()->GetTyped<BarterWindow>("BarterWindow");
  ASSERT_TRUE(window && window->isShown()) << "the tap opens the barter window";
  EXPECT_NE(eng::Camera::main()->gameObject()->position(), before) << "the camera glides onto the trader";
  Shot("barter_window");

  BarterItem* row = nullptr;
  for (eng::GameObject* r : window->BarterItemList)
    if (r->name() == "1") row = r->GetComponent<BarterItem>();
  ASSERT_TRUE(row) << "the swap of wood for planks";
  for (int i = 1; i <= 2; ++i) {
    Tap(ScreenOfWidget(row->BarterButton->gameObject()));
    RunFrames(2);
    EXPECT_EQ(stock->GetMaterialCount(90), wood - 3 * i) << "swap " << i;
    EXPECT_EQ(stock->GetMaterialCount(10), gained + 4 * i) << "swap " << i;
    EXPECT_EQ(Swaps(), i) << "each swap reaches the quests once";
  }
  Shot("barter_after_two_swaps");
  window->CloseWindow();
  RunSeconds(2);

  // The clock passes the trader's last second: it leaves, its cells free, its record gone.
  const eng::Vec2 cell = trader->replace()->positionInGrid;
  const int id = trader->replace()->id;
  ASSERT_TRUE(Home()->Node(int(cell.x), int(cell.y))->isWall);
  UnixTime::instance()->serverTime = trader->endEventTime + 1;
  RunSeconds(1);
  EXPECT_TRUE(All<Barter>().empty()) << "the trader left";
  EXPECT_FALSE(Home()->Node(int(cell.x), int(cell.y))->isWall) << "its cell is free";
  EXPECT_FALSE(eng::json::path(SavedWorld(), {"81", "units", std::to_string(id)})) << "the save holds no record of it";
}

}  // namespace
}  // namespace sky::test
