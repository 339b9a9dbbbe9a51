// The item sale window (pages of items with their limits per sale, the purchase record "newSale")
// and the sets window (pages of sets with page buttons, the countdown, buying on the home island
// and on a treasure island, the decor form); and both windows' looks against the stored pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offer_scene.h"
#include "offers/offer_windows.h"
#include "offers/sales_manager.h"
#include "offers/sales_sets_window.h"
#include "offers/sales_window.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "support/recording_camera_control.h"
#include "support/ui_tap.h"
#include "ui/hold_window.h"
#include "ui/hud.h"
#include "ui/paginator_scroll.h"
#include "ui/sharp_scroll.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
// Declared by hand because the fixture calls these registration functions directly.
// RegisterHudComponents, called beside them in SetUp, already has its declaration from an included
// header.
void RegisterWindowComponents();
void RegisterStockComponents();
void RegisterSyncComponents();
}  // namespace sky

namespace sky::test {
namespace {

namespace json = boost::json;

// The instant handed to the scene's clock. Offer start times are written relative to it, so the
// expected end times and remaining hours are exact and do not depend on the machine's clock.
constexpr std::int64_t kSalesNow = 1'700'000'000;

// Goods with regular gem prices; sale "501" of six items, "502" of three; sets offers of six,
// three and nine sets, one set of currencies only; a "sales" offer in the decor form.
constexpr const char* kSalesConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "4": {"type": "Material", "preview": "experience"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "10": {"type": "Material", "preview": "wheat", "title": "Wheat", "price": {"5": "1"}},
    "21": {"type": "Material", "preview": "bread", "title": "Bread", "description": "Fresh", "price": {"5": "2"}},
    "40": {"type": "Material", "preview": "apple", "title": "Apple", "price": {"5": "3"}},
    "41": {"type": "Material", "preview": "apple_pie", "title": "Pie", "price": {"5": 4}},
    "50": {"type": "Material", "preview": "wood", "title": "Wood"},
    "60": {"type": "Material", "preview": "cheese", "title": "Cheese", "price": {"5": "5"}},
    "70": {"type": "Material", "preview": "plank", "title": "Plank", "price": {"5": "2"}}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "sales": {
    "501": {"image": "SaleMerchant", "duration": "100", "items": {
      "21": {"count": "5", "price": "6", "maxCount": "3"}, "41": {"count": "2", "price": "50", "maxCount": "1"},
      "60": {"count": "1", "price": "4", "maxCount": "3"}, "70": {"count": "10", "price": "9", "maxCount": "1"},
      "10": {"count": "3", "price": "2", "maxCount": "3"}, "40": {"count": "1", "price": "1", "maxCount": "3"}}},
    "502": {"image": "SaleMerchant", "duration": "100", "items": {
      "21": {"count": "1", "price": "1", "maxCount": "3"}, "41": {"count": "1", "price": "1", "maxCount": "3"},
      "60": {"count": "1", "price": "1", "maxCount": "3"}}},
    "503": {"duration": "30", "items": {"21": "7", "50": "3"}, "iorder": {"50": "1", "21": "2"}}
  },
  "bulks": {
    "601": {"duration": "100", "items": {"1": "1", "2": "1", "3": "1", "4": "1", "5": "1", "6": "1"},
            "iorder": {"6": "1", "1": "2", "2": "3", "3": "4", "4": "5", "5": "6"}},
    "602": {"duration": "26", "items": {"1": "1", "2": "1", "6": "1"}, "iorder": {"1": "1", "2": "2", "6": "3"}},
    "603": {"duration": "100", "items": {"1": "1", "2": "1", "3": "1", "4": "1", "5": "1", "6": "1", "7": "1",
                                         "8": "1", "9": "1"},
            "iorder": {"1": "1", "2": "2", "3": "3", "4": "4", "5": "5", "6": "6", "7": "7", "8": "8", "9": "9"}}
  },
  "bulkset": {
    "1": {"price_new": "15", "price_old": "25", "items": {"10": "22", "40": "10"}},
    "2": {"price_new": "30", "price_old": "50", "items": {"50": "10"}},
    "3": {"price_new": "5", "price_old": "9", "items": {"21": "1"}},
    "4": {"price_new": "5", "price_old": "9", "items": {"21": "1"}},
    "5": {"price_new": "5", "price_old": "9", "items": {"21": "1"}},
    "6": {"price_new": "20", "price_old": "40", "items": {"3": "100", "2": "5"}},
    "7": {"price_new": "5", "price_old": "9", "items": {"21": "1"}},
    "8": {"price_new": "5", "price_old": "9", "items": {"21": "1"}},
    "9": {"price_new": "5", "price_old": "9", "items": {"21": "1"}}
  }
})";

// Shared fixture for both windows. A test calls Load first, then opens a window with OpenSale, or
// with StartOffer followed by OpenSets. The pointers at the bottom stay null until the scene is
// built (clock, wm) and Load has run (sales), so no helper that uses them may run earlier.
class SalesWindowsTest : public IslandTest {
 protected:
  SalesWindowsTest() : IslandTest(kSalesConfig) {}
  // The base set-up runs first, then the component registrations, then the English texts that the
  // label checks compare against. The bank's last currency and the "newSale" preference live
  // outside the fixture object, so they are cleared here; otherwise one test's purchases would
  // count against the limits in the next.
  void SetUp() override {
    IslandTest::SetUp();
    RegisterWindowComponents();
    RegisterHudComponents();
    RegisterStockComponents();
    RegisterSyncComponents();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    StatisticsCollector::instance()->CreateNewStatLog();
    BankWindowSpecial::instance()->lastCurrency.clear();
    eng::Prefs::DeleteKey("newSale");
  }
  // Keeps the clock and the window manager of the offer scene: the countdown test moves the clock,
  // and others use the manager to reach the notice or close windows.
  void AddToScene(eng::GameObject* camera, eng::GameObject*) override {
    const OfferScene scene = AddOfferScene(camera, kSalesNow);
    clock = scene.clock;
    wm = scene.wm;
  }
  // The island comes first because the gems are written into its stock. The default of 100 gems
  // pays for any single item or set in the config; tests about being short of gems pass or set a
  // lower amount.
  void Load(int gems = 100) {
    LoadIsland();
    stock->SetStockValue(Stock::GEMS, gems);
    sales = SalesManager::instance();
    sales->currentSocialNetwork = "Android";
    sales->LoadPromo(nullptr, nullptr, nullptr, nullptr);
  }

  // ---- the sale window
  SalesWindow* OpenSale(const std::string& id) {
    // The window object is activated before Initialization fills it for the given sale. The two
    // frames let the new widgets update before a test reads or taps them.
    SalesWindow* w = offer_windows::salesWindow();
    w->gameObject()->SetActive(true);
    w->Initialization(id);
    RunFrames(2);
    return w;
  }
  // Flattens the pages into one list in page order, hidden slots included, which is why Slot
  // filters on the active flag itself.
  static std::vector<SalesPageItem*> Slots(SalesWindow* w) {
    std::vector<SalesPageItem*> out;
    for (SalesPage* p : w->pages())
      for (SalesPageItem* s : p->items) out.push_back(s);
    return out;
  }
  // Looks at the slot's own active flag, not at what is visible, so a slot on a page scrolled out
  // of view is found too. Returns null when no active slot sells the item; callers that use the
  // result unchecked must name an item of the open sale.
  static SalesPageItem* Slot(SalesWindow* w, int sid) {
    for (SalesPageItem* s : Slots(w))
      if (s->materialSid == sid && s->gameObject()->activeSelf()) return s;
    return nullptr;
  }
  // The purchase record as stored in the preferences: "saleId" plus a bought count under each item
  // id, written as texts. Text that does not parse gives a JSON null rather than an error.
  static json::value Record() { return eng::json::parse(eng::Prefs::GetString("newSale")).value_or(nullptr); }

  // ---- the sets window
  void StartOffer(const std::string& id, std::int64_t start, const char* section = "bulks") {
    // Writes the offer straight into its section's archive with a chosen start, so a test decides
    // how much time is left. Starting the same id again replaces the earlier entry, which the
    // countdown test relies on.
    sales->ArchiveOf(section)->Set(id, std::make_shared<SalesItem>(id, start, false, section));
  }
  // The offer must have been started with StartOffer under the same section name. The wait
  // outlasts the opening animation, so positions are settled before a test taps a card.
  SalesSetsWindow* OpenSets(const std::string& id, const std::string& type = "bulks") {
    SalesSetsWindow* w = offer_windows::salesSetsWindow();
    w->gameObject()->SetActive(true);
    w->Initialization(id, type);
    RunSeconds(0.6);  // the pop-in
    return w;
  }
  // One inner list per page, empty if the page holds no card of the asked type. Card is
  // SalesSetsItem for bundles and SalesSetsDecorItem for the decor form. The pointers belong to
  // the window and must not be used after it closes.
  template <class Card>
  static std::vector<std::vector<Card*>> Cards(SalesSetsWindow* w) {
    std::vector<std::vector<Card*>> out;
    for (eng::GameObject* page : w->containersTransform) {
      out.emplace_back();
      for (eng::GameObject* c : page->children())
        if (auto* card = c->GetComponent<Card>()) out.back().push_back(card);
    }
    return out;
  }
  static std::vector<std::string> ButtonNames(SalesSetsWindow* w) {
    std::vector<std::string> out;
    for (eng::GameObject* b : w->allButtons) out.push_back(b->name());
    return out;
  }
  // Counts the active icons in the whole scene, including those still flying from an earlier
  // purchase. Tests therefore take a count before buying and compare the difference.
  static int FlyingIcons() {
    int n = 0;
    for (CollectedItem* c : eng::FindObjectsOfType<CollectedItem>())
      if (c->gameObject()->activeInHierarchy()) ++n;
    return n;
  }
  // Null counts as not shown, so a negative check also holds for an object that was never created.
  static bool On(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  HoldWindow* Notice() const { return wm->holdWindow(); }

  UnixTime* clock = nullptr;
  WindowManager* wm = nullptr;
  SalesManager* sales = nullptr;
};

// ---- the item sale window

TEST_F(SalesWindowsTest, ASaleShowsPagesOfFourItemsWithADotEach) {
  // Six items split into 4 and 2, three fit on one page, and "404" is absent from the config, so
  // it must give no pages and no dots rather than fail.
  struct Case {
    const char* sale;
    std::vector<int> shownPerPage;
  };
  const Case cases[] = {{"501", {4, 2}}, {"502", {3}}, {"404", {}}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sale);
    SalesWindow* w = OpenSale(c.sale);
    std::vector<int> shown;
    for (SalesPage* p : w->pages())
      shown.push_back(int(std::count_if(p->items.begin(), p->items.end(),
                                        [](SalesPageItem* s) { return s->gameObject()->activeSelf(); })));
    EXPECT_EQ(shown, c.shownPerPage);
    ASSERT_EQ(w->pageDotsList.size(), c.shownPerPage.size());
    // The first page is open after Initialization, so its dot alone has the marked sprite and the
    // larger size.
    for (std::size_t i = 0; i < w->pageDotsList.size(); ++i) {
      auto* dot = w->pageDotsList[i]->GetComponent<eng::ui::Sprite>();
      EXPECT_EQ(dot->spriteName(), i == 0 ? "Point2" : "Point3");
      EXPECT_EQ(dot->size(), i == 0 ? (eng::Vec2{30, 30}) : (eng::Vec2{23, 23}));
    }
    EXPECT_EQ(w->titleLabel->text(), "Sale");
    w->CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(w->pages().empty()) << "hiding clears the pages";
  }
  // The strip's position names the page whose dot is marked.
  SalesWindow* w = OpenSale("501");
  // Page 1 sits at -500. A position a hair short of it, as a scroll may leave behind, must still
  // name page 1 rather than be cut down to page 0. Going back to 0 first makes each pass move the
  // mark anew, so a mark left by the previous value cannot satisfy the check.
  for (float x : {-500.f, -499.99f}) {
    w->UpdatePageNumber(0);
    w->UpdatePageNumber(x);
    EXPECT_EQ(w->pageDotsList[1]->GetComponent<eng::ui::Sprite>()->spriteName(), "Point2") << x;
    EXPECT_EQ(w->pageDotsList[0]->GetComponent<eng::ui::Sprite>()->spriteName(), "Point3") << x;
  }
}

// Drives the strip through real pointer events, so the input picking, the scroll and the dots are
// tested together. In the config's order, item 21 is on the first page and item 40 on the second.
TEST_F(SalesWindowsTest, AFlickAcrossTheStripTurnsThePage) {
  Load();
  SalesWindow* w = OpenSale("501");
  RunSeconds(0.5);
  eng::ui::Root* root = eng::ui::Root::all().front();
  const eng::Vec2 middle = root->UiToScreen(eng::ui::Xform::of(w->scroll).pos);
  // Drags by dx in screen units, centred on the strip, in eight moves with a frame between them so
  // that the scroll sees a motion with speed. For dx = -160 it starts 80 to the right of the
  // middle, moves 20 a frame and ends 80 to the left. The wait afterwards lets the strip come to
  // rest.
  const auto flick = [&](float dx) {
    const eng::Vec2 from = middle + eng::Vec2{-dx / 2, 0};
    Down(from);
    for (int step = 1; step <= 8; ++step) {
      Move(from + eng::Vec2{dx * float(step) / 8, 0});
      RunFrames(1);
    }
    Up(from + eng::Vec2{dx, 0});
    RunSeconds(1.5);
  };
  // Asks the input system what lies under the button's centre. The active flag would not do here,
  // since slots on the other page are active as well, just out of reach.
  const auto reachable = [&](int sid) {
    SalesPageItem* slot = Slot(w, sid);
    return slot && eng::ui::Events::PickObject(root->UiToScreen(eng::ui::Xform::of(slot->button).pos)) == slot->button;
  };
  const auto marked = [&](std::size_t dot) {
    return w->pageDotsList[dot]->GetComponent<eng::ui::Sprite>()->spriteName() == "Point2";
  };
  // Under half a page: the flick, not the nearest page, turns it.
  flick(-160);
  EXPECT_TRUE(reachable(40)) << "the second page's slot is within reach";
  EXPECT_FALSE(reachable(21));
  EXPECT_TRUE(marked(1)) << "its dot marked";
  flick(160);
  EXPECT_TRUE(reachable(21)) << "and back to the first";
  EXPECT_TRUE(marked(0));
}

TEST_F(SalesWindowsTest, ASlotShowsItsPricesAndCountAndItsButtonByTheGemsHeld) {
  // The old price is the regular price of one piece times the count in the lot: 2 x 5 = 10 for
  // bread, 4 x 2 = 8 for the pie, 2 x 10 = 20 for planks. The button's colour compares the sale
  // price with the gems held when the window opens.
  struct Case {
    int sid;
    const char *title, *price, *oldPrice, *count, *button;
  };
  const Case cases[] = {
      {21, "Bread", "6", "10", "5", "GreenBttn50"},  // regular 2 a piece, five of them
      {41, "Pie", "50", "8", "2", "GreyBttn50"},     // 50 gems: more than the player has
      {70, "Plank", "9", "20", "10", "GreenBttn50"},
  };
  // 40 gems lie between the prices: 6 and 9 can be paid, 50 cannot, so both button colours appear
  // in one window.
  Load(40);
  SalesWindow* w = OpenSale("501");
  EXPECT_TRUE(w->characterSprite->loaded()) << "the merchant";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    SalesPageItem* s = Slot(w, c.sid);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->title->text(), c.title);
    EXPECT_EQ(s->buyPriceLabel->text(), c.price);
    EXPECT_EQ(s->oldPriceLabel->text(), c.oldPrice);
    EXPECT_EQ(s->countLabel->text(), c.count);
    EXPECT_EQ(s->buttonLabel->text(), "Buy");
    EXPECT_EQ(s->buttonSprite->spriteName(), c.button);
    EXPECT_TRUE(On(s->button));
  }
  w->CloseWindow();
  EXPECT_FALSE(w->characterSprite->loaded()) << "released at hiding";
}

// Bread costs 6 gems for a lot of 5 and may be bought 3 times. Three taps therefore leave 100 - 18
// = 82 gems and 15 loaves, and the record counts lots, not pieces.
TEST_F(SalesWindowsTest, BuyingPaysAddsFliesAndGreysTheSlotAtItsLimit) {
  Load(100);
  SalesWindow* w = OpenSale("501");
  SalesPageItem* bread = Slot(w, 21);
  for (int bought = 1; bought <= 3; ++bought) {
    SCOPED_TRACE(bought);
    // Taken anew before each tap, because icons of the previous purchase may still be in the air.
    const int icons = FlyingIcons();
    TapWidget(bread->button);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 100 - 6 * bought);
    EXPECT_EQ(stock->GetMaterialCount(21), 5 * bought);
    EXPECT_EQ(FlyingIcons() - icons, 5) << "one icon a piece";
    EXPECT_EQ(eng::json::getString(Record(), "21"), std::to_string(bought));
  }
  EXPECT_EQ(eng::json::getString(Record(), "saleId"), "501");
  // The limit of 3 is reached, so the slot refuses further sales although 82 gems would pay for
  // many more. The picture fades to half and the button disappears.
  EXPECT_FALSE(w->CanBuy(21));
  EXPECT_FLOAT_EQ(bread->itemSprite->alpha(), 0.5f);
  EXPECT_FALSE(On(bread->button));
  // A fourth buy, had a tap reached it, takes nothing.
  bread->OnBuyButton();
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 82);
  // The counter sums the gems spent, not the number of purchases: 3 x 6 = 18. Its last key, "5",
  // is the id of gems.
  EXPECT_EQ(StatisticsCollector::instance()->Counter("objects", {"21", "buy", "5"}).value_or(0), 18)
      << "the gems spent on the item";
  // The purchase is saved at once, with the goods beside its count.
  const auto saved = eng::json::parse(eng::Prefs::GetString("User"));
  // Reads the save text itself rather than the stock in memory, which proves that the goods and
  // the reduced gems were both written without any explicit save from the test.
  ASSERT_TRUE(saved);
  EXPECT_EQ(eng::json::getInt(*eng::json::find(*saved, "stock"), "21"), 15);
  EXPECT_EQ(eng::json::getInt(*eng::json::find(*saved, "stock"), "5"), 82);
}

TEST_F(SalesWindowsTest, TheRecordCountsForTheSaleOpenedLast) {
  Load(100);
  // Traces the pie through the steps. The first purchase uses up the one allowed in 501, and
  // reopening 501 keeps that count. Opening 502 replaces the record, even with nothing bought, so
  // on the return to 501 the pie is available again until it is bought once more.
  struct Step {
    const char* sale;
    bool buy;
    bool canBuyPieAfter;
  };
  // Sale 501 allows one pie; 502 three. Opening another sale starts the count afresh.
  const Step steps[] = {
      {"501", true, false}, {"501", false, false}, {"502", false, true}, {"501", false, true}, {"501", true, false}};
  // Two pies at 50 gems each are bought along the way. With 1000 gems money never runs short, so
  // the outcome depends on the limits alone.
  stock->SetStockValue(Stock::GEMS, 1000);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.sale);
    SalesWindow* w = OpenSale(s.sale);
    if (s.buy) Slot(w, 41)->OnBuyButton();
    EXPECT_EQ(w->CanBuy(41), s.canBuyPieAfter);
    EXPECT_EQ(eng::json::getString(Record(), "saleId"), s.sale);
    w->CloseWindow();
  }
  EXPECT_FALSE(offer_windows::salesWindow()->CanBuy(99)) << "an item the sale does not sell";
}

// Colours are decided at opening and are not refreshed by another slot's purchase. The plank's
// button is green because 9 was within the 12 gems held then, and it stays so with 6 left; the
// check on gems at the purchase itself is what stops the sale.
TEST_F(SalesWindowsTest, OtherSlotsKeepTheirButtonColourAfterAPurchase) {
  Load(12);
  SalesWindow* w = OpenSale("501");
  Slot(w, 21)->OnBuyButton();  // 6 gems left: the plank's 9 are out of reach now
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 6);
  EXPECT_EQ(Slot(w, 70)->buttonSprite->spriteName(), "GreenBttn50");
  // Its tap then does nothing.
  Slot(w, 70)->OnBuyButton();
  EXPECT_EQ(stock->GetMaterialCount(70), 0);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 6);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "") << "and opens no bank";
}

TEST_F(SalesWindowsTest, AnUnreadableRecordBecomesAFreshOneForTheSaleShown) {
  // Broken JSON, then valid JSON that is not an object (an array, a number, a text), and last an
  // object whose values are numbers instead of texts. None of them may stop the window from
  // opening or block the pie, which no record mentions.
  const char* stored[] = {"{", "[1, 2]", "5", "\"501\"", "{\"saleId\": 501, \"21\": 2}"};
  Load(100);
  for (const char* text : stored) {
    SCOPED_TRACE(text);
    eng::Prefs::SetString("newSale", text);
    SalesWindow* w = OpenSale("501");
    EXPECT_TRUE(w->CanBuy(41));
    EXPECT_EQ(eng::json::getString(Record(), "saleId"), "501");
    w->CloseWindow();
  }
  // A number written where a text belongs still counts: the record is the sale's.
  EXPECT_TRUE(offer_windows::salesWindow()->CanBuy(21));
  // The counterpart: a well-formed record with 3 lots bought meets the limit of 3 for bread, so
  // opening the sale must not wipe it.
  eng::Prefs::SetString("newSale", R"({"saleId": "501", "21": "3"})");
  EXPECT_FALSE(OpenSale("501")->CanBuy(21)) << "a readable record of the sale is kept";
}

// ---- the sets window

TEST_F(SalesWindowsTest, SetsComeInPagesOfFourInTheirOrderWithNumberedButtons) {
  // The order comes from "iorder", not from the ids. In offer 601 set 6 has rank 1 and set 1 rank
  // 2, so the first page reads 6, 1, 2, 3 and the remaining 4, 5 go to the second.
  struct Case {
    const char* offer;
    std::vector<std::vector<std::string>> sets;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"601", {{"6", "1", "2", "3"}, {"4", "5"}}, {"1", "2"}},
      {"602", {{"1", "2", "6"}}, {"1"}},
  };
  Load();
  StartOffer("601", kSalesNow - 3600);
  StartOffer("602", kSalesNow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    SalesSetsWindow* w = OpenSets(c.offer);
    std::vector<std::vector<std::string>> sets;
    for (const auto& page : Cards<SalesSetsItem>(w)) {
      sets.emplace_back();
      for (SalesSetsItem* card : page) sets.back().push_back(card->id);
    }
    EXPECT_EQ(sets, c.sets);
    EXPECT_EQ(ButtonNames(w), c.buttons);
    // The first page's button starts as the current one, told apart by its larger scale.
    EXPECT_EQ(w->currentPageButton, w->allButtons.front());
    EXPECT_EQ(w->currentPageButton->localScale().x, 1.2f);
    EXPECT_EQ(w->titleLabel->text(), "Offer!");
    EXPECT_TRUE(On(w->decor));
    EXPECT_EQ(w->paginatorScr->allButtonsObjects.size(), c.buttons.size());
    w->CloseWindow();
  }
  // A card: the prices and the goods with their counts.
  SalesSetsItem* first = Cards<SalesSetsItem>(OpenSets("601"))[0][1];
  // Set 6 leads the first page, so the card at index 1 is set 1: 15 gems instead of 25, with 22
  // wheat and 10 apples. It has two goods, so the third goods slot must be hidden.
  EXPECT_EQ(first->buyPriceLabel->text(), "15");
  EXPECT_EQ(first->oldPriceLabel->text(), "Was 25");
  EXPECT_EQ(first->itemTitles[0]->text(), "Wheat");
  EXPECT_EQ(first->itemsCounts[1]->text(), "10");
  EXPECT_FALSE(On(first->itemSprites[2]->gameObject())) << "the slots after the goods are hidden";
}

TEST_F(SalesWindowsTest, TheCountdownIsCentredFrom26HoursAndEndsTheWindow) {
  // The boundary belongs to the centred side: exactly 26 hours left is centred, one second less is
  // aligned left.
  struct Case {
    std::int64_t startedAgo;
    eng::ui::Alignment alignment;
  };
  const Case cases[] = {{0, eng::ui::Alignment::Center}, {1, eng::ui::Alignment::Left}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startedAgo);
    // The duration in the config is in hours: 26 of them give an end of start + 26 x 3600 seconds.
    StartOffer("602", kSalesNow - c.startedAgo);  // 26 hours
    SalesSetsWindow* w = OpenSets("602");
    EXPECT_EQ(w->endTime, kSalesNow - c.startedAgo + 26 * 3600);
    EXPECT_EQ(w->timerLabel->alignment(), c.alignment);
    EXPECT_EQ(w->timerLabel->text(), TimeConverter::timeToDays(std::int32_t(w->leftTime)));
    w->CloseWindow();
  }
  // The server's clock answers past the offer's end: the window refreshes the offers and closes.
  SalesSetsWindow* w = OpenSets("602");
  // A few seconds of ordinary running must not close the window while time remains.
  RunSeconds(3);
  EXPECT_TRUE(w->isShown());
  // The offer was last started one second before the fixed instant, so 27 hours later is past its
  // end. The sync event makes the window recompute the time left at once, giving a negative value,
  // while the closing itself follows within the next seconds.
  clock->serverTime = kSalesNow + 27 * 3600;
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_LT(w->leftTime, 0);
  RunSeconds(2.5);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(wm->openWindows.size(), 0u);
}

TEST_F(SalesWindowsTest, BuyingASetPaysAddsClosesSavesAndFliesItsIcons) {
  // Columns of a purchase case. "home" is what must be added to the home stock and "here" what
  // must be added to the stock of the island in use. Card 0 is set 6 (20 gems for 100 coins and 5
  // energy), card 1 is set 1 (15 gems for wheat and apples).
  struct Case {
    const char* name;
    bool treasure;
    int card;  // on page 1
    int gems;
    bool bought, notice;
    std::vector<std::pair<int, int>> home, here;  // added to the home stock, to the stock in use
    int icons;
  };
  const Case cases[] = {
      // 22 wheat fly 11 icons (divider 2), 10 apples 9 (divider 1.2).
      {"wheat and apples at home", false, 1, 100, true, false, {}, {{10, 22}, {40, 10}}, 20},
      {"currencies at home", false, 0, 100, true, false, {}, {{3, 100}, {2, 5}}, 25},
      {"goods on a treasure island go home, with the notice", true, 1, 100, true, true, {{10, 22}, {40, 10}}, {}, 20},
      {"currencies on a treasure island: no notice", true, 0, 100, true, false, {}, {{3, 100}, {2, 5}}, 25},
      {"short of gems the bank opens", false, 1, 10, false, false, {}, {}, 0},
  };
  Load();
  StartOffer("601", kSalesNow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the window opens and the purchase is made, since the flag decides which stock
    // receives ordinary goods. Currencies go to the stock in use either way.
    uc->isTreasureIsland = c.treasure ? 1 : 0;
    stock->SetStockValue(Stock::GEMS, c.gems);
    RunSeconds(8);  // earlier icons land
    BankWindowSpecial::instance()->lastCurrency.clear();
    // The home stock is copied whole, and an item missing from it reads as zero. The stock in use
    // is read through GetMaterialCount, just for the items this case expects there.
    std::map<int, int> homeBefore = stock->sidAndCount.globalStock, hereBefore;
    for (const auto& [sid, n] : c.here) hereBefore[sid] = stock->GetMaterialCount(sid);
    SalesSetsWindow* w = OpenSets("601");
    const int icons = FlyingIcons();
    SalesSetsItem* card = Cards<SalesSetsItem>(w)[0][std::size_t(c.card)];
    // A bought set closes the window, and its cards go with it.
    const int price = card->buyPrice;
    const std::string cardId = card->id;
    TapWidget(card->buyButton);
    RunFrames(1);
    // In the last case 10 gems do not cover the price of 15: nothing is taken, the window stays
    // open and the bank is asked for gems.
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), c.bought ? c.gems - price : c.gems);
    EXPECT_EQ(w->isShown(), !c.bought);
    EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, c.bought ? "" : "Gems");
    for (const auto& [sid, n] : c.home) EXPECT_EQ(stock->sidAndCount.globalStock[sid] - homeBefore[sid], n) << sid;
    for (const auto& [sid, n] : c.here) EXPECT_EQ(stock->GetMaterialCount(sid) - hereBefore[sid], n) << sid;
    const bool notice = Notice() && Notice()->isShown();
    EXPECT_EQ(notice, c.notice);
    if (notice) {
      EXPECT_EQ(FlyingIcons(), icons) << "the icons wait for the notice";
      ASSERT_FALSE(Notice()->buttonsGO.empty());
      RunSeconds(0.6);  // its pop-in
      // Pressing the notice's first button releases the icons it was holding back, so the count
      // below is the same as for a purchase at home.
      TapWidget(Notice()->buttonsGO[0].get());
      RunFrames(2);
    }
    EXPECT_EQ(FlyingIcons() - icons, c.icons);
    if (c.bought) {
      // A set is recorded under the offer id and the set id joined by an underscore, such as
      // "601_1" for the wheat and apples.
      EXPECT_TRUE(StatisticsCollector::instance()
                      ->Counter("objects", {"601_" + cardId, "buy", "5"})
                      .has_value());
    }
    // The case short of gems leaves its window open, and it must be gone before the next case
    // opens its own.
    wm->CloseAllWindows();
  }
  uc->isTreasureIsland = 0;
}

// Unlike the item sale, a set has no purchase limit. Two rounds at 30 gems leave 40 gems and 20
// wood, checked in the save after each round.
TEST_F(SalesWindowsTest, ASetCanBeBoughtTwiceAndTheSaveHoldsItsGoods) {
  Load(100);
  StartOffer("601", kSalesNow);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // Reopened and looked up again in each round, because the purchase closes the window and its
    // cards go with it. Index 2 on the first page is set 2.
    SalesSetsItem* card = Cards<SalesSetsItem>(OpenSets("601"))[0][2];  // 10 wood for 30
    card->BuyThisBonus();
    EXPECT_EQ(stock->GetMaterialCount(50), 10 * round);
    const auto saved = eng::json::parse(eng::Prefs::GetString("User"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(eng::json::getInt(*eng::json::find(*saved, "stock"), "50"), 10 * round);
    EXPECT_EQ(eng::json::getInt(*eng::json::find(*saved, "stock"), "5"), 100 - 30 * round);
  }
  EXPECT_FALSE((*sales->bulksArchive.Find("601"))->buyed) << "the offer's record is not changed";
}

// Nine sets make pages of 4, 4 and 1. Buttons, arrows, scroll position and flick all have to agree
// on openPage, the marked button and which arrows are visible.
TEST_F(SalesWindowsTest, PageButtonsAndArrowsTurnThePages) {
  Load();
  StartOffer("603", kSalesNow);
  SalesSetsWindow* w = OpenSets("603");
  ASSERT_EQ(ButtonNames(w), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(On(w->prevButton));
  EXPECT_TRUE(On(w->nextButton));
  TapWidget(w->allButtons[2]);
  EXPECT_EQ(w->openPage, 2);
  EXPECT_EQ(w->currentPageButton, w->allButtons[2]);
  EXPECT_EQ(w->allButtons[2]->GetComponent<eng::ui::Button>()->defaultColor(), SalesSetsWindow::kCurrentColor);
  EXPECT_EQ(w->allButtons[0]->localScale().x, 1.f);
  // The paginator counts from 1 while openPage counts from 0, so the third page is 3 here and 2
  // there.
  EXPECT_EQ(w->paginatorScr->buttonNumber, 3);
  EXPECT_TRUE(On(w->prevButton));
  EXPECT_FALSE(On(w->nextButton)) << "the last page";
  w->ScrollPrevStep();
  EXPECT_EQ(w->openPage, 1);
  EXPECT_EQ(w->currentPageButton, w->allButtons[1]);
  EXPECT_TRUE(On(w->nextButton));
  w->ScrollPrevStep();
  EXPECT_EQ(w->openPage, 0);
  EXPECT_FALSE(On(w->prevButton));
  w->ScrollNextStep();
  EXPECT_EQ(w->openPage, 1);
  // The strip's position past the last page names the last one; one a hair short of a page names it.
  w->UpdatePageNumber(-5000);
  EXPECT_EQ(w->openPage, 2);
  // Pages of this strip lie 800 apart. As in the sale window, a position just short of page 1 must
  // not fall back to page 0.
  w->UpdatePageNumber(-799.99f);
  EXPECT_EQ(w->openPage, 1);
  // A flick across the cards turns the page back, and its button follows.
  w->ScrollTo(0);
  RunSeconds(1.5);
  eng::ui::Root* root = eng::ui::Root::all().front();
  // Starts 120 to the right of the first page's centre and moves left by 30 a frame for eight
  // frames, ending 240 further left. The result must be page 1 with its button marked.
  const eng::Vec2 from = root->UiToScreen(eng::ui::Xform::of(w->containersTransform[0]).pos) + eng::Vec2{120, 0};
  Down(from);
  for (int step = 1; step <= 8; ++step) {
    Move(from + eng::Vec2{-30.f * step, 0});
    RunFrames(1);
  }
  Up(from + eng::Vec2{-240, 0});
  RunSeconds(1.5);
  EXPECT_EQ(w->openPage, 1);
  EXPECT_EQ(w->currentPageButton, w->allButtons[1]);
}

// In this form the offer maps an item id straight to its price, and a purchase gives one piece.
// "iorder" puts wood (50) before bread (21), although bread is listed first in the items.
TEST_F(SalesWindowsTest, TheDecorFormListsItemsWithTheirOwnPrices) {
  Load(100);
  StartOffer("503", kSalesNow, "sales");
  SalesSetsWindow* w = OpenSets("503", "sales");
  const auto pages = Cards<SalesSetsDecorItem>(w);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 2u);
  SalesSetsDecorItem* wood = pages[0][0];
  SalesSetsDecorItem* bread = pages[0][1];
  EXPECT_EQ(wood->sid, 50);
  // A missing regular price and a missing description are both shown as a dash instead of an empty
  // label.
  EXPECT_EQ(wood->oldPriceLabel->text(), "-") << "wood has no regular price";
  EXPECT_EQ(wood->descrLabel->text(), "-");
  EXPECT_EQ(bread->buyPriceLabel->text(), "7");
  EXPECT_EQ(bread->oldPriceLabel->text(), "2");
  EXPECT_EQ(bread->descrLabel->text(), "Fresh");
  EXPECT_EQ(bread->buyLabel->text(), "Buy");
  EXPECT_EQ(w->titleLabel->text(), "Sale");
  EXPECT_FALSE(On(w->decor));
  EXPECT_FALSE(On(w->descriptionLabel->gameObject()));
  const eng::Vec2 size = bread->itemSprite->size();
  // The picture is fitted into a box of 135 x 145, so at least one side must equal the box's side;
  // which one depends on the picture's shape.
  EXPECT_TRUE(size.x == 135 || size.y == 145) << size.x << " x " << size.y;
  const int icons = FlyingIcons();
  bread->BuyThisBonus();
  EXPECT_EQ(stock->GetMaterialCount(21), 1);
  // Bread costs 7 gems here, more than its regular 2, and the offer's own price is the one
  // charged: 100 - 7 = 93.
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 93);
  EXPECT_EQ(FlyingIcons() - icons, 1);
  EXPECT_FALSE(w->isShown());
  // Recorded under the bare item id, without the offer id that sets carry in front.
  EXPECT_TRUE(StatisticsCollector::instance()->Counter("objects", {"21", "buy", "5"}).has_value());
}

TEST_F(SalesWindowsTest, IconCountsFollowTheDivider) {
  // Up to 5 pieces each get an icon of their own; larger amounts are divided and rounded up, as 10
  // / 1.2 = 8.33 gives 9. Zero pieces must give no icon at all.
  const std::pair<int, int> cases[] = {{1, 1}, {5, 5}, {10, 9}, {22, 11}, {100, 20}, {0, 0}};
  for (const auto& [count, icons] : cases) EXPECT_EQ(sets_cards::IconCount(count), icons) << count;
}

// ---- looks

TEST_F(SalesWindowsTest, TheSaleWindowsFirstPage) {
  // With 40 gems the picture contains both green and grey buttons.
  Load(40);
  OpenSale("501");
  RunSeconds(1);  // the HUD slides away
  ExpectFrameMatchesGolden("offers_sale_window", 720, 1280);
}

TEST_F(SalesWindowsTest, TheSetsWindowWithTwoPageButtons) {
  Load(100);
  // Offer 601 has six sets, hence two page buttons, and the fixed start an hour earlier keeps the
  // countdown in the picture the same from run to run.
  StartOffer("601", kSalesNow - 3600);
  OpenSets("601");
  RunSeconds(1);  // the HUD slides away
  ExpectFrameMatchesGolden("offers_sets_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test

