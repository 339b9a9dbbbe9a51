// Every exchange in which the player and the game server hand goods, coins, gems or kicks to each
// other, played against the local game server for each way its reply can come back: on time, held
// past the game's wait, lost on the way, refused, arriving twice, and the game stopped and started
// again while it was on its way. After each, and after what the game hears next (the profile read
// back, the market's check, the orders, the friend's save), the player's goods and the server's
// record have moved by what one exchange moves or by nothing, the same on both sides, nothing is
// left waiting, and a start from the store finds what the game showed.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/net/http.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "input/replace.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/castle_window.h"
#include "kick_buildings/fair.h"
#include "kick_buildings/fair_window.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/floors_window.h"
#include "kick_buildings/knock_castle_window.h"
#include "kick_buildings/knock_window.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/mfloors_friend_window.h"
#include "kick_buildings/mfloors_window.h"
#include "offers/reward_controller.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "social/friends_manager.h"
#include "social/gift_manager.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/viral_friends_gift.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/devserver_process.h"
#include "support/ui_tap.h"
#include "trade/exchange_journal.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_order_item.h"
#include "trade/tradeshop_window.h"
#include "trade_fixture.h"
#include "ui/hold_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
void RegisterKickBuildingComponents();
}

namespace sky::test::exchanges {
namespace {

namespace json = boost::json;

constexpr const char* kMarketSid = "3180";
constexpr const char* kTowerSid = "2890";   // the floors tower: two construction levels, then floors of 5 and 12
constexpr const char* kMTowerSid = "2895";  // the material tower: levels of 5 and 12 kicks
constexpr const char* kFairSid = "2867";    // two construction levels, then form A of 5 kicks
constexpr const char* kCastleSid = "2866";  // two construction levels, then a view of limit 100
constexpr const char* kOwner = "dev-a";     // another player, whose buildings the player visits
constexpr const char* kOwnerSocial = "fb-a";
constexpr int kId = 9;  // the placement of the building a case plays with

// The trade features' configuration with every building that exchanges with the server.
std::string Config() {
  json::value config = json::parse(kTradeConfig);
  json::object& storage = config.as_object()["storage"].as_object();
  storage[kMarketSid] = json::parse(R"({
    "type": "Tradeshop", "title": "Player market", "area": {"w": "3", "h": "3"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"5": 15}, "3": {"5": 30}}, "req": {"1": {"t": 60}}}})");
  storage[kTowerSid] = json::parse(R"({
    "type": "Floors", "title": "Kick tower", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}, "req": {"1": {"t": 60}, "2": {"t": 120}}},
    "tower": {"1": {"c": 5, "t": "f1"}, "2": {"c": 12, "t": "f2"}}, "treasure": "fin",
    "kicks": {"11": {"c": "3", "b": "k", "t": "1"}},
    "text1": "Friends raise it", "text3": "Kicks:", "text4": "Ask your friends", "text9": "All grown"})");
  storage[kMTowerSid] = json::parse(R"({
    "type": "Mfloors", "title": "Material tower", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"164": 1}}, "req": {"1": {"t": 60}}},
    "tower": {"1": {"c": 5, "t": "f1"}, "2": {"c": 12, "t": "f2"}}, "treasure": "fin",
    "mkicks": {"10": {"t": "1", "c": "3", "k": "1"}}, "kicks": {"10": {"t": "1", "c": "2", "k": "1"}},
    "text1": "Raise it", "text3": "Kicks", "text6": "Kick it", "text9": "All grown"})");
  storage[kFairSid] = json::parse(R"({
    "type": "Fair", "title": "Fair", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}, "req": [{"t": 60}, {"t": 120}]},
    "form": {"req": [{"n": "Form A", "v": "fair_2867_form0", "c": "5", "s": "7", "tr": "f1"}],
             "obj": [{"10": "3"}], "kicks": [{"10": {"c": "1", "b": "f1", "t": "1"}}]}})");
  storage[kCastleSid] = json::parse(R"({
    "type": "Castle", "title": "Castle", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}, "req": [{"t": 60}, {"t": 30}]},
    "form": {"req": [{"n": "Stone", "l": "100", "tr": "", "t": "100", "v": "unit_castle_stone", "u": "1"}],
             "obj": [{}], "view": [{"1": {"sid": "10", "cnt": "10", "tr": "t1"}}]}})");
  config.as_object()["updates"] = json::parse(R"({"1": {"social": {"Android": "1"}}})");
  config.as_object()["options"] = json::object{{"tax", 10}};
  json::object treasures;
  for (const auto& [id, item, count] : {std::tuple{"f1", "3", "100"}, {"f2", "3", "200"}, {"fin", "5", "7"}, {"t1", "4", "1"}})
    treasures[id] = json::object{{id, json::object{{"item", json::array{item}}, {"count", json::array{count}},
                                                   {"probability", json::array{"100"}}, {"try", json::array{"1"}}}}};
  config.as_object()["treasures"] = treasures;
  config.as_object()["actions"] = json::parse(
      R"({"301": {"price": {"Android": "1"}, "duration": "48", "more": "0", "items": {"3": "500"}}})");
  return json::serialize(config);
}

std::string TreasureAsset() {
  json::object all;
  for (const auto& [id, item, count] : {std::tuple{"f1", "3", "100"}, {"f2", "3", "200"}, {"fin", "5", "7"}, {"t1", "4", "1"}})
    all[id] = json::array{json::object{{"dataId", id}, {"item", json::array{item}}, {"count", json::array{count}},
                                       {"probability", json::array{"100"}}, {"trys", json::array{"1"}},
                                       {"additionalItems", json::array()}, {"additionalItemsCount", json::array()}}};
  return json::serialize(json::object{{"treasures", all}});
}

enum class Outcome { OnTime, Held, Lost, Refused, Twice, Restart };

const char* Named(Outcome o) {
  switch (o) {
    case Outcome::OnTime: return "OnTime";
    case Outcome::Held: return "HeldPastTheWait";
    case Outcome::Lost: return "Lost";
    case Outcome::Refused: return "Refused";
    case Outcome::Twice: return "ArrivingTwice";
    case Outcome::Restart: return "GameRestartedMeanwhile";
  }
  return "";
}

class ExchangeOutcomes;

// What one exchange moves: the player's side (goods gained, or spent) and the server's record.
struct Moved {
  int player = 0;
  int server = 0;
};

struct Case {
  const char* name;
  const char* ctr;
  const char* act;
  // The game's note of the exchange while its outcome is unknown; none for the read-back and the
  // grow, which the game does not wait on.
  const char* awaiting;
  // Builds what the exchange needs; AGAIN after a start from the store: the units come back from
  // their saved records and the server is left as it is.
  std::function<void(ExchangeOutcomes&, bool again)> setUp;
  // The player's part: what sends the request. Returns what one exchange moves.
  std::function<Moved(ExchangeOutcomes&)> play;
  // What the game hears next.
  std::function<void(ExchangeOutcomes&)> next;
  // The player's side and the server's, as counted now; SETTLED once the game heard what came next,
  // when the building's own count agrees with the server's too.
  std::function<Moved(ExchangeOutcomes&, bool settled)> count;
  // A grow is the player's to keep: the device's next push puts the record back as the player has
  // it, so a grow the player never heard of is undone rather than paid.
  bool undoneUnheard = false;
  // The operator's gift is handed out by whichever read-back the device hears: one lost or refused
  // hands it with the next.
  bool handedWithTheNext = false;
};

class ExchangeOutcomes : public ServerTradeTest, public ::testing::WithParamInterface<std::tuple<const Case*, Outcome>> {
 public:
  using EngineTest::RunFrames;
  using EngineTest::RunSeconds;
  using TradeTest::stock;
  using TradeTest::uc;
  void SetUp() override {
    ServerTradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    eng::Resources::AddText(Treasures::kAssetPath, TreasureAsset());
    dir_ = std::filesystem::temp_directory_path() / ("exchange_outcomes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    ASSERT_NO_FATAL_FAILURE(Serve(Switches()));
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    ASSERT_NO_FATAL_FAILURE(Scene());
  }
  void TearDown() override {
    App::instance()->isFriendWorld = false;
    ServerTradeTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  const Case& Row() const { return *std::get<0>(GetParam()); }
  Outcome Played() const { return std::get<1>(GetParam()); }

  // The server's switches for the outcome, on the case's request.
  std::vector<std::string> Switches() const {
    const std::string route = std::string(Row().ctr) + "/" + Row().act;
    switch (Played()) {
      case Outcome::Held: return {"--stall-ms", "1500", "--stall-route", route};
      case Outcome::Lost: return {"--drop-route", route};
      case Outcome::Refused: return {"--refuse-route", route};
      case Outcome::Twice: return {"--twice-route", route};
      // On its way when the game stops: held, so that it lands after the game went.
      case Outcome::Restart: return {"--stall-ms", "800", "--stall-route", route};
      case Outcome::OnTime: break;
    }
    return {};
  }
  // The server on its stored players (a file, so it can start again without the switches).
  void Serve(const std::vector<std::string>& switches) {
    serverArgs = {"--data", dir_.string(), "--db", (dir_ / "players.db").string()};
    serverArgs.insert(serverArgs.end(), switches.begin(), switches.end());
    ASSERT_NO_FATAL_FAILURE(StartServer(Config()));
  }
  // What the scene of each start holds besides the island.
  void Scene() {
    wm = AddWindows({"TradeshopWindow", "FloorsWindow", "CastleWindow", "FairWindow", "FairOpenWindow",
                     "FairWindowProgress", "KnockWindow", "KnockCastleWindow", "WaitToLoadWindow", "NoInternetWindow",
                     "HoldWindow", "CallFriendsWindow", "LoginNoticeWindow", ::sky::MFloors::kWindowName,
                     ViralFriendsGift::kTemplateName, MFloorsFriendWindow::kTemplateName});
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    eng::GameObject::Create("GiftManager")->AddComponent<GiftManager>();
    eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>();
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    ASSERT_TRUE(SettleTheStart());
    SetNow(kT0);
  }
  // The game stops and starts again from what the store holds.
  void Restart() {
    App::instance()->isFriendWorld = false;
    uc->SaveUserData();
    EnterIsland();
    ASSERT_NO_FATAL_FAILURE(Scene());
  }

  // ---- Helpers of the cases ----

  Unit* Place(const char* sid, int level, int capacity, std::vector<std::string> formula = {"0"}) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/" + sid + ".json");
    eng::GameObject* go = eng::Instantiate(json::parse(std::string(std::istreambuf_iterator<char>(in), {})),
                                           eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    const UnitData record(sid, kId, 3, 3, 1, level, 0, 0, std::move(formula), capacity, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(kId), record);
    uc->id = std::max(uc->id, kId);
    RunSeconds(0.5);
    Unit* u = go->GetComponentInChildren<Unit>();
    Pick(u);
    return u;
  }
  // The unit as a start finds it: its record as last saved, or FRESH when it has none.
  Unit* Saved(const char* sid, int level, int capacity, std::vector<std::string> formula = {"0"}) {
    const std::string key = std::to_string(kId);
    const UnitData* r = uc->currentUnitChanges.Find(key);
    if (!r) r = uc->unitData.Find(key);
    if (r && r->sid == std::optional<std::string>(sid)) {
      const UnitData kept = *r;
      return Place(sid, kept.level, kept.capacity, kept.formulaId.value_or(formula));
    }
    return Place(sid, level, capacity, std::move(formula));
  }
  template <class T>
  T* Unit_() {
    auto* u = eng::FindObjectOfType<T>();
    if (u) Pick(u);
    return u;
  }
  eng::net::HttpResult Post(const testsupport::FieldList& fields) {
    return testsupport::postAndWait(client, server.url("/"), testsupport::signedBody(fields));
  }
  // The server's record of unit ID of player UID on SCENE (null when none).
  json::value ServerUnit(const std::string& uid, const std::string& scene = "81", int id = kId) {
    const auto r = Post({{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}});
    const json::value doc = r.ok ? json::parse(r.text) : json::value();
    const json::value* e = eng::json::path(doc, {"data", "json", "worlds", scene, "units", std::to_string(id)});
    return e ? *e : json::value();
  }
  static int Number(const json::value& record, std::initializer_list<std::string_view> path) {
    const json::value* v = eng::json::path(record, path);
    return v ? eng::json::asInt(*v) : 0;
  }
  // The player's own record of the building, as its device pushes it (with what the server counts).
  void ServerKeeps(const char* sid, json::object record) {
    record["sid"] = sid;
    const auto r = testsupport::pushUnitRecord(server.url("/"), eng::Device::UniqueId(), "81", std::to_string(kId),
                                               json::serialize(record));
    ASSERT_TRUE(r.ok) << r.text;
  }
  void ReadBack() {
    const int before = sn->readBacks;
    sn->LoadUserSaveFromServerWebRequest();
    ASSERT_TRUE(RunUntil([&] { return sn->readBacks > before && WebRequestPost::InFlight() == 0; }, 15));
    RunFrames(2);
  }
  // The device's push of the whole profile, then its read-back.
  void PushAndReadBack() {
    const int before = sn->readBacks;
    uc->SaveAndSyncUserData();
    ASSERT_TRUE(RunUntil([&] { return sn->readBacks > before && WebRequestPost::InFlight() == 0; }, 15));
    RunFrames(2);
  }
  void AwaitQuiet() {
    ASSERT_TRUE(RunUntil([] { return WebRequestPost::InFlight() == 0; }, 15));
    RunSeconds(0.5);
    ASSERT_TRUE(RunUntil([] { return WebRequestPost::InFlight() == 0; }, 15));
  }
  // The market window as its opening shows it, and its "check" answered.
  TradeshopWindow* CheckedMarket() {
    auto* w = wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName);
    w->unit = Unit_<TradeShop>();
    w->gameObject()->SetActive(true);
    w->MainWindowInit();
    EXPECT_TRUE(RunUntil([&] { return !WaitToLoadWindow::instance()->IsWaiting(); }, 15));
    AwaitQuiet();
    return w;
  }
  int TripsAway(const std::string& uid) {
    const auto r = Post({{"ctr", "tradeshop"}, {"act", "check"}, {"uID", uid}, {"wID", "81"}});
    const json::value doc = r.ok ? json::parse(r.text) : json::value();
    const json::value* ships = eng::json::path(doc, {"data", "ships"});
    return ships && ships->is_object() ? static_cast<int>(ships->as_object().size()) : -1;
  }
  // Another player's boat 1 away with LIST (that player's own "start").
  void OwnersBoatLeaves(const std::string& list) {
    const auto r = Post({{"ctr", "tradeshop"}, {"act", "start"}, {"uID", kOwner}, {"sID", kMarketSid}, {"wID", "81"},
                         {"items", list}, {"photo", ""}, {"aka", "Ann"}, {"ship", "1"}, {"level", "5"}});
    ASSERT_EQ(r.text, R"({"data":{}})");
  }
  TradeshopOrderItem* Orders() {
    TradeshopWindow* w = CheckedMarket();
    TapWidget(w->openOrdersButton.get());
    EXPECT_TRUE(RunUntil([&] { return !WaitToLoadWindow::instance()->IsWaiting() && !w->pages.containersTransform.empty(); }));
    AwaitQuiet();
    const auto& pages = w->pages.containersTransform;
    if (pages.empty() || pages[0]->children().empty()) return nullptr;
    return pages[0]->children()[0]->GetComponentInChildren<TradeshopOrderItem>(true);
  }
  // The other player's island with their building of SID (the saved record's level) as a guest sees it.
  Unit* FriendsBuilding(const char* sid, int level, json::object serverRecord) {
    serverRecord["sid"] = sid;
    serverRecord["id"] = kId;
    serverRecord["level"] = level;
    json::object data{{"user", json::object{{"uID", kOwner}, {"fk", kOwnerSocial}, {"level", 10}}},
                      {"worlds", json::object{{"81", json::object{{"units", json::object{{std::to_string(kId), serverRecord}}}}}}}};
    const auto r = Post({{"ctr", "sync"}, {"act", "push"}, {"uID", kOwner}, {"data", json::serialize(data)}});
    EXPECT_TRUE(r.ok) << r.text;
    return VisitAgain(sid, level);
  }
  // On the friend's island again: the friend's save as the visit reads it, the building placed.
  Unit* VisitAgain(const char* sid, int level) {
    const auto r = Post({{"ctr", "sync"}, {"act", "pop"}, {"uID", kOwnerSocial}, {"fk", kOwnerSocial}});
    uc->friendJsonFile() = r.ok ? json::parse(r.text) : json::value();
    App::instance()->isFriendWorld = true;
    uc->friendID = kOwnerSocial;
    uc->friendUId = kOwner;
    FriendsManager::instance()->fIdAndGiftData[kOwnerSocial].friendId = kOwnerSocial;
    return Place(sid, level, 0, {"100000"});
  }
  // The friend's save read at the next visit (to an island this game does not travel to here).
  void NextVisit() {
    const std::size_t pops = server.requestsReceived("sync", "pop");
    sn->LoadFriendDataWebRequest({{"friendId", std::string(kOwnerSocial)}, {"worldId", std::string("elsewhere")},
                                  {"friendUId", std::string(kOwner)}});
    ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "pop") > pops && WebRequestPost::InFlight() == 0; }));
    RunFrames(3);
  }

  // BUILDING's window NAME shown and filled as the building's opening does.
  template <class W, class... Args>
  W* Opened(Unit* building, const char* name, Args... args) {
    W* w = wm->GetTyped<W>(name);
    building->unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    w->Initialization(args...);
    RunFrames(2);
    return w;
  }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // A row of the server's store as it holds it now.
  std::optional<json::value> StoredRow(const std::string& uid) {
    sqlite3* db = nullptr;
    std::optional<json::value> out;
    if (sqlite3_open_v2((dir_ / "players.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT doc FROM players WHERE uid = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW)
          out = eng::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
      }
    }
    sqlite3_close(db);
    return out;
  }

  std::filesystem::path dir_;
  eng::net::HttpClient client;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
  int stockBefore = 0;
};

// ---- The cases ----

constexpr const char* kTwoSlots =
    R"([{"sold":0,"sid":10,"count":2,"idslot":0,"cost":8},{"sold":0,"sid":11,"count":1,"idslot":1,"cost":6},null])";

const Case kDeparture{
    "TheMarketsBoatLeaves", "tradeshop", "start", "tradeshop/start",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) t.stock->SetStockValue(Stock::COINS, 100);
      t.Saved(kMarketSid, 1, 1);
    },
    [](ExchangeOutcomes& t) {
      auto* w = t.CheckedMarket();
      w->pickedShipId = "1";
      w->SendShip(kTwoSlots, 14);
      return Moved{-14, 1};
    },
    [](ExchangeOutcomes& t) { t.CheckedMarket()->CloseWindow(); },
    [](ExchangeOutcomes& t, bool settled) {
      auto* m = t.Unit_<TradeShop>();
      // Spent coins, with the boat away for the market as for the server.
      if (settled) EXPECT_EQ(m && !m->BoatHome(0), t.TripsAway(eng::Device::UniqueId()) == 1) << "the boat's place agrees";
      return Moved{t.Held(Stock::COINS) - 100, t.TripsAway(eng::Device::UniqueId())};
    }};

const Case kTakeHome{
    "TheMarketsBoatBringsItsCargoHome", "tradeshop", "storage", "tradeshop/storage",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) {
        t.stock->SetStockValue(Stock::COINS, 100);
        ASSERT_EQ(t.Post({{"ctr", "tradeshop"}, {"act", "start"}, {"uID", eng::Device::UniqueId()}, {"sID", kMarketSid},
                          {"wID", "81"}, {"items", kTwoSlots}, {"photo", ""}, {"aka", ""}, {"ship", "1"}, {"level", "2"}})
                      .text,
                  R"({"data":{}})");
      }
      t.Saved(kMarketSid, 1, 0);  // boat 1 away
    },
    [](ExchangeOutcomes& t) {
      auto* w = t.CheckedMarket();
      w->Take("1");
      return Moved{12, 1};  // 14 unsold coins less the tax
    },
    [](ExchangeOutcomes& t) { t.CheckedMarket()->CloseWindow(); },
    [](ExchangeOutcomes& t, bool settled) {
      auto* m = t.Unit_<TradeShop>();
      if (settled) EXPECT_EQ(m && m->BoatHome(0), t.TripsAway(eng::Device::UniqueId()) == 0) << "the boat's place agrees";
      return Moved{t.Held(Stock::COINS) - 100, 1 - t.TripsAway(eng::Device::UniqueId())};
    }};

const Case kSale{
    "GoodsSoldIntoAnotherPlayersBoat", "Tradeshop", "pbuy", "Tradeshop/pbuy",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) {
        ASSERT_NO_FATAL_FAILURE(t.OwnersBoatLeaves(R"([null,{"sold":0,"sid":10,"count":5,"idslot":1,"cost":20},null])"));
        t.stock->SetStockValue(10, 5);
        t.stock->SetStockValue(Stock::COINS, 100);
      }
      t.Saved(kMarketSid, 1, 1);
    },
    [](ExchangeOutcomes& t) {
      TradeshopOrderItem* item = t.Orders();
      EXPECT_TRUE(item && item->SellUsable(1));
      if (item) TapWidget(item->sellButton[1].get());
      return Moved{20 + 5, 1};
    },
    [](ExchangeOutcomes& t) {
      // A refusal's dialog is taken away first, as the player would.
      if (HoldWindow* dialog = t.wm->holdWindow(); dialog && dialog->isShown()) dialog->CloseWindow();
      t.Orders();
      t.wm->GetTyped<TradeshopWindow>(TradeshopWindow::kTemplateName)->CloseWindow();
    },
    [](ExchangeOutcomes& t, bool) {
      // Coins gained and goods given; the slot sold on the server, whose owner brings the goods home.
      const auto r = t.Post({{"ctr", "tradeshop"}, {"act", "check"}, {"uID", kOwner}, {"wID", "81"}});
      const json::value doc = r.ok ? json::parse(r.text) : json::value();
      return Moved{(t.Held(Stock::COINS) - 100) + (5 - t.Held(10)), ExchangeOutcomes::Number(doc, {"data", "ships", "1", "items", "1", "sold"})};
    }};

// The owner's buildings: the server's record of kick tower, material tower, fair or castle.
int OwnKicks(ExchangeOutcomes& t) { return ExchangeOutcomes::Number(t.ServerUnit(eng::Device::UniqueId()), {"kicks"}); }

// A tower's purchase of its level's missing kicks (2 of 5 counted) and its filled level's grow.
template <class Tower, class TowerWindow>
Case TowerBoost(const char* name, const char* ctr, const char* sid, int level) {
  return {name, ctr, "boost", ctr == std::string("floors") ? "floors/boost" : "mfloors/boost",
          [sid, level](ExchangeOutcomes& t, bool again) {
            if (!again) t.stock->SetStockValue(Stock::GEMS, 50);
            t.Saved(sid, level, 2);
            if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(sid, {{"level", level}, {"kicks", 2}}));
          },
          [sid](ExchangeOutcomes& t) {
            t.ReadBack();
            t.Opened<TowerWindow>(t.Unit_<Tower>(), Tower::kWindowName, std::string(sid))->BuyKicks();
            return Moved{-3, 3};
          },
          [](ExchangeOutcomes& t) { t.ReadBack(); },
          [](ExchangeOutcomes& t, bool settled) {
            auto* tower = t.Unit_<Tower>();
            const int kicks = OwnKicks(t);
            if (settled) EXPECT_EQ(tower ? tower->capacity : -1, std::max(2, kicks)) << "the tower counts what the server counts";
            return Moved{t.Held(Stock::GEMS) - 50, kicks - 2};
          }};
}

template <class Tower, class TowerWindow>
Case TowerGrow(const char* name, const char* ctr, const char* sid, int level) {
  return {name, ctr, "grow", nullptr,
          [sid, level](ExchangeOutcomes& t, bool again) {
            if (!again) t.stock->SetStockValue(Stock::COINS, 0);
            t.Saved(sid, level, 5);
            if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(sid, {{"level", level}, {"kicks", 5}}));
          },
          [sid](ExchangeOutcomes& t) {
            t.ReadBack();
            t.Opened<TowerWindow>(t.Unit_<Tower>(), Tower::kWindowName, std::string(sid))->Build();
            return Moved{100, 1};
          },
          [](ExchangeOutcomes& t) { t.PushAndReadBack(); },
          [level](ExchangeOutcomes& t, bool settled) {
            auto* tower = t.Unit_<Tower>();
            const int now = ExchangeOutcomes::Number(t.ServerUnit(eng::Device::UniqueId()), {"level"});
            if (settled) EXPECT_EQ(tower ? tower->unitLevel : -1, now) << "the level the tower stands on agrees";
            return Moved{t.Held(Stock::COINS), now - level};
          },
          true};
}

const Case kTowerBoost = TowerBoost<::sky::Floors, FloorsWindow>("TheKickTowersMissingKicksBought", "floors", kTowerSid, 2);
const Case kTowerGrow = TowerGrow<::sky::Floors, FloorsWindow>("TheKickTowersFilledFloorGrows", "floors", kTowerSid, 2);
const Case kMaterialTowerBoost =
    TowerBoost<::sky::MFloors, MFloorsWindow>("TheMaterialTowersMissingKicksBought", "mfloors", kMTowerSid, 0);
const Case kMaterialTowerGrow =
    TowerGrow<::sky::MFloors, MFloorsWindow>("TheMaterialTowersFilledLevelGrows", "mfloors", kMTowerSid, 0);

const Case kMaterialKick{
    "TheMaterialTowerKickedWithOwnGoods", "mfloors", "mkick", "mfloors/mkick",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) t.stock->SetStockValue(10, 6);
      t.Saved(kMTowerSid, 0, 2);
      if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(kMTowerSid, {{"level", 0}, {"kicks", 2}}));
    },
    [](ExchangeOutcomes& t) {
      t.ReadBack();
      t.Unit_<::sky::MFloors>()->MakeKickMyself(10, 3, false);
      return Moved{-3, 1};
    },
    [](ExchangeOutcomes& t) { t.ReadBack(); },
    [](ExchangeOutcomes& t, bool settled) {
      auto* tower = t.Unit_<::sky::MFloors>();
      const int kicks = OwnKicks(t);
      if (settled) EXPECT_EQ(tower ? tower->capacity : -1, std::max(2, kicks)) << "the tower counts what the server counts";
      return Moved{t.Held(10) - 6, kicks - 2};
    }};

int FairView(ExchangeOutcomes& t) { return ExchangeOutcomes::Number(t.ServerUnit(eng::Device::UniqueId()), {"view"}); }

const Case kFairOpening{
    "TheFairOpensAForm", "fair", "open", "fair/open",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) t.stock->SetStockValue(10, 5);
      t.Saved(kFairSid, 2, 0);
      if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(kFairSid, {{"level", 2}}));
    },
    [](ExchangeOutcomes& t) {
      t.AwaitQuiet();  // the fair's announcement at its start
      t.Unit_<::sky::Fair>()->Action("0");
      return Moved{-3, 1};
    },
    [](ExchangeOutcomes& t) { t.ReadBack(); },
    [](ExchangeOutcomes& t, bool settled) {
      auto* fair = t.Unit_<::sky::Fair>();
      const int view = FairView(t);
      if (settled) EXPECT_EQ(fair ? fair->unitLevel - 2 : -1, view) << "the form the fair runs agrees";
      return Moved{t.Held(10) - 5, view};
    }};

const Case kFairBoost{
    "TheFairsMissingKicksBought", "fair", "boost", "fair/boost",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) t.stock->SetStockValue(Stock::GEMS, 50);
      t.Saved(kFairSid, 3, 2);
      if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(kFairSid, {{"level", 3}, {"view", 1}, {"kicks", 2}}));
    },
    [](ExchangeOutcomes& t) {
      t.ReadBack();
      auto* w = t.Opened<FairWindowProgress>(t.Unit_<::sky::Fair>(), "FairWindowProgress", std::string(kFairSid));
      const int price = w->buyPrice;
      w->BuyKicks();
      return Moved{-price, 3};
    },
    [](ExchangeOutcomes& t) { t.ReadBack(); },
    [](ExchangeOutcomes& t, bool settled) {
      auto* fair = t.Unit_<::sky::Fair>();
      const int kicks = OwnKicks(t);
      if (settled) EXPECT_EQ(fair ? fair->capacity : -1, std::max(2, kicks)) << "the fair counts what the server counts";
      return Moved{t.Held(Stock::GEMS) - 50, kicks - 2};
    }};

const Case kFairFinish{
    "TheFilledFairIsFinished", "fair", "storage", "fair/storage",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) t.stock->SetStockValue(Stock::COINS, 0);
      t.Saved(kFairSid, 3, 5);
      if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(kFairSid, {{"level", 3}, {"view", 1}, {"kicks", 5}}));
    },
    [](ExchangeOutcomes& t) {
      t.ReadBack();
      auto* w = t.Opened<FairWindowProgress>(t.Unit_<::sky::Fair>(), "FairWindowProgress", std::string(kFairSid));
      w->FinishFair();
      return Moved{100, 1};
    },
    [](ExchangeOutcomes& t) { t.ReadBack(); },
    [](ExchangeOutcomes& t, bool settled) {
      auto* fair = t.Unit_<::sky::Fair>();
      const int view = FairView(t);
      if (settled) EXPECT_EQ(fair ? fair->unitLevel - 2 : -1, view) << "the form the fair runs agrees";
      return Moved{t.Held(Stock::COINS), 1 - view};
    }};

const Case kCastleCollect{
    "TheCastlesTributeCollected", "castle", "storage", "castle/storage",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) t.stock->SetStockValue(Stock::COINS, 0);
      t.Saved(kCastleSid, 2, 0, {"100000"});
      if (!again) ASSERT_NO_FATAL_FAILURE(t.ServerKeeps(kCastleSid, {{"level", 2}, {"tribute", {{"3", 150}}}}));
    },
    [](ExchangeOutcomes& t) {
      t.ReadBack();
      auto* w = t.Opened<CastleWindow>(t.Unit_<Castle>(), CastleWindow::kTemplateName, std::string(kCastleSid));
      w->Collect();
      return Moved{100, 150};
    },
    [](ExchangeOutcomes& t) { t.ReadBack(); },
    [](ExchangeOutcomes& t, bool settled) {
      const int tribute = ExchangeOutcomes::Number(t.ServerUnit(eng::Device::UniqueId()), {"tribute", "3"});
      auto* castle = t.Unit_<Castle>();
      if (settled) EXPECT_LE(castle ? castle->capacity : -1, tribute) << "the castle holds no tribute the server does not";
      return Moved{t.Held(Stock::COINS), 150 - tribute};
    }};

int FriendsRecordNumber(ExchangeOutcomes& t, std::initializer_list<std::string_view> path) {
  return ExchangeOutcomes::Number(t.ServerUnit(kOwner), path);
}

const Case kGuestKick{
    "AFriendsTowerKickedByAGuest", "floors", "kick", "guest/kick",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) {
        t.stock->SetStockValue(11, 6);
        t.FriendsBuilding(kTowerSid, 2, {{"kicks", 1}});
      } else {
        t.VisitAgain(kTowerSid, 2);
      }
    },
    [](ExchangeOutcomes& t) {
      auto* w = t.Opened<KnockWindow>(t.Unit_<::sky::Floors>(), KnockWindow::kTemplateName, std::string(kTowerSid), 0);
      for (eng::GameObject* go : w->objectsToClear)
        if (auto* item = go->GetComponent<KnockItem>(); item && item->sid == 11 && !item->inGems) item->Exchange();
      return Moved{-3, 1};
    },
    [](ExchangeOutcomes& t) { t.NextVisit(); },
    [](ExchangeOutcomes& t, bool settled) {
      const std::string self = UserController::instance()->userID;
      if (settled) EXPECT_EQ(FriendsRecordNumber(t, {"kicks"}) - 1, FriendsRecordNumber(t, {"guests", self})) << "only this guest kicked";
      return Moved{t.Held(11) - 6, FriendsRecordNumber(t, {"kicks"}) - 1};
    }};

const Case kMaterialGuestKick{
    "AFriendsMaterialTowerKickedByAGuest", "mfloors", "kick", guest_help::kKickKind,
    [](ExchangeOutcomes& t, bool again) {
      if (!again) {
        t.stock->SetStockValue(10, 6);
        t.FriendsBuilding(kMTowerSid, 0, {{"kicks", 1}});
      } else {
        t.VisitAgain(kMTowerSid, 0);
      }
    },
    [](ExchangeOutcomes& t) {
      t.Unit_<::sky::MFloors>()->Clicked();
      t.RunFrames(2);
      if (auto* w = t.wm->GetTyped<MFloorsFriendWindow>(MFloorsFriendWindow::kTemplateName))
        for (MFloorsKickItem* item : w->items())
          if (item->sid == 10) item->KickButton();
      return Moved{-2, 1};
    },
    [](ExchangeOutcomes& t) { t.NextVisit(); },
    [](ExchangeOutcomes& t, bool) { return Moved{t.Held(10) - 6, FriendsRecordNumber(t, {"kicks"}) - 1}; }};

const Case kTribute{
    "TributePaidAtAFriendsCastle", "Castle", "tribute", "guest/tribute",
    [](ExchangeOutcomes& t, bool again) {
      if (!again) {
        t.stock->SetStockValue(10, 20);
        t.FriendsBuilding(kCastleSid, 2, {{"view", 1}});
      } else {
        t.VisitAgain(kCastleSid, 2);
      }
    },
    [](ExchangeOutcomes& t) {
      auto* w = t.Opened<KnockCastleWindow>(t.Unit_<Castle>(), KnockCastleWindow::kTemplateName, std::string(kCastleSid), 0);
      for (eng::GameObject* go : w->objectsToClear)
        if (auto* item = go->GetComponent<KnockCastleItem>()) item->Exchange();
      return Moved{-10, 10};
    },
    [](ExchangeOutcomes& t) { t.NextVisit(); },
    [](ExchangeOutcomes& t, bool) { return Moved{t.Held(10) - 20, FriendsRecordNumber(t, {"tribute", "3"})}; }};

const Case kOperatorGift{
    "TheOperatorsGiftInTheReadBack", "sync", "pop", nullptr,
    [](ExchangeOutcomes& t, bool again) {
      if (again) return;
      t.stock->SetStockValue(Stock::COINS, 0);
      std::ofstream(t.dir_ / "admin_gifts.json") << R"({")" + eng::Device::UniqueId() + R"(": [{"3": "500"}]})";
    },
    [](ExchangeOutcomes& t) {
      t.sn->LoadUserSaveFromServerWebRequest();
      return Moved{500, 1};
    },
    [](ExchangeOutcomes& t) {
      t.ReadBack();
      t.RunSeconds(1.5);  // the gift is paid a second after the read-back that carried it
    },
    [](ExchangeOutcomes& t, bool) {
      // The gifts the server has handed out, as it keeps them (a read-back here would hand them).
      const std::optional<json::value> handed = t.StoredRow("admingift/" + eng::Device::UniqueId());
      return Moved{t.Held(Stock::COINS), handed ? ExchangeOutcomes::Number(*handed, {"handed"}) : 0};
    },
    false, true};

// The energy friends sent: the player's copy on the server holds their gifts until they are taken.
int GiftsHeld(ExchangeOutcomes& t) {
  const std::optional<json::value> copy = t.StoredRow(eng::Device::UniqueId());
  const json::value* gifts = copy ? eng::json::find(*copy, "gifts") : nullptr;
  return gifts && gifts->is_object() ? static_cast<int>(gifts->as_object().size()) - 1 : 0;  // less "limit"
}

const Case kEnergyTaken{
    "TheEnergyFriendsSentIsTaken", "gift", "grab", ViralFriendsGift::kTakeKind,
    [](ExchangeOutcomes& t, bool again) {
      if (again) return;
      t.stock->SetStockValue(ViralFriendsGift::kEnergyId, 0);
      for (const char* from : {"p1", "p2"})
        ASSERT_TRUE(t.Post({{"ctr", "gift"}, {"act", "broadcast"}, {"uID", from}, {"wID", "81"},
                            {"friends", "[\"" + eng::Device::UniqueId() + "\"]"}, {"sID", "2"}, {"msg", "Gift"},
                            {"type", "FREE"}})
                        .ok);
    },
    [](ExchangeOutcomes& t) {
      t.ReadBack();
      ViralFriendsGift* viral = t.wm->viralFriendsGift();
      viral->InitializationGrab();
      t.RunFrames(2);
      viral->Grab();
      return Moved{2 * ViralFriendsGift::kEnergyPerGift, 2};
    },
    [](ExchangeOutcomes& t) { t.ReadBack(); },
    [](ExchangeOutcomes& t, bool) { return Moved{t.Held(ViralFriendsGift::kEnergyId), 2 - GiftsHeld(t)}; }};

const Case* const kCases[] = {&kDeparture,       &kTakeHome,   &kSale,        &kTowerBoost,    &kTowerGrow,
                              &kMaterialTowerBoost, &kMaterialTowerGrow, &kMaterialKick, &kFairOpening, &kFairBoost, &kFairFinish,
                              &kCastleCollect,   &kGuestKick,  &kMaterialGuestKick, &kTribute,     &kOperatorGift, &kEnergyTaken};

TEST_P(ExchangeOutcomes, WhatMovesIsOneExchangeOrNothingTheSameOnBothSides) {
  const Case& c = Row();
  const Outcome o = Played();
  ASSERT_NO_FATAL_FAILURE(c.setUp(*this, false));
  const Moved before = c.count(*this, false);
  const std::size_t requests = server.requestsReceived(c.ctr, c.act);
  const Moved once = c.play(*this);
  const auto serverHadIt = [&] { return server.requestsReceived(c.ctr, c.act) > requests; };
  if (o == Outcome::Restart) {
    // The game stops once the request is on its way, and starts again once the server did its part.
    ASSERT_TRUE(RunUntil([&] {
      return c.awaiting ? !ExchangeJournal::Awaiting(c.awaiting).empty() : WebRequestPost::InFlight() > 0 && ReplyPending();
    }, 15)) << "the request goes out";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!serverHadIt() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(c.setUp(*this, true));
  }
  ASSERT_TRUE(RunUntil(serverHadIt, 15)) << "the server had it";
  ASSERT_NO_FATAL_FAILURE(AwaitQuiet());
  // What the game hears next comes from a server without the outcome's switch.
  server.stop();
  ASSERT_NO_FATAL_FAILURE(Serve({}));
  ASSERT_NO_FATAL_FAILURE(c.next(*this));
  ASSERT_NO_FATAL_FAILURE(AwaitQuiet());

  const bool heard = o == Outcome::OnTime || o == Outcome::Twice;
  const bool done = c.handedWithTheNext || (o != Outcome::Lost && o != Outcome::Refused && (heard || !c.undoneUnheard));
  const Moved after = c.count(*this, true);
  EXPECT_EQ(after.player - before.player, done ? once.player : 0) << "the player's side";
  EXPECT_EQ(after.server - before.server, done ? once.server : 0) << "the server's record";
  for (const auto& e : ExchangeJournal::All())
    ADD_FAILURE() << "still waiting for its outcome: " << e.kind << " " << e.key;

  // The store holds what the game showed: a start from it finds the same.
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(c.setUp(*this, true));
  EXPECT_EQ(c.count(*this, false).player, after.player) << "the save agrees with the stock";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ExchangeOutcomes,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(Outcome::OnTime, Outcome::Held, Outcome::Lost, Outcome::Refused, Outcome::Twice,
                                         Outcome::Restart)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param)->name) + "_" + Named(std::get<1>(info.param));
    });

}  // namespace
}  // namespace sky::test::exchanges
