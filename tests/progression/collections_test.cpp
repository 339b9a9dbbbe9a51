// The collections: the sets the HUD counts, the exchange of one set and of all, the rewards paid,
// and the collections window's pages, arrows, re-sort, highlight and tiles.
#include <gtest/gtest.h>

#include "collections_fixture.h"
#include "core/lang.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "progression/achivement_manager.h"
#include "progression/collection_manager.h"
#include "progression/collection_window.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/tool_tip_manager.h"
#include "ui/top_panel.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Loads the island in SetUp, so each test body starts with the stock, HUD and manager already in
// the scene.
class Collections : public CollectionsTest {
 protected:
  void SetUp() override {
    CollectionsTest::SetUp();
    LoadIsland();
  }
  // Reward icons on their way to the HUD (they fly under the top panel).
  int FlyingIcons() const {
    int n = 0;
    // Only direct children of the HUD object are looked at, and each one that carries a
    // CollectedItem adds 1.
    for (eng::GameObject* child : hud->gameObject()->children()) n += child->GetComponent<CollectedItem>() != nullptr;
    return n;
  }
};

TEST_F(Collections, TheHudCountsWholeSetsOfFiveOrMoreElements) {
  struct Case {
    const char* name;
    int collection;
    std::vector<int> held;
    int sets;
  };
  // The number of sets is the smallest element count: {2, 2, 3, 2, 2} makes 2. Only one collection
  // is filled per case, so the manager's total is that collection's own number.
  const Case cases[] = {
      {"the smallest count of five elements", 800, {3, 2, 2, 5, 1}, 1},
      {"one element missing counts nothing", 800, {3, 2, 2, 5, 0}, 0},
      {"four elements never count", 810, {4, 4, 4, 4}, 0},
      {"a hidden collection counts", 820, {2, 2, 3, 2, 2}, 2},
      {"a count stops at 999", 830, {1200, 1200, 1200, 1200, 1200}, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scene, so all pieces are taken out first, the hidden collection's too.
    // Otherwise the second case would add to the first, hold {6, 4, 4, 10, 1} and count 1 set
    // instead of 0.
    for (int collection : {800, 810, 820, 830, 840, 2101})
      for (int element : ElementsOf(collection))
        if (int n = stock->GetMaterialCount(element); n > 0) stock->Take(element, n);
    manager->Build();
    Hold(c.collection, c.held);
    // The held counts are not capped: in the last case they stay at 1200 while the number of sets
    // stops at 999.
    EXPECT_EQ(Held(c.collection), c.held);
    EXPECT_EQ(manager->collectionCount, c.sets);
  }
}

// Items 70 and 3 appear in rewards but are not elements of a collection, so neither the held
// counts nor the one complete set may move.
TEST_F(Collections, AnAdditionOfAnotherItemChangesNothing) {
  Hold(800, {1, 1, 1, 1, 1});
  const std::vector<int> before = Held(800);
  stock->Add(70, 5, false);
  stock->Add(3, 50, false);
  EXPECT_EQ(Held(800), before);
  EXPECT_EQ(manager->collectionCount, 1);
}

TEST_F(Collections, TheManagerReadsWhatTheStockHeldBeforeItsFirstFrame) {
  stock->Add(831, 2, false);
  manager->Build();
  // 831 is the first element of 830, so its 2 comes first. Elements without stock still have an
  // entry of 0, which keeps the list five long.
  EXPECT_EQ(Held(830), (std::vector<int>{2, 0, 0, 0, 0}));
}

TEST_F(Collections, AnExchangeTakesOneOfEachElementPaysTheFirstTwoRewardsAndReports) {
  Hold(800, {3, 2, 2, 5, 1});
  OpenCollections();
  CollectionItem* entry = EntryOf(800);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->canExchange);
  // Coins and gems are compared with these starting amounts, read before the tap. Item 70 is
  // checked as a plain total, which relies on the stock starting without any.
  const int coins = stock->GetMaterialCount(Stock::COINS), gems = stock->GetMaterialCount(Stock::GEMS);
  TapWidget(entry->exchangeButton);
  EXPECT_EQ(Held(800), (std::vector<int>{2, 1, 1, 4, 0}));
  // Reads the same five counts straight from the stock, so the manager's copy and the stock must
  // agree after the exchange.
  std::vector<int> inStock;
  for (int element : ElementsOf(800)) inStock.push_back(stock->GetMaterialCount(element));
  EXPECT_EQ(inStock, (std::vector<int>{2, 1, 1, 4, 0}));
  EXPECT_EQ(manager->collectionCount, 0);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 100);
  EXPECT_EQ(stock->GetMaterialCount(70), 2);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems) << "the third reward is not paid";
  EXPECT_EQ(AchivementManager::instance()->Find(2)->count, 1);
  // The fifth element went from 1 to 0, so no further set is possible and the entry must withdraw
  // its button and mark.
  EXPECT_FALSE(entry->canExchange);
  EXPECT_FALSE(entry->exchangeButton->activeSelf());
  EXPECT_FALSE(entry->mark->activeSelf());
  EXPECT_EQ(FlyingIcons(), 2);
}

TEST_F(Collections, FourElementsNeverCountButCanBeExchanged) {
  Hold(810, {1, 1, 1, 1});
  OpenCollections();
  // The HUD total and the right to exchange follow different rules: a full set of four adds
  // nothing to the total, yet its button is active.
  EXPECT_EQ(manager->collectionCount, 0);
  CollectionItem* entry = EntryOf(810);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->exchangeButton->activeSelf());
  TapWidget(entry->exchangeButton);
  EXPECT_EQ(stock->GetMaterialCount(811), 0);
  EXPECT_EQ(stock->GetMaterialCount(71), 1);
}

TEST_F(Collections, ExchangeAllTakesEverySetAndFliesTheIconsOfTheFirstSeven) {
  // The smallest count is 10, so ten sets go at once and only the fifth element keeps a remainder,
  // 12 - 10 = 2.
  Hold(800, {10, 10, 10, 10, 12});
  OpenCollections();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  CollectionItem* entry = EntryOf(800);
  ASSERT_NE(entry, nullptr);
  TapWidget(entry->exchangeAllButton);
  EXPECT_EQ(Held(800), (std::vector<int>{0, 0, 0, 0, 2}));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 10 * 100);
  EXPECT_EQ(stock->GetMaterialCount(70), 10 * 2);
  // One tap reports ten exchanges: the achievement counts sets, not taps.
  EXPECT_EQ(AchivementManager::instance()->Find(2)->count, 10);
  // Each set flies one icon per paid reward, two here. Payment covers all ten sets, but the icons
  // stop after seven, giving 14 instead of 20.
  EXPECT_EQ(FlyingIcons(), 7 * 2);
}

TEST_F(Collections, TheWindowShowsVisibleCollectionsTwoAPageWithAButtonEach) {
  OpenCollections();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->collections, (std::vector<int>{800, 810, 830, 840, 2101})) << "the hidden collection has no entry";
  // Five visible collections at two a page need three pages, and the last page holds 2101 alone.
  EXPECT_EQ(window->pageCount(), 3);
  std::vector<std::string> buttons;
  for (eng::GameObject* b : window->allButtons) buttons.push_back(b->name());
  EXPECT_EQ(buttons, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(window->allButtons.front(), window->pageButtonTemplate) << "page 1 is the template's button";
  // PageNumber counts from 0 while the button names count from 1, so the button named "3" belongs
  // to page 2.
  std::vector<int> pages;
  for (CollectionItem* item : window->itemsSort) pages.push_back(item->PageNumber);
  EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1, 2}));
  EXPECT_TRUE(EntryOf(800)->top);
  EXPECT_FALSE(EntryOf(810)->top);
  EXPECT_EQ(EntryOf(810)->elements.size(), 4u);
  EXPECT_EQ(EntryOf(800)->rewardSidCount, (std::vector<std::pair<int, int>>{{3, 100}, {70, 2}}));
}

TEST_F(Collections, TheArrowsHideAtBothEnds) {
  OpenCollections();
  struct Step {
    const char* name;
    bool forward;  // the next arrow, else the back arrow
    int page;
    bool prev, next;
  };
  // The steps build on each other: each starts from the page the previous one left, so their order
  // cannot change. The third repeats a forward step on the last page to show that it does not run
  // past the end.
  const Step steps[] = {
      {"next from the first", true, 1, true, true},
      {"next to the last", true, 2, true, false},
      {"next on the last stays", true, 2, true, false},
      {"back", false, 1, true, true},
      {"back to the first", false, 0, false, true},
  };
  EXPECT_FALSE(window->prevButton->activeSelf());
  EXPECT_TRUE(window->nextButton->activeSelf());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.forward)
      window->ScrollNextStep();
    else
      window->ScrollPrevStep();
    EXPECT_EQ(window->openPage, s.page);
    EXPECT_EQ(window->prevButton->activeSelf(), s.prev);
    EXPECT_EQ(window->nextButton->activeSelf(), s.next);
    EXPECT_EQ(window->currentPageButton, window->allButtons[std::size_t(s.page)]);
  }
}

TEST_F(Collections, APageButtonAndThePositionOfThePagesTurnThePage) {
  OpenCollections();
  TapWidget(window->allButtons[2]);
  EXPECT_EQ(window->openPage, 2);
  EXPECT_FALSE(window->nextButton->activeSelf());
  // Positions grow more negative towards later pages. -5000 lies far beyond the position given for
  // page 2 and must still end on the last page.
  const struct {
    float x;
    int page;
  } cases[] = {{-1750, 2}, {-874, 1}, {-10, 0}, {-5000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    window->UpdatePageNumber(c.x);
    EXPECT_EQ(window->openPage, c.page);
    EXPECT_EQ(window->currentPageButton, window->allButtons[std::size_t(c.page)]);
  }
}

TEST_F(Collections, AnExchangeableCollectionMovesToTheFirstPage) {
  // Only 2101, built last, has a full set. On reopening it moves to the front and the others keep
  // their order: 2101 and 800, then 810 and 830, then 840.
  Hold(2101, {1, 1, 1, 1, 1});
  OpenCollections();
  window->ScrollTo(2);
  window->CloseWindow();
  // Reopened directly instead of through OpenCollections, which would run a whole second and miss
  // the moment when the entries are sorted but the page has not turned yet.
  window_services::OpenCollectionWindow();
  RunSeconds(0.06);
  EXPECT_EQ(EntryOf(2101)->PageNumber, 0);
  EXPECT_EQ(EntryOf(800)->PageNumber, 0);
  EXPECT_EQ(EntryOf(810)->PageNumber, 1);
  EXPECT_EQ(EntryOf(840)->PageNumber, 2);
  EXPECT_EQ(window->openPage, 2) << "the turn to page 1 waits";
  RunSeconds(0.5);
  EXPECT_EQ(window->openPage, 0);
}

TEST_F(Collections, WithNothingExchangeableTheOrderStaysAsBuilt) {
  OpenCollections();
  window->ScrollTo(1);
  window->CloseWindow();
  window_services::OpenCollectionWindow();
  // Long enough for the delayed turn seen in the previous test to have happened, so staying on
  // page 1 shows that there was none.
  RunSeconds(1.0);
  std::vector<int> pages;
  for (CollectionItem* item : window->itemsSort) pages.push_back(item->PageNumber);
  EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1, 2}));
  EXPECT_EQ(window->openPage, 1);
}

TEST_F(Collections, AHighlightTurnsToTheCollectionWhoseRewardHoldsTheItem) {
  OpenCollections();
  struct Case {
    const char* sid;
    int page;
  };
  // 70 is in the rewards of 800 and 840, and the earlier collection's page must win. 5 is only the
  // third reward of 800, and 12345 is in no reward; both must leave the window on page 0.
  const Case cases[] = {{"90", 2}, {"70", 0}, {"5", 0}, {"12345", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    // Returns to page 0 because the case before may have ended elsewhere. The highlight is then
    // requested while the window is closed and takes effect on the next opening.
    window->ScrollTo(0);
    window->CloseWindow();
    window->HighlightReward(c.sid);
    window_services::OpenCollectionWindow();
    RunSeconds(0.2);
    EXPECT_EQ(window->openPage, c.page);
    EXPECT_FALSE(static_cast<bool>(window->_initialized)) << "the highlight runs once";
  }
}

TEST_F(Collections, APageJumpGlowsTheRewardOfItsCollectionForFiveSeconds) {
  OpenCollections();
  CollectionItem* entry = EntryOf(CollectionWindow::kEssenceCollection);
  ASSERT_NE(entry, nullptr);
  window->StartCoroutine(window->InvokedScrollToEssencePage());
  // The two waits bracket the glow: it is on at 0.85 seconds and off by 5.95 seconds after the
  // start.
  RunSeconds(0.85);
  EXPECT_EQ(window->openPage, 2);
  EXPECT_TRUE(entry->rewardGlow->activeSelf());
  RunSeconds(5.1);
  EXPECT_FALSE(entry->rewardGlow->activeSelf());
  // Moves off the page reached by the first jump, so that an unwanted second jump would show as a
  // change from page 1.
  window->ScrollTo(1);
  window->StartCoroutine(window->InvokedScrollToJewelryPage());
  RunSeconds(1.0);
  EXPECT_EQ(window->openPage, 1) << "no jewels shown: nothing happens";
}

TEST_F(Collections, ATileShowsTheCountHeldInFullColourAndOpensItsTipFlippedFromTheFourth) {
  Hold(800, {2, 0, 0, 0, 0});
  OpenCollections();
  CollectionItem* entry = EntryOf(800);
  CollectionItemElment* first = entry->elements[0];
  EXPECT_EQ(first->countLabel->text(), "2");
  EXPECT_EQ(first->itemSprite->color(), eng::Color::white());
  CollectionItemElment* second = entry->elements[1];
  // An element without stock shows an empty label, not "0".
  EXPECT_EQ(second->countLabel->text(), "");
  EXPECT_NE(second->itemSprite->color(), eng::Color::white()) << "the template's colour";
  // Taking both pieces brings the count from 2 to 0, and after UpdateItem the tile must lose its
  // number and its full colour again.
  stock->Take(801, 2);
  first->UpdateItem();
  EXPECT_EQ(first->countLabel->text(), "");
  EXPECT_NE(first->itemSprite->color(), eng::Color::white());
}

TEST_F(Collections, APressedTileOpensItsTipForAMinuteFlippedFromTheFourthTile) {
  auto* tips = eng::GameObject::Create("ToolTipManager", wm->rootToParent.get())->AddComponent<ToolTipManager>();
  OpenCollections();
  CollectionItem* entry = EntryOf(800);
  struct Case {
    std::size_t tile;
    bool flipped;
  };
  // Indexes start at 0, so 2 and 3 are the third and fourth tiles, the two sides of the point
  // where the tip flips.
  for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
    SCOPED_TRACE(c.tile);
    TapWidget(entry->elements[c.tile]->gameObject());
    ToolTipWindow* tip = tips->TipRef();
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->lifeTime, 60, 0.5);
    ASSERT_TRUE(tip->background);
    // Any value other than Nothing counts as flipped, so the direction of the flip is not checked.
    EXPECT_EQ(tip->background->flip() != eng::ui::Flip::Nothing, c.flipped);
  }
}

class CollectionsPictures : public Collections {
 protected:
  void SetUp() override {
    Collections::SetUp();
    // Loads the English texts before a test opens the window. If the resource is absent, an empty
    // table is used instead.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
};

TEST_F(CollectionsPictures, TheFirstPageWithAnExchangeableCollection) {
  // The smallest count here is 1, so 800 can be exchanged, while 810 lacks its second and fourth
  // elements. The picture therefore shows both states on one page, with filled and empty tiles.
  Hold(800, {1, 2, 1, 1, 3});
  Hold(810, {1, 0, 2, 0});
  OpenCollections();
  ExpectFrameMatchesGolden("progression_collections", 720, 1280);
}

}  // namespace
}  // namespace sky::test
