// A shop row under the finger: its tooltip buttons, the lift of a buyable picture, and which drags
// take the unit out of the shop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "shop/shop_item.h"
#include "shop/shop_widgets.h"
#include "shop/shop_window.h"
#include "shop_fixture.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky::test {
namespace {

using ::testing::HasSubstr;

// Drives the shop's first two rows with simulated touches and checks what follows on screen: which
// tooltip opens, whether the picture lifts, and whether a building appears on the island. SetUp
// loads the island with 500 coins, opens the shop by its HUD button and keeps the rows of units
// 200 and 201 for the tests to press. A gesture is a Down, some Moves and an Up with frames run in
// between, so the game reacts to one step before the next arrives. Helpers then read the result
// from the live scene: TipLabel for the tooltip, TakenOut for the building.
class ShopRowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    LoadIsland(true);
    stock->SetStockValue(Stock::COINS, 500);
    Tap(eng::FindObject("ButtonShowWindow"));
    RunSeconds(1);
    shop = wm->GetTyped<ShopWindow>("ShopWindow");
    ASSERT_TRUE(shop && shop->isShown());
    bakery = shop->Rows().at(0);
    mill = shop->Rows().at(1);
    // The tests rely on this row order. A fatal failure in SetUp makes the test framework skip the
    // test body, so the row pointers are not used when a check here fails.
    ASSERT_EQ(bakery->unitSid, "200");
    ASSERT_EQ(mill->unitSid, "201");
  }
  static eng::GameObject* Picture(ShopItem* row) { return row->itemSprite->gameObject(); }
  static ShopSpriteTween* Press(ShopItem* row) { return row->GetComponent<ShopSpriteTween>(); }
  // Gives null while no tooltip exists, so the tests assert on it before they read the text.
  eng::ui::Label* TipLabel() const {
    ToolTipWindow* tip = ToolTipManager::instance()->TipRef();
    return tip ? tip->labelText.get() : nullptr;
  }
  // Searches the whole scene for unit 200, so a building left over from an earlier drag would
  // count as taken out too.
  bool TakenOut() const {
    for (Building* b : eng::FindObjectsOfType<Building>())
      if (b->sid == "200") return true;
    return false;
  }
  // Presses the bakery's picture, moves the finger by each step (one frame each, a pause of
  // PAUSE seconds after the first), then lifts it.
  void DragBakery(const std::vector<eng::Vec2>& steps, double pause = 0) {
    // The start point is read once; the steps are offsets added one after another, so eight steps
    // of -20 end 160 to the left.
    eng::Vec2 at = ScreenOf(Picture(bakery));
    Down(at);
    RunFrames(1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      at = {at.x + steps[i].x, at.y + steps[i].y};
      Move(at);
      RunFrames(1);
      if (i == 0 && pause > 0) RunSeconds(pause);
    }
    Up(at);
    RunFrames(2);
  }

  ShopWindow* shop = nullptr;
  ShopItem* bakery = nullptr;
  ShopItem* mill = nullptr;
};

TEST_F(ShopRowTest, TheRowsTooltipButtonsTellWhatTheItemIs) {
  eng::GameObject* info = bakery->gameObject()->Find("InfoButton");
  ASSERT_TRUE(info && info->GetComponent<ShopItemTip>());
  Tap(info);
  ASSERT_TRUE(TipLabel()) << "the info button opens the item's tooltip";
  EXPECT_THAT(TipLabel()->text(), HasSubstr("Bakery"));
  EXPECT_THAT(TipLabel()->text(), HasSubstr("Bakes bread"));
  // This tooltip hangs under the button that was tapped, while the one from the about button below
  // hangs under the row.
  EXPECT_EQ(ToolTipManager::instance()->TipRef()->gameObject()->parent(), info);

  eng::GameObject* about = mill->gameObject()->Find("AboutButton");
  ASSERT_TRUE(about && about->GetComponent<ClickShopTip>());
  Tap(about);
  ASSERT_TRUE(TipLabel()) << "a locked row still tells what it sells";
  EXPECT_THAT(TipLabel()->text(), HasSubstr("Grinds flour"));
  // The about button gives the description without the title, whereas the info button above shows
  // both.
  EXPECT_THAT(TipLabel()->text(), ::testing::Not(HasSubstr("Mill")));
  EXPECT_EQ(ToolTipManager::instance()->TipRef()->gameObject()->parent(), mill->gameObject());
}

TEST_F(ShopRowTest, ATapOnThePictureShowsTheDescription) {
  Tap(Picture(bakery));
  ASSERT_TRUE(TipLabel());
  EXPECT_THAT(TipLabel()->text(), HasSubstr("Bakes bread"));
  EXPECT_TRUE(shop->isShown()) << "a tap takes nothing out";
  EXPECT_FALSE(TakenOut());
}

TEST_F(ShopRowTest, ThePressLiftsOnlyABuyablePicture) {
  ShopSpriteTween* press = Press(bakery);
  ASSERT_TRUE(press && press->ArrowSprite);
  Down(ScreenOf(Picture(bakery)));
  RunSeconds(0.2);
  EXPECT_TRUE(press->CanDrag);
  EXPECT_TRUE(press->ArrowSprite->activeSelf()) << "the arrow points out of the shop";
  EXPECT_NEAR(Picture(bakery)->localScale().x, 1.3f, 1e-3);
  Up(ScreenOf(Picture(bakery)));
  RunSeconds(0.5);
  EXPECT_FALSE(press->CanDrag);
  EXPECT_FALSE(press->ArrowSprite->activeSelf());
  EXPECT_NEAR(Picture(bakery)->localScale().x, 1.f, 1e-3) << "the picture comes back";

  ShopSpriteTween* locked = Press(mill);
  // Without this precondition the checks below would prove nothing about a row that cannot be
  // bought.
  ASSERT_FALSE(mill->canBuy);
  Down(ScreenOf(Picture(mill)));
  RunSeconds(0.2);
  EXPECT_FALSE(locked->CanDrag);
  EXPECT_FALSE(locked->ArrowSprite->activeSelf());
  EXPECT_NEAR(Picture(mill)->localScale().x, 1.f, 1e-3);
  Up(ScreenOf(Picture(mill)));
  RunFrames(2);
}

TEST_F(ShopRowTest, OnlyADragToTheLeftTakesTheUnitOut) {
  struct Case {
    const char* name;
    std::vector<eng::Vec2> steps;
    double pause;
    bool takenOut;
  };
  // This drag covers 160 in total and takes the unit out; the last case covers only 20 in the same
  // direction and must not.
  const std::vector<eng::Vec2> left(8, {-20, 0});
  // The vertical step stands alone for the 0.2 second pause, so the gesture has begun as a scroll
  // before the finger turns left.
  std::vector<eng::Vec2> upThenLeft{{0, -30}};
  upThenLeft.insert(upThenLeft.end(), left.begin(), left.end());
  std::vector<eng::Vec2> downThenLeft{{0, 30}};
  downThenLeft.insert(downThenLeft.end(), left.begin(), left.end());
  const Case cases[] = {
      {"to the left", left, 0, true},
      {"to the right", std::vector<eng::Vec2>(8, {20, 0}), 0, false},
      {"up first: the list scrolls", upThenLeft, 0.2, false},
      {"down first: the list scrolls", downThenLeft, 0.2, false},
      {"a little to the left", {{-10, 0}, {-10, 0}}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, and a unit taken out closes it, so the case that follows has to
    // open it again.
    if (!shop->isShown()) {
      for (Building* b : eng::FindObjectsOfType<Building>()) eng::Destroy(b->gameObject());
      shop->ShowWindow();
      RunSeconds(1);
    }
    RunSeconds(0.5);
    DragBakery(c.steps, c.pause);
    EXPECT_EQ(TakenOut(), c.takenOut);
    EXPECT_EQ(shop->isShown(), !c.takenOut);
    // Leave the placement of a unit taken out.
    if (TakenOut()) {
      // A building left here would make TakenOut true for the next case, whatever its drag did.
      for (Building* b : eng::FindObjectsOfType<Building>()) eng::Destroy(b->gameObject());
      RunFrames(2);
    }
  }
}

TEST_F(ShopRowTest, TooFewCoinsOpenTheDialogAndHoldTheList) {
  stock->SetStockValue(Stock::COINS, 50);
  RunFrames(2);
  ASSERT_TRUE(bakery->canBuy) << "a row is buyable while short: the drag asks for coins";
  eng::ui::ScrollView* list = shop->mainGrid->GetComponent<eng::ui::ScrollView>();
  ASSERT_TRUE(list);
  // The finger is still down after this call; the returned point is where the later moves continue
  // from.
  eng::Vec2 at = PressAndDragLeft(Picture(bakery), 4);
  EXPECT_FALSE(TakenOut());
  EXPECT_FALSE(Press(bakery)->CanDrag) << "the lift is undone";
  RunFrames(2);
  EXPECT_TRUE(wm->GetTyped<HoldWindow>("HoldWindow") && wm->GetTyped<HoldWindow>("HoldWindow")->isShown())
      << "the coins dialog";
  // Taken once the dialog is up. The finger then travels 120 along y in four steps, and the list
  // must not follow it.
  const float y = shop->mainGrid->localPosition().y;
  for (int i = 0; i < 4; ++i) {
    at.y += 30;
    Move(at);
    RunFrames(1);
  }
  EXPECT_FLOAT_EQ(shop->mainGrid->localPosition().y, y) << "the list stays until the finger lifts";
  Up(at);
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 50);
}

}  // namespace
}  // namespace sky::test
