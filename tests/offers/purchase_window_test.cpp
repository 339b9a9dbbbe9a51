// The purchase window: which packs of a view it lists and in what order, its layout by the number
// of tiles, what a tile shows (price, count, the fill-up pack, the search button), buying (goods,
// icons, the bank when short, workers beside the main character), closing; the HUD's energy
// counter through the pointer stream; and its looks against the stored pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "support/recording_camera_control.h"
#include "support/ui_tap.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/worker_unit.h"
#include "workers/workers_components.h"
#include "world/island.h"

namespace sky {
// Both functions are declared by hand, in namespace sky and outside the test namespace. Their
// signatures must match the definitions, or the test program does not link.
void RegisterWindowComponents();
void RegisterMinigameComponents();
}  // namespace sky

namespace sky::test {
namespace {

namespace json = boost::json;

// Packs of every kind the tests open: three energy packs (one fills up), feed for the cow with
// another feed first in the document, workers, apples, a hidden pack and one of another type, and
// views "n0".."n5" holding that many packs.
std::string PurchaseConfig() {
  // Counts and prices come both as texts ("20", "3") and as numbers (60, 8), so both forms pass
  // through the window. The order of the entries matters: boost's object keeps insertion order,
  // and hay 710 stands before feed 703 so that a glowing 703 visibly has to move forward. Packs
  // 711 (not visible) and 712 (another type) share the Feed view and must neither be listed nor
  // take up a place.
  json::object storage = json::parse(R"({
    "2": {"type": "Material", "preview": "energy", "title": "Energy", "description": "Work"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "4": {"type": "Material", "preview": "experience"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "40": {"type": "Material", "preview": "apple", "title": "Apple"},
    "80": {"type": "Material", "preview": "feed", "title": "Feed"},
    "81": {"type": "Material", "preview": "wheat", "title": "Hay"},
    "164": {"type": "Material", "preview": "workers", "title": "Workers", "area": {"w": "1", "h": "1"}},
    "300": {"type": "Animal", "title": "Cow", "require": {"80": "1"}},
    "700": {"type": "Energy", "title": "Energy drink", "preview": "energy_drink", "visible": "1", "view": "Energy",
            "order": "1", "out": "2", "count": "20", "price": {"5": "3"}},
    "701": {"type": "Energy", "title": "Energy barrel", "preview": "energy_barrel", "visible": "1",
            "view": "Energy", "order": "2", "out": "2", "count": 60, "price": {"5": 8}},
    "706": {"type": "Energy", "title": "Energy refill", "preview": "energy_full", "visible": "1", "view": "Energy",
            "order": "3", "out": "2", "count": "", "price": {"5": "25"}},
    "710": {"type": "Energy", "title": "Hay bale", "preview": "wheat", "visible": "1", "view": "Feed", "order": "1",
            "out": "81", "count": "5", "price": {"5": "1"}},
    "703": {"type": "Energy", "title": "Sack of feed", "preview": "feed_sack", "visible": "1", "view": "Feed",
            "order": "2", "out": "80", "count": "5", "price": {"5": "2"}},
    "711": {"type": "Energy", "title": "Hidden feed", "preview": "feed_sack", "visible": "0", "view": "Feed",
            "order": "1", "out": "80", "count": "5", "price": {"5": "2"}},
    "712": {"type": "Material", "title": "Not a pack", "visible": "1", "view": "Feed", "order": "1", "out": "80"},
    "713": {"type": "Energy", "title": "Big hay", "preview": "wheat", "visible": "1", "view": "Feed", "order": "5",
            "out": "81", "count": "20", "price": {"5": "3"}},
    "708": {"type": "Energy", "title": "Team of workers", "preview": "worker_team", "visible": "1", "view": "furry",
            "order": "1", "out": "164", "count": "3", "price": {"5": "40"}},
    "709": {"type": "Energy", "title": "Crate of apples", "preview": "apple_crate", "visible": "1", "view": "40",
            "order": "1", "out": "40", "count": "50", "price": {"5": "3"}}
  })").as_object();
  // The ids run on from 800 without repeats: "n1" gets 800, "n2" gets 801 and 802, "n3" gets 803
  // to 805, up to 814 for "n5". The inner loop does not run for n = 0, so "n0" is a view with no
  // pack at all.
  int id = 800;
  for (int n = 0; n <= 5; ++n)
    for (int i = 0; i < n; ++i) {
      json::object pack{{"type", "Energy"}, {"title", "Pack"}, {"preview", "apple"}, {"visible", "1"},
                        {"view", "n" + std::to_string(n)}, {"order", "1"}, {"out", "40"}, {"count", "1"}};
      pack["price"] = json::object{{"5", "1"}};
      storage[std::to_string(id++)] = pack;
    }
  json::object config{{"storage", storage}, {"crafting", json::object{}}};
  // The second level starts at 1,000,000 experience, far beyond the small amounts these tests deal
  // in.
  config["levels"] = json::parse(R"([{"experience": 0}, {"experience": 1000000}])");
  return json::serialize(config);
}

class PurchaseWindowTest : public IslandTest {
 protected:
  PurchaseWindowTest() : IslandTest(PurchaseConfig()) {}
  // The base fixture goes first, then the component registrations, then the process-wide state.
  // The window's remembered openings, the bank's last currency and the statistics live in statics
  // or singletons, so without these resets one test would see what another left behind.
  void SetUp() override {
    IslandTest::SetUp();
    RegisterWindowComponents();
    RegisterHudComponents();
    RegisterMinigameComponents();
    RegisterWorkerComponents();
    // If the language bundle cannot be read, an empty table is used. The tests that compare a
    // translated title, such as "Energy drink", then fail, while the rest can still run.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    PurchaseWindow::ForgetOpenings();
    BankWindowSpecial::instance()->opened = 0;
    BankWindowSpecial::instance()->lastCurrency.clear();
    StatisticsCollector::instance()->CreateNewStatLog();
    // The quick network check answers yes without touching a real connection. The override is not
    // tied to this fixture object, so TearDown has to take it off again.
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride(nullptr);
    IslandTest::TearDown();
  }
  // The second parameter is the island's object. It goes unused here, but the workers' fixture
  // overrides this method and hangs the main character on it.
  void AddToScene(eng::GameObject* camera, eng::GameObject*) override {
    cameraControl = camera->AddComponent<RecordingCameraControl>();
    // The server's clock, asleep: no time request goes out.
    auto* sleeping = eng::GameObject::Create("Clock");
    // The object is switched off before the component is added, so the component never gets a
    // moment in which it is active. Swapping these two lines would give it one.
    sleeping->SetActive(false);
    sleeping->AddComponent<UnixTime>()->serverTime = 1'700'000'000;
    auto* root = eng::ui::Root::Create();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    // The manager's object stays inactive until rootToParent is set, so whatever runs on
    // activation already finds the root under which windows are placed.
    wmGo->SetActive(false);
    wm = wmGo->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    wmGo->SetActive(true);
    hud = BuildHud(root->gameObject());
  }
  // Gives every test the same purse after the island has loaded: 100 gems and 40 energy. Later
  // expectations are worked out from it: 100 - 3 = 97 gems after an energy drink, 100 - 25 = 75
  // after a refill, 100 - 40 = 60 after the workers.
  void Load() {
    LoadIsland();
    stock->SetStockValue(Stock::GEMS, 100);
    stock->SetStockValue(Stock::FANTASY, 40);
  }
  // Works on the single window instance and may be called again without closing it first. Tiles
  // belong to one opening, so fetch them again after each call instead of keeping pointers from
  // before.
  PurchaseWindow* Open(const std::string& view, const std::string& source = "") {
    PurchaseWindow* w = PurchaseWindow::instance();
    w->Initialization(view, "Title", source);
    RunSeconds(0.6);  // the pop-in
    return w;
  }
  // The tiles in the grid's order.
  std::vector<PurchaseItem*> Tiles(PurchaseWindow* w) const {
    std::vector<PurchaseItem*> out;
    // The list is asked of the grid component, which knows the layout order, and not read from the
    // object's children. Children without a PurchaseItem are skipped.
    auto* layout = w->grid->GetComponent<eng::ui::Grid>();
    for (eng::GameObject* go : layout->GetChildList())
      if (auto* item = go->GetComponent<PurchaseItem>()) out.push_back(item);
    return out;
  }
  // A tile's object is named "Pack" plus the pack's storage id, so the names show both which packs
  // are listed and in what order.
  std::vector<std::string> Names(PurchaseWindow* w) const {
    std::vector<std::string> out;
    for (PurchaseItem* t : Tiles(w)) out.push_back(t->gameObject()->name());
    return out;
  }
  // Asks for activity in the hierarchy, so an element under a hidden parent counts as hidden even
  // if its own switch is on. A null pointer also reads as not shown.
  static bool On(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool On(const eng::ui::Widget* w) { return w && w->gameObject()->activeInHierarchy(); }
  // Counts the icons in the whole scene, whoever launched them. Tests therefore compare the
  // numbers before and after a purchase, not the total.
  static int FlyingIcons() { return int(eng::FindObjectsOfType<CollectedItem>().size()); }
  // Looks for the window by the identity of its object in the manager's list of open windows,
  // which is a separate matter from whether the window says it is shown.
  bool Listed(PurchaseWindow* w) const {
    return std::any_of(wm->openWindows.begin(), wm->openWindows.end(),
                       [w](const auto& h) { return h.get() == w->gameObject(); });
  }

  // These three are filled in by AddToScene and are null until the scene has been built.
  RecordingCameraControl* cameraControl = nullptr;
  WindowManager* wm = nullptr;
  TopPanel* hud = nullptr;
};

// ---- the listing

TEST_F(PurchaseWindowTest, ListsTheVisiblePacksOfTheViewWithTheSourcesFeedGlowingFirst) {
  struct Case {
    const char* name;
    const char* view;
    const char* source;
    std::vector<std::string> tiles;  // in the grid's order
    std::vector<int> sortOrders;
    std::vector<bool> glows;
  };
  // The expected sort order is the pack's "order" plus its place among the listed packs, counted
  // from zero. In Feed, hay 710 gives 1 + 0 = 1, feed 703 gives 2 + 1 = 3 and big hay 713 gives 5
  // + 2 = 7. With the cow (300) as source, which requires item 80, pack 703 gets -1 and moves to
  // the front, while the other two keep 1 and 7.
  const Case cases[] = {
      {"energy in document order", "Energy", "", {"Pack700", "Pack701", "Pack706"}, {1, 3, 5}, {false, false, false}},
      {"the cow's feed glows and comes first, the others by order and place", "Feed", "300",
       {"Pack703", "Pack710", "Pack713"}, {-1, 1, 7}, {true, false, false}},
      {"feed without a source: document order, nothing glows", "Feed", "", {"Pack710", "Pack703", "Pack713"},
       {1, 3, 7}, {false, false, false}},
      {"a source without needs glows nothing", "Feed", "40", {"Pack710", "Pack703", "Pack713"}, {1, 3, 7},
       {false, false, false}},
      {"a view nothing sells", "Nothing", "", {}, {}, {}},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PurchaseWindow* w = Open(c.view, c.source);
    ASSERT_TRUE(w->isShown());
    EXPECT_EQ(Names(w), c.tiles);
    const std::vector<PurchaseItem*> tiles = Tiles(w);
    // Stops the test on a wrong number of tiles, since the loop below indexes the expected lists
    // by tile.
    ASSERT_EQ(tiles.size(), c.tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      EXPECT_EQ(tiles[i]->SortOrder, c.sortOrders[i]) << c.tiles[i];
      EXPECT_EQ(On(tiles[i]->glowTemplate), c.glows[i]) << c.tiles[i];
    }
    EXPECT_EQ(w->titleWindowLabel->text(), "Title");
    EXPECT_EQ(PurchaseWindow::lastView, c.view);
  }
  // Each opening replaces the tiles of the last one.
  PurchaseWindow* w = Open("Energy");
  RunFrames(1);
  // The window's own count and the grid's real children must agree. A tile left over from one of
  // the five openings above would show up in the second number.
  EXPECT_EQ(w->tileCount(), 3);
  EXPECT_EQ(w->grid->children().size(), 3u);
}

// All rows use the same window one after another, and their order is part of the test: the row
// without tiles expects the pivot, grid position and sizes that the row with five has just set. Up
// to three tiles are centred and do not scroll; from four on the row starts at the left and
// scrolls.
TEST_F(PurchaseWindowTest, TheFrameIsLaidOutByTheNumberOfTiles) {
  struct Case {
    int n;
    bool scroll;
    eng::Vec2 clipCenter, clipSize;
    eng::ui::Pivot pivot;
    eng::Vec2 gridAt, background, body;
  };
  using eng::ui::Pivot;
  const Case cases[] = {
      {1, false, {0, 21}, {780, 582}, Pivot::Center, {0, -60}, {619, 332}, {570, 400}},
      {2, false, {0, 21}, {780, 582}, Pivot::Center, {0, -60}, {619, 332}, {570, 400}},
      {3, false, {0, 21}, {780, 582}, Pivot::Center, {0, -60}, {855, 332}, {767, 400}},
      {4, true, {0, 21}, {780, 582}, Pivot::Left, {-302, -62}, {1000, 332}, {884, 400}},
      {5, true, {0, -100}, {450, 582}, Pivot::Left, {-101, -62}, {619, 332}, {570, 400}},
      // None: the clip and the scroll as for one, the rest as the last opening left it.
      {0, false, {0, 21}, {780, 582}, Pivot::Left, {-101, -62}, {619, 332}, {570, 400}},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    PurchaseWindow* w = Open("n" + std::to_string(c.n));
    EXPECT_EQ(w->tileCount(), c.n);
    // The grid's parent carries both the scroll view and the clipping panel, so the clip is read
    // from there.
    eng::GameObject* scroll = w->grid->parent();
    EXPECT_EQ(scroll->GetComponent<eng::ui::ScrollView>()->enabled(), c.scroll);
    auto* panel = scroll->GetComponent<eng::ui::Panel>();
    EXPECT_EQ(panel->clipCenter, c.clipCenter);
    EXPECT_EQ(panel->clipSize, c.clipSize);
    // A zero offset means that the row opens unscrolled.
    EXPECT_EQ(panel->clipOffset, (eng::Vec2{0, 0}));
    EXPECT_EQ(w->grid->GetComponent<eng::ui::Grid>()->pivot, c.pivot);
    EXPECT_EQ(w->grid->localPosition(), (eng::Vec3{c.gridAt.x, c.gridAt.y, 0}));
    EXPECT_EQ(w->background->size(), c.background);
    EXPECT_EQ(w->bodySprite->size(), c.body);
  }
}

TEST_F(PurchaseWindowTest, OnlyTheWorkersViewKeepsItsDescription) {
  Load();
  PurchaseWindow* w = Open("furry");
  // Remembered from the first opening, because the energy view then moves the backing to y = -73.
  // Opening the workers' view again has to bring this position back, not keep the moved one.
  const eng::Vec3 backing = w->background->gameObject()->localPosition();
  EXPECT_TRUE(On(w->descrFurryLabel));
  EXPECT_FALSE(w->descrFurryLabel->text().empty());
  Open("Energy");
  EXPECT_FALSE(On(w->descrFurryLabel));
  EXPECT_EQ(w->background->gameObject()->localPosition(), (eng::Vec3{0, -73, 0}));
  EXPECT_EQ(w->titleWindowLabel->gameObject()->localPosition(), (eng::Vec3{0, 151.8f, 0}));
  // The workers' view after another one is laid out as the first time.
  Open("furry");
  EXPECT_TRUE(On(w->descrFurryLabel));
  EXPECT_EQ(w->background->gameObject()->localPosition(), backing);
}

// ---- a tile

TEST_F(PurchaseWindowTest, ATileShowsItsPriceAndCount) {
  struct Case {
    const char* name;
    const char* price;  // the "price" member, "" for none
    const char* count;
    int priceWhat, priceCount, outCount;
    const char* countText;
  };
  // The price and count columns hold JSON text, so R"("20")" becomes a string and "60" a number.
  // Whenever no usable price can be read, the tile falls back to item 5, the gems, and an amount
  // of 1.
  const Case cases[] = {
      {"a price and a count as texts", R"({"5": "3"})", R"("20")", 5, 3, 20, "+20"},
      {"as numbers", R"({"5": 8})", "60", 5, 8, 60, "+60"},
      {"in another currency", R"({"3": "100"})", "1", 3, 100, 1, "+1"},
      {"no price costs a gem", "", "1", 5, 1, 1, "+1"},
      {"an unreadable price costs a gem", R"({"5": "lots"})", "1", 5, 1, 1, "+1"},
      {"a price that is no object costs a gem", R"(7)", "1", 5, 1, 1, "+1"},
      {"an empty price costs a gem", R"({})", "2", 5, 1, 2, "+2"},
  };
  Load();
  PurchaseWindow* w = Open("n1");
  // One tile is filled again for each row, so a row also proves that nothing of the previous one
  // sticks: after the price of 100 in item 3, the row without a price must be back at one gem.
  PurchaseItem* tile = Tiles(w).front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The title is a key into the storage texts, and the tile is expected to show the text it
    // leads to, "Energy drink".
    json::object entry{{"title", "storage:700:title"}, {"out", "2"}, {"preview", "energy_drink"}};
    entry["count"] = json::parse(c.count);
    // Without a price in the row the member is left out altogether. That tests a missing key,
    // whereas {} and 7 test a key that is present but unusable.
    if (*c.price) entry["price"] = json::parse(c.price);
    tile->Initialization(entry, 0, false);
    EXPECT_EQ(tile->priceWhat, c.priceWhat);
    EXPECT_EQ(tile->priceCount, c.priceCount);
    EXPECT_EQ(tile->outCount, c.outCount);
    EXPECT_EQ(tile->countLabel->text(), c.countText);
    EXPECT_EQ(tile->priceLabel->text(), std::to_string(c.priceCount));
    EXPECT_EQ(tile->titleLabel->text(), "Energy drink");
    EXPECT_TRUE(On(tile->countLabel));
    EXPECT_TRUE(On(tile->buyButton));
  }
}

// The pack sells the difference to the cap of 99,999, so 40 energy gives 99,999 - 40 = 99,959.
// Above the cap the difference would be negative (99,999 - 120,000 = -20,001), and the amount must
// stop at 0. With nothing to sell, the bottom message shows and the buy button does not.
TEST_F(PurchaseWindowTest, AFillUpPackSellsWhatIsMissingToTheCap) {
  struct Case {
    const char* name;
    int energy;
    int outCount;
    bool buyButton, bottomMessage;
  };
  const Case cases[] = {
      {"energy 40 under 99,999", 40, 99959, true, false},
      {"at the cap", 99999, 0, false, true},
      {"above the cap", 120000, 0, false, true},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The energy has to be set before the window opens, because the tile works out its amount when
    // it is filled.
    stock->SetStockValue(Stock::FANTASY, c.energy);
    PurchaseWindow* w = Open("Energy");
    PurchaseItem* fill = Tiles(w).back();
    ASSERT_EQ(fill->gameObject()->name(), "Pack706");
    EXPECT_EQ(fill->outCount, c.outCount);
    EXPECT_TRUE(On(fill->messageLabelTop));
    EXPECT_FALSE(On(fill->countLabel));
    EXPECT_EQ(On(fill->buyButton), c.buyButton);
    EXPECT_EQ(On(fill->messageLabelBottom), c.bottomMessage);
  }
  // Bought later, it adds what it was filled with even though the energy changed.
  stock->SetStockValue(Stock::FANTASY, 40);
  PurchaseItem* fill = Tiles(Open("Energy")).back();
  stock->SetStockValue(Stock::FANTASY, 1000);
  fill->BuyItem();
  // The result, 100,959, lies above the cap: the amount fixed at opening is added as it is and not
  // worked out again from the 1,000. The rows above bought nothing, so the 25 gems come off the
  // full 100.
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANTASY), 1000 + 99959);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 75);
}

TEST_F(PurchaseWindowTest, TheSearchButtonShowsExceptForItsItemsAndOnAFriendsIsland) {
  struct Case {
    const char* out;
    bool friendWorld;
    bool search;
  };
  const Case cases[] = {
      {"40", false, true}, {"80", false, true},  {"2", false, false},   {"164", false, false},
      {"285", false, false}, {"2017", false, false}, {"40", true, false},
  };
  Load();
  PurchaseItem* tile = Tiles(Open("n1")).front();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.out) + (c.friendWorld ? " on a friend's island" : ""));
    // Set before the tile is filled, since that is when the button's visibility is decided.
    app->isFriendWorld = c.friendWorld;
    json::object entry{{"title", "Pack"}, {"out", c.out}, {"count", "1"}, {"preview", "apple"}};
    tile->Initialization(entry, 0, false);
    EXPECT_EQ(On(tile->searchButton), c.search);
  }
  // Puts the flag back, as the last row leaves it on.
  app->isFriendWorld = false;
}

// ---- buying

TEST_F(PurchaseWindowTest, BuyingPaysAddsTheGoodsAndFliesTheirIcons) {
  struct Case {
    const char* name;
    const char* view;
    int gems;
    int item, added, icons, gemsLeft;
    const char* bank;
  };
  // One icon flies for each unit up to 30: 20 energy makes 20 icons, 50 apples make 30. A purchase
  // that cannot be paid in full takes nothing, so 2 gems against a price of 3 remain 2 and no
  // apple is added.
  const Case cases[] = {
      {"20 energy for 3 gems", "Energy", 100, 2, 20, 20, 97, ""},
      {"50 apples fly 30 icons", "40", 100, 40, 50, 30, 97, ""},
      {"with no gems the bank opens on its gems page", "40", 0, 40, 0, 0, 0, "Gems"},
      {"two gems short", "40", 2, 40, 0, 0, 2, "Gems"},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->SetStockValue(Stock::GEMS, c.gems);
    // Cleared for each row, otherwise the page opened by the third row would still be there for
    // the fourth to match.
    BankWindowSpecial::instance()->lastCurrency.clear();
    PurchaseWindow* w = Open(c.view);
    RunSeconds(5);  // earlier icons land
    // Goods pile up from row to row, as the 50 apples of the second row are still in stock in the
    // third, so only the difference is checked.
    const int before = stock->GetMaterialCount(c.item);
    const int icons = FlyingIcons();
    PurchaseItem* tile = Tiles(w).front();
    tile->BuyItem();
    // No frame runs between the purchase and these checks: the goods, the payment and the icons
    // must all be in place when BuyItem returns.
    EXPECT_EQ(stock->GetMaterialCount(c.item) - before, c.added);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), c.gemsLeft);
    EXPECT_EQ(FlyingIcons() - icons, c.icons);
    EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, c.bank);
    EXPECT_TRUE(w->isShown()) << "the window stays open";
    // Only rows that buy look up the counter. The log is begun once in SetUp, so the apples' entry
    // from the second row would still be found in the rows that fail to buy. The key is made of
    // the item, the action and the currency paid.
    if (c.added) {
      const auto bought = StatisticsCollector::instance()->Counter(
          "objects", {std::to_string(c.item), "buy", std::to_string(Stock::GEMS)});
      EXPECT_TRUE(bought.has_value());
    }
  }
}

// Adds what buying workers needs on top of the window: the template of unit 164 and a main
// character on the island, next to whom the workers are placed.
class PurchaseWorkersTest : public PurchaseWindowTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    PurchaseWindowTest::AddToScene(camera, islandGo);
    std::ifstream in(AssetsRoot() / "bundles/workers/templates/164.json");
    TemplatesManager* tm = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
    // A template that does not parse is registered as a JSON null, so a bad or unreadable asset
    // shows up in the tests' expectations and not here.
    tm->AddUnit("164", std::make_shared<const json::value>(
                           eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {})).value_or(nullptr)));
    // The template is already registered at this point, so the missing character is the only
    // difference between the two workers' fixtures.
    if (!withPrince) return;
    auto* prince = eng::GameObject::Create("Prince", islandGo);
    auto* unit = prince->AddComponent<Unit>();
    unit->sid = "1";
    // Together with the grid position {10, 20}, this size decides where the workers are expected:
    // 20 + 3 = 23 is the first row past the character, and the columns start at 10.
    unit->setLengthXwidth({2, 3});
    auto* rep = prince->AddComponent<Replace>();
    rep->positionInGrid = {10, 20};
    rep->unitIsland = islandGo->GetComponent<Island>();
  }
  std::vector<eng::Vec2> WorkerCells() const {
    std::vector<eng::Vec2> out;
    for (WorkerUnit* w : eng::FindObjectsOfType<WorkerUnit>())
      if (auto* r = w->GetComponent<Replace>()) out.push_back(r->positionInGrid);
    // The search for objects promises no useful order, so the cells are sorted by falling x. That
    // settles the order here because the workers share a row and differ in x.
    std::sort(out.begin(), out.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x > b.x; });
    return out;
  }
  // AddToScene reads this while the scene is built, so a derived fixture has to change it before
  // then; its constructor is early enough.
  bool withPrince = true;
};

TEST_F(PurchaseWorkersTest, WorkersStandInFrontOfThePrinceAndThePriceIsTakenOnce) {
  Load();
  const int workers = stock->GetMaterialCount(164);
  const int icons = FlyingIcons();
  PurchaseWindow* w = Open("furry");
  Tiles(w).front()->BuyItem();
  EXPECT_EQ(WorkerCells(), (std::vector<eng::Vec2>{{12, 23}, {11, 23}, {10, 23}}));
  EXPECT_EQ(stock->GetMaterialCount(164) - workers, 3);
  // The pack costs 40 gems for all three workers together, so 60 remain. Charging for each worker
  // would need 120, more than the 100 at hand.
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 60);
  EXPECT_EQ(FlyingIcons() - icons, 3);
  for (WorkerUnit* worker : eng::FindObjectsOfType<WorkerUnit>()) {
    EXPECT_EQ(worker->lengthXwidth(), (eng::Vec2{1, 1}));
    EXPECT_TRUE(worker->GetComponent<Replace>()->fromShop);
  }
  EXPECT_TRUE(w->isShown());
}

class PurchaseWorkersWithoutPrince : public PurchaseWorkersTest {
 protected:
  PurchaseWorkersWithoutPrince() { withPrince = false; }
};

// The 100 gems would cover the price of 40, so it is the absent character that stops the purchase,
// not a lack of money. It must stop before anything is paid or added to the stock.
TEST_F(PurchaseWorkersWithoutPrince, NothingIsMadeOrTaken) {
  Load();
  const int workers = stock->GetMaterialCount(164);
  Tiles(Open("furry")).front()->BuyItem();
  EXPECT_TRUE(WorkerCells().empty());
  EXPECT_EQ(stock->GetMaterialCount(164), workers);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 100);
}

// ---- opening and closing

TEST_F(PurchaseWindowTest, ItFreezesTheCameraAndReleasesItWhenTheLastWindowCloses) {
  Load();
  cameraControl->switches.clear();
  PurchaseWindow* w = Open("Energy");
  EXPECT_TRUE(Listed(w));
  EXPECT_EQ(w->gameObject()->localPosition(), (eng::Vec3{0, 61, 0}));
  // IsReplace being true is the state in which the camera does not pan. No other window is opened
  // in this test, so closing this one must end that state and bring the interface back.
  EXPECT_TRUE(cameraControl->IsReplace());
  EXPECT_TRUE(InterfaceManager::instance()->isHide);
  w->CloseWindow();
  // The checks on closing are made after one more frame has run.
  RunFrames(1);
  EXPECT_FALSE(w->isShown());
  EXPECT_FALSE(Listed(w));
  EXPECT_FALSE(cameraControl->IsReplace());
  EXPECT_FALSE(InterfaceManager::instance()->isHide);
  EXPECT_EQ(w->tileCount(), 0);
}

// The HUD's energy counter opens the energy view; its first pack is bought and the window closed,
// all by taps.
TEST_F(PurchaseWindowTest, TheEnergyCounterOpensTheWindowAndAPackIsBoughtByTaps) {
  Load();
  RunSeconds(0.5);
  // The energy counter's object goes by the name HoneyBar, and the lookup depends on that name. A
  // missing object ends the test before the tap would use the pointer.
  eng::GameObject* counter = eng::FindObject("HoneyBar");
  ASSERT_NE(counter, nullptr);
  TapWidget(counter);
  // The same wait as in Open, needed here because the tap opens the window without that helper.
  RunSeconds(0.6);
  PurchaseWindow* w = PurchaseWindow::instance();
  ASSERT_TRUE(w->isShown());
  EXPECT_EQ(PurchaseWindow::lastView, "Energy");
  EXPECT_EQ(Names(w), (std::vector<std::string>{"Pack700", "Pack701", "Pack706"}));
  const int icons = FlyingIcons();
  TapWidget(Tiles(w).front()->buyButton);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 97);
  // 40 energy plus the 20 of the first pack.
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANTASY), 60);
  EXPECT_EQ(FlyingIcons() - icons, 20);
  EXPECT_TRUE(w->isShown());
  TapWidget(w->closeButton);
  RunFrames(1);
  EXPECT_FALSE(w->isShown());
  EXPECT_FALSE(cameraControl->IsReplace()) << "the camera pans again";
  // Saves and reads the record back from the preferences, so the purchase is checked in the stored
  // form as well as in memory. The stock is keyed there by item id as text: "5" for the gems, "2"
  // for the energy.
  ASSERT_TRUE(uc->SaveUserData());
  const auto saved = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(saved);
  const json::value* stockRecord = eng::json::find(*saved, "stock");
  ASSERT_NE(stockRecord, nullptr);
  EXPECT_EQ(eng::json::getInt(*stockRecord, "5"), 97);
  EXPECT_EQ(eng::json::getInt(*stockRecord, "2"), 60);
}

// ---- looks

TEST_F(PurchaseWindowTest, TheEnergyViewWithThreePacks) {
  Load();
  Open("Energy");
  // Open has already waited for the pop-in to end, so the picture is taken of the window at rest.
  // A comparison during the animation would depend on its timing.
  RunFrames(2);
  ExpectFrameMatchesGolden("offers_purchase_energy", 720, 1280);
}

TEST_F(PurchaseWindowTest, TheFeedViewWithTheGlowingTileFirst) {
  Load();
  // The cow as source gives the picture its glowing tile, pack 703, in first place.
  Open("Feed", "300");
  RunFrames(2);
  ExpectFrameMatchesGolden("offers_purchase_feed", 720, 1280);
}

}  // namespace
}  // namespace sky::test
