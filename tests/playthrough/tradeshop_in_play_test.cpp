// The player market on the new player's home island, through the pointer stream: bought from the
// shop's important buildings and placed, a tap on it shows only the notice that trading between
// players comes later, built or not. Its entry (which no tap leads to) opens its construction
// window, whose button starts the build, and the level's bubble taken after the minute brings boat
// "1" home; then the entry waits for the profile's read-back and opens the market window, whose
// "check" shows boat 1 at home and boat 2 for sale. And a built market's boat through the pointer
// stream: boat 1's send button opens the shopping list, two goods go into it (the second at a
// raised price) and the send button sails the boat, its coins paid once the server took the trip;
// six hours later by the server's clock the get button brings the cargo home (nothing sold: the
// coins back, less the tax).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/frame.h"
#include "playthrough_fixture.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_buy_window.h"
#include "trade/tradeshop_ship_item.h"
#include "trade/tradeshop_window.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class TradeshopInPlay : public PlaythroughTest {
 protected:
  TradeshopInPlay() { keepShots_ = true; }
  // The frame as build/tradeshop_in_play/NAME.png.
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "tradeshop_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
};

TEST_F(TradeshopInPlay, ATapShowsTheNoticeAndTheEntryBuildsTheMarketAndOpensItsWindowAfterTheReadBack) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock::instance()->Add(3, 300, false);  // the market's price and its build
  auto* market = dynamic_cast<TradeShop*>(BuyAndPlace("3180", {19, 11}));
  ASSERT_TRUE(market);
  EXPECT_EQ(market->unitLevel, 0);
  RunSeconds(1.5);
  TakeReward();
  WindowManager* wm = WindowManager::instance();
  auto* construct = wm->GetTyped<ConstructWindow>("ConstructWindow");
  auto* window = wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName);
  // A tap, built or not, shows only the notice.
  const auto tapShowsTheNotice = [&](const char* picture) {
    ASSERT_TRUE(RunUntil([&] {
      if (!wm->openWindows.empty() && !TakeReward()) TakeLevelUp();
      SimpleWindow* notice = wm->simpleWindow();
      if (notice && notice->isShown()) notice->CloseWindow();
      return wm->openWindows.empty();
    }, 30));
    RunSeconds(1);
    ASSERT_TRUE(BringIntoView(market));
    Tap(VisiblePointOf(market));
    RunSeconds(1.5);
    SimpleWindow* notice = wm->simpleWindow();
    ASSERT_TRUE(notice && notice->isShown()) << "a tap on the market shows its notice";
    EXPECT_EQ(notice->messageLabel->text(), window_services::Text(TradeShop::kNoticeKey));
    EXPECT_FALSE(construct->isShown());
    EXPECT_FALSE(window->isShown());
    EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting());
    Picture(picture);
    notice->CloseWindow();
    RunSeconds(1);
  };
  ASSERT_NO_FATAL_FAILURE(tapShowsTheNotice("market_notice_unbuilt"));

  // The entry opens the unbuilt market's construction window; its button starts the minute's build.
  market->OpenWindow();
  RunSeconds(1.5);
  ASSERT_TRUE(construct && construct->isShown()) << "the entry of the unbuilt market opens its construction window";
  EXPECT_FALSE(window->isShown());
  ASSERT_TRUE(construct->upgradeBttnActive);
  Picture("market_construction");
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  RunFrames(2);
  ASSERT_TRUE(market->cantClick) << "the build runs";
  RunSeconds(62);
  ASSERT_TRUE(market->needCollect);
  ConstructConfirm* sign = market->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(sign && sign->ready);
  BringIntoView(market);
  Tap(ScreenOfPicture(sign->gameObject()));
  RunFrames(2);
  TakeReward();
  RunSeconds(3);
  EXPECT_EQ(market->unitLevel, 1);
  EXPECT_EQ(market->capacity, 1);
  ASSERT_TRUE(market->boats[0]);
  EXPECT_TRUE(market->boats[0]->activeSelf()) << "boat 1 is home";
  EXPECT_FALSE(market->boats[1]->activeSelf());
  ASSERT_NO_FATAL_FAILURE(tapShowsTheNotice("market_notice_built"));
  // The window opens once the player's profile is read back, and "check" fills its boats.
  BringIntoView(market);
  Picture("market_built");
  market->OpenWindow();
  ASSERT_TRUE(RunUntil([&] { return window->isShown() && !WaitToLoadWindow::instance()->IsWaiting(); }, 30))
      << "the market window opens after the read-back";
  EXPECT_EQ(window->ships[0]->state, TradeshopShipItem::State::Home);
  EXPECT_EQ(window->ships[1]->state, TradeshopShipItem::State::ForSale);
  EXPECT_EQ(window->ships[1]->openCost, 15);
  EXPECT_EQ(window->ships[2]->state, TradeshopShipItem::State::Locked);
  Picture("market_window");
}

// ---- A boat sent with its list, and the cargo taken home ----

std::filesystem::path MarketClockFile() { return RunFile("tradeshop_list_clock_offset"); }

// The local server's clock SECONDS ahead of the wall clock from now on.
void MoveMarketClock(std::int64_t seconds) { std::ofstream(MarketClockFile()) << seconds << "\n"; }

class TradeshopListInPlay : public PlaythroughTest {
 protected:
  TradeshopListInPlay() {
    keepShots_ = true;
    MoveMarketClock(0);
    serverArgs_ = {"--clock-offset-file", MarketClockFile().string()};
  }
  static TradeshopWindow* MarketWindow() {
    return WindowManager::instance()->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName);
  }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
  // The market's entry, until its window shows with the boats the server reported.
  static bool OpenMarket(TradeShop* market) {
    BringIntoView(market);
    RunSeconds(0.5);
    market->OpenWindow();
    return RunUntil([] { return MarketWindow()->isShown() && !Waiting(); }, 30);
  }
  static void Press(eng::GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "none");
    Tap(ScreenOfWidget(go));
    RunFrames(2);
  }
};

TEST_F(TradeshopListInPlay, ABoatSailsWithTwoGoodsOnItsListAndItsCargoComesHomeAfterTheTrip) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock::instance()->Add(Stock::COINS, 300, false);
  auto* market = dynamic_cast<TradeShop*>(BuyAndPlace("3180", {19, 11}));
  ASSERT_TRUE(market);
  RunSeconds(1.5);
  TakeReward();
  // Built already (its construction is another play's): its first level collected, one boat home.
  market->unitLevel = 1;
  market->Collect(true);
  ASSERT_TRUE(RunUntil([] {
    if (!WindowManager::instance()->openWindows.empty()) TakeReward();
    return WindowManager::instance()->openWindows.empty();
  }, 10));

  ASSERT_TRUE(OpenMarket(market)) << "the built market's entry opens its window";
  TradeshopWindow* w = MarketWindow();
  ASSERT_EQ(w->ships[0]->state, TradeshopShipItem::State::Home);
  Shot("market_window_boat_home");
  ASSERT_NO_FATAL_FAILURE(Press(w->ships[0]->sendButton.get()));
  TradeshopBuyWindow* list = w->BuyPanel();
  ASSERT_TRUE(list && list->isShown()) << "the send button opens the shopping list";
  RunSeconds(0.5);
  ASSERT_GE(list->pages.count(), 1);
  eng::GameObject* first = list->pages.containersTransform[0]->children()[0];
  eng::GameObject* second = list->pages.containersTransform[0]->children()[1];
  ASSERT_NO_FATAL_FAILURE(Press(first));
  ASSERT_NO_FATAL_FAILURE(Press(list->buyBttn.get()));
  ASSERT_NO_FATAL_FAILURE(Press(second));
  const int price = list->pickedItemOneCost;
  ASSERT_NO_FATAL_FAILURE(Press(list->pricePlus.get()));
  EXPECT_EQ(list->pickedItemOneCost, price + 1) << "the price per piece raised";
  ASSERT_NO_FATAL_FAILURE(Press(list->buyBttn.get()));
  ASSERT_TRUE(list->itemsData[0] && list->itemsData[1]);
  const int cost = list->allItemsCost;
  EXPECT_EQ(cost, list->itemsData[0]->cost + list->itemsData[1]->cost);
  Shot("shopping_list_two_slots");

  const int coins = Held(Stock::COINS);
  ASSERT_NO_FATAL_FAILURE(Press(list->sendBttn.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !w->isShown(); }, 30)) << "the boat sails, the window closes";
  EXPECT_EQ(Held(Stock::COINS), coins - cost) << "the list's coins, once the server took the trip";
  EXPECT_EQ(market->capacity, 0);
  RunSeconds(2);
  EXPECT_FALSE(market->boats[0]->activeSelf()) << "boat 1 has left";
  BringIntoView(market);
  Shot("market_boat_away");

  // Six hours on by the server's clock: the trip is over.
  MoveMarketClock(TradeshopShipItem::RETURN_TIME + 60);
  ASSERT_TRUE(OpenMarket(market));
  EXPECT_EQ(w->ships[0]->state, TradeshopShipItem::State::Away);
  RunFrames(2);
  ASSERT_TRUE(w->ships[0]->getButton->activeSelf()) << "the get button once the trip is over";
  Shot("market_window_trip_over");
  ASSERT_NO_FATAL_FAILURE(Press(w->ships[0]->getButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !w->isShown(); }, 30));
  const int back = cost - static_cast<int>(std::ceil(cost * 10 / 100.0));
  EXPECT_EQ(Held(Stock::COINS), coins - cost + back) << "nothing sold: the coins come back, less the tax";
  EXPECT_EQ(market->capacity, 1);
  RunSeconds(2);
  EXPECT_TRUE(market->boats[0]->activeSelf()) << "boat 1 is home";
  BringIntoView(market);
  Shot("market_boat_home_again");
}

}  // namespace
}  // namespace sky::test
