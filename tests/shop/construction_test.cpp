// The construction window takes a level's needs and starts the unit's construction; its bubble counts
// down against the server clock and pays the level's reward on a tap.
#include <gtest/gtest.h>

#include <limits>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "offers/bank_windows.h"
#include "offers/purchase_window.h"
#include <boost/json.hpp>
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/action_universal_window.h"
#include "shop/construct_window.h"
#include "shop/construction_item.h"
#include "shop/shop_widgets.h"
#include "engine/tween/widget_tween.h"
#include "shop_fixture.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "tutorial/arrow_ui_tip.h"
#include "units/building.h"
#include "units/single_window.h"
#include "world/treasure_flight_window.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

// Each test runs on a freshly loaded island. The helpers return the live window or bubble, so a
// test can read their fields and call their handlers directly instead of sending touches.
class ConstructionTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    LoadIsland();
  }
  // Opens the construction window for B the way a tap on it does, and lets it fill.
  ConstructWindow* Open(Building* b) {
    // The picked unit is set before the window opens, so it is already in place when the window
    // fills during the two frames below.
    app->pickedUnit = b->gameObject();
    b->OpenWindow();
    RunFrames(2);
    auto* w = wm->GetTyped<ConstructWindow>("ConstructWindow");
    // gtest's ASSERT macros need a void function, so this only records a failure and may still
    // return null. Callers that dereference the result check it themselves. On failure the message
    // names the first window that did open.
    EXPECT_TRUE(w && w->isShown()) << (wm->openWindows.empty() ? "" : wm->openWindows[0]->name());
    return w;
  }
  // Appends to the free list without clearing it, so a caller that needs an exact count clears the
  // list first.
  void FreeWorkers(int n) {
    for (int i = 0; i < n; ++i)
      uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
  }
  // Null while the building has no bubble, which the tests use as the sign that no construction
  // has started.
  ConstructConfirm* Bubble(Building* b) { return b->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
};

// Every failing case is exactly one unit short of a single entry, so each requirement is shown to
// block the start by itself: 1 board of 2, 9 coins of 10, 0 workers of 1.
TEST_F(ConstructionTest, ThePressStartsNothingWhileTheStockLacksAnyEntry) {
  struct Case {
    const char* name;
    int boards, coins, workers;
    bool starts;
  };
  const Case cases[] = {
      {"everything held", 2, 10, 1, true},
      {"one board short", 1, 10, 1, false},
      {"coins short", 2, 9, 1, false},
      {"no free worker", 2, 10, 0, false},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stock is set again for each case because a successful start spends it: the first case
    // leaves 0 boards and 0 coins.
    stock->SetStockValue(50, c.boards);
    stock->SetStockValue(3, c.coins);
    uc->freeFurry.clear();
    FreeWorkers(c.workers);
    // A new id for each case (11 to 14) gives a building with its own record, so an upgrade
    // started earlier cannot leak into the next case.
    Building* b = PlaceBuilding(++id, 0);
    ConstructWindow* w = Open(b);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->citems.size(), 1u) << "coins and workers are counters, not rows";
    EXPECT_EQ(w->upgradeBttnActive, c.starts);
    int punched = 0;
    // The event is static and outlives the loop body, while the handler captures a local by
    // reference. It has to be removed before the iteration ends, or a later press would write to a
    // dead variable.
    const eng::EventToken t = ConstructWindow::InactiveButtonClick().Add([&] { ++punched; });
    w->Click();
    ConstructWindow::InactiveButtonClick().Remove(t);
    RunFrames(1);
    EXPECT_EQ(punched, c.starts ? 0 : 1);
    EXPECT_EQ(stock->GetMaterialCount(50), c.starts ? 0 : c.boards);
    EXPECT_EQ(stock->GetMaterialCount(3), c.starts ? 0 : c.coins);
    // The level's "req" time is 60 s, so the finish is stored as an absolute server time. 0 means
    // nothing is under construction.
    EXPECT_EQ(b->upgrade, c.starts ? Now() + 60 : 0);
    EXPECT_EQ(Bubble(b) != nullptr, c.starts);
    // A start may already have closed the window, so it is closed here only if still shown. The
    // next case needs an empty window list.
    if (w->isShown()) w->CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(wm->openWindows.empty());
  }
}

// The total is 5 + 2 boards * 3 gems = 11, so 20 gems become 9. The bubble is ready without any
// wait, and the tap on it raises level 0 to 1 and pays 5 experience.
TEST_F(ConstructionTest, TheGemShortcutPaysGemsAndIsReadyAtOnce) {
  stock->SetStockValue(5, 20);
  Building* b = PlaceBuilding(20, 0);
  ConstructWindow* w = Open(b);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->rubiesNeed, 5 + 2 * 3) << "5 plus each row's full need at its piece price";
  EXPECT_EQ(stock->GetMaterialCount(5), 20);
  // The coins are compared with what was held before the purchase, so the check does not depend on
  // the starting amount.
  const int coins = stock->GetMaterialCount(3);
  w->BuyPerRubies();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(5), 9);
  EXPECT_EQ(stock->GetMaterialCount(3), coins) << "nothing else is taken";
  ASSERT_TRUE(Bubble(b));
  EXPECT_TRUE(Bubble(b)->ready);
  Bubble(b)->MouseUp();
  RunFrames(1);
  EXPECT_EQ(b->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(4), 5) << "the level's reward";
}

// 10 gems are one short of the price of 11. The purchase must stop before it touches the gems or
// sets a finish time.
TEST_F(ConstructionTest, TooFewGemsOpensTheBankAndTakesNothing) {
  stock->SetStockValue(5, 10);
  Building* b = PlaceBuilding(21, 0);
  ConstructWindow* w = Open(b);
  // The special bank counts its openings, so the test compares with the count before the press
  // rather than with a fixed number.
  const int banks = BankWindowSpecial::instance()->opened;
  w->BuyPerRubies();
  EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1);
  RunFrames(3);  // the special bank hands over
  BankWindow* bank = BankWindow::instance();
  ASSERT_TRUE(bank && bank->isShown()) << "the full bank opens";
  EXPECT_EQ(bank->currentView, "gems");
  bank->CloseWindow();
  EXPECT_EQ(stock->GetMaterialCount(5), 10);
  EXPECT_EQ(b->upgrade, 0);
}

// A building at level 1 builds towards level 2, which takes 4 of item 51 at price "0". Zero means
// not for sale, so both the window's shortcut and the row's own button are hidden instead of
// offering the goods for nothing.
TEST_F(ConstructionTest, AnItemWhoseFirstPriceIsZeroHidesTheGemShortcut) {
  Building* b = PlaceBuilding(22, 1);
  b->openProductLevel = 2;  // level 2 is still a construction stage here
  ConstructWindow* w = Open(b);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Button2->activeSelf());
  ASSERT_EQ(w->citems.size(), 1u);
  EXPECT_EQ(w->citems[0]->BuyPrice(), 0);
  EXPECT_FALSE(w->citems[0]->buyButton->activeSelf());
}

// With 1 of 2 boards held, one is missing at 3 gems: 10 gems become 7 and the boards reach 2. The
// row then has nothing left to buy and hides its button.
TEST_F(ConstructionTest, ARowBuysItsMissingPiecesForGems) {
  stock->SetStockValue(50, 1);
  stock->SetStockValue(5, 10);
  Building* b = PlaceBuilding(23, 0);
  ConstructWindow* w = Open(b);
  ASSERT_EQ(w->citems.size(), 1u);
  ConstructionItem* row = w->citems[0];
  EXPECT_TRUE(row->buyButton->activeSelf());
  row->BuyMaterials();
  EXPECT_EQ(stock->GetMaterialCount(5), 7);
  EXPECT_EQ(stock->GetMaterialCount(50), 2);
  EXPECT_FALSE(row->buyButton->activeSelf());
}

// The missing count must come from the stock at the press, not from the moment the row was drawn.
// Using the drawn state, 1 of 2, would charge 3 gems even when 5 boards are already held.
TEST_F(ConstructionTest, ARowPressedAfterItsGoodsArrivedBuysOnlyWhatIsStillMissing) {
  struct Case {
    const char* name;
    int arrived;  // boards held at the press; the row was drawn with 1 of 2
    int gems, boards;
  };
  const Case cases[] = {
      {"more than needed arrived: nothing is bought", 5, 10, 5},
      {"exactly the need arrived: nothing is bought", 2, 10, 2},
      {"still one short: one is bought", 1, 7, 2},
  };
  int id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->SetStockValue(50, 1);
    stock->SetStockValue(5, 10);
    ConstructWindow* w = Open(PlaceBuilding(++id, 0));
    ASSERT_EQ(w->citems.size(), 1u);
    ConstructionItem* row = w->citems[0];
    // Changes the stock after the row was drawn, which makes the drawn count out of date before
    // the press.
    stock->SetStockValue(50, c.arrived);
    row->BuyMaterials();
    EXPECT_EQ(stock->GetMaterialCount(5), c.gems);
    EXPECT_EQ(stock->GetMaterialCount(50), c.boards);
    // The label shows the real stock even when it exceeds the need, such as "5/2", and the button
    // is gone in all three cases.
    EXPECT_EQ(row->haveNeedCountLabel->text(), std::to_string(c.boards) + "/2");
    EXPECT_FALSE(row->buyButton->activeSelf());
    w->CloseWindow();
    RunFrames(1);
  }
}

// In 32 bits, 2 * 2^30 wraps to -2^31 and 2 * (2^31 - 1) wraps to -2. Either negative total would
// look affordable with 10 gems, so the total must be computed in a wider type.
TEST_F(ConstructionTest, APriceThatWouldWrapIn32BitsIsNeverAGift) {
  // A server's price list can price a piece near the integer limit: two pieces must cost that twice.
  int id = 60;
  for (const int price : {1 << 30, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(price);
    // With no boards held both pieces are missing, so the price really is multiplied by two.
    stock->SetStockValue(50, 0);
    stock->SetStockValue(5, 10);
    ConstructWindow* w = Open(PlaceBuilding(++id, 0));
    ASSERT_EQ(w->citems.size(), 1u);
    ConstructionItem* row = w->citems[0];
    // The price is replaced on the row itself, after the window has filled it from the
    // configuration's 3 gems.
    row->buyPrice = price;
    const int banks = BankWindowSpecial::instance()->opened;
    row->BuyMaterials();
    EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1) << "the gems held cannot pay it";
    EXPECT_EQ(stock->GetMaterialCount(5), 10);
    EXPECT_EQ(stock->GetMaterialCount(50), 0);
    w->CloseWindow();
    // The special bank needs a few frames to hand over to the full bank, which is then closed so
    // it does not cover the next case's window.
    RunFrames(3);
    if (BankWindow* bank = BankWindow::instance(); bank && bank->isShown()) bank->CloseWindow();
    RunFrames(1);
  }
}

// The highlight drives three things together: the flag, the particles and the scale tween. Going
// from on to off shows that switching it off stops the effects too.
TEST_F(ConstructionTest, ARowsBuyButtonShinesAndPulsesWhileLit) {
  stock->SetStockValue(50, 1);
  ConstructWindow* w = Open(PlaceBuilding(30, 0));
  ASSERT_EQ(w->citems.size(), 1u);
  auto* button = w->citems[0]->buyButton->GetComponent<BuyButton>();
  ASSERT_TRUE(button);
  auto* pulse = button->GetComponent<eng::ui::TweenScale>();
  ASSERT_TRUE(pulse);
  for (const bool light : {true, false}) {
    SCOPED_TRACE(light);
    button->HightLight(light);
    EXPECT_EQ(button->IsHighlight(), light);
    EXPECT_EQ(button->buyButtonParticles->activeSelf(), light);
    EXPECT_EQ(pulse->enabled(), light);
  }
}

TEST_F(ConstructionTest, ShortRowsPunchWhenAnyPayingWindowsGreyButtonIsPressed) {
  struct Case {
    const char* window;
    // A pointer to a static accessor that returns a reference, so one loop can raise the event of
    // each window class without creating that window.
    eng::Event<>& (*event)();
  };
  const Case cases[] = {{"construction", &ConstructWindow::InactiveButtonClick},
                        {"action", &ActionUniversalWindow::InactiveButtonClick},
                        {"single construction", &SingleWindow::InactiveButtonClick},
                        {"treasure flight", &TreasureFlightWindow::InactiveButtonClick}};
  stock->SetStockValue(50, 1);
  ConstructWindow* w = Open(PlaceBuilding(31, 0));
  ASSERT_EQ(w->citems.size(), 1u);
  ConstructionItem* shortRow = w->citems[0];
  // The window has a single short row, so a second one with 9 of 4 held is added to the same grid.
  // It hears the same events but must not glow.
  ConstructionItem* enoughRow = ConstructionItem::Create(w->rowsGrid.get());
  enoughRow->Initialization(51, "9/4", 4, true, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // Both glows are cleared before each event, otherwise a glow left by the previous window would
    // let the next case pass.
    shortRow->OffShine();
    enoughRow->OffShine();
    c.event().Invoke();
    EXPECT_TRUE(shortRow->glow->activeSelf());
    EXPECT_FALSE(enoughRow->glow->activeSelf());
  }
}

TEST_F(ConstructionTest, TheFirstShortRowGetsTheTopPanelsHelpArrow) {
  LoadIsland(true);
  // The stored count outlives a window, so it is deleted to make this the first window with
  // missing materials.
  eng::Prefs::DeleteKey(ConstructWindow::STORE_COUNT_KEY);
  stock->SetStockValue(50, 1);
  ConstructWindow* w = Open(PlaceBuilding(32, 0));
  ASSERT_EQ(w->citems.size(), 1u);
  Tip* arrow = w->citems[0]->arrowTip.get();
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->GetComponent<ArrowUITip>());
  EXPECT_EQ(arrow->gameObject()->parent()->name(), ConstructionItem::SEARCHED_NAME) << "on the search button";
  EXPECT_TRUE(ConstructionItem::arrowed);
  // The shared flag keeps other rows from showing an arrow. Running just past its time shows that
  // the flag is released while this row's arrow remains.
  RunSeconds(ConstructionItem::ARROW_TIME + 0.1);
  EXPECT_FALSE(ConstructionItem::arrowed) << "another row may show it after 3 s";
  EXPECT_TRUE(w->citems[0]->arrowTip) << "the arrow itself stays with its row";
}

// Nothing is bought between the two openings, so both find boards missing: the first stores 2 and
// the second raises it to 3.
TEST_F(ConstructionTest, MissingMaterialWindowsCountUpForTheHelpArrow) {
  Building* b = PlaceBuilding(24, 0);
  for (int i = 0; i < 2; ++i) {
    ConstructWindow* w = Open(b);
    w->CloseWindow();
    RunFrames(1);
  }
  EXPECT_EQ(eng::Prefs::GetInt(ConstructWindow::STORE_COUNT_KEY), 3) << "the first such window stores 2";
}

// ---- The bubble ----

TEST_F(ConstructionTest, TheBubbleAcrossAServerClockResyncAndAClosedGame) {
  struct Case {
    const char* name;
    int finishIn;     // seconds from now
    int resyncShift;  // the clock moves by this 10 s in (0: no re-sync)
    int readyAfter;   // seconds after which the bubble is ready
  };
  const Case cases[] = {
      {"finished while the game was closed", -30, 0, 0},
      {"finishes right now", 0, 0, 0},
      {"one second ahead", 1, 0, 1},
      {"a minute, no re-sync", 60, 0, 60},
      {"the clock jumps past the finish", 60, 100, 11},
      {"the clock moves back 20 s", 60, -20, 80},
  };
  int id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case moved the clock, so each one starts again from the same time.
    SetNow(kT0);
    Building* b = PlaceBuilding(++id, 0);
    auto* go = eng::GameObject::Create("ConstructConfirm", b->gameObject());
    auto* bubble = go->AddComponent<ConstructConfirm>();
    // The start is always 60 s before the finish, so only the finish differs between cases. With
    // finishIn = -30 the span runs from 90 s to 30 s ago and is ready at once.
    bubble->Initialization(kT0 + c.finishIn - 60, kT0 + c.finishIn);
    int elapsed = 0;
    auto step = [&] {
      RunSeconds(1);  // the clock ticks on by itself
      ++elapsed;
      if (c.resyncShift && elapsed == 10) {
        // The clock moves before the event is raised, so listeners read the new time. A shift of
        // 100 at 10 s puts the clock at 110, past the finish at 60, and the next step completes
        // it. A shift of -20 leaves 70 s to go, so it completes at 80.
        SetNow(Now() + c.resyncShift);
        UnixTime::OnServerTimeSync().Invoke();
        if (c.resyncShift > 0) { EXPECT_FALSE(bubble->ready) << "a re-sync never completes the bubble itself"; }
      }
    };
    if (c.readyAfter == 0) {
      EXPECT_TRUE(bubble->ready);
    } else {
      // The countdown's steps and the re-sync fall within one second of each other.
      while (elapsed < c.readyAfter - 2) step();
      // Checked two seconds early to allow for the timing slack. For the one-second case the loop
      // above does not run, so this looks at the bubble before any step.
      EXPECT_FALSE(bubble->ready) << "still counting at " << elapsed;
      while (elapsed < c.readyAfter) step();
      RunFrames(2);
      EXPECT_TRUE(bubble->ready) << "ready at " << elapsed;
    }
    // The bubble is a child of the building and goes with it.
    eng::Destroy(b->gameObject());
    RunFrames(1);
  }
}

// Rewards are listed by current level and "rew" has only entry 0, so a building at level 1 finds
// none. The tap must neither raise the level nor remove the bubble.
TEST_F(ConstructionTest, ALevelWithoutARewardEntryIgnoresTheTap) {
  Building* b = PlaceBuilding(40, 1);
  auto* bubble = eng::GameObject::Create("ConstructConfirm", b->gameObject())->AddComponent<ConstructConfirm>();
  // Start and finish are both now, so the bubble is ready and the tap is not refused for being
  // early.
  bubble->Initialization(Now(), Now());
  bubble->MouseUp();
  bubble->MouseUp();  // logged once
  RunFrames(1);
  EXPECT_EQ(b->unitLevel, 1);
  EXPECT_TRUE(Bubble(b)) << "the bubble waits for the configuration";
}

TEST_F(ConstructionTest, WorkersOnAUnitWithoutADenAreSkippedAndTheRestIsPaid) {
  // Level 0's reward becomes experience and two workers.
  Building* b = PlaceBuilding(41, 0);
  // The configuration is handed out as const. The cast lets the test replace the reward in place,
  // and this has to happen before the tap that pays it.
  boost::json::value* storage = const_cast<boost::json::value*>(App::GetJsonData("storage"));
  (*storage).as_object()["200"].as_object()["devel"].as_object()["rew"] =
      boost::json::array{boost::json::object{{"4", "5"}, {"164", "2"}}};
  auto* bubble = eng::GameObject::Create("ConstructConfirm", b->gameObject())->AddComponent<ConstructConfirm>();
  bubble->Initialization(Now(), Now());
  bubble->MouseUp();
  RunFrames(1);
  EXPECT_EQ(b->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(4), 5);
  // The workers are not put into the stock as a plain count either; only the experience arrives.
  EXPECT_EQ(stock->GetMaterialCount(164), 0);

}

}  // namespace
}  // namespace sky::test
