// The harvest basket on the new player's home island, through the pointer stream: bought from the
// shop and placed, a tap opens its window; the kick button held for about a second fills the basket
// sheaf by sheaf (the count and the bar follow, the bonus coins fly), the reached level is claimed,
// and once the last level is claimed too the basket leaves with its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "kick_buildings/single_floors.h"
#include "kick_buildings/single_floors_window.h"
#include "offers/purchase_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The stock id of wheat. The purchase window reports the same id as the text "10".
constexpr int kWheat = 10;

class BasketInPlay : public PlaythroughTest {
 protected:
  BasketInPlay() { keepShots_ = true; }
  // Writes the current frame under the build directory for looking at; it checks that rendering
  // succeeded and compares with nothing.
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "basket_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static SingleFloorsWindow* Window() {
    return WindowManager::instance()->GetTyped<SingleFloorsWindow>(SingleFloorsWindow::kTemplateName);
  }
  // Closing one window can bring up the next, so it goes on until neither a reward nor a level-up
  // is found, with half a second between rounds.
  void TakeWindows() {
    while (TakeReward() || TakeLevelUp()) RunSeconds(0.5);
  }
  // The coins (stock id 3) are added first so that the purchase can be paid. The result is null
  // when nothing was placed or the placed object is of another type. Reward windows are cleared at
  // the end, as they would stand in the way of the tap on the basket.
  SingleFloors* BuyBasket() {
    Stock::instance()->Add(3, 200, false);
    auto* basket = dynamic_cast<SingleFloors*>(BuyAndPlace("3175", {19, 11}));
    RunSeconds(1.5);
    TakeWindows();
    return basket;
  }
  // Null means that the basket could not be brought into view or that its window was not open a
  // second after the tap.
  SingleFloorsWindow* OpenBasket(SingleFloors* basket) {
    if (!BringIntoView(basket)) return nullptr;
    Tap(VisiblePointOf(basket));
    RunSeconds(1);
    SingleFloorsWindow* w = Window();
    return w && w->isShown() ? w : nullptr;
  }
  static int Icons() { return static_cast<int>(eng::FindObjectsOfType<CollectedItem>().size()); }
};

TEST_F(BasketInPlay, HeldKicksFillTheBasketItsLevelsAreClaimedAndTheLastClaimTakesItAway) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeWindows();
  SingleFloors* basket = BuyBasket();
  ASSERT_TRUE(basket) << "bought and placed from the shop";
  // The last claim destroys the basket, and a raw pointer cannot tell that; the handle then tests
  // false. The id is copied for the same reason, to look up the record afterwards.
  eng::Handle<SingleFloors> alive(basket);
  const int id = basket->replace()->id;
  Stock::instance()->Add(kWheat, 40, false);

  SingleFloorsWindow* w = OpenBasket(basket);
  ASSERT_TRUE(w) << "a tap on the basket opens its window";
  EXPECT_EQ(w->progressBarCountLabel->text(), "0/5");
  Picture("window_empty");

  // Held about a second: kicks at 0, 0.25, 0.46, 0.64, 0.8 and 0.93 s.
  const int wheat = Held(kWheat), coins = Held(3), icons = Icons();
  const eng::Vec2 kick = ScreenOfWidget(w->kickButton);
  // By the kick times above, 0.5 s of holding covers three kicks (0, 0.25 and 0.46 s) and a full
  // second covers six.
  Down(kick);
  RunSeconds(0.5);
  EXPECT_EQ(basket->capacity, 3) << "the count follows while the button is held";
  Picture("window_holding");
  RunSeconds(0.5);
  Up(kick);
  RunSeconds(0.5);
  EXPECT_EQ(basket->capacity, 6);
  EXPECT_EQ(Held(kWheat), wheat - 6);
  EXPECT_EQ(w->kickMaterialCount->text(), std::to_string(wheat - 6));
  // Six kicks at two coins each make 12.
  EXPECT_EQ(Held(3), coins + 12) << "two coins a kick";
  EXPECT_GT(Icons(), icons) << "the bonus coins fly from the window";
  // 6 is past the first goal of 5, so the bar already counts towards the next one, 15, before the
  // first prize is claimed.
  EXPECT_EQ(w->progressBarCountLabel->text(), "6/15");
  EXPECT_EQ(w->items.at(1)->shownEffect, SingleFloorsWindowSystem::ItemEffectType::Enough);
  Picture("window_first_reached");

  // A new baseline, because the kicks have already added coins; the difference is then the prize
  // alone.
  const int beforeClaim = Held(3);
  Tap(ScreenOfWidget(w->items.at(1)->claimButton()));
  RunSeconds(1);
  EXPECT_EQ(Held(3), beforeClaim + 60) << "the first level's prize";
  EXPECT_EQ(basket->formulaId, (std::vector<std::string>{"1", "0", "0"}));
  EXPECT_TRUE(w->items.at(1)->completeMark->activeSelf());
  EXPECT_EQ(uc->unitData.Find(std::to_string(id))->level, 1) << "the claim is saved";
  Picture("window_first_claimed");

  // Up to the last score by taps, then the other two claims.
  while (basket->capacity < 30 && w->kickButtonShown()) {
    // From 6 to 30 takes 24 more kicks of one sheaf each, and the 40 sheaves added at the start
    // cover all 30.
    Tap(kick);
    RunFrames(2);
  }
  EXPECT_EQ(basket->capacity, 30);
  EXPECT_FALSE(w->kickButtonShown()) << "nothing more to kick";
  Tap(ScreenOfWidget(w->items.at(2)->claimButton()));
  RunSeconds(0.5);
  // The second claim must leave the window open; closing belongs to the claim that completes the
  // set.
  EXPECT_TRUE(w->isShown());
  Tap(ScreenOfWidget(w->items.at(3)->claimButton()));
  RunSeconds(0.5);
  EXPECT_FALSE(w->isShown()) << "the last claim closes the window";
  // From here on the basket pointer must not be used; the handle and the copied id stand in for
  // it.
  EXPECT_FALSE(alive) << "and takes the basket away";
  EXPECT_EQ(uc->unitData.Find(std::to_string(id)), nullptr) << "with its record";
  TakeWindows();
}

TEST_F(BasketInPlay, WhenTheWheatRunsOutUnderTheHeldButtonThePurchaseWindowOffersSheaves) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeWindows();
  SingleFloors* basket = BuyBasket();
  ASSERT_TRUE(basket);
  Stock* stock = Stock::instance();
  // Taking exactly what is held and then adding 2 makes the stock the same whatever the player
  // starts with. The kicks at 0 and 0.25 s use both sheaves, and the next one, with the button
  // still down, finds none.
  stock->Take(kWheat, Held(kWheat));
  stock->Add(kWheat, 2, false);
  SingleFloorsWindow* w = OpenBasket(basket);
  ASSERT_TRUE(w);
  const eng::Vec2 kick = ScreenOfWidget(w->kickButton);
  Down(kick);
  RunSeconds(1);
  Up(kick);
  RunSeconds(0.6);
  EXPECT_EQ(basket->capacity, 2) << "both sheaves went in";
  EXPECT_FALSE(w->isShown()) << "the basket's window gives way";
  PurchaseWindow* purchase = WindowManager::instance()->purchaseWindow();
  ASSERT_TRUE(purchase && purchase->isShown()) << "to the purchase window";
  EXPECT_EQ(PurchaseWindow::lastView, "10");
  EXPECT_EQ(purchase->tileCount(), 1) << "with its pack of wheat";
  Picture("purchase_wheat");
}

}  // namespace
}  // namespace sky::test
