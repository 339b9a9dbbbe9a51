// The player market: its boats at home as bits, the tax on coins taken home, its first frame, the
// tap and the window entry, its construction, and its messages: the fields in the server's order,
// the completions of "check", "start", "storage" and "up", and every way a reply can fail, against
// the local game server. Other players' boats on the orders panel: each slot by its state and the
// stock, and the sale into a slot ("pbuy") with what its reply takes and pays.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/gfx/image.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "social/friend_photo.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "support/devserver_process.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_buy_window.h"
#include "trade/tradeshop_order_item.h"
#include "trade/tradeshop_ship_item.h"
#include "ui/click_tip_on_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/purchase_window.h"
#include "trade/tradeshop_window.h"
#include "trade_fixture.h"
#include "ui/click_tip_on_collider.h"
#include "ui/no_internet_window.h"
#include "ui/hold_window.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using State = TradeshopShipItem::State;

// The same id serves as the storage key in the configuration, the sid of the restored record and
// the sID field of the market's messages. The template file's name spells it out separately in
// Template().
constexpr const char* kMarketSid = "3180";
// Equals the count of item 5 that MarketConfig writes for construction level 2. The two are
// written apart, so a change to one needs the other, or the for-sale price and the gems left over
// stop matching.
constexpr int kGemsPerBoat2 = 15;
constexpr int kGemsPerBoat3 = 30;

// The trade features' configuration with the market: one construction level of 60 s needing a
// worker, then boat 2 for 15 gems and boat 3 for 30; a tax of 10 % on coins.
std::string MarketConfig() {
  // The shared text is parsed anew on each call, so the edits below stay in this copy and the
  // other trade tests keep the plain configuration.
  json::value config = json::parse(kTradeConfig);
  // Levels 2 and 3 have an "obj" entry but no "req", so just level 1 has a building time. The
  // three "obj" entries are also what makes the market's maxLevel 3.
  config.as_object()["storage"].as_object()[kMarketSid] = json::parse(R"({
    "type": "Tradeshop", "title": "Player market", "area": {"w": "3", "h": "3"},
    "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"5": 15}, "3": {"5": 30}},
              "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}}})");
  // TradeshopWindow::Tax() reads this value, which the tax test checks at its end. The take-home
  // tests rely on it too: 15 coins arrive as 13.
  config.as_object()["options"] = json::object{{"tax", 10}};
  // What a shopping list may ask for: 10, 11, 12 and 21 (a price and a cost per piece). 13 has no
  // cost, 14 a price of "0", 20 is hidden, 22 has no price; 1300 and 2075 are never asked for.
  json::object& storage = config.as_object()["storage"].as_object();
  // A cost of 0 in this table means that no "cost" key is written at all, which is how item 13
  // comes to lack one. The price is written for each row, even when it is "0".
  const struct {
    const char* sid;
    const char* price;
    int cost;
  } goods[] = {{"10", "1", 7}, {"11", "1", 10}, {"12", "2", 1}, {"13", "1", 0}, {"14", "0", 3}, {"20", "1", 5}, {"21", "3", 4}};
  // The ids must already be objects in kTradeConfig's storage: as_object() throws on the null that
  // a new key would create.
  for (const auto& g : goods) {
    storage[g.sid].as_object()["price"] = json::object{{"5", g.price}};
    if (g.cost) storage[g.sid].as_object()["cost"] = std::to_string(g.cost);
  }
  // Item 20 has a valid price and cost, so this flag alone keeps it out of the catalogue.
  storage["20"].as_object()["visible"] = "0";
  // Both get the same kind of price and cost as goods that may be asked for, so their absence from
  // the expected list 10, 11, 12, 21 cannot come from a missing field.
  for (const char* never : {"1300", "2075"})
    storage[never] = json::object{{"type", "Material"}, {"mtype", "0"}, {"price", json::object{{"5", "1"}}}, {"cost", "5"}};
  return json::serialize(config);
}

// Reads the template from the source tree. A missing file gives an empty text, on which
// json::parse throws, so the calling test ends there instead of going on with an empty market.
json::value Template() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/3180.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Sets up an island whose configuration holds the market, with a local server behind it. Many
// tests hand a reply text straight to a window's completion method; the derived fixtures let real
// requests travel to the server.
class MarketTest : public TradeTest {
 protected:
  // The order matters: the configuration text is in place and the server is listening before the
  // island loads, because loading sends requests that need both.
  void SetUp() override {
    TradeTest::SetUp();
    eng::Resources::AddText("dataJSON/game", MarketConfig());
    StartServer();
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // Construction level 1 asks for one worker (item 164), so one free worker must exist. The
    // construction test sees it attached to the market and released when the time is over.
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    // Further windows the tests ask the window manager for or see opened; those missing here could
    // not be shown.
    wm = AddWindows({"TradeshopWindow", "WaitToLoadWindow", "NoInternetWindow", "HoldWindow"});
    // The start's requests answered (the clock among them), so no sync moves the time later.
    ASSERT_TRUE(RunUntil([] { return WebRequestPost::InFlight() == 0; }));
    // A time reply may have moved the clock during the start, so it is set again once nothing is
    // under way.
    SetNow(kT0);
    // The start may have reported events of its own. Emptied here, the list holds just what the
    // test sets off, and Reports() can be compared with exact counts.
    QuestManager::instance()->reported.clear();
  }
  // The network override and the settings are static and would carry over into the next test, so
  // both are put back. Requests are shut down while the server still runs, and the scene goes
  // last.
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride(nullptr);
    WebRequestPost::Shutdown();
    server.stop();
    GameSettings::ResetToDefaults();
    TradeTest::TearDown();
  }
  // The local game server, so that the clock's time request is answered (no no-internet window).
  virtual void StartServer() {
    // The fixture's own arguments follow the fixed time, so a derived class can add held, failing
    // or stalled routes without repeating the clock.
    std::vector<std::string> args = {"--time", std::to_string(kT0)};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = server.url("/");
    s.webServerUrl = server.url("/");
    // Half a second keeps the stall cases short: a reply held for 3000 ms is given up long before
    // it arrives, while the normal local replies come well within the limit.
    s.stallLimit = std::chrono::milliseconds(500);
    GameSettings::Set(s);
    // Makes the quick network check succeed without asking a real network. The test of the
    // no-internet window replaces it with one that fails.
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
  // Must be filled before StartServer runs, which is during SetUp. Derived classes therefore set
  // it in their constructor, or in an override of StartServer that then calls the base.
  std::vector<std::string> serverArgs;

  // The market from its template, restored at LEVEL with CAPACITY boats home; picked.
  TradeShop* Market(int level, int capacity, int upgrade = 0, int placement = 9) {
    // Builds the object from its template, places it with a record and stores that record under
    // the placement id. The default id 9 is the one the tests look up in currentUnitChanges and
    // expect in the "id" field; a second market in the same scene needs another id.
    const json::value tpl = Template();
    EXPECT_TRUE(tpl.is_object());
    eng::GameObject* go = eng::Instantiate(tpl, eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    // Level and capacity are independent here: level says how many boats are owned, capacity which
    // of them are home, one bit each. Level 2 with capacity 2 is a market whose first boat is
    // away.
    const UnitData record(kMarketSid, placement, 3, 3, 1, level, upgrade, 0, {"0"}, capacity, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    // Raised but not lowered: placing 9 after 21 leaves the counter at 21, so it does not fall
    // below an id in use.
    uc->id = std::max(uc->id, placement);
    // Lets the unit start and run its first frames before a test reads it. A built market's
    // animator is stopped about half a second after the restore, so a test of that steps a little
    // further.
    RunSeconds(0.5);
    TradeShop* m = go->GetComponentInChildren<TradeShop>();
    Pick(m);
    return m;
  }
  TradeshopWindow* Window() { return wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName); }
  // The market window as its opening shows it, without a reply yet.
  TradeshopWindow* Shown(TradeShop* m) {
    // Goes round TradeShop::OpenWindow, which would wait for the profile connection first. The
    // unit is set before the object becomes active, so code run on activation already finds its
    // market.
    TradeshopWindow* w = Window();
    w->unit = m;
    w->gameObject()->SetActive(true);
    return w;
  }
  // One character per boat in order: 'x' for a boat object that is shown, '.' for one that is
  // hidden or absent. Capacity 5 reads "x.x".
  static std::string Boats(const TradeShop* m) {
    std::string out;
    for (const auto& b : m->boats) out += b && b->activeSelf() ? 'x' : '.';
    return out;
  }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  // Keeps the order in which the fields were added and does not sort or merge them, so a
  // comparison fails when a field moves as well as when one is missing.
  std::vector<std::string> Keys(const RequestFields& f) const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : f) keys.push_back(k);
    return keys;
  }
  // The comparison is case-sensitive: reports by "tradeshop" and by "Tradeshop" are counted apart,
  // and collecting a level makes one of each.
  int Reports(const std::string& controller, const std::string& event) const {
    int n = 0;
    for (const auto& r : QuestManager::instance()->reported) n += r.controller == controller && r.event == event;
    return n;
  }
  WindowManager* wm = nullptr;
  testsupport::DevServerProcess server;
};

// ---- The boats at home ----

TEST_F(MarketTest, TheBoatsShownAreTheBitsOfCapacity) {
  // Bit 0 stands for boat 1, so 5 = 1 + 4 shows boats 1 and 3. The value 8 has just a fourth bit,
  // which no boat uses, and -1 counts as no boats although all its bits are set.
  const struct {
    int capacity;
    const char* shown;
  } cases[] = {{5, "x.x"}, {0, "..."}, {8, "..."}, {7, "xxx"}, {2, ".x."}, {-1, "..."}};
  TradeShop* m = Market(3, 0);
  ASSERT_TRUE(m);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    m->capacity = c.capacity;
    m->CheckActiveBoats();
    EXPECT_EQ(Boats(m), c.shown);
  }
}

// Boat ids here start at 0, and id n stands for the bit 1 << n: adding id 2 to 3 gives 3 + 4 = 7.
// The "already" rows tell setting a bit from adding its value, since a plain addition of id 0 to 1
// would give 2 and bring the wrong boat home.
TEST_F(MarketTest, ABoatIsSetHomeOrAwayOnceAndOtherIdsChangeNothing) {
  const struct {
    const char* what;
    int capacity;
    bool add;
    int boatId;
    int after;
  } cases[] = {
      {"boat 3 home", 3, true, 2, 7},         {"boat 1 away", 7, false, 0, 6},
      {"no boat 4", 0, true, 3, 0},           {"no boat 0", 1, false, -1, 1},
      {"already home", 1, true, 0, 1},        {"already away", 4, false, 1, 4},
      {"the second of two leaves", 3, false, 1, 1},
  };
  TradeShop* m = Market(3, 0);
  ASSERT_TRUE(m);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m->capacity = c.capacity;
    if (c.add)
      m->AddActiveBoat(c.boatId);
    else
      m->RemoveActiveBoat(c.boatId);
    EXPECT_EQ(m->capacity, c.after);
  }
}

// Of the items tried, just item 3 is taxed. The tax is rounded up: 10 % of 15 is 1.5, so 2 are
// taken and 13 remain, and of a single coin nothing is left. Item 5 keeps its 7 even at 50 %.
TEST_F(MarketTest, CoinsTakenHomeLoseTheTaxRoundedUpAndGoodsNever) {
  const struct {
    int sid, count, tax, after;
  } cases[] = {{3, 15, 10, 13}, {3, 10, 10, 9}, {3, 1, 10, 0}, {3, 15, 0, 15}, {10, 15, 10, 15}, {5, 7, 50, 7},
               {3, 0, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sid) + " x" + std::to_string(c.count) + " at " + std::to_string(c.tax));
    EXPECT_EQ(TradeshopWindow::AfterTax(c.sid, c.count, c.tax), c.after);
  }
  EXPECT_EQ(TradeshopWindow::Tax(), 10);
}

// ---- The first frame, the tap and the window entry ----

TEST_F(MarketTest, ARestoredMarketShowsItsBoatsHomeAndStopsItsAnimator) {
  TradeShop* m = Market(2, 2);
  ASSERT_TRUE(m);
  RunSeconds(0.2);
  EXPECT_EQ(m->unitLevel, 2);
  EXPECT_EQ(m->capacity, 2);
  EXPECT_EQ(m->type, "tradeshop");
  // Three entries in "obj" make three levels, although a building time exists for the first alone.
  EXPECT_EQ(m->maxLevel, 3);
  EXPECT_EQ(Boats(m), ".x.");
  EXPECT_FALSE(m->animator->enabled()) << "a built market stands still half a second after its restore";
  EXPECT_EQ(m->animator->GetInteger("Level"), 2);

  // Placement 10 keeps this record apart from the first market's under 9. At level 0 the animator
  // goes on running, in contrast to the built market beside it.
  TradeShop* unbuilt = Market(0, 0, 0, 10);
  ASSERT_TRUE(unbuilt);
  EXPECT_TRUE(unbuilt->animator->enabled());
  EXPECT_EQ(Boats(unbuilt), "...");
  // The built market shows its stall and basin, the unbuilt one its building site.
  EXPECT_EQ(m->sprite()->sprite, "unit_3180");
  EXPECT_EQ(unbuilt->sprite()->sprite, "unit_3180_build");
}

// Follows level 1 from start to end: the entry opens the construction window, Go takes the worker,
// the entry then offers the speed-up, and a tap on the bubble after the time is over raises the
// level and sets boat 1's bit.
TEST_F(MarketTest, TheEntryBuildsAnUnbuiltMarketAndCollectingTheLevelBringsBoatOneHome) {
  TradeShop* m = Market(0, 0);
  ASSERT_TRUE(m);
  ASSERT_TRUE(wm->openWindows.empty());
  m->OpenWindow();
  EXPECT_TRUE(wm->GetWindow("ConstructWindow")->isShown());
  // The entry does nothing while another window is open, so each window is closed and given a
  // second to leave before the next step.
  wm->CloseAllWindows();
  RunSeconds(1);
  // The construction window starts the level as every building's does.
  m->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(m->cantClick);
  EXPECT_EQ(m->attachedFurry.size(), 1u);
  // The level was given the end kT0 + 60 and lasts 60 s by the configuration, so its start works
  // out as kT0.
  EXPECT_EQ(m->startTime(), kT0);
  ConstructConfirm* bubble = m->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble);
  // The bubble hangs at nine tenths of the sprite's height plus 0.7, so it follows the picture's
  // size; the small tolerance is for float rounding.
  EXPECT_NEAR(bubble->gameObject()->localPosition().y, (m->spriteHeight() + 0.7f) * 0.9f, 1e-4);
  ASSERT_TRUE(wm->openWindows.empty()) << wm->openWindows.size();
  m->OpenWindow();
  EXPECT_TRUE(m->GetWindow() && m->GetWindow()->isShown()) << "the speed-up while it is built";
  wm->CloseAllWindows();
  RunSeconds(1);
  // The clock is put one second past the end and 61 s of frames are run as well, so the 60 s are
  // over by the server's time and by the frames alike.
  SetNow(kT0 + 61);
  RunSeconds(61);
  ASSERT_TRUE(m->needCollect);
  EXPECT_TRUE(m->attachedFurry.empty());
  bubble->MouseUp();
  RunSeconds(0.1);
  EXPECT_EQ(m->unitLevel, 1);
  // Collecting level 1 sets bit 0, so the new market has its first boat at home without a
  // purchase.
  EXPECT_EQ(m->capacity, 1);
  EXPECT_EQ(Boats(m), "x..");
  EXPECT_FALSE(m->needCollect);
  EXPECT_EQ(m->upgrade, 0);
  RunSeconds(1);
  EXPECT_EQ(Reports("tradeshop", "reward"), 1);
  EXPECT_EQ(Reports("Tradeshop", "reward"), 1);
  EXPECT_FALSE(m->animator->enabled());
  // The change waits for the next save under the placement id as text. Level and capacity must be
  // there together, or a reload would show a built market without its boat.
  const UnitData* saved = uc->currentUnitChanges.Find("9");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 1);
  EXPECT_EQ(saved->capacity, 1);
}

// ---- The completions, fed a reply ----

TEST_F(MarketTest, CheckShowsEachBoatByTheLevelAndItsTrip) {
  // Capacity is 0 on purpose: the states must come from the level and the reply's trips, not from
  // the bits stored in the market.
  TradeShop* m = Market(2, 0);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  const std::string time = std::to_string(kT0);
  // The trip began 21000 s ago and a trip lasts 21600 s (six hours), so 600 s are left. The key
  // "1" in "ships" is the boat at index 0.
  w->CheckTradeshopDataPost_RequestComplete(
      R"({"data":{"__time":)" + time + R"(,"ships":{"1":{"start":)" + std::to_string(kT0 - 21000) +
          R"(,"items":[{"sid":10,"sold":0},null,{"sid":11,"sold":1}]}}}})",
      {});
  ASSERT_TRUE(w->ships[0] && w->ships[1] && w->ships[2]);
  EXPECT_EQ(w->ships[0]->state, State::Away);
  EXPECT_EQ(w->ships[0]->leftTime, 600);
  EXPECT_EQ(w->ships[1]->state, State::Home) << "boat 2 has no trip: home, whatever capacity says";
  // Level 2 owns two boats, so the third is the next one to buy and carries the price of level 3.
  EXPECT_EQ(w->ships[2]->state, State::ForSale);
  EXPECT_EQ(w->ships[2]->openCost, kGemsPerBoat3);

  // Replies whose server time or trip start is no second are not applied.
  for (const char* bad : {R"({"data":{"__time":-5,"ships":{}}})", R"({"data":{"__time":"soon","ships":{}}})",
                          R"({"data":{"ships":{}}})", R"({"data":{"__time":5}})", "ERROR", "<html>busy</html>",
                          R"({"data":{"error":"no market"}})"}) {
    SCOPED_TRACE(bad);
    // The good reply before left boat 1 away with 600 s. Applying any part of a bad reply, such as
    // its empty list of trips, would turn that boat home, so the two checks notice it.
    w->CheckTradeshopDataPost_RequestComplete(bad, {});
    EXPECT_EQ(w->ships[0]->state, State::Away);
    EXPECT_EQ(w->ships[0]->leftTime, 600);
  }
  // This reply does not list boat 1, so applying it would bring that boat home. Boat 1 staying
  // away shows that one bad trip discards the whole reply and not just its own entry.
  w->CheckTradeshopDataPost_RequestComplete(
      R"({"data":{"__time":)" + time + R"(,"ships":{"2":{"start":"yesterday","items":[]}}}})", {});
  EXPECT_EQ(w->ships[0]->state, State::Away) << "a reply with a trip without a start second is not applied";
  EXPECT_EQ(w->ships[1]->state, State::Home);
  // Numbers written as text are read as numbers.
  w->CheckTradeshopDataPost_RequestComplete(
      R"({"data":{"__time":")" + time + R"(","ships":{"2":{"start":")" + std::to_string(kT0 - 30000) +
          R"(","items":[{"sid":10,"sold":"1"},{"sid":11,"sold":1},{"sid":12,"sold":2}]}}}})",
      {});
  // Boat 1 is absent from this reply and therefore home again: each accepted reply replaces the
  // whole picture and does not add to the one before.
  EXPECT_EQ(w->ships[0]->state, State::Home);
  EXPECT_EQ(w->ships[1]->state, State::Away);
  // The trip began 30000 s ago, more than the 21600 s it lasts; the remaining time is held at 0
  // instead of going to -8400.
  EXPECT_EQ(w->ships[1]->leftTime, 0) << "a trip over shows 0";
  // The three slots carry sold as "1", 1 and 2, and all of them count as sold: the mark need not
  // be exactly the number 1.
  EXPECT_TRUE(w->ships[1]->allSold);
}

// Boats 1 and 2 give capacity 3, and the third adds its bit 4, making 7. Gems, level and capacity
// change together in the completion of an accepted reply, so a failure leaves all three as they
// were.
TEST_F(MarketTest, TheThirdBoatAtLevelTwoAddsFourAndOnlyAnAcceptedReplyPays) {
  stock->SetStockValue(Stock::FANT, 100);
  TradeShop* m = Market(2, 3);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  for (const char* bad : {"ERROR", "<html>busy</html>", R"({"data":{"error":"no gems"}})", R"({"nodata":1})", "[]"}) {
    SCOPED_TRACE(bad);
    // Opened anew on each pass, because the completion is expected to close it; otherwise the
    // check after the first pass would hold without proving anything.
    WaitToLoadWindow::instance()->OpenWindow(false);
    w->BuyShipDataPost_RequestComplete(bad, {{"openCost", kGemsPerBoat3}});
    EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100);
    EXPECT_EQ(m->unitLevel, 2);
    EXPECT_EQ(m->capacity, 3);
    EXPECT_FALSE(Waiting()) << "a failed purchase closes the wait window";
    EXPECT_TRUE(w->isShown()) << "and the market window stays";
  }
  EXPECT_TRUE(Logged("tradeshop up: the server refused: {\"data\":{\"error\":\"no gems\"}}"));
  // An empty "data" object is enough for acceptance. The price paid is not in the reply: it comes
  // from the named value "openCost" handed along with the request.
  w->BuyShipDataPost_RequestComplete(R"({"data":{}})", {{"openCost", kGemsPerBoat3}});
  EXPECT_EQ(m->unitLevel, 3);
  EXPECT_EQ(m->capacity, 7);
  EXPECT_EQ(Boats(m), "xxx");
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100 - kGemsPerBoat3);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(uc->currentUnitChanges.Find("9")->level, 3);
  // A purchase completing with three boats owned changes nothing.
  w->BuyShipDataPost_RequestComplete(R"({"data":{}})", {{"openCost", kGemsPerBoat3}});
  EXPECT_EQ(m->unitLevel, 3);
  // A second charge would leave 40 gems; with level 3 reached the completion stops before paying.
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100 - kGemsPerBoat3);
}

TEST_F(MarketTest, TakingACargoHomeTaxesItsCoinsAndLeavesOutWhatTheGameCannotHold) {
  TradeShop* m = Market(2, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  struct Case {
    const char* reply;
    int coins, wheat;  // gained
    bool home;         // the server ended the trip: the boat is home
  };
  // An entry with a negative count, an unknown id or a count that is no number is left out, while
  // the rest of the cargo and the homecoming still apply. Without "items" the trip has not ended
  // and the boat stays away.
  const Case cases[] = {
      {R"({"data":{"items":{"3":15,"10":"4"}}})", 13, 4, true},
      {R"({"data":{"items":{"10":-2}}})", 0, 0, true},
      {R"({"data":{"items":{"999":2}}})", 0, 0, true},
      {R"({"data":{"items":{"3":15,"10":"two"}}})", 13, 0, true},
      {R"({"data":{}})", 0, 0, false},
      {"ERROR", 0, 0, false},
      {R"({"data":{"error":"away"}})", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    stock->SetStockValue(Stock::COINS, 50);
    stock->SetStockValue(10, 0);
    m->capacity = 1;
    w->TakeDataPost_RequestComplete(c.reply, {{"shipId", std::string("2")}});
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 50 + c.coins);
    EXPECT_EQ(stock->GetMaterialCount(10), c.wheat);
    // The ship id "2" stands for bit 2, so a capacity of 1 becomes 3 when the boat comes home.
    EXPECT_EQ(m->capacity, c.home ? 3 : 1);
    if (c.home) EXPECT_EQ(Boats(m), "xx.");
    // The same cargo heard again for a boat at home: nothing more.
    w->TakeDataPost_RequestComplete(c.reply, {{"shipId", std::string("2")}});
    // Once the boat's bit is set a repeated cargo is ignored: 50 coins become 63 and stay there,
    // where a second grant would make 76.
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 50 + c.coins);
  }
}

// The named values travel from the caller to the request and on to its completion. A missing one
// must not stop either: it is logged and read as empty, so the field goes out as "" and no boat or
// gem changes.
TEST_F(MarketTest, AMissingNamedValueIsLoggedAndTakenAsEmpty) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->pickedShipId = "1";
  w->SendShipWebRequest({});
  EXPECT_TRUE(Logged("WARNING: MISSING HASHTABLE KEY(ITEMSSTRING) BEFORE REST"));
  EXPECT_EQ(*w->request.Find("items"), "");
  w->TakeWebRequest({});
  EXPECT_TRUE(Logged("WARNING: MISSING HASHTABLE KEY(SHIPID) BEFORE START REST"));
  EXPECT_EQ(*w->request.Find("ship"), "");
  w->TakeDataPost_RequestComplete(R"({"data":{"items":{}}})", {});
  EXPECT_TRUE(Logged("WARNING: MISSING HASHTABLE KEY(SHIPID) AFTER COMPLETE REST"));
  // An empty ship id names no boat, so no bit is set even though the reply itself is an accepted
  // one.
  EXPECT_EQ(m->capacity, 1);
  stock->SetStockValue(Stock::FANT, 40);
  // The warning comes although the reply is a failure, so the named value is read before the reply
  // is judged.
  w->BuyShipDataPost_RequestComplete("ERROR", {});
  EXPECT_TRUE(Logged("WARNING: MISSING HASHTABLE KEY(OPENCOST) AFTER COMPLETE REST"));
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 40);
}

// A finger's press on a button: nothing unless it shows and its hit area is on.
void Tap(eng::GameObject* go) {
  ASSERT_TRUE(go);
  // A hidden button is passed over silently, not reported as an error. This lets tests press a
  // button repeatedly past its limit and then check that nothing more changed.
  if (!go->activeInHierarchy()) return;
  // An object without a collider component still counts as pressable; just a collider that is
  // present and switched off blocks the press.
  if (auto* area = go->GetComponent<eng::ui::WidgetCollider>(); area && !area->enabled()) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  ASSERT_TRUE(button) << go->name();
  // Calls the handler directly and sends no pointer event. The tests that need the press to go
  // through the pointer use TapWidget instead.
  button->onClick();
}

// ---- The boats on the main panel ----

// The boat item's looks: the button shown ("send", "get", "open", "speed" or none), the lock.
std::string ButtonOf(const TradeshopShipItem* item) {
  // The item's buttons are told apart by identity with the one it reports as shown. A shown button
  // that is none of the first three is taken to be the speed button.
  const eng::GameObject* b = item ? item->ShownButton() : nullptr;
  if (!b) return "none";
  if (b == item->sendButton.get()) return "send";
  if (b == item->getButton.get()) return "get";
  if (b == item->openButton.get()) return "open";
  return "speed";
}

TEST_F(MarketTest, EachBoatOffersTheOneButtonItsStateAllows) {
  // A market at level n owns n boats, offers boat n + 1 and locks the rest without a button. The
  // boat for sale shows the lock too, which is why level 1 reads "-xx" and not "--x".
  const struct {
    int level;
    const char* buttons;  // boats 1, 2, 3
    const char* locks;
    int forSaleCost;  // the open button's price, 0 when none is for sale
  } cases[] = {{1, "send open none", "-xx", kGemsPerBoat2}, {2, "send send open", "--x", kGemsPerBoat3},
               {3, "send send send", "---", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Each level gets its own placement id (21, 22, 23), as the markets of earlier rounds stay on
    // the island.
    TradeShop* m = Market(c.level, 0, 0, 20 + c.level);
    ASSERT_TRUE(m);
    TradeshopWindow* w = Shown(m);
    // No trips in the reply means that the owned boats are home, despite the capacity of 0.
    w->CheckTradeshopDataPost_RequestComplete(R"({"data":{"__time":)" + std::to_string(kT0) + R"(,"ships":{}}})", {});
    std::string buttons, locks;
    int cost = 0;
    for (const auto& ship : w->ships) {
      buttons += (buttons.empty() ? "" : " ") + ButtonOf(ship.get());
      locks += ship->lockObject->activeSelf() ? 'x' : '-';
      if (ship->state == State::ForSale) cost = ship->openCost;
    }
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(locks, c.locks);
    EXPECT_EQ(cost, c.forSaleCost);
    // Index c.level is boat level + 1, the one for sale. The guard is needed at level 3, where
    // nothing is for sale and index 3 would lie past the last boat.
    if (cost) EXPECT_EQ(w->ships[c.level]->openButtonCost->text(), std::to_string(cost));
    // The next round shows the same window for another market, so it is closed first.
    w->CloseWindow();
  }
}

// A check reply in which boat 1 alone is away since startBack seconds. The time left is 21600 -
// startBack, so 21000 leaves ten minutes; items is put in as raw JSON and may hold nulls for empty
// slots.
std::string Trip(int startBack, const std::string& items) {
  return R"({"data":{"__time":)" + std::to_string(kT0) + R"(,"ships":{"1":{"start":)" + std::to_string(kT0 - startBack) +
         R"(,"items":)" + items + "}}}}";
}

// The time left or the sold slots choose the button: a boat can be fetched when its trip is over
// or when its slots are all sold. With 100 s gone, 21500 s remain, shown as 05:58:20, yet the
// button is already "get".
TEST_F(MarketTest, ABoatAwayCountsDownItsTripAndShowsItsSlots) {
  const struct {
    const char* what;
    int startBack;
    const char* items;
    const char* time;     // the countdown shown at once
    const char* button;   // at once
    const char* icons;    // shown slot icons: x sold (check mark), o unsold, - hidden
  } cases[] = {
      {"ten minutes left", 21000, R"([{"sid":10,"sold":0},{"sid":11,"sold":0},{"sid":12,"sold":0}])", "00:10:00", "speed", "ooo"},
      {"the trip is over", 22000, R"([{"sid":10,"sold":0},null,{"sid":12,"sold":1}])", "00:00:00", "get", "o-x"},
      {"every slot sold", 100, R"([{"sid":10,"sold":1},{"sid":11,"sold":1},{"sid":12,"sold":1}])", "05:58:20", "get", "xxx"},
      {"one slot asked", 0, R"([null,{"sid":11,"sold":0},null])", "06:00:00", "speed", "-o-"},
  };
  TradeShop* m = Market(1, 0);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w->CheckTradeshopDataPost_RequestComplete(Trip(c.startBack, c.items), {});
    TradeshopShipItem* boat = w->ships[0].get();
    EXPECT_EQ(boat->timeLabel->text(), c.time);
    EXPECT_EQ(ButtonOf(boat), c.button);
    std::string icons;
    for (eng::ui::Sprite* icon : boat->itemsSprite) {
      // A slot that asks for nothing hides its icon, so its check mark need not be looked at.
      if (!icon->gameObject()->activeSelf()) {
        icons += '-';
        continue;
      }
      // The icon's first child is the check mark, which is shown when the slot is sold.
      icons += icon->gameObject()->children().front()->activeSelf() ? 'x' : 'o';
    }
    EXPECT_EQ(icons, c.icons);
    EXPECT_EQ(boat->ItemsShown(), std::string(c.icons) == "xxx") << "the slots show at once only when all are sold";
  }
  // With every slot sold the countdown goes on.
  w->CheckTradeshopDataPost_RequestComplete(Trip(100, cases[2].items), {});
  // Slightly over two seconds gives exactly two one-second steps of the countdown, with a margin
  // for the frame length.
  RunSeconds(2.05);
  EXPECT_EQ(w->ships[0]->leftTime, 21500 - 2);
  EXPECT_EQ(ButtonOf(w->ships[0].get()), "get");
  // A trip running out while shown ends with the get button and the time hidden.
  w->CheckTradeshopDataPost_RequestComplete(Trip(21598, R"([{"sid":10,"sold":0},null,null])"), {});
  // 21600 - 21598 leaves 2 s, so the speed button still shows; the 2.1 s that follow take the
  // countdown to 0 and swap the button without a new reply.
  EXPECT_EQ(ButtonOf(w->ships[0].get()), "speed");
  RunSeconds(2.1);
  EXPECT_EQ(w->ships[0]->leftTime, 0);
  EXPECT_EQ(ButtonOf(w->ships[0].get()), "get");
  EXPECT_FALSE(w->ships[0]->timeLabel->gameObject()->activeSelf());
}

TEST_F(MarketTest, TwoTapsOnABoatAwayWithinASecondStartOnePeek) {
  TradeShop* m = Market(1, 0);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->CheckTradeshopDataPost_RequestComplete(Trip(1000, R"([{"sid":10,"sold":0},null,null])"), {});
  TradeshopShipItem* boat = w->ships[0].get();
  // Remembered so that the label can be checked to return exactly to its place after the peek, not
  // merely to move back.
  const eng::Vec3 home = boat->timeLabel->gameObject()->localPosition();
  boat->OnClick();
  RunSeconds(0.5);
  EXPECT_TRUE(boat->ItemsShown());
  EXPECT_NE(boat->timeLabel->gameObject()->localPosition().y, home.y) << "the countdown moves aside";
  boat->OnClick();  // ignored: the peek runs
  RunSeconds(0.6);  // the first peek ends at 1 s
  // By now 1.1 s have passed since the first tap. The boat accepts taps again from one second on,
  // while the slots may still be on their way out, so their hiding is checked half a second later.
  EXPECT_TRUE(boat->canPlay);
  RunSeconds(0.5);
  EXPECT_FALSE(boat->ItemsShown());
  EXPECT_EQ(boat->timeLabel->gameObject()->localPosition().y, home.y);
  // A second peek would still be showing: there is none.
  RunSeconds(0.5);
  EXPECT_FALSE(boat->ItemsShown());
  EXPECT_TRUE(boat->canPlay);
  // The speed button ends the trip for the player at once and free.
  const int gems = stock->GetMaterialCount(Stock::FANT);
  Tap(boat->speedButton.get());
  EXPECT_EQ(ButtonOf(boat), "get");
  EXPECT_FALSE(boat->timeLabel->gameObject()->activeSelf());
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), gems);
}

TEST_F(MarketTest, ABoatForSaleWithTooFewGemsOpensTheBankAndBuysNothing) {
  // One gem short of the price, the closest amount that must still be turned away.
  stock->SetStockValue(Stock::FANT, kGemsPerBoat2 - 1);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->CheckTradeshopDataPost_RequestComplete(R"({"data":{"__time":)" + std::to_string(kT0) + R"(,"ships":{}}})", {});
  // The bank's counter goes on from whatever happened before, so the test compares its growth and
  // not its value.
  const int banks = BankWindowSpecial::instance()->opened;
  Tap(w->ships[1]->openButton.get());
  EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
  EXPECT_FALSE(Waiting()) << "no purchase started";
  EXPECT_EQ(m->unitLevel, 1);
  // The send button and a tap on a boat at home open the shopping list for that boat.
  Tap(w->ships[0]->sendButton.get());
  // The boat at index 0 is picked as "1": the ids sent to the server count from 1 and are text.
  EXPECT_EQ(w->pickedShipId, "1");
  EXPECT_TRUE(w->buyWindow->activeSelf());
  EXPECT_FALSE(w->mainWindow->activeSelf());
}

// ---- The orders panel ----

std::string Orders(int n) {
  // Orders of n owners named u0, u1 and so on, each with three empty slots. The orders picture
  // replaces the first two by searching for their exact text, so a change to the spelling or field
  // order here must be repeated there.
  std::string slots;
  for (int i = 0; i < n; ++i)
    slots += (i ? "," : "") + ("\"u" + std::to_string(i) + "\":{\"photo\":\"\",\"level\":3,\"aka\":\"\",\"items\":[null,null,null]}");
  return R"({"data":{"slots":{)" + slots + "}}}";
}

TEST_F(MarketTest, OrdersComeInPagesOfThreeAndTheArrowsFollowThePage) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  // Seven orders make pages of 3, 3 and 1. No orders still make one page, empty, with the label
  // shown. Scrolling and the next arrow need at least two pages.
  const struct {
    int orders;
    std::vector<std::size_t> pages;  // orders on each page
    bool label, scrolls, next;
  } cases[] = {{4, {3, 1}, false, true, true}, {0, {0}, true, false, false}, {3, {3}, false, false, false},
               {7, {3, 3, 1}, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orders);
    w->OrdersWindowInit();
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(w->ordersWindow->activeSelf());
    // The reply is handed in by the test, so the number of orders does not depend on what the
    // server holds.
    w->ShowOrdersDataPost_RequestComplete(Orders(c.orders), {});
    EXPECT_FALSE(Waiting());
    std::vector<std::size_t> pages;
    for (const auto& p : w->pages.containersTransform) pages.push_back(p->children().size());
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(w->owNoOrdersLabel->gameObject()->activeSelf(), c.label);
    EXPECT_EQ(w->userOrdersGrid->GetComponentInParent<eng::ui::ScrollView>()->enabled(), c.scrolls);
    EXPECT_FALSE(w->pages.prevButton->activeSelf());
    EXPECT_EQ(w->pages.nextButton->activeSelf(), c.next);
    RunSeconds(0.1);
  }
  // Three pages: the page number follows where the strip is going.
  const struct {
    float x;
    int page;
    bool prev, next;
  } moves[] = {{-1464, 2, true, false}, {-700, 0, false, true}, {-800, 1, true, true}, {0, 0, false, true}};
  for (const auto& mv : moves) {
    SCOPED_TRACE(mv.x);
    w->UpdatePageNumber(mv.x);
    EXPECT_EQ(w->pages.openPage, mv.page);
    EXPECT_EQ(w->pages.prevButton->activeSelf(), mv.prev);
    EXPECT_EQ(w->pages.nextButton->activeSelf(), mv.next);
  }
  // The arrows move the strip, and the centring spring's start sets the page.
  Tap(w->pages.nextButton.get());
  // The page number changes with the press, before the strip has moved, so a second press at once
  // leads on to the third page.
  EXPECT_EQ(w->pages.openPage, 1);
  Tap(w->pages.nextButton.get());
  EXPECT_EQ(w->pages.openPage, 2);
  EXPECT_FALSE(w->pages.nextButton->activeSelf());
  RunSeconds(1.5);
  // The 1.5 s before this let the centring spring come to rest; the tolerance of 2 allows for the
  // last bit of its approach.
  EXPECT_NEAR(w->userOrdersGrid->parent()->localPosition().x, -1464, 2) << "the strip stands at the third page";
  // Set to a wrong page by hand, so that the value 1 afterwards can come from nowhere but
  // ScrollTo.
  w->pages.openPage = 0;
  w->ScrollTo(1);
  EXPECT_EQ(w->pages.openPage, 1);
  EXPECT_TRUE(w->pages.nextButton->activeSelf()) << "the spring's start with its target showed the arrows of page 2";
  // Hidden, the window drops its pages.
  w->CloseWindow();
  EXPECT_TRUE(w->pages.containersTransform.empty());
}

// ---- Other players' boats: the slots ----

// One order: OWNER's boat with the slots ITEMS (a JSON array).
std::string Order(const std::string& owner, const std::string& aka, const std::string& items, const std::string& photo = "") {
  // The level is sent as text, unlike in Orders(), so that both spellings of a number are read. An
  // empty photo leaves the default picture.
  return R"({"data":{"slots":{")" + owner + R"(":{"photo":")" + photo + R"(","level":"7","aka":")" + aka +
         R"(","items":)" + items + "}}}}";
}
// The three kinds of slot in one list: open with plain numbers, sold with its numbers as text, and
// empty as null.
constexpr const char* kThreeSlots = R"([{"sid":10,"count":5,"cost":20,"sold":0},{"sid":"11","count":"2","cost":"9","sold":1},null])";

// The orders laid out from REPLY; the first order's item.
TradeshopOrderItem* LaidOut(TradeshopWindow* w, const std::string& reply) {
  // The panel is opened before the reply is handed in, because the completion fills that panel.
  // The result is null when the reply gave no order, which the callers check before using the
  // item.
  w->OrdersWindowInit();
  w->ShowOrdersDataPost_RequestComplete(reply, {});
  if (w->pages.containersTransform.empty() || w->pages.containersTransform[0]->children().empty()) return nullptr;
  return w->pages.containersTransform[0]->children()[0]->GetComponentInChildren<TradeshopOrderItem>(true);
}

// A missing object counts as off. A check that something is off therefore also holds when the
// template lacks it.
bool On(const eng::GameObject* go) { return go && go->activeSelf(); }
bool On(const eng::ui::Label* l) { return l && l->gameObject()->activeSelf(); }
std::string Look(const eng::GameObject* button) { return button->GetComponent<eng::ui::Sprite>()->spriteName(); }

TEST_F(MarketTest, EachSlotShowsItsGoodsHaveAndAskedAndASellButtonOnlyWhileOpen) {
  stock->SetStockValue(10, 4);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopOrderItem* item = LaidOut(Shown(m), Order("dev-a", "", kThreeSlots));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->userId, "dev-a");
  EXPECT_EQ(item->levelLabel->text(), "7");
  auto* tip = item->photo->gameObject()->GetComponent<ClickTipOnCollider>();
  EXPECT_TRUE(tip->isPhoto);
  EXPECT_EQ(tip->message, "Player") << "an owner without a name";
  // A sold slot keeps its goods and count but loses its button. An empty slot hides its goods and
  // shows both labels, the sold one and the empty one.
  const struct {
    const char* what;
    bool goods, button, sold, empty;
    const char* counts;
  } slots[] = {{"open, 4 of 5 held", true, true, false, false, "4/5"},
               {"sold", true, false, true, false, "0/2"},
               {"empty", false, false, true, true, nullptr}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(slots[i].what);
    EXPECT_EQ(On(item->itemObject[i].get()), slots[i].goods);
    EXPECT_EQ(On(item->sellButton[i].get()), slots[i].button);
    EXPECT_EQ(On(item->buyedLabel[i]), slots[i].sold);
    EXPECT_EQ(On(item->emptyLabel[i]), slots[i].empty);
    // An empty slot has no goods to count, so its label's text is left unchecked.
    if (slots[i].counts) EXPECT_EQ(item->countLabel[i]->text(), slots[i].counts);
    EXPECT_EQ(item->buyedLabel[i]->text(), window_services::Text(TradeshopOrderItem::kSoldKey));
  }
  EXPECT_EQ(item->costLabel[0]->text(), "20");
  EXPECT_EQ(item->costLabel[1]->text(), "9") << "numbers as text are read too";
  EXPECT_EQ(item->itemsSprite[0]->gameObject()->GetComponent<ClickTipOnCollider>()->sid, 10);
  EXPECT_LE(item->itemsSprite[0]->width(), TradeshopOrderItem::kPictureSide);
  EXPECT_EQ(item->emptyLabel[2]->text(), window_services::Text(TradeshopOrderItem::kEmptyKey));
  EXPECT_EQ(item->sellButton[0]->GetComponentInChildren<eng::ui::Label>()->text(),
            window_services::Text(TradeshopOrderItem::kSellKey));
  // Too few goods: grey and untappable; the fifth piece counts at the next stock change.
  EXPECT_EQ(Look(item->sellButton[0].get()), "GreyBttn50");
  // The button's look and its use must agree: with 4 of 5 pieces held it is grey and does not
  // react.
  EXPECT_FALSE(item->SellUsable(0));
  stock->SetStockValue(10, 5);
  // SetStockValue writes the amount without announcing a change, so the slot still goes by the old
  // 4 pieces.
  EXPECT_FALSE(item->SellUsable(0));
  // Adding one of an unrelated item announces a stock change; the slot then counts item 10 again
  // and finds 5 of 5.
  stock->Add(12, 1);
  EXPECT_EQ(item->countLabel[0]->text(), "5/5");
  EXPECT_EQ(Look(item->sellButton[0].get()), "YellowBttn50");
  EXPECT_TRUE(item->SellUsable(0));
  stock->Take(10, 2);
  // Taking 2 of the 5 leaves 3, so the button closes again without a new layout.
  EXPECT_FALSE(item->SellUsable(0));
  // A named owner shows the name; an item hidden with its window no longer follows the stock.
  item = LaidOut(Window(), Order("dev-a", "Ann", kThreeSlots));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->photo->gameObject()->GetComponent<ClickTipOnCollider>()->message, "Ann");
  // A hidden item stops listening to the stock. The label stays at 3/5, although 8 pieces are held
  // after the next line.
  item->gameObject()->SetActive(false);
  stock->Add(10, 5);
  EXPECT_EQ(item->countLabel[0]->text(), "3/5");
}

TEST_F(MarketTest, TheSellButtonsNameTheirSlots) {
  // The buttons are named from 1 while the slots count from 0. A name outside 1 to 3 gives no slot
  // at all, not slot 0, so a wrongly named button cannot sell into the first slot.
  const struct {
    const char* name;
    std::optional<int> slot;
  } cases[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"0", std::nullopt}, {"4", std::nullopt}, {"Sell", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TradeshopOrderItem::SlotOf(c.name), c.slot) << c.name;
}

TEST_F(MarketTest, TheSaleReplyDecidesWhatIsTakenAndPaid) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  // The reply, not the slot on the screen, says what is exchanged: when it names 2 of item 11 for
  // 9 coins, those are taken and paid although the slot showed 5 of item 10 for 20. A slot with a
  // bad id, count or price moves nothing and ends the wait.
  const struct {
    const char* what;
    const char* reply;
    int number;
    int goods10, goods11, coins;  // after, from 5 of item 10, 6 of item 11 and 100 coins
    bool sold, waiting, dialog;
  } cases[] = {
      {"the slot shown", R"({"data":{"slot":{"sid":10,"count":5,"cost":20}}})", 0, 0, 6, 120, true, false, false},
      {"another slot than the one shown", R"({"data":{"slot":{"sid":"11","count":"2","cost":"9"}}})", 0, 5, 4, 109, true, false, false},
      {"refused", R"({"data":{"error":"the slot is sold"}})", 0, 5, 6, 100, false, false, true},
      {"a failed request", "ERROR", 0, 5, 6, 100, false, true, false},
      {"no slot", R"({"data":{}})", 0, 5, 6, 100, false, true, false},
      {"not JSON", "<html>", 0, 5, 6, 100, false, true, false},
      {"a negative count", R"({"data":{"slot":{"sid":11,"count":-2,"cost":9}}})", 0, 5, 6, 100, false, false, false},
      {"a negative price", R"({"data":{"slot":{"sid":11,"count":2,"cost":-9}}})", 0, 5, 6, 100, false, false, false},
      {"an unknown item", R"({"data":{"slot":{"sid":999,"count":2,"cost":9}}})", 0, 5, 6, 100, false, false, false},
      {"a count that is no number", R"({"data":{"slot":{"sid":11,"count":"two","cost":9}}})", 0, 5, 6, 100, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole starting stock is set in each round, so a row's expected amounts do not depend on
    // the rows before it.
    stock->SetStockValue(10, 5);
    stock->SetStockValue(11, 6);
    stock->SetStockValue(Stock::COINS, 100);
    TradeshopOrderItem* item = LaidOut(Shown(m), Order("dev-a", "Ann", kThreeSlots));
    ASSERT_TRUE(item);
    WaitToLoadWindow::instance()->OpenWindow(true);
    // "number" is the index of the pressed slot. The completion uses it to mark the slot as sold,
    // as the reply does not say which slot it was.
    item->SellItemDataPost_RequestComplete(c.reply, {{"number", c.number}});
    EXPECT_EQ(stock->GetMaterialCount(11), c.goods11);
    EXPECT_EQ(stock->GetMaterialCount(10), c.goods10);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), c.coins);
    EXPECT_EQ(On(item->sellButton[0].get()), !c.sold);
    EXPECT_EQ(On(item->buyedLabel[0]), c.sold);
    // A refusal ends the wait and shows the dialog. A failed request, a text that is not JSON or a
    // reply without a slot leaves the wait window open, as the outcome of the sale is unknown to
    // the game.
    EXPECT_EQ(Waiting(), c.waiting);
    HoldWindow* dialog = wm->holdWindow();
    EXPECT_EQ(dialog->isShown(), c.dialog);
    if (c.dialog) {
      dialog->CloseWindow();
      RunFrames(1);
      EXPECT_EQ(stock->GetMaterialCount(11), 6) << "closing the dialog changes nothing";
    }
    // Some rows leave the wait window open; closed here, it cannot decide the next row's check.
    WaitToLoadWindow::instance()->CloseWindow();
    Window()->CloseWindow();
    RunFrames(1);
  }
}

// ---- The shopping list ----

class ShoppingListTest : public MarketTest {
 protected:
  // The departure's reply is held a moment, so what shows before it is seen.
  ShoppingListTest() { serverArgs = HoldReplies("tradeshop/start"); }
  // The shopping list for boat 1 of a market at level 1, as its send button opens it.
  TradeshopBuyWindow* Open() {
    // The market is made once, so that opening the list a second time in the same test uses the
    // same unit and placement.
    if (!market) market = Market(1, 1);
    if (!market) return nullptr;
    window = Shown(market);
    window->MainWindowInit();
    // Without trips in the reply boat 1 is home, and so it shows the send button pressed next.
    window->CheckTradeshopDataPost_RequestComplete(R"({"data":{"__time":)" + std::to_string(kT0) + R"(,"ships":{}}})", {});
    Tap(window->ships[0]->sendButton.get());
    RunSeconds(0.1);
    return window->BuyPanel();
  }
  // The catalogue item of SID, tapped.
  void Select(TradeshopBuyWindow* list, int sid) {
    // The cells are named after their item id, so the goods are found on whichever page they lie,
    // also one that is not in view.
    for (const auto& page : list->pages.containersTransform)
      for (eng::GameObject* cell : page->children())
        if (cell->name() == std::to_string(sid)) return Tap(cell);
    ADD_FAILURE() << sid << " is not in the catalogue";
  }
  // Writes the slots as "sid x count = cost", where cost is for the whole slot: "21x2=8" is two
  // pieces at 4. An empty slot is a dash, so the position of each entry can be read too.
  static std::string Slots(const TradeshopBuyWindow* list) {
    std::string out;
    for (const auto& d : list->itemsData)
      out += d ? std::to_string(d->sid) + "x" + std::to_string(d->count) + "=" + std::to_string(d->cost) + " " : "- ";
    return out;
  }
  TradeShop* market = nullptr;
  TradeshopWindow* window = nullptr;
};

TEST_F(ShoppingListTest, TheCatalogueListsThePricedGoodsShownInTheStockSixAPage) {
  TradeshopBuyWindow* list = Open();
  ASSERT_TRUE(list && list->isShown());
  // The ids come in rising order. The goods left out each fail one condition: no cost, a price of
  // "0", hidden, no price, or one of the two excluded ids.
  EXPECT_EQ(TradeshopBuyWindow::Catalogue(*App::GetJsonData("storage")), (std::vector<int>{10, 11, 12, 21}));
  ASSERT_EQ(list->pages.count(), 1);
  EXPECT_EQ(list->pages.containersTransform[0]->children().size(), 4u);
  // Before a selection there is nothing to add, and with empty slots there is nothing to send.
  EXPECT_FALSE(list->SendUsable());
  EXPECT_FALSE(list->BuyUsable());
  EXPECT_FALSE(list->plusBttn->activeSelf());

  // Six goods fill a page exactly and the seventh starts a new one; without goods there is still
  // one page.
  const struct {
    int goods, pages;
  } sizes[] = {{0, 1}, {5, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
  for (const auto& c : sizes) EXPECT_EQ(TradeshopBuyWindow::PageCount(c.goods), c.pages) << c.goods;

  // Thirteen goods: three pages, the thirteenth on the last.
  json::object& storage = App::GetJsonData("storage")->as_object();
  // Nine goods, 30 to 38, join the four listed before, making thirteen. They are written into the
  // loaded configuration itself, which the list reads again when it is next opened.
  for (int sid = 30; sid < 39; ++sid)
    storage[std::to_string(sid)] = json::object{{"type", "Material"}, {"mtype", "0"}, {"price", json::object{{"5", "1"}}}, {"cost", "2"}};
  window->CloseWindow();
  RunSeconds(0.1);
  list = Open();
  ASSERT_TRUE(list);
  std::vector<std::size_t> pages;
  for (const auto& p : list->pages.containersTransform) pages.push_back(p->children().size());
  ASSERT_EQ(pages, (std::vector<std::size_t>{6, 6, 1}));
  EXPECT_EQ(list->pages.containersTransform[2]->children().front()->name(), "38");
}

TEST_F(ShoppingListTest, ThePricePerPieceStaysWithinItsBoundsAndTheCountAtLeastOne) {
  TradeshopBuyWindow* list = Open();
  ASSERT_TRUE(list);
  // The price starts at the item's cost, which is also the lowest, and goes up to one and a half
  // times that, rounded up: 7 gives 10.5 and so 11, 10 gives 15, 1 gives 2.
  const struct {
    int sid, price, highest;
  } cases[] = {{10, 7, 11}, {11, 10, 15}, {12, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sid);
    Select(list, c.sid);
    EXPECT_EQ(list->pickedItemOneCost, c.price);
    EXPECT_EQ(TradeshopBuyWindow::MaxCost(c.price), c.highest);
    // Ten presses are more than any of these ranges, so the price has to stop at its bound.
    for (int i = 0; i < 10; ++i) Tap(list->pricePlus.get());
    EXPECT_EQ(list->pickedItemOneCost, c.highest);
    for (int i = 0; i < 10; ++i) Tap(list->priceMinus.get());
    EXPECT_EQ(list->pickedItemOneCost, c.price);
  }
  Select(list, 10);
  // Four presses lead from 7 to the highest price 11, and two more pieces make it 3 at 11, which
  // is 33.
  for (int i = 0; i < 4; ++i) Tap(list->pricePlus.get());
  Tap(list->countPlus.get());
  Tap(list->countPlus.get());
  EXPECT_EQ(list->pickedItemAllCost, 33) << "3 at 11";
  EXPECT_EQ(list->pickedItemCostLabel->text(), "33");
  EXPECT_EQ(list->pickedItemCountLabel->text(), "3");
  // Five presses from a count of 3 would give -2; the count stops at 1 and the cost at 11.
  for (int i = 0; i < 5; ++i) Tap(list->countMinus.get());
  EXPECT_EQ(list->pickedItemCount, 1);
  EXPECT_EQ(list->pickedItemAllCost, 11);
}

TEST_F(ShoppingListTest, TheSlotsFillInOrderReplaceWhenFullAndTheTotalCountsWhatTheyHold) {
  TradeshopBuyWindow* list = Open();
  ASSERT_TRUE(list);
  // Fill, remove and fill again: one slot's cost.
  Select(list, 10);
  Tap(list->buyBttn.get());
  EXPECT_EQ(Slots(list), "10x1=7 - - ");
  EXPECT_TRUE(list->SendUsable());
  Tap(list->removeButtons[0].get());
  EXPECT_EQ(Slots(list), "- - - ");
  // The total follows what the slots hold, so a removal takes its cost out again. If it did not,
  // filling the slot anew would make 14 and not 7.
  EXPECT_EQ(list->allItemsCost, 0);
  EXPECT_FALSE(list->SendUsable());
  EXPECT_EQ(list->emptiesLabel[0]->text(), "flash:1407829337190");
  Select(list, 10);
  Tap(list->buyBttn.get());
  EXPECT_EQ(list->allItemsCost, 7);
  // The buy button twice fills the next free slot.
  Tap(list->buyBttn.get());
  EXPECT_EQ(Slots(list), "10x1=7 10x1=7 - ");
  EXPECT_EQ(list->allItemsCost, 14);
  // Slots 0 and 2 filled: a selection goes to slot 1.
  Select(list, 11);
  Tap(list->buyBttn.get());
  // Taking out the middle slot leaves a gap; the others keep their places, as a slot's position is
  // part of what is sent.
  Tap(list->removeButtons[1].get());
  EXPECT_EQ(Slots(list), "10x1=7 - 11x1=10 ");
  Select(list, 12);
  // The selection goes to the first free slot, the gap at 1, and not behind the last filled one.
  EXPECT_EQ(list->pickedNumber, 1);
  Tap(list->buyBttn.get());
  EXPECT_EQ(Slots(list), "10x1=7 12x1=1 11x1=10 ");
  // All filled: the buy button is grey, a selection only highlights.
  EXPECT_FALSE(list->BuyUsable());
  EXPECT_FALSE(list->plusBttn->activeSelf());
  EXPECT_EQ(list->hintLabel->text(), "flash:1401373627393");
  Select(list, 21);
  EXPECT_EQ(list->pickedItemSid, 12) << "the editor keeps its goods";
  EXPECT_FALSE(list->BuyUsable());
  EXPECT_EQ(Slots(list), "10x1=7 12x1=1 11x1=10 ");
  // The last slot freed and filled twice: the second press replaces its goods.
  Tap(list->removeButtons[2].get());
  Select(list, 21);
  Tap(list->countPlus.get());
  Tap(list->buyBttn.get());
  Tap(list->buyBttn.get());
  EXPECT_EQ(Slots(list), "10x1=7 12x1=1 21x2=8 ");
  // 7 + 1 + 8 = 16. The second press replaced the 8 in the last slot; counted twice, the total
  // would be 24.
  EXPECT_EQ(list->allItemsCost, 16);
}

TEST_F(ShoppingListTest, TheListIsSentAsTheServerReadsItAndTooFewCoinsOpenTheBank) {
  // The field order in this text is fixed and compared as a whole. A free slot is written as null,
  // so the list has three entries whatever was chosen.
  EXPECT_EQ(TradeshopBuyWindow::ItemsJson({TradeshopBuyWindow::TradeshopItemData{0, 101, 5, 0, 20}, std::nullopt, std::nullopt}),
            R"([{"sold":0,"sid":101,"count":5,"idslot":0,"cost":20},null,null])");
  // The two slots below cost 10 + 7 = 17, more than these 10 coins.
  stock->SetStockValue(Stock::COINS, 10);
  TradeshopBuyWindow* list = Open();
  ASSERT_TRUE(list);
  Select(list, 11);
  Tap(list->buyBttn.get());
  Select(list, 10);
  Tap(list->buyBttn.get());
  const int banks = BankWindowSpecial::instance()->opened;
  Tap(list->sendBttn.get());
  EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Coins");
  EXPECT_FALSE(Waiting()) << "nothing sent";
  EXPECT_TRUE(list->isShown());
  EXPECT_EQ(Slots(list), "11x1=10 10x1=7 - ");
  // Exactly the total: having just enough coins must be accepted.
  stock->SetStockValue(Stock::COINS, 17);
  Tap(list->sendBttn.get());
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting()) << "the wait window shows until the answer";
  EXPECT_EQ(*window->request.Find("act"), "start");
  EXPECT_EQ(*window->request.Find("ship"), "1");
  EXPECT_EQ(*window->request.Find("items"),
            R"([{"sold":0,"sid":11,"count":1,"idslot":0,"cost":10},{"sold":0,"sid":10,"count":1,"idslot":1,"cost":7},null])");
  EXPECT_EQ(window->itemsBuyCost, 17);
  EXPECT_FALSE(window->isShown()) << "the list closes the market window";
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  // No profile was exchanged in this fixture, so the departure ends as a failure; an accepted one
  // is tested with the connected fixture below.
  EXPECT_TRUE(Logged("tradeshop start: the request failed (ERROR)")) << "the server refuses a player it does not know";
}

// ---- Against the local game server ----

class MarketServerTest : public MarketTest {
 protected:
  // Adds the social connection to the market's fixture. Once the connection is made the server
  // knows the player, without which it refuses a departure. The start is settled before a test
  // takes its first step.
  void SetUp() override {
    MarketTest::SetUp();
    RegisterSocialComponents();
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection(); }));
    ASSERT_TRUE(SettleTheStart());
  }
  std::size_t Received(std::string_view ctr, std::string_view act) const { return server.requestsReceived(ctr, act); }
  // Sends boat SHIP with LIST costing COST and waits for the reply's completion.
  void Send(TradeshopWindow* w, const std::string& ship, const std::string& list, int cost) {
    // The number of requests is noted first, so the wait below cannot end on an earlier departure
    // or before this one has reached the server.
    const std::size_t before = Received("tradeshop", "start");
    w->pickedShipId = ship;
    w->SendShip(list, cost);
    ASSERT_TRUE(RunUntil([&] { return Received("tradeshop", "start") > before && !Waiting(); }));
  }
  SocialNetworking* sn = nullptr;
};

// The two slots cost 8 + 6 = 14, the amount the tests pass beside the list. The server's refund is
// reckoned from these costs, so the text and the amount must be changed together.
constexpr const char* kTwoSlots =
    R"([{"sold":0,"sid":10,"count":2,"idslot":0,"cost":8},{"sold":0,"sid":11,"count":1,"idslot":1,"cost":6},null])";

TEST_F(MarketServerTest, EveryMessageCarriesItsFieldsInTheServersOrder) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->CheckTradeshopWebRequest();
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "wID"}));
  EXPECT_EQ(*w->request.Find("ctr"), "tradeshop");
  EXPECT_EQ(*w->request.Find("wID"), "81");
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  w->UpdateUsersWebRequest();
  // This message spells the key "sId" while the others use "sID", and the place of "wID" differs
  // between messages as well. Both belong to what the server is sent, so they are not to be made
  // uniform.
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "sId", "wID", "level"}));
  EXPECT_EQ(*w->request.Find("act"), "up");
  // The wait window is not used as the signal here; the logged reply shows that the message was
  // answered.
  ASSERT_TRUE(RunUntil([&] { return Logged("result:{\"data\":{}}"); }));
  w->ShowOrdersWebRequest();
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "wID", "sID", "level"}));
  EXPECT_EQ(*w->request.Find("sID"), kMarketSid);
  w->pickedShipId = "1";
  w->SendShip(kTwoSlots, 14);
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "sID", "wID", "items", "photo", "aka",
                                                         "ship", "level"}));
  EXPECT_EQ(*w->request.Find("ctr"), "tradeshop");
  EXPECT_EQ(*w->request.Find("items"), kTwoSlots);
  EXPECT_EQ(*w->request.Find("ship"), "1");
  w->Take("1");
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "sID", "ship", "wID"}));
  w->BuyShipWebRequest({{"openCost", 15}});
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "sID", "wID", "id"}));
  // The market's placement id, as text, names the building the boat is bought for.
  EXPECT_EQ(*w->request.Find("id"), "9");
}

TEST_F(MarketServerTest, ABoatSailsWithItsListIsAwayUntilTheTripEndsAndBringsItsCargoHome) {
  stock->SetStockValue(Stock::COINS, 100);
  TradeShop* m = Market(2, 3);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  ASSERT_NO_FATAL_FAILURE(Send(w, "1", kTwoSlots, 14));
  // 100 - 14 = 86. The coins go when the departure is accepted, and a check of the same amount
  // after the refused second try shows that they go once.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86) << "the list's coins, once";
  // Boat 1's bit leaves the capacity of 3, so 2 remains. The picture of the boats follows later,
  // which is why it is looked at 1.5 s on.
  EXPECT_EQ(m->capacity, 2);
  EXPECT_FALSE(w->isShown());
  RunSeconds(1.5);
  EXPECT_EQ(Boats(m), ".x.");
  EXPECT_EQ(Reports("tradeshop", "start"), 1);

  // The server shows it away; sent again, it is refused and nothing more is paid.
  w = Shown(m);
  w->MainWindowInit();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  EXPECT_EQ(w->ships[0]->state, State::Away);
  // Up to ten seconds of the 21600 may have passed between the departure and the check.
  EXPECT_GE(w->ships[0]->leftTime, 21590);
  EXPECT_EQ(w->ships[1]->state, State::Home);
  ASSERT_NO_FATAL_FAILURE(Send(w, "1", kTwoSlots, 14));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86);
  EXPECT_TRUE(Logged("the server refused"));

  // Home again: nothing was sold, so the coins come back less the tax.
  w->Take("1");
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  // The 14 coins come back less 10 %: 1.4 is rounded up to 2, so 12 are added and 98 are held.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86 + 12);
  EXPECT_EQ(m->capacity, 3);
  // A second take-home of the same boat is refused.
  w = Shown(m);
  w->Take("1");
  // The second take-home request is waited for by its count, and the half second after it gives
  // its reply time to do any harm before the coins are compared.
  ASSERT_TRUE(RunUntil([&] { return Received("tradeshop", "storage") == 2; }));
  RunSeconds(0.5);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 98);
}

TEST_F(MarketServerTest, TheDepartureIsAwaitedByTheMarketSoItLandsAfterTheWindowHasClosed) {
  stock->SetStockValue(Stock::COINS, 100);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->pickedShipId = "1";
  w->SendShip(kTwoSlots, 14);
  // The window is closed while the request is still out. If the window itself ran the wait it
  // would end here, and the coins and the boat would stay although the server had let the boat go.
  w->CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return Received("tradeshop", "start") == 1 && !Waiting(); }));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86);
  EXPECT_EQ(m->capacity, 0);
  EXPECT_EQ(uc->currentUnitChanges.Find("9")->capacity, 0);
}

// The purchase's reply held a moment, so the wait window is seen before it.
class MarketHeldPurchase : public MarketServerTest {
 protected:
  // Set in the constructor because SetUp starts the server with these arguments.
  MarketHeldPurchase() { serverArgs = HoldReplies("tradeshop/up"); }
};

// A purchase is two requests: the stock is pushed, and "up" follows when that was accepted. The
// second press falls into the time the first is still running and must start neither of them.
TEST_F(MarketHeldPurchase, ADoublePressBuysOneBoatAfterTheStockPush) {
  stock->SetStockValue(Stock::FANT, 100);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  // The start may have pushed the stock already, so the test counts on from here.
  const std::size_t pushes = Received("sync", "push");
  w->BuyShip(kGemsPerBoat2);
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting()) << "the wait window covers the window from the press on";
  w->BuyShip(kGemsPerBoat2);
  ASSERT_TRUE(RunUntil([&] { return m->unitLevel == 2 && !Waiting(); }));
  RunSeconds(0.5);
  EXPECT_EQ(Received("sync", "push"), pushes + 1);
  EXPECT_EQ(Received("tradeshop", "up"), 1u);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100 - kGemsPerBoat2);
  EXPECT_EQ(m->capacity, 3);
}

// The ways a reply fails: the server's error, a reply held past the stall limit, a refusal.
struct FailCase {
  // The name becomes the ending of the test's name and so may hold just letters, digits and
  // underscores; args are the words added to the server's command line.
  const char* name;
  std::vector<std::string> args;
};

class MarketFailures : public MarketServerTest, public ::testing::WithParamInterface<FailCase> {
 protected:
  void StartServer() override {
    // The arguments are taken from the parameter just before the server starts, the last moment at
    // which they still have an effect.
    serverArgs = GetParam().args;
    MarketServerTest::StartServer();
  }
};

// Runs one kind of failure through the departure, the purchase, the check and the take-home on the
// same market, so each block also shows that the one before left nothing changed.
TEST_P(MarketFailures, NothingIsPaidGrantedOrMovedAndTheWaitEnds) {
  stock->SetStockValue(Stock::COINS, 100);
  stock->SetStockValue(Stock::FANT, 100);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  {
    SCOPED_TRACE("start");
    w->pickedShipId = "1";
    w->SendShip(kTwoSlots, 14);
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 100);
    EXPECT_EQ(m->capacity, 1);
    EXPECT_TRUE(w->isShown());
  }
  {
    SCOPED_TRACE("up");
    w->BuyShip(kGemsPerBoat2);
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
    EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100);
    EXPECT_EQ(m->unitLevel, 1);
    EXPECT_EQ(m->capacity, 1);
  }
  {
    // A boat that never left brings nothing home; a cargo lost to a failed take-home of a boat
    // away is the exchange outcomes' case.
    SCOPED_TRACE("check and storage");
    // Without a trip the boat is set to Home, a known state that the failed check afterwards must
    // leave alone.
    w->ships[0]->Initialization(kT0, nullptr, w, m);
    w->CheckTradeshopWebRequest();
    w->Take("2");
    // The requests get a second to begin, as none in flight could also mean that none has been
    // sent yet; the half second after the wait is for the completions.
    RunSeconds(1);
    ASSERT_TRUE(RunUntil([&] { return WebRequestPost::InFlight() == 0; }));
    RunSeconds(0.5);
    EXPECT_EQ(w->ships[0]->state, State::Home);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 100);
    EXPECT_EQ(m->capacity, 1);
  }
}

// The 3000 ms stall lies far beyond the 500 ms at which the fixture's transport gives up, so the
// second case is a time-out and not a slow success.
INSTANTIATE_TEST_SUITE_P(Replies, MarketFailures,
                         ::testing::Values(FailCase{"ServerError", {"--fail-route", "tradeshop/*"}},
                                           FailCase{"HeldPastTheStallLimit",
                                                    {"--stall-ms", "3000", "--stall-route", "tradeshop/*"}}),
                         [](const auto& info) { return std::string(info.param.name); });

class FailingStockPush : public MarketServerTest {
 protected:
  void StartServer() override {
    // Here just the push fails and the purchase route works, so a purchase that was sent anyway
    // would go through and show in the level.
    serverArgs = {"--fail-route", "sync/push"};
    MarketServerTest::StartServer();
  }
};

TEST_F(FailingStockPush, AFailedStockPushSendsNoPurchase) {
  stock->SetStockValue(Stock::FANT, 100);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->BuyShip(kGemsPerBoat2);
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  // A purchase sent late, after the wait window had closed, would still be counted.
  RunSeconds(0.5);
  EXPECT_EQ(Received("tradeshop", "up"), 0u);
  EXPECT_EQ(m->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100);
  EXPECT_TRUE(Logged("the stock push failed; the purchase is not sent"));
}

TEST_F(MarketServerTest, ATapShowsOnlyTheNoticeAndTheEntryWaitsForNoOtherWindow) {
  // The number serves as level and as capacity: 0 is the unbuilt market and 1 the built one with
  // its boat at home.
  for (const int boats : {0, 1}) {
    SCOPED_TRACE(boats);
    TradeShop* m = Market(boats, boats, 0, 20 + boats);
    ASSERT_TRUE(m);
    m->Clicked();
    SimpleWindow* notice = wm->simpleWindow();
    ASSERT_TRUE(notice && notice->isShown()) << "a tap on the market shows the notice, built or not";
    EXPECT_EQ(notice->messageLabel->text(), window_services::Text(TradeShop::kNoticeKey));
    EXPECT_EQ(notice->titleLabel->text(), m->unitName);
    RunSeconds(1);
    EXPECT_FALSE(Waiting()) << "the tap starts no opening";
    EXPECT_FALSE(Window()->isShown());
    EXPECT_FALSE(wm->GetWindow("ConstructWindow")->isShown());
    // With the notice open the market's entry does nothing.
    m->OpenWindow();
    RunSeconds(1);
    EXPECT_FALSE(Window()->isShown());
    EXPECT_FALSE(Waiting());
    notice->CloseWindow();
    RunSeconds(1);
    // The market is removed so that the next round has its own on the same spot.
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// The entry shows the wait window first and looks repeatedly for the connection; the market window
// opens when the profile is there, and its own check keeps the wait open until it is answered.
TEST_F(MarketServerTest, TheMarketWindowOpensOnlyOnceTheProfileIsReadBackAndNotAfterACancel) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  sn->isConnected = false;
  m->OpenWindow();
  EXPECT_TRUE(Waiting());
  RunSeconds(2);
  EXPECT_FALSE(Window()->isShown());
  sn->isConnected = true;
  // Enough for the next look at the connection to notice the change and open the window.
  RunSeconds(0.6);
  ASSERT_TRUE(Window()->isShown());
  EXPECT_EQ(Window()->unit.get(), m);
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); })) << "the window's \"check\" answered";
  EXPECT_EQ(Window()->ships[0]->state, State::Home);
  EXPECT_EQ(Window()->ships[1]->state, State::ForSale);
  EXPECT_EQ(Window()->ships[1]->openCost, kGemsPerBoat2);
  Window()->CloseWindow();
  RunSeconds(1);

  // The player cancels the wait: nothing opens when the read-back comes.
  sn->isConnected = false;
  m->OpenWindow();
  // Closing the wait window is the player's cancel. The connection coming back a moment later must
  // then find nobody waiting for it.
  WaitToLoadWindow::instance()->CloseWindow();
  sn->isConnected = true;
  RunSeconds(1);
  EXPECT_FALSE(Window()->isShown());

  // Without a network the no-internet window shows instead.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  m->OpenWindow();
  EXPECT_FALSE(Waiting());
  // Decided at once and not after a wait: the quick check fails, so neither the wait window nor
  // the market window opens.
  EXPECT_TRUE(wm->noInternetWindow()->isShown());
  EXPECT_FALSE(Window()->isShown());
}

// ---- Selling into another player's boat ----

// The market of player B (this game) beside player A, who talks to the same local server directly.
class MarketSaleTest : public MarketServerTest {
 protected:
  // A's boat 1 leaves with LIST (A's own "start").
  void ABoatLeaves(const std::string& list) {
    // The fields stand in the same order as the game's own "start" message. The owner id "dev-a"
    // is what player B later sees on the order and sends back as the sale's target.
    const auto r = Post({{"ctr", "tradeshop"}, {"act", "start"}, {"uID", "dev-a"}, {"sID", kMarketSid}, {"wID", "81"},
                         {"items", list}, {"photo", ""}, {"aka", "Ann"}, {"ship", "1"}, {"level", "5"}});
    ASSERT_EQ(r.text, R"({"data":{}})");
  }
  eng::net::HttpResult Post(const testsupport::FieldList& fields) {
    // A client of its own, not the game's network layer, so player A's requests do not count among
    // the game's requests in flight.
    return testsupport::postAndWait(client, server.url("/"), testsupport::signedBody(fields));
  }
  // B's orders panel as the server lists it; the first order's item.
  TradeshopOrderItem* OpenOrders(TradeShop* m) {
    TradeshopWindow* w = Shown(m);
    w->MainWindowInit();
    EXPECT_TRUE(RunUntil([&] { return !Waiting(); }));
    // Goes through the pointer, so the button must really be in reach on the main panel.
    TapWidget(w->openOrdersButton.get());
    EXPECT_TRUE(RunUntil([&] { return !Waiting() && !w->pages.containersTransform.empty(); }));
    RunFrames(2);
    const auto& page = w->pages.containersTransform;
    if (page.empty() || page[0]->children().empty()) return nullptr;
    return page[0]->children()[0]->GetComponentInChildren<TradeshopOrderItem>(true);
  }
  // Waits for the Nth sale's answer to be applied.
  void AwaitSale(std::size_t n) {
    // N counts the sales since the server started, so a second sale in the same test is awaited
    // with 2. The short run after it lets the completion finish its work.
    ASSERT_TRUE(RunUntil([&] { return Received("Tradeshop", "pbuy") == n && WebRequestPost::InFlight() == 0; }));
    RunSeconds(0.3);
  }
  // A's boat asks 5 of item 10 for 20 coins in its second slot; B holds 5 and 100 coins and sees
  // the order on its market M as ITEM.
  void ReadyToSell(TradeShop*& m, TradeshopOrderItem*& item) {
    // The asked slot is the second, so that a mix-up between the button's number 2 and the slot's
    // index 1 shows. B holds exactly the 5 pieces asked, enough for one sale.
    ASSERT_NO_FATAL_FAILURE(ABoatLeaves(R"([null,{"sold":0,"sid":10,"count":5,"idslot":1,"cost":20},null])"));
    stock->SetStockValue(10, 5);
    stock->SetStockValue(Stock::COINS, 100);
    m = Market(1, 1);
    ASSERT_TRUE(m);
    item = OpenOrders(m);
    ASSERT_TRUE(item);
  }
  eng::net::HttpClient client;
};

// The sale's reply held a moment, so the wait window is seen before it.
class MarketHeldSale : public MarketSaleTest {
 protected:
  // Matches the sale's route by its capital T, the spelling the sale sends as its "ctr".
  MarketHeldSale() { serverArgs = HoldReplies("Tradeshop/pbuy"); }
};

TEST_F(MarketHeldSale, TwoPlayersTradeThroughTheSlotOfABoat) {
  TradeShop* m = nullptr;
  TradeshopOrderItem* item = nullptr;
  ASSERT_NO_FATAL_FAILURE(ReadyToSell(m, item));
  EXPECT_EQ(item->userId, "dev-a");
  ASSERT_TRUE(item->SellUsable(1));
  const std::size_t pushes = Received("sync", "push");
  // B sells by the button of the second slot, through the pointer.
  TapWidget(item->sellButton[1].get());
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting()) << "the wait window from the press on";
  ASSERT_NO_FATAL_FAILURE(AwaitSale(1));
  // The server has to know the goods B holds before it can take them, so one push comes ahead of
  // the sale.
  EXPECT_EQ(Received("sync", "push"), pushes + 1) << "the stock is pushed before the sale";
  EXPECT_EQ(Keys(item->request), (std::vector<std::string>{"ctr", "act", "uID", "wID", "sID", "iID", "tID"}));
  EXPECT_EQ(*item->request.Find("ctr"), "Tradeshop");
  EXPECT_EQ(*item->request.Find("sID"), kMarketSid);
  // The slot's index from 0 is sent, not the number in the button's name.
  EXPECT_EQ(*item->request.Find("iID"), "1") << "the button named 2";
  EXPECT_EQ(*item->request.Find("tID"), "dev-a");
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 120);
  EXPECT_FALSE(On(item->sellButton[1].get()));
  EXPECT_TRUE(On(item->buyedLabel[1]));
  EXPECT_FALSE(Waiting());

  // The same slot once more (a page shown before the sale): the server answers the sale made before,
  // the error dialog shows, nothing moves.
  stock->SetStockValue(10, 5);
  // Called directly because the button is hidden after the first sale. The stock was refilled to
  // 5, so too few goods cannot be what stops this one.
  item->SellItem(item->sellButton[1].get());
  ASSERT_NO_FATAL_FAILURE(AwaitSale(2));
  EXPECT_TRUE(wm->holdWindow()->isShown());
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(stock->GetMaterialCount(10), 5);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 120);
  // Laid out again, the slot shows sold without a button.
  wm->holdWindow()->CloseWindow();
  // A fresh list from the server, so the sold slot now comes from the server's own record and not
  // from the mark set after the sale.
  item = OpenOrders(m);
  ASSERT_TRUE(item);
  EXPECT_FALSE(On(item->sellButton[1].get()));
  EXPECT_TRUE(On(item->buyedLabel[1]));

  // A takes the boat home with the goods.
  const auto home = Post({{"ctr", "tradeshop"}, {"act", "storage"}, {"uID", "dev-a"}, {"sID", kMarketSid}, {"ship", "1"}, {"wID", "81"}});
  // The bought goods come home and no coins with them: the 20 coins for the filled slot went to
  // the seller.
  EXPECT_EQ(json::parse(home.text), json::parse(R"({"data":{"items":{"10":5}}})"));
}

class SaleFailures : public MarketSaleTest, public ::testing::WithParamInterface<FailCase> {
 protected:
  void StartServer() override {
    serverArgs = GetParam().args;
    MarketSaleTest::StartServer();
  }
};

// Unlike a failed departure or purchase, a failed sale leaves the wait window open; it closes by
// the player's cancel.
TEST_P(SaleFailures, NothingIsTakenOrPaidAndTheWaitIsLeftToItsCancelButton) {
  TradeShop* m = nullptr;
  TradeshopOrderItem* item = nullptr;
  ASSERT_NO_FATAL_FAILURE(ReadyToSell(m, item));
  TapWidget(item->sellButton[1].get());
  // Tells the push failure from the two sale failures by the last argument, so the route must stay
  // last in each case's list.
  const bool pushFails = GetParam().args.back() == "sync/push";
  ASSERT_TRUE(RunUntil([&] { return WebRequestPost::InFlight() == 0; }, 15));
  // The sale follows the push, and in between no request is in flight. The second wait covers a
  // sale that starts after the first wait has ended.
  RunSeconds(1);
  ASSERT_TRUE(RunUntil([&] { return WebRequestPost::InFlight() == 0; }, 15));
  RunSeconds(0.5);
  // The request's fields are filled when the sale is sent, so a missing "act" means that it was
  // not.
  EXPECT_EQ(item->request.Find("act") != nullptr, !pushFails) << "the sale is sent only after an accepted push";
  EXPECT_EQ(stock->GetMaterialCount(10), 5);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 100);
  EXPECT_TRUE(On(item->sellButton[1].get()));
  EXPECT_TRUE(Waiting());
  EXPECT_FALSE(wm->holdWindow()->isShown());
}

// Two cases fail the sale itself and one the push before it; the test expects the same unchanged
// stock from all three.
INSTANTIATE_TEST_SUITE_P(Replies, SaleFailures,
                         ::testing::Values(FailCase{"ServerError", {"--fail-route", "Tradeshop/pbuy"}},
                                           FailCase{"HeldPastTheStallLimit",
                                                    {"--stall-ms", "3000", "--stall-route", "Tradeshop/pbuy"}},
                                           FailCase{"FailedStockPush", {"--fail-route", "sync/push"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The owner's photo comes through the download every friend picture shares: web addresses only,
// at most FriendPhoto::kMaxBytes and FriendPhoto::kSeconds, else the network's default avatar.
class OwnerPhotoTest : public MarketTest {
 protected:
  // The pictures must exist before SetUp starts the server that hands them out, so they are
  // written in the constructor. The process id in the folder's name keeps test processes running
  // side by side apart.
  OwnerPhotoTest() {
    files_ = std::filesystem::temp_directory_path() / ("sky_owner_photos_" + std::to_string(::getpid()));
    std::filesystem::create_directories(files_);
    EXPECT_TRUE(eng::gfx::savePng(eng::gfx::Image(6, 4, {200, 10, 10, 255}), files_ / "small.png"));
    // 1000 bytes over the limit, so the download has to be dropped for its size.
    std::ofstream(files_ / "big.png", std::ios::binary) << std::string(FriendPhoto::kMaxBytes + 1000, 'x');
    serverArgs = {"--bundles", files_.string(), "--bundles-path", "/photos"};
  }
  ~OwnerPhotoTest() override {
    // With an error code the removal does not throw, which a destructor must not do; a folder left
    // behind fails no test.
    std::error_code ec;
    std::filesystem::remove_all(files_, ec);
  }
  void SetUp() override {
    MarketTest::SetUp();
    // Supplies the two picture names a test tells apart: the one shown while a download runs and
    // the one shown when there is no usable photo.
    auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
    pictures->defaultFBSprite = "FriendFbAvatar";
    pictures->downloadingSprite = "FriendPhotoDownloading";
  }
  std::filesystem::path files_;
};

TEST_F(OwnerPhotoTest, OnlyASmallWebPictureReplacesTheDefaultAvatar) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  const std::string small = server.url("/photos/small.png");
  const struct {
    std::string link;
    std::string shown;
  } cases[] = {{small, "friend photo " + small},
               {"", "FriendFbAvatar"},
               {"file:///etc/passwd", "FriendFbAvatar"},
               {server.url("/photos/big.png"), "FriendFbAvatar"},
               {server.url("/photos/missing.png"), "FriendFbAvatar"}};
  // An accepted picture is shown under its link, so the path proves which file was loaded. An
  // empty link, a local file, a picture over the size limit and a missing one all end with the
  // default avatar.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    TradeshopOrderItem* item = LaidOut(Shown(m), Order("dev-a", "Ann", kThreeSlots, c.link));
    ASSERT_TRUE(item);
    RunFrames(1);
    // While the download runs its own picture shows, so the result is read when that has gone.
    // Otherwise the check could meet the picture in between.
    ASSERT_TRUE(RunUntil([&] { return item->photo->path() != "FriendPhotoDownloading"; }));
    EXPECT_EQ(item->photo->path(), c.shown);
    Window()->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(OwnerPhotoTest, APictureSlowerThanTheCapIsDropped) {
  EXPECT_EQ(FriendPhoto::kSeconds, 20);
  // A peer that takes the connection and never answers.
  const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(peer, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  // The port was left at 0, so the system picks a free one, and getsockname below reads which it
  // was.
  ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  // A listening socket is enough: the system completes the connection by itself, so the client
  // connects and then waits for an answer without accept being called.
  ASSERT_EQ(::listen(peer, 4), 0);
  ASSERT_EQ(::getsockname(peer, reinterpret_cast<sockaddr*>(&at), &size), 0);
  const std::string slow = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/p.png";
  auto* holder = eng::GameObject::Create("Holder")->AddComponent<eng::ui::Widget>();
  // shown starts as true, so finding it false proves that Fetch wrote its result.
  bool shown = true, ended = false;
  // The lambda captures nothing and takes what it needs as parameters. A coroutine keeps copies of
  // its parameters, while captures would belong to the temporary lambda, which is gone before the
  // download ends.
  holder->StartCoroutine([](std::string link, bool* shown, bool* ended) -> eng::Routine {
    // A cap of 0.3 s stands in for the 20 s of kSeconds so that the test stays short; the size
    // limit is the usual one.
    co_await FriendPhoto::Fetch(link, "owner photo", FriendPhoto::kMaxBytes, 0.3, [](eng::gfx::Image) {}, shown);
    *ended = true;
  }(slow, &shown, &ended), "Fetch");
  EXPECT_TRUE(RunUntil([&] { return ended; }, 5)) << "the cap ends the download";
  EXPECT_FALSE(shown);
  ::close(peer);
}

// ---- Pictures ----

class MarketPictures : public MarketTest {
 protected:
  // The pictures are set up on top of the finished scene, as the camera is placed over an island
  // that must already be there.
  void SetUp() override {
    MarketTest::SetUp();
    SetUpPictures();
  }
};

TEST_F(MarketPictures, TheBuiltMarketWithItsThreeBoatsAtHome) {
  TradeShop* m = Market(3, 7);
  ASSERT_TRUE(m);
  EXPECT_EQ(Boats(m), "xxx");
  // The camera is put in front of the market, so the picture does not depend on where on the
  // island the market stands.
  eng::Camera::main()->gameObject()->setPosition(m->gameObject()->position() + eng::Vec3{0, 0.2f, -10});
  ExpectFrameMatchesGolden("tradeshop_market_boats_home", 720, 1280);
}

// The capacity of 2 has boat 1 away, in agreement with the trip handed in below. With 7200 s gone,
// 14400 s are left, so the boat shows a running countdown beside one at home and one for sale.
TEST_F(MarketPictures, TheMainPanelWithABoatHomeOneAwayAndOneForSale) {
  TradeShop* m = Market(2, 2);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->MainWindowInit();
  w->CheckTradeshopDataPost_RequestComplete(Trip(7200, R"([{"sid":10,"sold":1},null,{"sid":11,"sold":0}])"), {});
  w->ships[0]->OnClick();  // the peek shows the slots
  // The peek lasts a second, so the picture is taken while the slots are still shown.
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("tradeshop_window_boats", 720, 1280);
}

TEST_F(MarketPictures, TheShoppingListWithTwoSlots) {
  stock->SetStockValue(Stock::COINS, 500);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->MainWindowInit();
  w->CheckTradeshopDataPost_RequestComplete(R"({"data":{"__time":)" + std::to_string(kT0) + R"(,"ships":{}}})", {});
  Tap(w->ships[0]->sendButton.get());
  TradeshopBuyWindow* list = w->BuyPanel();
  ASSERT_TRUE(list && list->isShown());
  RunSeconds(0.2);
  // The cells lie in the catalogue's order 10, 11, 12, 21, so indexes 0, 1 and 3 belong to the
  // three items selected here.
  list->SelectItem(10, list->pages.containersTransform[0]->children()[0]);
  Tap(list->countPlus.get());
  Tap(list->buyBttn.get());
  list->SelectItem(11, list->pages.containersTransform[0]->children()[1]);
  Tap(list->pricePlus.get());
  Tap(list->buyBttn.get());
  // Selected but not bought: the picture shows two filled slots, 2 of item 10 at 7 and 1 of item
  // 11 at 11, with this third item still in the editor.
  list->SelectItem(21, list->pages.containersTransform[0]->children()[3]);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("tradeshop_shopping_list", 720, 1280);
}

TEST_F(MarketPictures, TheOrdersPanelWithAnOpenASoldAndAnEmptySlot) {
  auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
  pictures->defaultFBSprite = "FriendFbAvatar";
  pictures->downloadingSprite = "FriendPhotoDownloading";
  // Five of item 10 fill the first boat's open slot, while one of item 11 is too few for the three
  // the second boat asks, so the picture holds a usable and a grey button.
  stock->SetStockValue(10, 5);
  stock->SetStockValue(11, 1);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  w->MainWindowInit();
  w->CheckTradeshopDataPost_RequestComplete(R"({"data":{"__time":)" + std::to_string(kT0) + R"(,"ships":{}}})", {});
  w->OrdersWindowInit();
  // The first boat: 5 of 10 asked (all held), a sold slot, an empty one; the second a slot the
  // player cannot fill; then two boats with empty lists.
  std::string reply = Orders(4);
  const std::string first = R"("u0":{"photo":"","level":3,"aka":"","items":[null,null,null]})";
  const std::string second = R"("u1":{"photo":"","level":3,"aka":"","items":[null,null,null]})";
  // find must meet the exact text from Orders(); if it does not, replace throws on the position
  // past the end and the test fails instead of comparing a wrong picture.
  reply.replace(reply.find(first), first.size(), R"("u0":{"photo":"","level":12,"aka":"Ann","items":)" + std::string(kThreeSlots) + "}");
  reply.replace(reply.find(second), second.size(),
                R"("u1":{"photo":"","level":4,"aka":"","items":[{"sid":11,"count":3,"cost":12,"sold":0},null,null]})");
  // Four orders make two pages, so the picture also shows the next arrow.
  w->ShowOrdersDataPost_RequestComplete(reply, {});
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("tradeshop_orders", 720, 1280);
}

}  // namespace
}  // namespace sky::test
