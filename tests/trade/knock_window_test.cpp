// A guest at a friend's buildings: the kick window of the friend's floors tower or fair (its options,
// prices, stock, scrolling), the tribute window of the friend's castle, and their messages against
// the local game server: the price is taken and the reward granted only from an accepted reply, the
// hand over a filled building goes, and a castle paid is closed to the guest until midnight.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/net/http.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/fair.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/knock_castle_window.h"
#include "kick_buildings/knock_window.h"
#include "offers/bank_windows.h"
#include "social/friends_manager.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/devserver_process.h"
#include "support/golden.h"
#include "trade_fixture.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
// Both functions are declared here by hand; SetUp calls them before it adds the windows.
void RegisterKickBuildingComponents();
void RegisterBankComponents();
}

namespace sky::test::knock {
namespace {

namespace json = boost::json;

constexpr const char* kTowerSid = "2890";
constexpr const char* kFairSid = "3300";
constexpr const char* kCastleSid = "2866";
constexpr int kTowerId = 9, kFairId = 10, kCastleId = 11;
// The owner has two ids that must not be swapped: a kick request carries the server id, a tribute
// request the social id.
constexpr const char* kOwner = "dev-a";
constexpr const char* kOwnerSocial = "fb-a";

// The trade features' configuration with a kick tower (two construction levels, floors of 5 and 12
// kicks; kicked with 3 corn, 2 wheat or 1 carrot's worth of gems, 3 gems a carrot), a fair (one
// construction level; forms with 1, 2, 4 and 5 ways to kick) and a castle whose views take 15 and
// 40 of tribute, paid with 10 wheat or 2 corn.
std::string GuestConfig() {
  json::value config = json::parse(kTradeConfig);
  json::object& storage = config.as_object()["storage"].as_object();
  // Item 5 is what the tests hold as gems. At 3 gems a carrot, the tower's option of one carrot
  // costs 1 x 3 = 3.
  storage["12"].as_object()["price"] = json::object{{"5", "3"}};
  storage["12"].as_object()["title"] = "Carrot";
  // The kicks are listed as 11, 10, 12, not in numeric order; the option test expects the window
  // to show them in just this order.
  storage[kTowerSid] = json::parse(R"({
    "type": "Floors", "title": "Kick tower", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}, "req": {"1": {"t": 60}, "2": {"t": 120}}},
    "tower": {"1": {"c": 5, "t": "f1"}, "2": {"c": 12, "t": "f2"}}, "treasure": "fin",
    "kicks": {"11": {"c": "3", "b": "k", "t": "1"}, "10": {"c": "2", "b": "k", "t": "1"}, "12": {"c": "1", "b": "k", "t": "2"}}})");
  // The four lists under "kicks" belong to the four forms by position, so form 2 has four options
  // and form 3 has five, on either side of the point where the window starts to scroll.
  storage[kFairSid] = json::parse(R"({
    "type": "Fair", "title": "Fair", "area": {"w": "2", "h": "2"}, "devel": {"obj": {"1": {"3": 10}}},
    "form": {"req": [{"c": "2"}, {"c": "9"}, {"c": "9"}, {"c": "9"}],
             "kicks": [{"10": {"c": "1", "t": "1"}},
                       {"11": {"c": "2", "t": "1"}, "12": {"c": "2", "t": "2"}},
                       {"10": {"c": "1", "t": "1"}, "11": {"c": "1", "t": "1"}, "12": {"c": "1", "t": "1"}, "13": {"c": "1", "t": "1"}},
                       {"10": {"c": "1", "t": "1"}, "11": {"c": "1", "t": "1"}, "12": {"c": "1", "t": "1"}, "13": {"c": "1", "t": "1"},
                        "14": {"c": "1", "t": "1"}}]}})");
  // The "view" list goes by position as well. The keys "1" and "2" inside a view are what a
  // tribute sends back as its "idx", and "l" is the limit shown to the option, 15 for the first
  // view.
  storage[kCastleSid] = json::parse(R"({
    "type": "Castle", "title": "Castle", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10}, "2": {"3": 20}}, "req": [{"t": 60}, {"t": 30}]},
    "form": {"req": [{"n": "Stone", "l": "15", "tr": "", "t": "100", "v": "", "u": "1"},
                     {"n": "Ice", "l": "40", "tr": "", "t": "100", "v": "", "u": "1"}],
             "obj": [{}, {"10": "2"}],
             "view": [{"1": {"sid": "10", "cnt": "10", "tr": "t1"}, "2": {"sid": "11", "cnt": "2", "tr": "t1"}},
                      {"1": {"sid": "10", "cnt": "20", "tr": "t2"}}]}})");
  // Returned as text because it is used twice: written to a file for the server and registered as
  // a resource for the client.
  return json::serialize(config);
}

// Runs the client against a server process of its own, both on the same configuration, with the
// player standing as a guest on the owner's island. The helpers fall into three groups: those that
// write and read the owner's records on the server, those that put units on the island and open
// their windows, and those that look at the windows and the stock.
class KnockTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterBankComponents();
    // The process id in the names keeps test processes that run at the same time from sharing
    // files.
    const std::string tag = std::to_string(::getpid());
    config_ = std::filesystem::temp_directory_path() / ("knock_test_" + tag + ".json");
    dir_ = std::filesystem::temp_directory_path() / ("knock_test_data_" + tag);
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is started on it.
    std::ofstream(config_) << GuestConfig();
    eng::Resources::AddText("dataJSON/game", GuestConfig());
    std::vector<std::string> args = {"--time", std::to_string(kT0), "--config", config_.string(), "--data", dir_.string()};
    // The extra arguments are read here, so a derived fixture has to fill serverArgs before this
    // SetUp runs.
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    GameSettings s = GameSettings::Get();
    // All four addresses point to the local server, so that none of these requests leaves the
    // machine.
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = s.webServerUrl = server.url("/");
    // Must stay below the 1500 ms by which the held replies are delayed, or HeldPastTheStallLimit
    // would no longer test a stalled request.
    s.stallLimit = std::chrono::milliseconds(500);
    GameSettings::Set(s);
    NetworkManager::SetQuickCheckOverride([] { return true; });
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    wm = AddWindows({"KnockWindow", "KnockCastleWindow", "WaitToLoadWindow", "HoldWindow"});
    App::instance()->isFriendWorld = true;
    uc->friendID = kOwnerSocial;
    uc->friendUId = kOwner;
    uc->userID = "dev-b";
    // The subscript creates the owner's entry if there is none. CastleActionFree looks at this
    // same entry to see whether a tribute was recorded.
    FriendsManager::instance()->fIdAndGiftData[kOwnerSocial].friendId = kOwnerSocial;
    ASSERT_TRUE(SettleTheStart());
    // The clock is set once the start has settled, to the same time the server was started with,
    // so both sides agree on the day.
    SetNow(kT0);
  }
  // Undoes SetUp from the outside in: requests are shut down before the server stops, its files go
  // once it has stopped, and the base fixture comes last.
  void TearDown() override {
    App::instance()->isFriendWorld = false;
    NetworkManager::SetQuickCheckOverride(nullptr);
    WebRequestPost::Shutdown();
    server.stop();
    std::filesystem::remove(config_);
    std::filesystem::remove_all(dir_);
    GameSettings::ResetToDefaults();
    TradeTest::TearDown();
  }
  // The owner's records as the owner's device pushed them, and the same in the friend's profile
  // the guest read at the visit.
  void OwnerRecords(const json::object& units) {
    // The units lie under world "81", the path OwnerEntry reads back.
    json::object data{{"user", json::object{{"uID", kOwner}, {"fk", kOwnerSocial}, {"level", 10}}},
                      {"worlds", json::object{{"81", json::object{{"units", units}}}}}};
    eng::net::HttpClient client;
    auto r = testsupport::postAndWait(client, server.url("/"),
                                      testsupport::signedBody({{"ctr", "sync"}, {"act", "push"}, {"uID", kOwner},
                                                               {"data", json::serialize(data)}}));
    // A failed assertion leaves only this helper, not the test, and the friend's profile is then
    // not filled.
    ASSERT_TRUE(r.ok) << r.text;
    // The profile gets the same nesting as the server's answer to "pop": data, then json, then the
    // document.
    uc->friendJsonFile() = json::object{{"data", json::object{{"json", data}}}};
  }
  // Asks the server for the owner's document anew, so a test sees what was really stored. Gives a
  // JSON null if the request fails or the unit has no entry; using at() on that throws.
  json::value OwnerEntry(int id) {
    eng::net::HttpClient client;
    auto r = testsupport::postAndWait(client, server.url("/"),
                                      testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"}, {"uID", kOwner}}));
    const json::value doc = r.ok ? json::parse(r.text) : json::value();
    const json::value* e = eng::json::path(doc, {"data", "json", "worlds", "81", "units", std::to_string(id)});
    return e ? *e : json::value();
  }
  // Takes EXTRA by value and adds to the copy; a sid, id or level already in it is overwritten by
  // the arguments.
  static json::object Record(const char* sid, int id, int level, json::object extra = {}) {
    extra["sid"] = sid;
    extra["id"] = id;
    extra["level"] = level;
    return extra;
  }
  // A unit of the friend's island at LEVEL, picked as a tap picks it.
  Unit* Friends(const char* type, const char* sid, int id, int level, int capacity = 0) {
    // The id decides the place: 2 for the tower, 5 for the fair and 8 for the castle, which leaves
    // room for areas of 2 by 2.
    const UnitData record(sid, id, 2 + 3 * (id - kTowerId), 2, 1, level, 0, 0, {"100000"}, capacity, "Island1");
    Unit* u = RestoreRecord(type, record);
    // The unit may be null, in which case nothing is picked; the tests assert on the returned
    // pointer before they use it.
    if (u) Pick(u);
    return u;
  }
  // The friend's fair running FORM (its level N + FORM + 1), picked.
  Unit* Fair(int form) {
    // The fair has one construction level, so N is 1: form 0 is level 2 and form 3 is level 5.
    Unit* u = Friends("Fair", kFairSid, kFairId, 1 + form + 1);
    if (u) EXPECT_EQ(u->type, "fair");
    return u;
  }
  // Opens the kick window as the unit's own. LEVEL is 0 for a tower, whatever its floor, and the
  // form for a fair. The unit must know its window and the window must be active before
  // Initialization; the two frames then let it come to rest before a test looks at it.
  KnockWindow* Kicks(Unit* u, int level) {
    auto* w = wm->GetTyped<KnockWindow>(KnockWindow::kTemplateName);
    u->unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    w->Initialization(u->sid, level);
    RunFrames(2);
    return w;
  }
  KnockCastleWindow* Tribute(Castle* c) {
    auto* w = wm->GetTyped<KnockCastleWindow>(KnockCastleWindow::kTemplateName);
    c->unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    // The level passed on is counted from the castle's first productive level; a castle at level 2
    // gets the options of the first view here.
    w->Initialization(kCastleSid, c->unitLevel - c->openProductLevel);
    RunFrames(2);
    return w;
  }
  template <class Item, class W>
  static std::vector<Item*> Items(W* w) {
    // Goes through the objects the window will remove on closing and keeps those with the wanted
    // component, in the window's order. The pointers are good only until the window is closed or
    // filled again.
    std::vector<Item*> out;
    for (eng::GameObject* go : w->objectsToClear)
      if (auto* i = go->GetComponent<Item>()) out.push_back(i);
    return out;
  }
  static KnockItem* Option(KnockWindow* w, int sid) {
    for (KnockItem* i : Items<KnockItem>(w))
      if (i->sid == sid) return i;
    // Null when no option has this sid, so a test that calls through the result relies on the
    // configuration offering it.
    return nullptr;
  }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  static bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }
  static bool Shown(eng::ui::Label* l) { return l && l->gameObject()->activeSelf(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // Sets an exact count whatever the fixture started with: everything held is taken out first,
  // then COUNT is added. For 0 the adding is left out.
  static void Set(int sid, int count) {
    Stock* s = Stock::instance();
    s->Take(sid, s->GetMaterialCount(sid));
    if (count) s->Add(sid, count, false);
  }
  // The hand is a direct child carrying a NotificationSample. One that is present but inactive
  // does not count as shown.
  static bool HasHand(const Unit* u) {
    for (eng::GameObject* c : u->gameObject()->children())
      if (c->GetComponent<NotificationSample>() && c->activeSelf()) return true;
    return false;
  }
  static std::string ButtonLook(KnockItem* i) { return i->exchangeButton->GetComponent<eng::ui::Sprite>()->spriteName(); }
  // Counted by the server and not by the client, so 0 means that no such request arrived.
  std::size_t Sent(const char* ctr, const char* act) { return server.requestsReceived(ctr, act); }
  bool CastleActionFree() { return FriendsManager::instance()->fIdAndGiftData[kOwnerSocial].CheckAction(FriendGiftData::friendActions::CASTLE); }

  // Passed on to the server at its start; changing it after SetUp has no effect.
  std::vector<std::string> serverArgs;
  std::filesystem::path config_, dir_;
  testsupport::DevServerProcess server;
  WindowManager* wm = nullptr;
};

// ---- The kick window's options ----

TEST_F(KnockTest, ATowerListsTheSameOptionsOnEveryFloorAndAFairThoseOfItsRunningForm) {
  // The stock differs, 7 corn and no wheat, to show that an option is listed even when the guest
  // holds none of it.
  Set(11, 7);
  Set(10, 0);
  const struct {
    const char* what;
    bool fair;
    int level;  // the tower's unitLevel, or the fair's form
    std::vector<int> sids;
  } cases[] = {
      {"the tower's first floor", false, 2, {11, 10, 12}},
      {"the tower's second floor", false, 3, {11, 10, 12}},
      {"the fair's first form", true, 0, {10}},
      {"the fair's second form", true, 1, {11, 12}},
  };
  // Each tower gets an id of its own, 20 and then 21, so the second floor is tested on a fresh
  // unit.
  int id = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Unit* u = c.fair ? Fair(c.level) : Friends("Floors", kTowerSid, id++, c.level);
    ASSERT_TRUE(u);
    // The tower passes 0 for both floors, which is why its options do not change with the level.
    KnockWindow* w = Kicks(u, c.fair ? c.level : 0);
    std::vector<int> sids;
    for (KnockItem* i : Items<KnockItem>(w)) sids.push_back(i->sid);
    // Compares the order as well as the set of options.
    EXPECT_EQ(sids, c.sids);
    EXPECT_EQ(w->titleLabel->text(), c.fair ? "Fair" : "Kick tower");
    w->CloseWindow();
    RunFrames(2);
    EXPECT_TRUE(w->objectsToClear.empty()) << "closing removes the options";
  }
}

TEST_F(KnockTest, AGemOptionShowsItsPriceAndAMaterialOptionTheStockGreyWhenEmpty) {
  Set(11, 7);
  Set(10, 0);
  Unit* u = Friends("Floors", kTowerSid, kTowerId, 2);
  ASSERT_TRUE(u);
  KnockWindow* w = Kicks(u, 0);
  const struct {
    int sid;
    bool inGems;
    int count;
    const char* stock;  // the in-stock label, "" when hidden
    const char* look;
  } cases[] = {
      {11, false, 3, "flash:1409236136005 7", "GreenBttn50"},
      {10, false, 2, "flash:1409236136005 0", "GreyBttn50"},
      {12, true, 3, "", "GreenBttn50"},  // one carrot at 3 gems
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sid);
    KnockItem* i = Option(w, c.sid);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->inGems, c.inGems);
    // For a gem option the count is already the price in gems, not the number of carrots: 1 carrot
    // x 3 gems = 3.
    EXPECT_EQ(i->count, c.count);
    EXPECT_EQ(i->treasure, "k");
    EXPECT_EQ(Shown(i->inStockLabel), *c.stock != '\0');
    // The label shows what the guest holds, 7 corn, and not the 3 the kick costs.
    if (*c.stock) EXPECT_EQ(i->inStockLabel->text(), c.stock);
    EXPECT_EQ(Shown(i->gamePriceContainer.get()), c.inGems);
    if (c.inGems) EXPECT_EQ(i->needGemsLabel->text(), std::to_string(c.count));
    EXPECT_EQ(i->exchangeButtonLabel->text(), "storage:562:text7");
    // Wheat is the grey one, with 0 held of 2 needed; the other two options are green.
    EXPECT_EQ(ButtonLook(i), c.look);
  }
}

TEST_F(KnockTest, FiveOptionsScrollAndFourDoNot) {
  for (const auto& [form, scrolls] : {std::pair{2, false}, std::pair{3, true}}) {
    SCOPED_TRACE(form);
    Unit* u = Fair(form);
    ASSERT_TRUE(u);
    KnockWindow* w = Kicks(u, form);
    EXPECT_EQ(Items<KnockItem>(w).size(), form == 2 ? 4u : 5u);
    EXPECT_EQ(w->scrolls(), scrolls);
    w->CloseWindow();
    RunFrames(2);
    // The next pass creates a fair with the same id, so this one is destroyed first and given a
    // frame to go.
    eng::Destroy(u->gameObject());
    RunFrames(1);
  }
}

// ---- Kicks ----

// The kick's reply held a moment, so the wait window is seen before it.
class KnockHeldKick : public KnockTest {
 protected:
  // Set in the constructor because the server is started in SetUp, with whatever serverArgs holds
  // by then.
  KnockHeldKick() { serverArgs = HoldReplies("floors/kick"); }
};

TEST_F(KnockHeldKick, AKickPaysThePriceCountsOnTheServerAndGrantsEveryRewardItem) {
  // Goes into the data directory the server was started on, ahead of the first kick. The reward is
  // two items, 7 of item 3 and 2 of item 10, so that a client adding only the first would be
  // noticed.
  std::ofstream(dir_ / "kickBonus.json") << R"({"bonus": {"3": {"7": 1}, "10": {"2": 1}}})";
  // The first floor takes 5 kicks and the owner already has 3, so the first kick leaves it open at
  // 4 and the second fills it. The records must be there before the unit is made, because the unit
  // takes its count from the friend's profile.
  OwnerRecords({{std::to_string(kTowerId), Record(kTowerSid, kTowerId, 2, {{"kicks", 3}})}});
  Set(11, 7);
  Set(5, 10);
  Set(10, 0);
  auto* tower = static_cast<::sky::Floors*>(Friends("Floors", kTowerSid, kTowerId, 2));
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->capacity, 3) << "the friend's count";
  EXPECT_TRUE(HasHand(tower));
  const int coins = Held(3);
  // Kept to show afterwards that a kick does not use up a free guest action.
  const int actions = Stock::instance()->freeGuestFantasy;

  // Corn: 4 of 5, the hand stays.
  KnockWindow* w = Kicks(tower, 0);
  KnockItem* corn = Option(w, 11);
  ASSERT_TRUE(corn);
  corn->Exchange();
  std::vector<std::string> keys;
  for (const auto& [k, v] : corn->request) keys.push_back(k);
  // Checks the order of the fields as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "wID", "sID", "id", "guest", "mID"}));
  EXPECT_EQ(*corn->request.Find("ctr"), "floors");
  EXPECT_EQ(*corn->request.Find("uID"), kOwner) << "the friend's server id";
  EXPECT_EQ(*corn->request.Find("guest"), "dev-b");
  EXPECT_EQ(*corn->request.Find("id"), std::to_string(kTowerId));
  EXPECT_EQ(*corn->request.Find("mID"), "11");
  // The server holds the reply back, which gives the test a moment in which the wait window must
  // be open.
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting());
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  // The wait window closes on the reply, but the reward bubble needs some time longer to be
  // collected, and its absence is checked below.
  RunSeconds(1);
  // 7 held less the price of 3 leaves 4.
  EXPECT_EQ(Held(11), 4) << "three corn";
  EXPECT_EQ(tower->capacity, 4);
  EXPECT_TRUE(HasHand(tower)) << "the floor is not filled yet";
  EXPECT_FALSE(w->isShown()) << "a kick closes the window";
  EXPECT_TRUE(wm->openWindows.empty());
  EXPECT_EQ(Held(3) - coins, 7);
  EXPECT_EQ(Held(10), 2) << "every reward item is added";
  EXPECT_EQ(Stock::instance()->freeGuestFantasy, actions) << "no free guest action is spent";
  EXPECT_EQ(tower->gameObject()->GetComponentInChildren<BonusItem>(true), nullptr) << "the bubble was collected";

  // Gems: 5 of 5, the hand goes.
  w = Kicks(tower, 0);
  Option(w, 12)->Exchange();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  RunFrames(2);
  EXPECT_EQ(Held(5), 7) << "one carrot's worth: three gems";
  EXPECT_EQ(tower->capacity, 5);
  EXPECT_FALSE(HasHand(tower)) << "the floor is filled";
  // Read back from the server: 3 kicks from before and 2 by this guest make 5, and the guest is
  // entered with 2.
  const json::value entry = OwnerEntry(kTowerId);
  EXPECT_EQ(eng::json::getInt(entry, "kicks"), 5);
  EXPECT_EQ(eng::json::getInt(entry.at("guests"), "dev-b"), 2) << "the owner's record lists the guest";
}

TEST_F(KnockTest, TooFewGemsOrMaterialsSendNothing) {
  // The server knows the tower, so a kick sent by mistake would not be refused for lack of a
  // record.
  OwnerRecords({{std::to_string(kTowerId), Record(kTowerSid, kTowerId, 2)}});
  // Each stock is one short of its price: 2 gems of 3 and 2 corn of 3.
  Set(5, 2);
  Set(11, 2);
  Unit* tower = Friends("Floors", kTowerSid, kTowerId, 2);
  ASSERT_TRUE(tower);
  KnockWindow* w = Kicks(tower, 0);
  // Clears what earlier openings left behind, so that the count of 1 below belongs to this click
  // alone.
  BankWindowSpecial::ForgetOpenings();
  Option(w, 12)->Exchange();
  RunFrames(2);
  EXPECT_EQ(BankWindowSpecial::instance()->opened, 1) << "the bank for gems";
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
  wm->CloseAllWindows();
  w = Kicks(tower, 0);
  Option(w, 11)->Exchange();
  RunFrames(2);
  SimpleWindow* simple = wm->simpleWindow();
  EXPECT_TRUE(simple->isShown()) << "too little corn";
  // Leaves time for a request to reach the server, since the count of 0 would prove little right
  // after the click.
  RunSeconds(0.5);
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(Sent("floors", "kick"), 0u);
  EXPECT_EQ(Held(5), 2);
  EXPECT_EQ(Held(11), 2);
}

TEST_F(KnockTest, RepliesWithoutACountOrARewardTakeAndGrantNothing) {
  Set(11, 7);
  Unit* tower = Friends("Floors", kTowerSid, kTowerId, 2, 1);
  ASSERT_TRUE(tower);
  // Each reply is turned down as a whole before anything changes. In the last one the kick count
  // of 4 is fine, but item 3 comes with two counts, 5 and 9, and so neither the count nor any
  // reward is used.
  const struct {
    const char* what;
    const char* reply;
  } cases[] = {
      {"the transport's failure", "ERROR"},
      {"no document", "<html>"},
      {"a refusal", R"({"data": {"error": "filled"}})"},
      {"no kicks", R"({"data": {"bonus": {"3": {"5": 1}}}})"},
      {"a negative count", R"({"data": {"kicks": -2, "bonus": {}}})"},
      {"a count as text", R"({"data": {"kicks": "4", "bonus": {}}})"},
      {"no bonus", R"({"data": {"kicks": 4}})"},
      {"a reward item of two counts", R"({"data": {"kicks": 4, "bonus": {"3": {"5": 1, "9": 1}}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KnockWindow* w = Kicks(tower, 0);
    KnockItem* corn = Option(w, 11);
    const int coins = Held(3);
    // Exchange would normally open the wait window; the test opens it by hand because it calls the
    // reply handler directly.
    WaitToLoadWindow::instance()->OpenWindow(false);
    // Feeds the reply straight to the handler, with the unit in the request's data as the handler
    // expects it. No request goes to the server.
    corn->ExchangeDataPost_RequestComplete(c.reply, {{"unit", eng::Handle<Unit>(tower)}});
    RunFrames(2);
    EXPECT_EQ(Held(11), 7);
    EXPECT_EQ(Held(3), coins);
    EXPECT_EQ(tower->capacity, 1);
    EXPECT_TRUE(w->isShown()) << "the window stays";
    EXPECT_TRUE(Waiting()) << "the wait window stays until cancelled";
    // Both windows are closed by hand after each case, since a refused reply leaves them open for
    // the next.
    WaitToLoadWindow::instance()->CloseWindow();
    w->CloseWindow();
    RunFrames(2);
  }
  // An empty reward still closes the window and collects.
  KnockWindow* w = Kicks(tower, 0);
  // An empty "bonus" is valid, unlike a missing one: the 3 corn are paid, 7 to 4, and the tower
  // takes the reply's count of 2.
  Option(w, 11)->ExchangeDataPost_RequestComplete(R"({"data": {"kicks": 2, "bonus": {}}})",
                                                  {{"unit", eng::Handle<Unit>(tower)}});
  RunFrames(2);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Held(11), 4);
  EXPECT_EQ(tower->capacity, 2);
}

TEST_F(KnockTest, RewardCountsThatAreNoPositiveWholeNumbersAndUnknownItemsAreLeftOut) {
  Set(11, 7);
  Set(14, 0);
  Unit* tower = Friends("Floors", kTowerSid, kTowerId, 2);
  ASSERT_TRUE(tower);
  KnockWindow* w = Kicks(tower, 0);
  const int coins = Held(3);
  // Here a bad item costs only itself, not the whole reply. The count is the key inside each item,
  // so item 3 gives 5 and item 14 gives 2, while the keys "0", "-3" and "x" and the empty object
  // give nothing.
  Option(w, 11)->ExchangeDataPost_RequestComplete(
      R"({"data": {"kicks": 1, "bonus": {"3": {"5": 1}, "10": {"0": 1}, "11": {"-3": 1}, "12": {"x": 1}, "13": {},
                                         "404": {"2": 1}, "five": {"1": 1}, "14": {"2": 1}}}})",
      {{"unit", eng::Handle<Unit>(tower)}});
  RunFrames(2);
  // Item 3 comes first and item 14 last among the rewards, so both checks together show that the
  // bad ones in between do not stop the rest.
  EXPECT_EQ(Held(3) - coins, 5);
  EXPECT_EQ(Held(14), 2);
  EXPECT_EQ(Held(11), 4) << "three corn paid, nothing of the bad counts added";
  for (const char* item : {"10", "11", "12", "13"}) EXPECT_TRUE(Logged(std::string("bonus item ") + item + " has no positive count")) << item;
  // A key that is no number, "five", is reported in the same way as the unknown sid 404.
  for (const char* item : {"404", "five"}) EXPECT_TRUE(Logged(std::string("bonus item ") + item + " is not in the configuration")) << item;
}

// ---- Failed kicks against the server ----

struct Failure {
  const char* name;
  // Handed to the server at its start to make the two routes fail or stall; empty when the server
  // should answer as usual.
  std::vector<std::string> serverArgs;
  bool known;  // the server knows the owner's buildings
};

class KnockFailures : public KnockTest, public ::testing::WithParamInterface<Failure> {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which starts the server with these arguments.
    serverArgs = GetParam().serverArgs;
    KnockTest::SetUp();
  }
};

TEST_P(KnockFailures, NothingIsTakenGrantedOrRecordedAndTheWindowStays) {
  // In the Refused case nothing is pushed, so the server has no record of the owner's buildings
  // and turns the request down by itself.
  if (GetParam().known)
    OwnerRecords({{std::to_string(kTowerId), Record(kTowerSid, kTowerId, 2)},
                  {std::to_string(kCastleId), Record(kCastleSid, kCastleId, 2, {{"view", 1}})}});
  Set(11, 7);
  Set(10, 20);
  Unit* tower = Friends("Floors", kTowerSid, kTowerId, 2);
  ASSERT_TRUE(tower);
  const int coins = Held(3);
  KnockWindow* w = Kicks(tower, 0);
  Option(w, 11)->Exchange();
  // Waiting for the server to have the request makes sure that the checks below follow a real
  // exchange and not a click that sent nothing.
  ASSERT_TRUE(RunUntilServerHad(server, "floors", "kick", 1));
  RunSeconds(0.5);
  EXPECT_EQ(Held(11), 7);
  EXPECT_EQ(Held(3), coins);
  EXPECT_EQ(tower->capacity, 0);
  EXPECT_TRUE(w->isShown());
  EXPECT_TRUE(Waiting()) << "until the player cancels it";
  WaitToLoadWindow::instance()->CloseWindow();
  // The castle part starts with no window open, so nothing of the failed kick can affect it.
  wm->CloseAllWindows();
  RunFrames(2);

  auto* castle = static_cast<Castle*>(Friends("Castle", kCastleSid, kCastleId, 2));
  ASSERT_TRUE(castle);
  KnockCastleWindow* t = Tribute(castle);
  Items<KnockCastleItem>(t).at(0)->Exchange();
  ASSERT_TRUE(RunUntilServerHad(server, "Castle", "tribute", 1));
  RunSeconds(0.5);
  EXPECT_EQ(Held(10), 20);
  // The castle was made with a count of 0, and an unanswered tribute must not raise it.
  EXPECT_EQ(castle->capacity, 0);
  EXPECT_TRUE(CastleActionFree()) << "no daily record";
  EXPECT_TRUE(t->isShown());
}

// Covers three ways to fail: an error reply, a reply held 1500 ms against the client's limit of
// 500 ms, and a refusal by a server that works normally. The first two need the owner's records,
// so that the route is the only reason for the failure.
INSTANTIATE_TEST_SUITE_P(
    Replies, KnockFailures,
    ::testing::Values(Failure{"Error", {"--fail-route", "floors/kick", "--fail-route", "Castle/tribute"}, true},
                      Failure{"HeldPastTheStallLimit",
                              {"--stall-ms", "1500", "--stall-route", "floors/kick", "--stall-route", "Castle/tribute"},
                              true},
                      Failure{"Refused", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tribute ----

TEST_F(KnockTest, ATributeTakesItsPriceOnceRaisesTheCountAndClosesTheCastleForTheDay) {
  OwnerRecords({{std::to_string(kCastleId), Record(kCastleSid, kCastleId, 2, {{"view", 1}})}});
  // Enough wheat for two payments of 10, so that a price taken twice would show as 5 and not 15.
  Set(10, 25);
  Set(11, 0);
  auto* castle = static_cast<Castle*>(Friends("Castle", kCastleSid, kCastleId, 2));
  ASSERT_TRUE(castle);
  KnockCastleWindow* w = Tribute(castle);
  std::vector<KnockCastleItem*> items = Items<KnockCastleItem>(w);
  ASSERT_EQ(items.size(), 2u);
  KnockCastleItem* wheat = items[0];
  EXPECT_EQ(wheat->sid, 10);
  EXPECT_EQ(wheat->count, 10);
  // The key of the option in its view, sent to the server as "idx".
  EXPECT_EQ(wheat->idX, "1");
  EXPECT_EQ(wheat->treasure, "t1");
  EXPECT_EQ(wheat->limit, 15);
  EXPECT_EQ(wheat->titleLabel->text(), "Castle");
  EXPECT_EQ(wheat->needCountLabel->text(), "10");
  EXPECT_EQ(wheat->exchangeButtonLabel->text(), "flash:1382952380118");

  // Short of corn: the bank on coins, nothing sent.
  BankWindowSpecial::ForgetOpenings();
  // The corn option costs 2 and none is held. Unlike the kick window, which shows a simple message
  // for missing materials, the tribute window opens the bank.
  items[1]->Exchange();
  RunFrames(2);
  EXPECT_EQ(BankWindowSpecial::instance()->opened, 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Coins");
  wm->CloseAllWindows();
  // Closing the windows ended the use of the old items, so the option has to be fetched again from
  // the reopened window.
  w = Tribute(castle);
  wheat = Items<KnockCastleItem>(w).at(0);
  EXPECT_EQ(Sent("Castle", "tribute"), 0u);

  wheat->Exchange();
  std::vector<std::string> keys;
  for (const auto& [k, v] : wheat->request) keys.push_back(k);
  // The fields differ in order from those of a kick, and "idx" takes the place of "mID".
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID", "guest", "idx"}));
  EXPECT_EQ(*wheat->request.Find("ctr"), "Castle");
  EXPECT_EQ(*wheat->request.Find("uID"), kOwnerSocial) << "the friend's social id";
  EXPECT_EQ(*wheat->request.Find("idx"), "1");
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  RunFrames(2);
  EXPECT_EQ(Held(10), 15) << "ten wheat, once";
  // The count rises by the amount of wheat paid, from 0 to 10, and not by one for each tribute.
  EXPECT_EQ(castle->capacity, 10);
  // The castle stores the coming midnight, not the time of the visit.
  EXPECT_EQ(castle->lastVisit, static_cast<int>(UnixTime::instance()->GetTommorowTime()));
  EXPECT_FALSE(CastleActionFree()) << "closed to the guest until midnight";
  EXPECT_FALSE(HasHand(castle));
  EXPECT_FALSE(w->isShown());
  // The server's own record shows the same 10, so client and server agree on the tribute.
  EXPECT_EQ(eng::json::getInt(OwnerEntry(kCastleId).at("tribute"), "3"), 10);

  // Above the limit the window says so and sends nothing.
  castle->capacity = 16;
  w = Tribute(castle);
  Items<KnockCastleItem>(w).at(0)->Exchange();
  RunFrames(2);
  EXPECT_TRUE(wm->simpleWindow()->isShown());
  // Still the one request from the payment above.
  EXPECT_EQ(Sent("Castle", "tribute"), 1u);
}

TEST_F(KnockTest, ACastleWithoutViewsOpensAnEmptyTributeWindow) {
  // Changes the client's loaded configuration before the castle is made; the server keeps its own
  // copy with the views.
  App::GetJsonData("storage")->at(kCastleSid).at("form").as_object().erase("view");
  auto* castle = static_cast<Castle*>(Friends("Castle", kCastleSid, kCastleId, 2));
  ASSERT_TRUE(castle);
  KnockCastleWindow* w = Tribute(castle);
  EXPECT_TRUE(w->isShown());
  EXPECT_TRUE(w->objectsToClear.empty());
}

// ---- Pictures ----

class KnockPictures : public KnockTest {
 protected:
  void SetUp() override {
    KnockTest::SetUp();
    SetUpPictures();
  }
};

TEST_F(KnockPictures, TheKickWindowWithAGemAndTwoMaterialOptions) {
  // The stock puts the three looks into one picture: a payable material, one with none held, and
  // the option priced in gems.
  Set(11, 7);
  Set(10, 0);
  Unit* tower = Friends("Floors", kTowerSid, kTowerId, 2);
  ASSERT_TRUE(tower);
  Kicks(tower, 0);
  // Gives the window time to settle, so that the frame does not depend on the moment it was taken.
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("knock_window", 720, 1280);
}

TEST_F(KnockPictures, TheTributeWindow) {
  // 25 wheat covers the first option's price of 10.
  Set(10, 25);
  auto* castle = static_cast<Castle*>(Friends("Castle", kCastleSid, kCastleId, 2));
  ASSERT_TRUE(castle);
  Tribute(castle);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("knock_castle_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test::knock
