// The player market: its boats at home as bits, the tax on coins taken home, its first frame, the
// tap and the window entry, its construction, and its messages: the fields in the server's order,
// the completions of "check", "start", "storage" and "up", and every way a reply can fail, against
// the local game server.
#include <gtest/gtest.h>

#include <boost/json.hpp>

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
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "support/devserver_process.h"
#include "support/golden.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_ship_item.h"
#include "trade/tradeshop_window.h"
#include "trade_fixture.h"
#include "ui/no_internet_window.h"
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

constexpr const char* kMarketSid = "3180";
constexpr int kGemsPerBoat2 = 15;
constexpr int kGemsPerBoat3 = 30;

// The trade features' configuration with the market: one construction level of 60 s needing a
// worker, then boat 2 for 15 gems and boat 3 for 30; a tax of 10 % on coins.
std::string MarketConfig() {
  json::value config = json::parse(kTradeConfig);
  config.as_object()["storage"].as_object()[kMarketSid] = json::parse(R"({
    "type": "Tradeshop", "title": "Player market", "area": {"w": "3", "h": "3"},
    "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"5": 15}, "3": {"5": 30}},
              "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}}})");
  config.as_object()["options"] = json::object{{"tax", 10}};
  return json::serialize(config);
}

json::value Template() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/3180.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class MarketTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    eng::Resources::AddText("dataJSON/game", MarketConfig());
    StartServer();
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"TradeshopWindow", "WaitToLoadWindow", "NoInternetWindow"});
    // The start's requests answered (the clock among them), so no sync moves the time later.
    ASSERT_TRUE(RunUntil([] { return WebRequestPost::InFlight() == 0; }));
    SetNow(kT0);
    QuestManager::instance()->reported.clear();
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride(nullptr);
    WebRequestPost::Shutdown();
    server.stop();
    GameSettings::ResetToDefaults();
    TradeTest::TearDown();
  }
  // The local game server, so that the clock's time request is answered (no no-internet window).
  virtual void StartServer() {
    std::vector<std::string> args = {"--time", std::to_string(kT0)};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = server.url("/");
    s.webServerUrl = server.url("/");
    s.stallLimit = std::chrono::milliseconds(500);
    GameSettings::Set(s);
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
  std::vector<std::string> serverArgs;

  // Steps frames in real time (the replies come) until DONE or the time-out.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  // The market from its template, restored at LEVEL with CAPACITY boats home; picked.
  TradeShop* Market(int level, int capacity, int upgrade = 0, int placement = 9) {
    const json::value tpl = Template();
    EXPECT_TRUE(tpl.is_object());
    eng::GameObject* go = eng::Instantiate(tpl, eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    const UnitData record(kMarketSid, placement, 3, 3, 1, level, upgrade, 0, {"0"}, capacity, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    uc->id = std::max(uc->id, placement);
    RunSeconds(0.5);
    TradeShop* m = go->GetComponentInChildren<TradeShop>();
    Pick(m);
    return m;
  }
  TradeshopWindow* Window() { return wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName); }
  // The market window as its opening shows it, without a reply yet.
  TradeshopWindow* Shown(TradeShop* m) {
    TradeshopWindow* w = Window();
    w->unit = m;
    w->gameObject()->SetActive(true);
    return w;
  }
  static std::string Boats(const TradeShop* m) {
    std::string out;
    for (const auto& b : m->boats) out += b && b->activeSelf() ? 'x' : '.';
    return out;
  }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  std::vector<std::string> Keys(const RequestFields& f) const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : f) keys.push_back(k);
    return keys;
  }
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
  EXPECT_EQ(m->maxLevel, 3);
  EXPECT_EQ(Boats(m), ".x.");
  EXPECT_FALSE(m->animator->enabled()) << "a built market stands still half a second after its restore";
  EXPECT_EQ(m->animator->GetInteger("Level"), 2);

  TradeShop* unbuilt = Market(0, 0, 0, 10);
  ASSERT_TRUE(unbuilt);
  EXPECT_TRUE(unbuilt->animator->enabled());
  EXPECT_EQ(Boats(unbuilt), "...");
  // The built market shows its stall and basin, the unbuilt one its building site.
  EXPECT_EQ(m->sprite()->sprite, "unit_3180");
  EXPECT_EQ(unbuilt->sprite()->sprite, "unit_3180_build");
}

TEST_F(MarketTest, ATapShowsOnlyTheNotice) {
  Lang::SetTable({{"flash:1512656532217", "Not yet"}}, "en");
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  m->Clicked();
  SimpleWindow* notice = wm->simpleWindow();
  ASSERT_TRUE(notice && notice->isShown());
  EXPECT_EQ(notice->titleLabel->text(), "Player market");
  EXPECT_EQ(notice->messageLabel->text(), "Not yet");
  EXPECT_FALSE(Window()->isShown());
  EXPECT_FALSE(Waiting());
  // With a window open the entry to the market's window does nothing.
  m->OpenWindow();
  RunSeconds(1);
  EXPECT_FALSE(Window()->isShown());
  EXPECT_FALSE(Waiting());
}

TEST_F(MarketTest, TheEntryBuildsAnUnbuiltMarketAndCollectingTheLevelBringsBoatOneHome) {
  TradeShop* m = Market(0, 0);
  ASSERT_TRUE(m);
  ASSERT_TRUE(wm->openWindows.empty());
  m->OpenWindow();
  EXPECT_TRUE(wm->GetWindow("ConstructWindow")->isShown());
  wm->CloseAllWindows();
  RunSeconds(1);
  // The construction window starts the level as every building's does.
  m->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(m->cantClick);
  EXPECT_EQ(m->attachedFurry.size(), 1u);
  EXPECT_EQ(m->startTime(), kT0);
  ConstructConfirm* bubble = m->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble);
  EXPECT_NEAR(bubble->gameObject()->localPosition().y, (m->spriteHeight() + 0.7f) * 0.9f, 1e-4);
  ASSERT_TRUE(wm->openWindows.empty()) << wm->openWindows.size();
  m->OpenWindow();
  EXPECT_TRUE(m->GetWindow() && m->GetWindow()->isShown()) << "the speed-up while it is built";
  wm->CloseAllWindows();
  RunSeconds(1);
  SetNow(kT0 + 61);
  RunSeconds(61);
  ASSERT_TRUE(m->needCollect);
  EXPECT_TRUE(m->attachedFurry.empty());
  bubble->MouseUp();
  RunSeconds(0.1);
  EXPECT_EQ(m->unitLevel, 1);
  EXPECT_EQ(m->capacity, 1);
  EXPECT_EQ(Boats(m), "x..");
  EXPECT_FALSE(m->needCollect);
  EXPECT_EQ(m->upgrade, 0);
  RunSeconds(1);
  EXPECT_EQ(Reports("tradeshop", "reward"), 1);
  EXPECT_EQ(Reports("Tradeshop", "reward"), 1);
  EXPECT_FALSE(m->animator->enabled());
  const UnitData* saved = uc->currentUnitChanges.Find("9");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 1);
  EXPECT_EQ(saved->capacity, 1);
}

// ---- The completions, fed a reply ----

TEST_F(MarketTest, CheckShowsEachBoatByTheLevelAndItsTrip) {
  TradeShop* m = Market(2, 0);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  const std::string time = std::to_string(kT0);
  w->CheckTradeshopDataPost_RequestComplete(
      R"({"data":{"__time":)" + time + R"(,"ships":{"1":{"start":)" + std::to_string(kT0 - 21000) +
          R"(,"items":[{"sid":10,"sold":0},null,{"sid":11,"sold":1}]}}}})",
      {});
  ASSERT_TRUE(w->ships[0] && w->ships[1] && w->ships[2]);
  EXPECT_EQ(w->ships[0]->state, State::Away);
  EXPECT_EQ(w->ships[0]->leftTime, 600);
  EXPECT_EQ(w->ships[1]->state, State::Home) << "boat 2 has no trip: home, whatever capacity says";
  EXPECT_EQ(w->ships[2]->state, State::ForSale);
  EXPECT_EQ(w->ships[2]->openCost, kGemsPerBoat3);

  // Replies whose server time or trip start is no second are not applied.
  for (const char* bad : {R"({"data":{"__time":-5,"ships":{}}})", R"({"data":{"__time":"soon","ships":{}}})",
                          R"({"data":{"ships":{}}})", R"({"data":{"__time":5}})", "ERROR", "<html>busy</html>",
                          R"({"data":{"error":"no market"}})"}) {
    SCOPED_TRACE(bad);
    w->CheckTradeshopDataPost_RequestComplete(bad, {});
    EXPECT_EQ(w->ships[0]->state, State::Away);
    EXPECT_EQ(w->ships[0]->leftTime, 600);
  }
  w->CheckTradeshopDataPost_RequestComplete(
      R"({"data":{"__time":)" + time + R"(,"ships":{"2":{"start":"yesterday","items":[]}}}})", {});
  EXPECT_EQ(w->ships[0]->state, State::Away) << "a reply with a trip without a start second is not applied";
  EXPECT_EQ(w->ships[1]->state, State::Home);
  // Numbers written as text are read as numbers.
  w->CheckTradeshopDataPost_RequestComplete(
      R"({"data":{"__time":")" + time + R"(","ships":{"2":{"start":")" + std::to_string(kT0 - 30000) +
          R"(","items":[{"sid":10,"sold":"1"},{"sid":11,"sold":1},{"sid":12,"sold":2}]}}}})",
      {});
  EXPECT_EQ(w->ships[0]->state, State::Home);
  EXPECT_EQ(w->ships[1]->state, State::Away);
  EXPECT_EQ(w->ships[1]->leftTime, 21600 - 30000);
  EXPECT_TRUE(w->ships[1]->allSold);
}

TEST_F(MarketTest, TheThirdBoatAtLevelTwoAddsFourAndOnlyAnAcceptedReplyPays) {
  stock->SetStockValue(Stock::FANT, 100);
  TradeShop* m = Market(2, 3);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  for (const char* bad : {"ERROR", "<html>busy</html>", R"({"data":{"error":"no gems"}})", R"({"nodata":1})", "[]"}) {
    SCOPED_TRACE(bad);
    WaitToLoadWindow::instance()->OpenWindow(false);
    w->BuyShipDataPost_RequestComplete(bad, {{"openCost", kGemsPerBoat3}});
    EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100);
    EXPECT_EQ(m->unitLevel, 2);
    EXPECT_EQ(m->capacity, 3);
    EXPECT_FALSE(Waiting()) << "a failed purchase closes the wait window";
    EXPECT_TRUE(w->isShown()) << "and the market window stays";
  }
  EXPECT_TRUE(Logged("tradeshop up: the server refused: {\"data\":{\"error\":\"no gems\"}}"));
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
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100 - kGemsPerBoat3);
}

TEST_F(MarketTest, TakingACargoHomeTaxesItsCoinsAndRefusesWhatTheGameCannotHold) {
  stock->SetStockValue(Stock::COINS, 50);
  stock->SetStockValue(10, 0);
  TradeShop* m = Market(2, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  for (const char* bad : {R"({"data":{"items":{"10":-2}}})", R"({"data":{"items":{"999":2}}})",
                          R"({"data":{"items":{"3":15,"10":"two"}}})", R"({"data":{}})", "ERROR",
                          R"({"data":{"error":"away"}})"}) {
    SCOPED_TRACE(bad);
    w->TakeDataPost_RequestComplete(bad, {{"shipId", std::string("2")}});
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 50);
    EXPECT_EQ(stock->GetMaterialCount(10), 0);
    EXPECT_EQ(m->capacity, 1);
  }
  w->TakeDataPost_RequestComplete(R"({"data":{"items":{"3":15,"10":"4"}}})", {{"shipId", std::string("2")}});
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 50 + 13);
  EXPECT_EQ(stock->GetMaterialCount(10), 4);
  EXPECT_EQ(m->capacity, 3);
  EXPECT_EQ(Boats(m), "xx.");
  EXPECT_FALSE(w->isShown());
}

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
  EXPECT_EQ(m->capacity, 1);
  stock->SetStockValue(Stock::FANT, 40);
  w->BuyShipDataPost_RequestComplete("ERROR", {});
  EXPECT_TRUE(Logged("WARNING: MISSING HASHTABLE KEY(OPENCOST) AFTER COMPLETE REST"));
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 40);
}

// ---- Against the local game server ----

class MarketServerTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    RegisterSocialComponents();
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection(); }));
  }
  std::size_t Received(std::string_view ctr, std::string_view act) const { return server.requestsReceived(ctr, act); }
  // Sends boat SHIP with LIST costing COST and waits for the reply's completion.
  void Send(TradeshopWindow* w, const std::string& ship, const std::string& list, int cost) {
    const std::size_t before = Received("tradeshop", "start");
    w->pickedShipId = ship;
    w->SendShip(list, cost);
    ASSERT_TRUE(RunUntil([&] { return Received("tradeshop", "start") > before && !Waiting(); }));
  }
  SocialNetworking* sn = nullptr;
};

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
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "sId", "wID", "level"}));
  EXPECT_EQ(*w->request.Find("act"), "up");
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
  EXPECT_EQ(*w->request.Find("id"), "9");
}

TEST_F(MarketServerTest, ABoatSailsWithItsListIsAwayUntilTheTripEndsAndBringsItsCargoHome) {
  stock->SetStockValue(Stock::COINS, 100);
  TradeShop* m = Market(2, 3);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  ASSERT_NO_FATAL_FAILURE(Send(w, "1", kTwoSlots, 14));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86) << "the list's coins, once";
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
  EXPECT_GE(w->ships[0]->leftTime, 21590);
  EXPECT_EQ(w->ships[1]->state, State::Home);
  ASSERT_NO_FATAL_FAILURE(Send(w, "1", kTwoSlots, 14));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86);
  EXPECT_TRUE(Logged("the server refused"));

  // Home again: nothing was sold, so the coins come back less the tax.
  w->Take("1");
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86 + 12);
  EXPECT_EQ(m->capacity, 3);
  // A second take-home of the same boat is refused.
  w = Shown(m);
  w->Take("1");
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
  w->CloseWindow();
  ASSERT_TRUE(RunUntil([&] { return Received("tradeshop", "start") == 1 && !Waiting(); }));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 86);
  EXPECT_EQ(m->capacity, 0);
  EXPECT_EQ(uc->currentUnitChanges.Find("9")->capacity, 0);
}

TEST_F(MarketServerTest, ADoublePressBuysOneBoatAfterTheStockPush) {
  stock->SetStockValue(Stock::FANT, 100);
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  TradeshopWindow* w = Shown(m);
  const std::size_t pushes = Received("sync", "push");
  w->BuyShip(kGemsPerBoat2);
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
  const char* name;
  std::vector<std::string> args;
};

class MarketFailures : public MarketServerTest, public ::testing::WithParamInterface<FailCase> {
 protected:
  void StartServer() override {
    serverArgs = GetParam().args;
    MarketServerTest::StartServer();
  }
};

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
    SCOPED_TRACE("check and storage");
    w->ships[0]->Initialization(kT0, nullptr, w, m);
    w->CheckTradeshopWebRequest();
    w->Take("2");
    RunSeconds(1);
    ASSERT_TRUE(RunUntil([&] { return WebRequestPost::InFlight() == 0; }));
    RunSeconds(0.5);
    EXPECT_EQ(w->ships[0]->state, State::Home);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 100);
    EXPECT_EQ(m->capacity, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, MarketFailures,
                         ::testing::Values(FailCase{"ServerError", {"--fail-route", "tradeshop/*"}},
                                           FailCase{"HeldPastTheStallLimit",
                                                    {"--stall-ms", "3000", "--stall-route", "tradeshop/*"}}),
                         [](const auto& info) { return std::string(info.param.name); });

class FailingStockPush : public MarketServerTest {
 protected:
  void StartServer() override {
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
  RunSeconds(0.5);
  EXPECT_EQ(Received("tradeshop", "up"), 0u);
  EXPECT_EQ(m->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), 100);
  EXPECT_TRUE(Logged("the stock push failed; the purchase is not sent"));
}

TEST_F(MarketServerTest, TheMarketWindowOpensOnlyOnceTheProfileIsReadBackAndNotAfterACancel) {
  TradeShop* m = Market(1, 1);
  ASSERT_TRUE(m);
  sn->isConnected = false;
  m->OpenWindow();
  EXPECT_TRUE(Waiting());
  RunSeconds(2);
  EXPECT_FALSE(Window()->isShown());
  sn->isConnected = true;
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
  WaitToLoadWindow::instance()->CloseWindow();
  sn->isConnected = true;
  RunSeconds(1);
  EXPECT_FALSE(Window()->isShown());

  // Without a network the no-internet window shows instead.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  m->OpenWindow();
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(wm->noInternetWindow()->isShown());
  EXPECT_FALSE(Window()->isShown());
}

// ---- Pictures ----

class MarketPictures : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    SetUpPictures();
  }
};

TEST_F(MarketPictures, TheBuiltMarketWithItsThreeBoatsAtHome) {
  TradeShop* m = Market(3, 7);
  ASSERT_TRUE(m);
  EXPECT_EQ(Boats(m), "xxx");
  eng::Camera::main()->gameObject()->setPosition(m->gameObject()->position() + eng::Vec3{0, 0.2f, -10});
  ExpectFrameMatchesGolden("tradeshop_market_boats_home", 720, 1280);
}

}  // namespace
}  // namespace sky::test
