// The production window: its recipes by group, its queue slots, and a recipe's road from a double
// tap or a drop to the building's queue, with the recipe window for short ingredients and the
// messages of a full queue.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/detail.h"
#include "engine/ui/events.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "ui/sprite_renderer.h"
#include "offers/purchase_window.h"
#include "production/production_ui.h"
#include "production/production_window.h"
#include "progression/helper.h"
#include "production/recipe_window.h"
#include "production_fixture.h"
#include "shop/construct_window.h"
#include "support/ui_tap.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

using production_ui::KeepTipOnScreen;
using production_ui::TipEdges;

TEST(RecipeTip, MarksShortAndSufficientIngredients) {
  struct Case {
    int sid, have, need;
    const char* text;
  };
  const Case cases[] = {
      {2, 4, 5, "[BB1300FF]5"},       {2, 5, 5, "[5F3704FF]5"},
      {164, 0, 1, "[BB1300FF]1"},     {164, 2, 1, "[5F3704FF]1"},
      {300, 1, 3, "[BB1300FF]1[5F3704FF]/3"}, {300, 10, 3, "[5F3704FF]10/3"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecipeTipText(c.sid, c.have, c.need), c.text) << c.sid << " " << c.have;
}

TEST(RecipeTip, BackgroundGrowsWithTheIngredients) {
  struct Case {
    int n;
    float h, y;
  };
  for (const Case& c : {Case{0, 100, 0}, Case{3, 190, -33.75f}, Case{4, 200, -45}}) {
    const TipBack b = RecipeTipBack(c.n);
    EXPECT_FLOAT_EQ(b.width, 220);
    EXPECT_FLOAT_EQ(b.height, c.h) << c.n;
    EXPECT_FLOAT_EQ(b.y, c.y) << c.n;
  }
}

class ProductionWindowTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    LoadIsland();
  }
  // Building 200 at level 1 with CAPACITY open slots and QUEUE, its window opened as a tap does.
  ProductionWindow* Open(int capacity, std::vector<std::string> queue = {"0"}, int crafted = 0, int id = 7) {
    b_ = Restore(UnitData("200", id, 0, 0, 1, 1, 0, crafted, queue, capacity, "Island1"));
    Pick(b_);
    b_->OpenWindow();
    RunFrames(1);
    w_ = wm_->GetTyped<ProductionWindow>("ProductionWindow");
    return w_;
  }
  ProductionItem* Item(const std::string& id) {
    for (ProductionItem* i : w_->prodItems)
      if (i->fId == id) return i;
    return nullptr;
  }
  SimpleWindow* Message() { return wm_->simpleWindow(); }
  RecipeWindow* Recipes() { return wm_->GetTyped<RecipeWindow>("RecipeWindow"); }
  static Stock* stock() { return Stock::instance(); }

  Building* b_ = nullptr;
  ProductionWindow* w_ = nullptr;
};

TEST_F(ProductionWindowTest, ShowsTheVisibleRecipesWithTheLockedGroupAndTheSlots) {
  ASSERT_NE(Open(0), nullptr);
  ASSERT_TRUE(w_->isShown());
  ASSERT_EQ(w_->prodItems.size(), 3u);  // 1004's product is hidden
  EXPECT_FALSE(Item("1001")->isLock);
  EXPECT_TRUE(Item("1003")->isLock);
  EXPECT_EQ(Item("1001")->countLabel->text(), "x2");
  EXPECT_EQ(Item("1002")->countLabel->text(), "");
  EXPECT_EQ(w_->buildingTitle->text(), "Bakery");
  // Capacity 0 gives one usable slot; the others are for sale at their prices.
  ASSERT_EQ(w_->queueElements.size(), 3u);
  EXPECT_TRUE(w_->queueElements[0]->isOpen);
  EXPECT_FALSE(w_->queueElements[1]->isOpen);
  EXPECT_EQ(w_->queueElements[1]->priceLabel->text(), "3");
  EXPECT_EQ(w_->queueElements[2]->priceLabel->text(), "6");
  EXPECT_EQ(w_->freeSlots, 1);
  EXPECT_FALSE(w_->speedUpButton->activeSelf());
  EXPECT_EQ(w_->timeLabel->text(), "");
}

TEST_F(ProductionWindowTest, ADoubleTapPaysTheRecipeAndQueuesIt) {
  stock()->SetStockValue(3, 5);
  Open(1);
  Item("1001")->OnDoubleClick();
  EXPECT_EQ(stock()->GetMaterialCount(3), 4);
  EXPECT_EQ(b_->formulaId, std::vector<std::string>{"1001"});
  EXPECT_EQ(w_->formula, std::vector<std::string>{"1001"});
  EXPECT_EQ(w_->freeSlots, 0);
  EXPECT_TRUE(w_->speedUpButton->activeSelf());
  EXPECT_EQ(w_->speedPriceCount, 1);
  EXPECT_EQ(SavedRecord(7).formulaId, std::vector<std::string>{"1001"});
  RunSeconds(2);
  EXPECT_EQ(w_->leftTime, 58);
}

TEST_F(ProductionWindowTest, ADropOnTheDropAreaQueuesAndADropElsewhereDoesNot) {
  stock()->SetStockValue(3, 5);
  Open(2);
  Item("1001")->OnDragDropRelease(nullptr);
  EXPECT_EQ(b_->formulaId, std::vector<std::string>{"0"});
  Item("1001")->OnDragDropRelease(w_->dropArea);
  EXPECT_EQ(b_->formulaId, std::vector<std::string>{"1001"});
}

TEST_F(ProductionWindowTest, ShortIngredientsOpenTheRecipeWindowAndTakeNothing) {
  stock()->SetStockValue(300, 1);
  stock()->SetStockValue(5, 20);
  Open(1);
  Item("1002")->OnDoubleClick();
  EXPECT_EQ(stock()->GetMaterialCount(300), 1);
  EXPECT_EQ(b_->formulaId, std::vector<std::string>{"0"});
  RecipeWindow* r = Recipes();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isShown());
  EXPECT_FALSE(r->ProductButtonShown());
  ASSERT_EQ(r->productItems.count(300), 1u);
  ProductionItemRecipe* row = r->productItems[300];
  EXPECT_EQ(row->haveNeedCountLabel->text(), "1/2");
  EXPECT_EQ(row->priceLabel->text(), "4");  // 1 missing at 4 gems
  // Buying the missing flour shows the production button; it queues the recipe.
  row->BuyMaterials();
  EXPECT_EQ(stock()->GetMaterialCount(5), 16);
  EXPECT_EQ(stock()->GetMaterialCount(300), 2);
  EXPECT_TRUE(r->ProductButtonShown());
  r->Click();
  EXPECT_FALSE(r->isShown());
  EXPECT_EQ(b_->formulaId, std::vector<std::string>{"1002"});
  EXPECT_EQ(stock()->GetMaterialCount(300), 0);
}

// The recipe window closes by its close button, which stands inside the screen, and by a tap beside
// its body; the production window stays open under it.
TEST_F(ProductionWindowTest, TheRecipeWindowClosesByItsButtonAndByATapBesideIt) {
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "the close button" : "a tap beside the body");
    stock()->SetStockValue(300, 0);
    if (!w_ || !w_->isShown()) Open(1);
    Item("1002")->OnDoubleClick();
    RecipeWindow* r = Recipes();
    ASSERT_TRUE(r && r->isShown());
    RunSeconds(0.6);  // it pops in
    ASSERT_NE(r->closeButton, nullptr);
    const eng::Rect close = r->closeButton->GetComponent<eng::ui::Widget>()->screenRect();
    EXPECT_GE(close.x, 0);
    EXPECT_LE(close.x + close.width, 720);
    // Beside the body: the screen's top, over the production window.
    if (byButton)
      TapWidget(r->closeButton);
    else
      TapScreen({360, 40});
    EXPECT_FALSE(r->isShown());
    EXPECT_TRUE(w_->isShown());
  }
}

TEST_F(ProductionWindowTest, AFullQueueExplainsWhy) {
  struct Case {
    int capacity;
    std::vector<std::string> queue;
    bool enough;
    const char* message;  // null: the recipe window opens without its button
  };
  const Case cases[] = {
      {1, {"1001"}, true, "flash:1449655286812"},
      {3, {"1001", "1001", "1001"}, true, "flash:1453279596244"},
      {3, {"1001", "1001", "1001"}, false, nullptr},
  };
  int id = 7;
  for (const Case& c : cases) {
    stock()->SetStockValue(3, c.enough ? 5 : 0);
    Open(c.capacity, c.queue, Now(), id++);
    ASSERT_TRUE(w_->isShown()) << c.message;
    ASSERT_NE(Item("1001"), nullptr);
    Item("1001")->OnDoubleClick();
    EXPECT_EQ(b_->formulaId.size(), c.queue.size());
    if (c.message) {
      ASSERT_TRUE(Message()->isShown());
      EXPECT_EQ(Message()->titleLabel->text(), "flash:1449655197364");
      EXPECT_EQ(Message()->messageLabel->text(), c.message);
      Message()->CloseWindow();
    } else {
      ASSERT_TRUE(Recipes()->isShown());
      EXPECT_FALSE(Recipes()->ProductButtonShown());
      Recipes()->CloseWindow();
    }
    w_->CloseWindow();
    eng::Destroy(b_->gameObject());
    RunFrames(1);
  }
}

TEST_F(ProductionWindowTest, ALockedRecipeShowsTheNeedLevelMessage) {
  Open(1);
  Item("1003")->OnDoubleClick();
  ASSERT_TRUE(Message()->isShown());
  EXPECT_EQ(Message()->titleLabel->text(), "flash:1449506647296");
  EXPECT_EQ(b_->formulaId, std::vector<std::string>{"0"});
}

TEST_F(ProductionWindowTest, TheHeadRecipeIsSpedUpByItsWholeTime) {
  stock()->SetStockValue(300, 2);
  stock()->SetStockValue(5, 5);
  Open(1);
  Item("1002")->OnDoubleClick();
  ASSERT_EQ(w_->speedPriceCount, 2);  // 3601 s
  w_->SpeedUpProduct();
  EXPECT_EQ(stock()->GetMaterialCount(5), 3);
  EXPECT_TRUE(b_->needCollect);
  EXPECT_FALSE(b_->RecipeRunning());
}

TEST_F(ProductionWindowTest, ASpeedUpEndsTheRecipeThatRunsAtItsOwnPriceAndNothingTheBuildingFinished) {
  // Recipe 1001 takes 60 s (1 gem), 1002 takes 3601 s (2 gems). The window's copy of the queue can
  // differ from the building's when one of their clocks ended a recipe first.
  struct Case {
    const char* name;
    std::vector<std::string> queued;
    int buildingEnds;  // recipes the building finishes on its own timer meanwhile
    int windowEnds;    // heads the window's countdown dropped meanwhile
    int gemsTaken;
    std::vector<std::string> runningAfter;  // the building's queue from its running recipe on
  };
  const Case cases[] = {
      {"the shown recipe runs", {"1002", "1001"}, 0, 0, 2, {"1001"}},
      {"the building is a recipe ahead", {"1001", "1002"}, 1, 0, 0, {"1002"}},
      {"the building finished it all", {"1001"}, 1, 0, 0, {}},
      {"the window is a recipe ahead", {"1001", "1002"}, 0, 1, 1, {"1002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    stock()->SetStockValue(3, 10);
    stock()->SetStockValue(300, 2);
    stock()->SetStockValue(5, 5);
    Open(2);
    for (const std::string& id : c.queued) Item(id)->OnDoubleClick();
    ASSERT_EQ(b_->formulaId, c.queued);
    for (int i = 0; i < c.buildingEnds; ++i) b_->EndCycle();
    for (int i = 0; i < c.windowEnds; ++i) w_->formula.erase(w_->formula.begin());
    w_->SpeedUpProduct();
    EXPECT_EQ(stock()->GetMaterialCount(5), 5 - c.gemsTaken);
    const std::vector<std::string> running(b_->formulaId.begin() + b_->currentQueueNumber, b_->formulaId.end());
    EXPECT_EQ(running, c.runningAfter);
    EXPECT_EQ(b_->RecipeRunning(), !c.runningAfter.empty());
    EXPECT_EQ(w_->formula, c.runningAfter) << "the window shows the building's queue again";
    w_->CloseWindow();
    eng::Destroy(b_->gameObject());
    RunFrames(1);
  }
}

TEST_F(ProductionWindowTest, TwoTapsBuyASlotAndTheThirdWaitsForTheSecond) {
  stock()->SetStockValue(5, 10);
  Open(1);
  ProductionQueueItem* second = w_->queueElements[1];
  ProductionQueueItem* third = w_->queueElements[2];
  third->OpenSlotWarning();
  third->OpenSlotWarning();  // the window lets the third slot be bought only after the second
  second->OpenSlotWarning();
  EXPECT_EQ(stock()->GetMaterialCount(5), 10 - 6);  // the direct call still buys the tapped slot
  EXPECT_EQ(b_->capacity, 2);
  EXPECT_TRUE(second->isOpen);
  second->OpenSlotWarning();  // a usable slot ignores taps
  EXPECT_EQ(b_->capacity, 2);
}

TEST_F(ProductionWindowTest, TheUpgradeOffersTheBuildButtonsOnlyWhileNoRecipeRuns) {
  // Building now would replace the running recipe by the construction, and the paid recipe with it.
  struct Case {
    const char* name;
    std::vector<std::string> queued;
    bool buttons;
  };
  const Case cases[] = {{"idle", {}, true}, {"a recipe runs", {"1001"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    stock()->SetStockValue(3, 10);
    Open(1);
    for (const std::string& id : c.queued) Item(id)->OnDoubleClick();
    w_->Upgrade();
    auto* construct = wm_->GetTyped<ConstructWindow>("ConstructWindow");
    ASSERT_NE(construct, nullptr);
    ASSERT_TRUE(construct->isShown());
    RunFrames(2);  // the window fills itself a frame later
    EXPECT_EQ(construct->Button1->activeSelf(), c.buttons);
    EXPECT_EQ(construct->Button2->activeSelf(), c.buttons);
    EXPECT_EQ(construct->waitProdLabel->gameObject()->activeSelf(), !c.buttons);
    construct->CloseWindow();
    EXPECT_TRUE(construct->Button1->activeSelf()) << "the next opening offers them again";
    w_->CloseWindow();
    eng::Destroy(b_->gameObject());
    RunFrames(1);
  }
}

TEST(QueueSlot, TheFirstTapsTextBreaksAfterTheBlankFromItsMiddleOn) {
  struct Case {
    const char* text;
    const char* lines;
  };
  const Case cases[] = {
      {"Tap again to buy", "Tap again \nto buy"},  // the middle falls in "again": the next blank
      {"one two", "one \ntwo"},
      {"onetwo", "\nonetwo"},  // no blank after the middle: the break goes first
      {"", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProductionQueueItem::TwoLines(c.text), c.lines) << c.text;
}

TEST_F(ProductionWindowTest, TheFirstSevenRecipesOfAGroupFadeInAndTheRestShowAtOnce) {
  b_ = Restore(UnitData("210", 8, 0, 0, 1, 1, 0, 0, {"0"}, 1, "Island1"));
  Pick(b_);
  b_->OpenWindow();
  w_ = wm_->GetTyped<ProductionWindow>("ProductionWindow");
  ASSERT_EQ(w_->prodItems.size(), 9u);
  auto alpha = [](ProductionItem* i) { return i->gameObject()->GetComponent<eng::ui::Widget>()->alpha(); };
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(alpha(w_->prodItems[i]), i < 7 ? 0.f : 1.f) << i;
  RunSeconds(0.25);  // the first fades from 0.1 s on, the next 0.1 s after it
  EXPECT_GT(alpha(w_->prodItems[0]), 0.f);
  EXPECT_FLOAT_EQ(alpha(w_->prodItems[6]), 0.f);
  RunSeconds(1.2);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(alpha(w_->prodItems[i]), 1.f) << i;
}

TEST_F(ProductionWindowTest, FiveRecipesStandStillAndSixScroll) {
  struct Case {
    const char* sid;
    std::size_t items;
    bool scrolls;
  };
  for (const Case& c : {Case{"212", 5, false}, Case{"211", 6, true}, Case{"210", 9, true}}) {
    SCOPED_TRACE(c.sid);
    LoadIsland();
    b_ = Restore(UnitData(c.sid, 8, 0, 0, 1, 1, 0, 0, {"0"}, 1, "Island1"));
    Pick(b_);
    b_->OpenWindow();
    w_ = wm_->GetTyped<ProductionWindow>("ProductionWindow");
    ASSERT_EQ(w_->prodItems.size(), c.items);
    RunSeconds(0.2);
    auto* list = w_->scrollView->GetComponent<eng::ui::ScrollView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->enabled(), c.scrolls);
  }
}

TEST_F(ProductionWindowTest, TheFirstTapOnASlotForSaleSaysWhatTheSecondBuys) {
  Open(1);
  auto said = [] {
    for (TextMesh* t : eng::FindObjectsOfType<TextMesh>())
      if (t->text == ProductionQueueItem::TwoLines("flash:1449662214099")) return true;
    return false;
  };
  ASSERT_FALSE(said());
  w_->queueElements[1]->OpenSlotWarning();
  EXPECT_TRUE(said());
  EXPECT_EQ(b_->capacity, 1) << "only the second tap buys";
}

TEST(RecipeTip, ItCrossesTheSidesItLeavesAndAnEdgeOnTheBorderIsInside) {
  const eng::Rect screen{0, 0, 720, 1280};  // y grows downward
  struct Case {
    eng::Rect tip;
    int sides;
  };
  const Case cases[] = {
      {{10, 10, 200, 100}, 0},
      {{0, 0, 720, 1280}, 0},  // on every edge: inside
      {{600, 10, 200, 100}, Helper::Right},
      {{-1, 10, 200, 100}, Helper::Left},
      {{10, -5, 200, 100}, Helper::Top},
      {{10, 1200, 200, 100}, Helper::Bottom},
      {{600, -5, 200, 100}, Helper::Right | Helper::Top},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Helper::IsRectangleOut(screen, c.tip), c.sides) << c.tip.x << "," << c.tip.y;
}

TEST(RecipeTip, BelowTheItemItStandsLowerTheMoreItLists) {
  struct Case {
    float ingredients, lift;
  };
  for (const Case& c : {Case{0, 0.23f}, Case{2, 0.23f}, Case{3, 0.24f}, Case{4, 0.25f}, Case{5, 0.27f}, Case{8, 0.27f}})
    EXPECT_FLOAT_EQ(ProductionWindow::TipLift(c.ingredients), c.lift) << c.ingredients;
}

TEST_F(ProductionWindowTest, ATipThatLeavesTheScreenOnOneSideGoesToTheOtherAndGrowsIn) {
  Open(1);
  eng::GameObject* tip = w_->recipeTip;
  eng::ui::Sprite* back = w_->recipeTipBack;
  ASSERT_TRUE(tip && back);
  const TipEdges edges{-0.5f, 0.5f, 0.4f, -0.21f};
  struct Case {
    const char* name;
    eng::Vec2 screenAt;  // where the background's centre stands, in screen pixels
    bool moves;
    eng::Vec2 offset;
  };
  const eng::Vec2 start{9, 9};
  const Case cases[] = {
      {"inside", {360, 640}, false, start},
      {"out on the right", {740, 640}, true, {-0.5f, 9}},
      {"out on the left", {-20, 640}, true, {0.5f, 9}},
      {"out at the bottom", {360, 1300}, true, {9, 0.4f}},
      {"out at the top", {360, -20}, true, {9, -0.21f}},
      {"out at a corner", {740, -20}, false, start},
  };
  eng::ui::Root* root = back->root();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::Vec2 ui = root->ScreenToUi(c.screenAt);
    back->gameObject()->setPosition({ui.x, ui.y, 0});
    eng::Vec2 offset = start;
    EXPECT_EQ(KeepTipOnScreen(back, 1, edges, offset), c.moves);
    EXPECT_FLOAT_EQ(offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(offset.y, c.offset.y);
    offset = start;
    EXPECT_FALSE(KeepTipOnScreen(back, 0, edges, offset)) << "a hidden tip stays";
  }
}

TEST_F(ProductionWindowTest, ATapBesideThePanelClosesTheWindow) {
  Open(1);
  ASSERT_TRUE(w_->isShown());
  w_->dropArea->GetComponent<eng::ui::Button>()->onClick();  // over the building, below the panel
  EXPECT_FALSE(w_->isShown());
}

TEST_F(ProductionWindowTest, APressOnARecipesPictureOrTitleReachesItsItem) {
  Open(1);
  RunSeconds(1.5);  // the items have come in
  ProductionItem* item = Item("1001");
  ASSERT_NE(item, nullptr);
  eng::ui::Root* root = eng::ui::Root::all().front();
  for (eng::GameObject* part : {item->itemSprite->gameObject(), item->titleLabel->gameObject()}) {
    SCOPED_TRACE(part->name());
    const eng::Vec2 at = root->UiToScreen(eng::ui::Xform::of(part).pos);
    eng::GameObject* hit = eng::ui::Events::PickObject(at);
    EXPECT_EQ(hit, item->gameObject()) << (hit ? hit->name() : std::string("nothing"));
  }
}

}  // namespace
}  // namespace sky::test
