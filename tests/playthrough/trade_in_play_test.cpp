// The trading partners on the new player's home island, through the pointer stream: the barter
// trader the spawner brings is tapped (the camera glides onto it and its window opens), one swap is
// made twice, and once its time is over it leaves the island and the save; the trading post's order
// window sells, swaps and speeds up orders, and the board, the stock and the save agree.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "core/unix_time.h"
#include "engine/ui/frame.h"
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
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "trade/trade_window.h"
#include "world/island.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

class TradeInPlay : public PlaythroughTest {
 protected:
  TradeInPlay() { keepShots_ = true; }
  // The frame as build/trade_in_play/NAME.png (the play-through's own folder is its own).
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "trade_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static int Swaps() {
    int n = 0;
    for (const auto& r : QuestManager::instance()->reported)
      n += r.controller == "barter" && r.event == "exchange" && r.fId == "2960";
    return n;
  }
  // Whether the saved island holds the trader's record.
  static bool SavedTrader(const Barter* trader) {
    const boost::json::value saved = SavedWorld();
    return eng::json::path(saved, {"81", "units", std::to_string(trader->replace()->id)}) != nullptr;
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
  Picture("barter_window");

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
  Picture("barter_after_two_swaps");
  window->CloseWindow();
  RunSeconds(2);

  // The clock passes the trader's last second: it leaves, its cells free, its record gone.
  const eng::Vec2 cell = trader->replace()->positionInGrid;
  const int id = trader->replace()->id;
  ASSERT_TRUE(Home()->Node(int(cell.x), int(cell.y))->isWall);
  const eng::Handle<Barter> leaving(trader);
  UnixTime::instance()->serverTime = trader->endEventTime + 1;
  RunSeconds(1);
  // The spawner may bring the partner back on another free cell; out of its time it leaves again.
  EXPECT_FALSE(leaving) << "the trader left";
  EXPECT_FALSE(Home()->Node(int(cell.x), int(cell.y))->isWall) << "its cell is free";
  const boost::json::value saved = SavedWorld();
  EXPECT_FALSE(eng::json::path(saved, {"81", "units", std::to_string(id)})) << "the save holds no record of it";
}

TEST_F(TradeInPlay, TheTradingPostsWindowSellsSwapsAndSpeedsUpOrdersAndTheBoardKeepsTheirPlaces) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  std::vector<Trade*> posts = All<Trade>();
  ASSERT_EQ(posts.size(), 1u) << "the new player's trading post";
  Trade* post = posts.front();
  EXPECT_EQ(post->replace()->id, 855);
  EXPECT_EQ(post->unitLevel, 1);
  TradeManager* trades = TradeManager::instance();
  ASSERT_EQ(trades->Count(), TradeManager::MAX_ORDERS) << "the first frame fills the board";
  const std::vector<TradeItemData> board = trades->Orders();
  Stock* stock = Stock::instance();
  // The goods of the first order, and a mark for it.
  stock->Add(board[0].itemSid, board[0].itemCount, false);
  RunFrames(1);
  EXPECT_TRUE(post->marks[0]->activeSelf());
  BringIntoView(post);
  Picture("trading_post_marks");

  Tap(ScreenOfUnit(post));
  RunSeconds(1);
  auto* window = WindowManager::instance()->GetTyped<TradeWindow>("TradeWindow");
  ASSERT_TRUE(window && window->isShown()) << "the tap opens the order window";
  ASSERT_EQ(window->tradeItems.size(), 9u);
  Picture("order_window");

  // Sell the first order by its button.
  TradeItem* sold = window->tradeItems[0];
  ASSERT_TRUE(sold->canSold);
  const int coins = stock->GetMaterialCount(3), gems = stock->GetMaterialCount(5);
  Tap(ScreenOfWidget(sold->soldButton));
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + board[0].firstRewardCount);
  // The sold order goes back into its pool, so the draw that fills its place may bring it again.
  EXPECT_EQ(trades->Count(), TradeManager::MAX_ORDERS);
  RunSeconds(1.5);
  const int afterSale = sold->tradeItemData.id;
  EXPECT_NE(afterSale, 0);
  EXPECT_TRUE(trades->Order(afterSale));

  // Swap the second, then open the swapped order at once for a gem.
  TradeItem* swapped = window->tradeItems[1];
  Tap(ScreenOfWidget(swapped->changeButton));
  RunFrames(2);
  const int afterSwap = swapped->tradeItemData.id;
  EXPECT_TRUE(trades->Order(afterSwap));
  ASSERT_TRUE(swapped->close->activeSelf()) << "the new order opens in ten minutes";
  Picture("order_window_swapped");
  Tap(ScreenOfWidget(swapped->speedButton));
  RunFrames(2);
  EXPECT_TRUE(swapped->open->activeSelf());
  EXPECT_EQ(stock->GetMaterialCount(5), gems - 1);

  // The board, the stock and the save agree.
  const json::value user = SavedUser();
  EXPECT_EQ(*eng::json::find(user, "trades2"), trades->GetSaveData());
  EXPECT_EQ(StoredCount(user, 5), gems - 1);
  EXPECT_EQ(StoredCount(user, 3), stock->GetMaterialCount(3));

  // Reopened, the window shows the new orders in the sold and swapped places.
  Tap(ScreenOfWidget(window->closeButton));
  RunSeconds(3.5);
  ASSERT_FALSE(window->isShown());
  Tap(ScreenOfUnit(post));
  RunSeconds(1);
  ASSERT_TRUE(window->isShown());
  ASSERT_GE(window->tradeItems.size(), 2u);
  EXPECT_EQ(window->tradeItems[0]->tradeItemData.id, afterSale);
  EXPECT_EQ(window->tradeItems[1]->tradeItemData.id, afterSwap);
}

}  // namespace
}  // namespace sky::test
