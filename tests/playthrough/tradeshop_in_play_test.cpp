// The player market on the new player's home island, through the pointer stream: bought from the
// shop's important buildings and placed; a tap shows only the notice. Nothing in play opens its
// window, so the window entry is called from code: the unbuilt market opens its construction
// window, whose button starts the build, and the level's bubble taken after the minute brings boat
// "1" home; then the entry waits for the profile's read-back and opens the market window, whose
// "check" shows boat 1 at home and boat 2 for sale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/frame.h"
#include "playthrough_fixture.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "trade/trade_shop.h"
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

TEST_F(TradeshopInPlay, TheMarketIsBoughtItsTapShowsTheNoticeAndBuiltItsWindowOpensAfterTheReadBack) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock::instance()->Add(3, 300, false);  // the market's price and its build
  auto* market = dynamic_cast<TradeShop*>(BuyAndPlace("3180", {19, 11}));
  ASSERT_TRUE(market);
  EXPECT_EQ(market->unitLevel, 0);
  RunSeconds(1.5);
  TakeReward();

  // A tap on the market shows the notice and nothing else.
  WindowManager* wm = WindowManager::instance();
  ASSERT_TRUE(BringIntoView(market));
  Tap(VisiblePointOf(market));
  RunSeconds(1.5);
  SimpleWindow* notice = wm->simpleWindow();
  ASSERT_TRUE(notice && notice->isShown()) << "a tap on the market shows the notice";
  EXPECT_EQ(notice->messageLabel->text(), "Not available yet. Come back soon!");
  EXPECT_FALSE(wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName)->isShown());
  Picture("market_notice");
  notice->CloseWindow();
  RunSeconds(1);

  // The entry, from code: the construction window; its button starts the minute's build.
  market->OpenWindow();
  RunSeconds(1);
  auto* construct = wm->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "an unbuilt market opens its construction window";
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
  // The window opens once the player's profile is read back, and "check" fills its boats.
  // The entry waits while another window shows (a reward or the level-up the build brought).
  ASSERT_TRUE(RunUntil([&] {
    if (!wm->openWindows.empty() && !TakeReward()) TakeLevelUp();
    return wm->openWindows.empty();
  }, 30)) << (wm->openWindows.empty() || !wm->openWindows.back() ? "" : wm->openWindows.back()->name());
  RunSeconds(1);
  BringIntoView(market);
  Picture("market_built");
  market->OpenWindow();
  auto* window = wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName);
  ASSERT_TRUE(RunUntil([&] { return window->isShown() && !WaitToLoadWindow::instance()->IsWaiting(); }, 30))
      << "the market window opens after the read-back";
  EXPECT_EQ(window->ships[0]->state, TradeshopShipItem::State::Home);
  EXPECT_EQ(window->ships[1]->state, TradeshopShipItem::State::ForSale);
  EXPECT_EQ(window->ships[1]->openCost, 15);
  EXPECT_EQ(window->ships[2]->state, TradeshopShipItem::State::Locked);
  Picture("market_window");
}

}  // namespace
}  // namespace sky::test
