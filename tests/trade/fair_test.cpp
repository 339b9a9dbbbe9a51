// The fair: its scale from construction through idle to a running form, opening a form (the
// materials go only once the local game server opened it), the re-announcement at every load, a
// friend's fair seen by a guest, finishing a fair, and the failed, held and refused openings that
// must leave the fair idle with its materials.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "kick_buildings/fair.h"
#include "kick_buildings/fair_window.h"
#include "kick_buildings/floors_window.h"
#include "kick_buildings/knock_window.h"
#include "shop/construct_confirm.h"
#include "social/facebook_friends_data.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "shop/construction_item.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "engine/ui/sprite.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/devserver_process.h"
#include "trade_fixture.h"
#include "ui/hold_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {
// Declared by hand in namespace sky, outside sky::test, so that the call in FairTest::SetUp names
// the sky function and not a new one in the test namespace.
void RegisterKickBuildingComponents();
}

namespace sky::test {
namespace {

namespace json = boost::json;

// The same id must appear in three places: as the key under "storage" in the configuration, as the
// name of the template file that FairTemplate reads, and, as a number, in the kick window's
// unitSid.
constexpr const char* kFairSid = "2867";
// Levels 0 and 1 are construction, level 2 is idle, and a running form stands at kFairN + form +
// 1, so A is 3, B is 4 and C is 5. The "view" sent to the server counts from 1, which makes it the
// level minus kFairN.
constexpr int kFairN = 2;  // construction levels

// The trade features' configuration with the fair: two construction levels (the first needs a
// worker), then the forms A (5 kicks, 3 wheat), B (10 kicks, 2 corn) and C (15 kicks, 1 carrot and
// 1 wheat), paying 100, 200 and 300 coins.
std::string FairConfig() {
  // One text serves both sides: SetUp registers it as the client's game data and writes it to the
  // file the server is started with. A price or kick count changed here therefore changes for both
  // at once.
  json::value config = json::parse(kTradeConfig);
  // The arrays under "form" run in parallel, one entry for each form. Form B is req[1] with
  // obj[1]: 10 kicks from "c", a kick price of 9 gems from "s", the treasure "fb" from "tr", and 2
  // of item 11 as materials. A form added to one array needs its entry in the others.
  config.as_object()["storage"].as_object()[kFairSid] = json::parse(R"({
    "type": "Fair", "title": "Fair", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}}, "req": [{"t": 60}, {"t": 120}],
              "rew": [{"4": "5"}, {"4": "9"}]},
    "form": {"req": [{"n": "Form A", "v": "fair_2867_form0", "c": "5", "s": "7", "tr": "fa"},
                     {"n": "Form B", "v": "fair_2867_form1", "c": "10", "s": "9", "tr": "fb"},
                     {"n": "Form C", "v": "fair_2867_form2", "c": "15", "s": "11", "tr": "fc"}],
             "obj": [{"10": "3"}, {"11": "2"}, {"12": "1", "10": "1"}],
             "kicks": [{"10": {"c": "1", "b": "fa", "t": "1"}}, {"10": {"c": "1", "b": "fa", "t": "1"}},
                       {"10": {"c": "1", "b": "fa", "t": "1"}}]}})");
  // The same three payments are written in two shapes. Here an id is nested twice and the tries
  // are called "try"; FairTreasures uses lists with "dataId" and "trys". Both have to carry the
  // same counts, or the two copies of the treasures disagree.
  json::object treasures;
  for (const auto& [id, count] : {std::tuple{"fa", "100"}, {"fb", "200"}, {"fc", "300"}})
    treasures[id] = json::object{{id, json::object{{"item", json::array{"3"}}, {"count", json::array{count}},
                                                   {"probability", json::array{"100"}}, {"try", json::array{"1"}}}}};
  // The assignment replaces whatever "treasures" the trade configuration had, so the three fair
  // treasures are the whole list in these tests.
  config.as_object()["treasures"] = treasures;
  return json::serialize(config);
}

// The treasures in the shape registered under Treasures::kAssetPath. With one item and a
// probability of 100 the payment is fixed, so a test can expect exactly 200 coins for form B.
std::string FairTreasures() {
  json::object all;
  for (const auto& [id, count] : {std::tuple{"fa", "100"}, {"fb", "200"}, {"fc", "300"}})
    all[id] = json::array{json::object{{"dataId", id}, {"item", json::array{"3"}}, {"count", json::array{count}},
                                       {"probability", json::array{"100"}}, {"trys", json::array{"1"}},
                                       {"additionalItems", json::array()}, {"additionalItemsCount", json::array()}}};
  return json::serialize(json::object{{"treasures", all}});
}

// Reads the template from the source tree, not from a test copy, so a change to that asset reaches
// these tests. A missing file gives empty text, which json::parse rejects by throwing.
json::value FairTemplate() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2867.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class FairTest : public TradeTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, and the component registrations precede the calls further down
    // that create objects and add components to them.
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    eng::Resources::AddText("dataJSON/game", FairConfig());
    eng::Resources::AddText(Treasures::kAssetPath, FairTreasures());
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's configuration.
    config_ = std::filesystem::temp_directory_path() / ("fair_test_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server is started with it.
    std::ofstream(config_) << FairConfig();
    std::vector<std::string> args = {"--time", std::to_string(kT0), "--config", config_.string()};
    // The extra arguments are read here once. A derived fixture has to fill serverArgs in its
    // constructor or before it calls this SetUp; later changes do not reach the server. They come
    // after the defaults, and the "Refused" case relies on its own --config following the first.
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = s.webServerUrl = server.url("/");
    // Shorter than the 1500 ms for which the held cases keep a reply back. Raised above that,
    // those replies would arrive in time and the held openings would no longer be tested.
    s.stallLimit = std::chrono::milliseconds(500);
    GameSettings::Set(s);
    // The connection check answers yes without looking at the machine's network, so the tests
    // depend on the local server alone. TearDown removes the override, which would otherwise stay
    // for the tests that follow.
    NetworkManager::SetQuickCheckOverride([] { return true; });
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // A free worker for the first construction level, which needs one. The construction test later
    // finds it in the fair's attachedFurry.
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"FairWindow", "FairOpenWindow", "FairWindowProgress", "KnockWindow", "WaitToLoadWindow",
                     "NoInternetWindow", "HoldWindow", "CallFriendsWindow"});
    friends = eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>();
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    // The start has its own requests. Waiting until none is in flight keeps them out of the
    // request counts that the tests compare before and after a step.
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    ASSERT_TRUE(SettleTheStart());
    // Set after the waits above, so that however long they took, the test body begins at kT0. The
    // construction test depends on it when it expects startTime() to equal kT0.
    SetNow(kT0);
  }
  // Undoes the process-wide state that SetUp and FriendsRecord changed. Requests are shut down
  // before the server stops, so none is left talking to a server that has gone, and the base
  // fixture is torn down last.
  void TearDown() override {
    App::instance()->isFriendWorld = false;
    NetworkManager::SetQuickCheckOverride(nullptr);
    WebRequestPost::Shutdown();
    server.stop();
    std::filesystem::remove(config_);
    GameSettings::ResetToDefaults();
    TradeTest::TearDown();
  }
  // The fair from its template, restored at LEVEL with CAPACITY kicks; picked.
  ::sky::Fair* Make(int level, int capacity = 0, int upgrade = 0, int placement = 909) {
    eng::GameObject* go = eng::Instantiate(FairTemplate(), eng::FindObject("Island1"));
    // The steps from here follow a load: the object is placed with its record, the record is filed
    // under the placement's text, and half a second runs so that the fair's own start happens.
    // That start may send requests, so callers wait for Waiting() and opening() to turn false
    // before they count or press anything.
    UnitPool::Instance()->RegistrateLoadUnits(1);
    const UnitData record(kFairSid, placement, 3, 3, 1, level, upgrade, 0, {"0"}, capacity, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    // The maximum keeps uc->id from falling when a fair is made at a lower placement than an
    // earlier one. After 930 and then 909 it is still at least 930.
    uc->id = std::max(uc->id, placement);
    RunSeconds(0.5);
    ::sky::Fair* f = go->GetComponentInChildren<::sky::Fair>();
    Pick(f);
    return f;
  }
  // A friend's island whose fair record at PLACEMENT is REC (none when null).
  void FriendsRecord(const json::value* rec, int placement, const char* friendId = "fb-ann") {
    // The flag stays set until TearDown, so each fair made after this call in the same test is
    // seen by a guest. Call it before Make when the record should shape the fair at its load, and
    // again before a tap to change what the friend's profile says.
    App::instance()->isFriendWorld = true;
    uc->friendID = friendId;
    json::object units;
    if (rec) units[std::to_string(placement)] = *rec;
    // A friend's profile keeps its worlds under "data" and "json", while the own profile in
    // ServerEntry has them at the top. Using the wrong depth would look the same as a friend
    // without a record.
    uc->friendJsonFile() = json::object{
        {"data", json::object{{"json", json::object{{"worlds", json::object{{"81", json::object{{"units", units}}}}}}}}}};
  }
  // The fair's entry of the own profile as if read back.
  void ServerEntry(const json::value& entry, int placement = 909) {
    // Replaces the whole own profile, so it holds this one entry and any earlier one is gone. It
    // changes the client's copy only; Kicked changes the server's.
    uc->serverUserJsonFile() = json::object{
        {"worlds", json::object{{"81", json::object{{"units", json::object{{std::to_string(placement), entry}}}}}}}};
  }
  // The fair's record as the server keeps it (popped back); null without one.
  json::value StoredRecord(int placement = 909) {
    const std::string reply = Post({{"ctr", "sync"}, {"act", "pop"}, {"uID", uc->userID}});
    std::optional<json::value> doc = eng::json::parse(reply);
    const json::value* e =
        doc ? eng::json::path(*doc, {"data", "json", "worlds", "81", "units", std::to_string(placement)}) : nullptr;
    // The entry is copied out because e points into doc, which ends with this function.
    return e ? *e : json::value();
  }
  // Sends FIELDS signed to the local server, as a friend's kick or the progress window would; the reply.
  std::string Post(RequestFields fields) {
    WebRequestResultPtr r = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
    // A missing reply marks the test as failed but does not stop it; the caller then gets an empty
    // string.
    EXPECT_TRUE(RunUntil([&] { return r->finish(); }));
    return r->finish() ? r->resultString() : std::string();
  }
  // The kicks of friends, as the guests' route counts them: the stored record gets KICKS and GUESTS.
  void Kicked(::sky::Fair* f, int kicks, const std::vector<std::string>& guests) {
    // The server must already have a record of this fair, since the null that StoredRecord gives
    // otherwise cannot be taken as an object. Starting from the stored record carries its other
    // fields, the view among them, through the push unchanged.
    json::object record = StoredRecord(f->replace()->id).as_object();
    record["kicks"] = kicks;
    json::object g;
    // Each guest is entered with 1 whatever KICKS says, so the total and the guest list are
    // independent: four kicks with the single guest "u1" is a valid call. The fair object is not
    // touched, and a test that needs its capacity to match sets that itself.
    for (const std::string& id : guests) g[id] = 1;
    record["guests"] = g;
    json::object data{{"worlds", json::object{{"81", json::object{{"units", json::object{{std::to_string(f->replace()->id), record}}}}}}}};
    Post({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", uc->userID}, {"data", json::serialize(data)}});
  }
  // The wait window is up while the fair's requests run, so most tests use its fall as the sign
  // that an opening or a purchase has ended, whether it succeeded or not.
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // The animator's stage equals the unit level in the states tested here: 1 after the first
  // construction level, 2 when idle, and 3 to 5 while a form runs.
  static int Stage(::sky::Fair* f) { return f->animator->GetInteger(::sky::Fair::kStage); }
  // Looks at direct children only, so a bubble nested deeper would not be found.
  static bool HasNotice(const ::sky::Fair* f) {
    for (eng::GameObject* c : f->gameObject()->children())
      if (c->GetComponent<NotificationSample>()) return true;
    return false;
  }
  // An empty string stands for no window, a hidden window or one without a description, so
  // comparing with "" checks that no dialog shows.
  std::string DialogMessage() {
    HoldWindow* w = wm->holdWindow();
    return w && w->isShown() && w->descriptionText ? w->descriptionText->text() : std::string();
  }
  // Counts over the whole log so far. A test that wants the warnings of one step takes the number
  // before it and compares the difference.
  std::size_t Warnings(std::string_view fragment) const {
    return std::count_if(LoggedLines().begin(), LoggedLines().end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }
  // Keeps the order of the fields, so the comparisons with Keys fail on a reordered request as
  // well as on a missing or additional field.
  static std::vector<std::string> Keys(const RequestFields& f) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : f) keys.push_back(k);
    return keys;
  }

  // Extra command line for the server, empty by default; read when SetUp starts it.
  std::vector<std::string> serverArgs;
  std::filesystem::path config_;
  testsupport::DevServerProcess server;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
  SocialFriendsManager* friends = nullptr;
};

// ---- Opening a form ----

// The opening's reply held a moment, so what holds before it is seen.
class FairHeldOpen : public FairTest {
 protected:
  // Filled in the constructor because that runs before SetUp, which starts the server with these
  // arguments.
  FairHeldOpen() { serverArgs = HoldReplies("fair/open"); }
};

TEST_F(FairHeldOpen, OpeningAFormTakesItsMaterialsOnlyOnceTheServerOpenedIt) {
  const struct {
    int form;
    int item, count;
  } cases[] = {{0, 10, 3}, {1, 11, 2}, {2, 12, 1}};
  // A new placement for each form, 920 to 922, because the fair of the previous round is still on
  // the island and running.
  int placement = 920;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    Stock::instance()->Add(c.item, 5, false);
    // Form C needs one wheat besides its carrot, so wheat is added in every round. For form A both
    // calls fill item 10, and the check below still sees only the 3 that the opening takes.
    Stock::instance()->Add(10, 5, false);
    ::sky::Fair* f = Make(kFairN, 0, 0, placement);
    ASSERT_TRUE(f);
    ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); })) << "the load's stock push";
    EXPECT_EQ(f->type, "fair");
    EXPECT_EQ(f->openProductLevel, kFairN);
    EXPECT_FALSE(f->cantClick) << "an idle fair";
    // Both baselines are taken after the load has settled, so neither the load's own push nor the
    // stock added above enters the differences.
    const int held = Held(c.item);
    const std::size_t opens = server.requestsReceived("fair", "open");
    f->Action(std::to_string(c.form));
    // The stock push goes first and "open" only once its reply is handled, so the last request may
    // be the push, answered already; the held "open" is in only where a stalled machine let it in
    // within the call, and then the fair stands at its next level.
    if (f->unitLevel == kFairN) {
      EXPECT_TRUE(Waiting()) << "the wait window goes up at the start, before the stock push";
      EXPECT_EQ(Held(c.item), held) << "nothing changes before \"open\" has finished";
    }
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
    // The server's log of the request may come a little after its reply.
    ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("fair", "open") > opens; }));
    // For form B this is level 2 + 1 + 1 = 4 with 2 corn gone and view "2" sent. Level, animator
    // stage, recorded change and the server's stored view must move together; one that lags would
    // bring back a different fair at the next load.
    EXPECT_EQ(f->unitLevel, kFairN + c.form + 1);
    EXPECT_EQ(held - Held(c.item), c.count);
    EXPECT_TRUE(f->cantClick);
    EXPECT_EQ(Stage(f), kFairN + c.form + 1);
    EXPECT_EQ(uc->currentUnitChanges.Find(std::to_string(placement))->level, kFairN + c.form + 1);
    EXPECT_EQ(Keys(f->lastRequest), (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID", "view"}));
    EXPECT_EQ(*f->lastRequest.Find("view"), std::to_string(c.form + 1));
    EXPECT_EQ(*f->lastRequest.Find("ctr"), "fair");
    EXPECT_EQ(*f->lastRequest.Find("id"), std::to_string(placement));
    const json::value stored = StoredRecord(placement);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(eng::json::getInt(stored, "view"), c.form + 1) << "the server knows the running view";
    ++placement;
  }
}

TEST_F(FairTest, TwoStartPressesInFlightOpenOnceAndTakeTheMaterialsOnce) {
  // Ten wheat would pay for form A three times over. A second opening would therefore really take
  // 6, and could not go unnoticed for lack of materials.
  Stock::instance()->Add(10, 10, false);
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(f);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  const int held = Held(10);
  const std::size_t opens = server.requestsReceived("fair", "open");
  f->Action("0");
  // Pressed with no frame in between, so the first opening has not finished and the fair is still
  // at its idle level. The level alone cannot turn this press away.
  f->Action("0");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }));
  // The server's log of a request may come a little after its reply: wait for the first, then
  // give a second one the time to show.
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("fair", "open") > opens; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(server.requestsReceived("fair", "open"), opens + 1);
  EXPECT_EQ(held - Held(10), 3);
  EXPECT_EQ(f->unitLevel, kFairN + 1);
  f->Action("1");
  RunSeconds(0.5);
  EXPECT_FALSE(Waiting()) << "a running fair opens no other form";
  EXPECT_EQ(f->unitLevel, kFairN + 1);
}

TEST_F(FairTest, ALoadReannouncesARunningFairAndOnlyPushesTheStockOfAnIdleOne) {
  Stock::instance()->Add(10, 10, false);
  // Taken before Make, because the push that this test waits for is sent by the load itself.
  const std::size_t pushes = server.requestsReceived("sync", "push");
  const std::size_t opens = server.requestsReceived("fair", "open");
  ::sky::Fair* idle = Make(kFairN, 0, 0, 930);
  ASSERT_TRUE(idle);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }));
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > pushes; })) << "the stock push";
  EXPECT_EQ(server.requestsReceived("fair", "open"), opens) << "nothing to announce";
  EXPECT_FALSE(idle->cantClick);

  // A running fair whose friends kicked it: the same view again keeps the server's kicks.
  ::sky::Fair* f = Make(kFairN, 0, 0, 931);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  f->Action("1");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && f->unitLevel == kFairN + 2; }));
  ASSERT_NO_FATAL_FAILURE(Kicked(f, 4, {"u1"}));
  // Destroying the fair and making it again at placement 931 plays a reload: the object is new
  // while the server keeps its record. The two frames let the old object go before its place is
  // filled again.
  eng::Destroy(f->gameObject());
  RunFrames(2);
  const int held = Held(10), coins = Held(3);
  const std::size_t before = server.requestsReceived("fair", "open");
  ::sky::Fair* again = Make(kFairN + 2, 4, 0, 931);
  ASSERT_TRUE(again);
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("fair", "open") > before && !Waiting(); }));
  // The view is worked out from the restored level, 4 - 2 = 2. The announcement must be free of
  // charge: wheat and coins are compared because taking the materials again, or paying the
  // treasure, would otherwise pass unseen.
  EXPECT_EQ(*again->lastRequest.Find("view"), "2");
  EXPECT_EQ(again->unitLevel, kFairN + 2);
  EXPECT_TRUE(again->cantClick);
  EXPECT_EQ(Stage(again), kFairN + 2);
  EXPECT_EQ(Held(10), held);
  EXPECT_EQ(Held(3), coins);
  const json::value stored = StoredRecord(931);
  EXPECT_EQ(eng::json::getInt(stored, "kicks"), 4) << "the view stored keeps its kicks";
  ASSERT_TRUE(eng::json::find(stored, "guests"));
  EXPECT_EQ(eng::json::find(stored, "guests")->as_object().size(), 1u);
}

// ---- Construction and the owner's taps ----

TEST_F(FairTest, TheFairIsBuiltThroughTheConstructionCycleAndItsTapsReachTheRightWindow) {
  ::sky::Fair* f = Make(0);
  ASSERT_TRUE(f);
  RunFrames(2);
  EXPECT_TRUE(HasNotice(f)) << "the construction bubble of an unbuilt fair";
  f->OpenWindow();
  EXPECT_TRUE(wm->GetWindow("ConstructWindow")->isShown());
  wm->CloseAllWindows();
  RunSeconds(1);
  // The first argument is the finish time. The first level lasts 60 seconds, so the start is
  // worked out as kT0 + 60 - 60 = kT0, as checked below.
  f->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(f->cantClick);
  EXPECT_EQ(f->attachedFurry.size(), 1u);
  EXPECT_EQ(f->startTime(), kT0);
  EXPECT_TRUE(f->GetWindow()) << "the speed-up while it is built";
  // One second past the finish, so the level is due for collection and not just at the boundary.
  SetNow(kT0 + 61);
  RunSeconds(61);
  ASSERT_TRUE(f->needCollect);
  const std::size_t pushes = server.requestsReceived("sync", "push");
  f->Clicked();  // the bubble takes the tap
  RunSeconds(1);
  EXPECT_EQ(f->unitLevel, 1);
  EXPECT_EQ(Stage(f), 1);
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > pushes; })) << "the level is pushed";

  // Idle: the tap opens the choice window after the read-back; running: the progress window.
  ::sky::Fair* idle = Make(kFairN, 0, 0, 912);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !idle->opening(); }));
  idle->OpenWindow();
  ASSERT_TRUE(RunUntil([&] { return wm->GetWindow("FairWindow")->isShown(); }));
  EXPECT_EQ(idle->unitWindow.get(), wm->GetWindow("FairWindow")->gameObject());
  wm->CloseAllWindows();
  RunFrames(1);
  ::sky::Fair* running = Make(kFairN + 1, 0, 0, 913);
  // A running fair announces itself at its load, so the wait covers that request too; cantClick
  // shows that the fair took up its running state.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && running->cantClick; }));
  running->OpenWindow();
  ASSERT_TRUE(RunUntil([&] { return wm->GetWindow("FairWindowProgress")->isShown(); }));
  EXPECT_EQ(wm->GetTyped<FairWindowProgress>("FairWindowProgress")->unit.get(), running);
  wm->CloseAllWindows();

  // A construction whose finish passed while away completes at the first frame.
  ::sky::Fair* late = Make(1, 0, kT0 - 30, 914);
  ASSERT_TRUE(late);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunSeconds(0.5);
  EXPECT_TRUE(late->needCollect);
  EXPECT_FALSE(late->cantClick);
}

// ---- A friend's fair ----

TEST_F(FairTest, AGuestSeesTheFriendsRecordAndTapsIntoTheRightAnswer) {
  // The saved level and capacity are what Make restores, rec is what the friend's profile says,
  // and level and shown are what must come out. With saved level 2, capacity 4 and a record of
  // view 2 with 2 kicks, the fair stands at level 2 + 2 = 4 and shows 2.
  const struct {
    const char* what;
    int saved, capacity;
    const char* rec;  // "null" when the friend's profile has none
    int level, shown;
    bool hand;
    const char* answer;  // "not ready", "filled", "kick" or "nothing"
    const char* friendId = "fb-ann";
  } cases[] = {
      {"under construction", kFairN, 0, R"({"level": 1})", 1, 0, false, "not ready"},
      {"view 0 is idle", kFairN + 1, 3, R"({"level": 2, "view": 0})", kFairN, 3, false, "not ready"},
      {"the friend's count replaces the saved one", kFairN, 4, R"({"view": 2, "kicks": 2})", kFairN + 2, 2, true, "kick"},
      {"no count keeps the saved one", kFairN, 3, R"({"view": 1})", kFairN + 1, 3, true, "kick"},
      {"the kicks complete", kFairN, 0, R"({"view": 1, "kicks": 5})", kFairN + 1, 5, false, "filled"},
      {"a view past the forms keeps the saved level", kFairN + 1, 1, R"({"view": 9})", kFairN + 1, 1, true, "kick"},
      {"no record keeps the saved values", kFairN + 3, 2, "null", kFairN + 3, 2, true, "kick"},
      {"the game's own friend", kFairN, 0, R"({"view": 1})", kFairN + 1, 0, true, "nothing", "1"},
  };
  int placement = 940;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json::value rec = json::parse(c.rec);
    // The record goes in before Make, since the fair takes the friend's level and count while it
    // loads.
    FriendsRecord(rec.is_null() ? nullptr : &rec, placement, c.friendId);
    const std::size_t pastViews = Warnings("the friend's view 9 is not one of its 3 forms");
    ::sky::Fair* f = Make(c.saved, c.capacity, 0, placement++);
    ASSERT_TRUE(f);
    RunFrames(2);
    EXPECT_EQ(f->unitLevel, c.level);
    EXPECT_EQ(f->capacity, c.shown);
    // The hand shows while a form runs with kicks still missing, even for the game's own friend,
    // whose fair then ignores the tap. It is absent when the fair is idle, under construction or
    // full.
    EXPECT_EQ(HasNotice(f), c.hand);
    EXPECT_EQ(Warnings("the friend's view 9 is not one of its 3 forms") - pastViews,
              std::string(c.rec) == R"({"view": 9})" ? 1u : 0u);
    const std::size_t opens = server.requestsReceived("fair", "open");
    const std::size_t warned = Warnings("no guest kick window");
    f->Clicked();
    RunFrames(1);
    KnockWindow* knock = wm->GetTyped<KnockWindow>("KnockWindow");
    const std::string answer = c.answer;
    EXPECT_EQ(DialogMessage(), answer == "not ready" ? ::sky::Fair::kNotReadyMessageKey
                               : answer == "filled"  ? ::sky::Fair::kFilledMessageKey
                                                     : "");
    if (!knock) {
      // The guests' kick window lands with its own work; until then the tap says so.
      EXPECT_EQ(Warnings("no guest kick window") - warned, answer == "kick" ? 1u : 0u);
    } else {
      EXPECT_EQ(knock->isShown(), answer == "kick");
      if (answer == "kick") {
        EXPECT_EQ(knock->unitSid, 2867);
        // The kick window gets the form counted from 0, so a fair at level 4 passes 4 - 2 - 1 = 1
        // for form B.
        EXPECT_EQ(knock->unitLevel, c.level - kFairN - 1) << "the running form";
      }
    }
    EXPECT_EQ(server.requestsReceived("fair", "open"), opens) << "a guest announces nothing";
    wm->CloseAllWindows();
    // The dialog is checked and closed separately, so that a message left open by one case is not
    // read as the answer of the next.
    if (HoldWindow* d = wm->holdWindow(); d->isShown()) d->CloseWindow();
    eng::Destroy(f->gameObject());
    RunFrames(1);
  }

  // A lower friend's count on a tap never lowers the fair's.
  const json::value rec = json::parse(R"({"view": 1, "kicks": 4})");
  FriendsRecord(&rec, 960);
  ::sky::Fair* f = Make(kFairN + 1, 0, 0, 960);
  ASSERT_EQ(f->capacity, 4);
  // At the load the friend's count won, 4 over the restored 0. A tap takes the larger of the two:
  // with 3 on the fair and 1 in the record, it stays at 3.
  f->capacity = 3;
  const json::value lower = json::parse(R"({"view": 1, "kicks": 1})");
  FriendsRecord(&lower, 960);
  f->Clicked();
  EXPECT_EQ(f->capacity, 3);
}

// ---- Finishing ----

TEST_F(FairTest, AFinishedFairPaysItsTreasureAndCountsTheNextOneFromNothing) {
  Stock::instance()->Add(11, 5, false);
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  f->Action("1");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && f->unitLevel == kFairN + 2; }));
  ASSERT_NO_FATAL_FAILURE(Kicked(f, 10, {"u1", "u2"}));
  // Three copies of the kicks have to agree here: the server's record was set by Kicked, the
  // fair's capacity is set now, and the own profile as read back follows in the next line. The
  // checks at the end expect all three back at 0.
  f->capacity = 10;
  ServerEntry(json::object{{"kicks", 10}, {"guests", json::object{{"u1", 1}, {"u2", 1}}}, {"view", 2}});

  // The progress window's finish as it sends it, then the fair's own finish.
  const int coins = Held(3);
  Post({{"ctr", "fair"}, {"act", "storage"}, {"uID", uc->userID}, {"wID", "81"}, {"sID", kFairSid}, {"id", "909"}});
  f->FinishFair();
  RunSeconds(1);
  EXPECT_EQ(Held(3) - coins, 200) << "form B's treasure";
  EXPECT_EQ(f->unitLevel, kFairN);
  EXPECT_EQ(f->capacity, 0);
  EXPECT_FALSE(f->cantClick);
  EXPECT_EQ(Stage(f), kFairN);
  EXPECT_EQ(uc->currentUnitChanges.Find("909")->level, kFairN);
  // The client's copy must be emptied as well. Kicks or guests left in it would be counted towards
  // the next form, although the server starts that one from nothing.
  const json::value* own = eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", "909"});
  ASSERT_TRUE(own);
  EXPECT_EQ(eng::json::getInt(*own, "kicks"), 0);
  EXPECT_TRUE(eng::json::find(*own, "guests")->as_object().empty());
  const json::value stored = StoredRecord();
  EXPECT_EQ(eng::json::getInt(stored, "view"), 0) << "the server ended the fair";
  EXPECT_EQ(eng::json::getInt(stored, "kicks"), 0);

  // Idle again: the next form opens and counts from nothing.
  Stock::instance()->Add(10, 3, false);
  f->Action("0");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && f->unitLevel == kFairN + 1; }));
  EXPECT_EQ(f->capacity, 0);
  // The level is put back to idle by hand while form A runs, so FinishFair is called without a
  // running form and must log that instead of paying.
  f->unitLevel = kFairN;
  f->FinishFair();
  EXPECT_TRUE(Logged("runs no fair to finish"));
}

// ---- The windows ----

class FairWindows : public FairTest {
 protected:
  // The idle fair whose choice window the read-back opened.
  FairWindow* Choice(::sky::Fair* f) {
    f->OpenWindow();
    // A window that never opens gives null, so callers assert the result before they use it. The
    // two frames afterwards give the rows time to be laid out.
    if (!RunUntil([&] { return wm->GetWindow("FairWindow")->isShown(); })) return nullptr;
    RunFrames(2);
    return wm->GetTyped<FairWindow>("FairWindow");
  }
  FairOpenWindow* Open() { return wm->GetTyped<FairOpenWindow>("FairOpenWindow"); }
  FairWindowProgress* Progress() { return wm->GetTyped<FairWindowProgress>("FairWindowProgress"); }
  // A running fair of FORM with CAPACITY kicks whose progress window shows.
  FairWindowProgress* Running(int form, int capacity, int placement = 909) {
    ::sky::Fair* f = Make(kFairN + form + 1, capacity, 0, placement);
    // Restores a fair that already runs, so no materials are needed. Waiting for cantClick as well
    // as for the wait window also works when the announcement fails, which the failure tests rely
    // on.
    if (!RunUntil([&] { return !Waiting() && f->cantClick; })) return nullptr;
    // The function returns the window, so the fair is left in this member. A second call replaces
    // it, and checks made afterwards concern the later fair.
    running = f;
    f->OpenWindow();
    if (!RunUntil([&] { return Progress()->isShown(); })) return nullptr;
    RunFrames(2);
    return Progress();
  }
  // Collects the active children that carry an Item, in the grid's order, so an index in the
  // result is a row's place on screen. Hidden rows do not count, and a null grid gives an empty
  // list.
  template <class Item>
  std::vector<Item*> Rows(eng::GameObject* grid) {
    std::vector<Item*> rows;
    if (grid)
      for (eng::GameObject* child : grid->children())
        if (auto* r = child->GetComponent<Item>(); r && child->activeSelf()) rows.push_back(r);
    return rows;
  }
  void PlayingFriends(int n) {
    FriendTable t;
    // Each friend has two ids: "soc1" is the key in the table and "u1" the user id. The guest
    // lists of the tests use the user ids, so the numbering here has to cover them.
    for (int i = 1; i <= n; ++i)
      t.Set("soc" + std::to_string(i), FacebookFriendData("Friend " + std::to_string(i), "soc" + std::to_string(i), 5, "",
                                                          "u" + std::to_string(i)));
    // The static cast is unchecked and needs friends->social to be the Facebook data. The table
    // replaces the former friends instead of adding to them.
    static_cast<FacebookFriendsData&>(*friends->social).playingFriends = t;
  }
  // A null object counts as not shown, so the checks for a hidden button also pass where the
  // window has none.
  static bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }
  static bool Shown(eng::ui::Label* l) { return l && l->gameObject()->activeSelf(); }
  ::sky::Fair* running = nullptr;
};

TEST_F(FairWindows, TheChoiceListsEveryFormLockedAndARowOpensItsMaterials) {
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  FairWindow* choice = Choice(f);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->titleLabel->text(), "Fair");
  auto rows = Rows<FairItem>(choice->grid.get());
  ASSERT_EQ(rows.size(), 3u);
  const char* names[] = {"Form A", "Form B", "Form C"};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(rows[j]->level, j);
    EXPECT_TRUE(rows[j]->isLocked);
    EXPECT_TRUE(rows[j]->_lock->activeSelf());
    EXPECT_EQ(rows[j]->titleLabel->text(), names[j]);
    EXPECT_EQ(rows[j]->sprite->spriteName(), "fair_2867_form" + std::to_string(j));
    EXPECT_LE(rows[j]->sprite->width(), FairItem::kPictureSide);
    EXPECT_LE(rows[j]->sprite->height(), FairItem::kPictureSide);
  }
  rows[1]->ChangeStage();
  // The windows change size over time; after 0.6 seconds the scale has reached its end value,
  // which the checks compare to within a thousandth.
  RunSeconds(0.6);
  ASSERT_TRUE(Open()->isShown());
  EXPECT_EQ(Open()->unitTitleLabel->text(), "Form B");
  // The form travels as text counted from 0, so form B is "1". This is the same value the fair's
  // Action takes.
  EXPECT_EQ(Open()->paramsString, "1");
  EXPECT_EQ(Open()->need, (std::map<int, int>{{11, 2}}));
  EXPECT_NEAR(choice->gameObject()->localScale().x, 0.5f, 1e-3) << "the choice shrinks under it";
  Open()->CloseWindow();
  RunSeconds(0.6);
  EXPECT_NEAR(choice->gameObject()->localScale().x, 1.f, 1e-3) << "and grows back";
  // The other entry into the materials window: it titles the form by its place, the third of
  // three, instead of by its name. The materials must be the same form's either way.
  rows[2]->ChangeSprite();
  EXPECT_EQ(Open()->unitTitleLabel->text(), "Вид 3/3");
  EXPECT_EQ(Open()->need, (std::map<int, int>{{10, 1}, {12, 1}}));
}

TEST_F(FairWindows, TheMaterialRowsScrollPastFourAndTheArrowsFollowTheBar) {
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  ASSERT_TRUE(Choice(f));
  FairOpenWindow* w = Open();
  // The window is switched on and filled directly, because no form in the configuration has more
  // than two materials and the scrolling starts at five.
  w->gameObject()->SetActive(true);
  Stock::instance()->Add(10, 3, false);
  const json::value five = json::parse(R"({"10": "2", "11": "1", "12": "1", "13": "1", "14": "1"})");
  w->Initialization(five, 0, "Five", "0");
  RunFrames(2);
  auto rows = Rows<ConstructionItem>(w->grid.get());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]->haveNeedCountLabel->text(), "3/2");
  EXPECT_EQ(rows[1]->haveNeedCountLabel->text(), "0/1");
  EXPECT_FALSE(Shown(w->leftArrow.get()));
  EXPECT_TRUE(Shown(w->rightArrow.get()));
  // The order matters, since a step may leave an arrow as it was. The third value is 0.889 - 0.03
  // + 0.01, about 0.869, where the right arrow is already hidden. The last step finds it hidden
  // from the step at 1 and must not bring it back.
  const struct {
    float value;
    bool left, right;
  } steps[] = {{0.f, false, true}, {0.5f, true, true}, {8.f / 9 - 0.03f + 0.01f, true, false}, {1.f, true, false},
               {0.05f, false, false}};  // near the start again: the left one hides, the right stays as it was
  for (const auto& s : steps) {
    SCOPED_TRACE(s.value);
    w->UpdateScrollArrows(s.value);
    EXPECT_EQ(Shown(w->leftArrow.get()), s.left);
    EXPECT_EQ(Shown(w->rightArrow.get()), s.right);
  }
  EXPECT_FALSE(w->upgradeBttnActive);
  EXPECT_EQ(w->actionButtonSprite->spriteName(), "GreyBttn50");

  // Initialization fills the grid again, so the five old rows are cleared first and a frame
  // passes; otherwise they could be counted with the four new ones.
  w->ClearObjects();
  RunFrames(1);
  const json::value four = json::parse(R"({"10": "1", "11": "1", "12": "1", "13": "1"})");
  w->Initialization(four, 0, "Four", "0");
  RunFrames(2);
  EXPECT_EQ(Rows<ConstructionItem>(w->grid.get()).size(), 4u);
  EXPECT_FALSE(Shown(w->leftArrow.get()));
  EXPECT_FALSE(Shown(w->rightArrow.get()));
  w->UpdateScrollArrows(1);
  EXPECT_FALSE(Shown(w->rightArrow.get())) << "four rows do not scroll";

  // The button follows the stock.
  for (int sid : {11, 12, 13}) Stock::instance()->Add(sid, 1, false);
  RunFrames(1);
  EXPECT_TRUE(w->upgradeBttnActive);
  EXPECT_EQ(w->actionButtonSprite->spriteName(), "GreenBttn50");
}

TEST_F(FairWindows, TheStartPressSendsNothingWhileShortAndOpensTheFormOnceItIsPaid) {
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  FairWindow* choice = Choice(f);
  ASSERT_TRUE(choice);
  Rows<FairItem>(choice->grid.get())[0]->ChangeStage();
  RunSeconds(0.6);
  FairOpenWindow* w = Open();
  ASSERT_FALSE(w->upgradeBttnActive) << "no wheat";
  int raised = 0;
  const eng::EventToken token = FairOpenWindow::InactiveButtonClick().Add([&] { ++raised; });
  const std::size_t opens = server.requestsReceived("fair", "open");
  w->Click();
  RunSeconds(0.5);
  // The handler holds a reference to the local counter, and the event is reached through a static
  // function, so it must be removed before this test ends.
  FairOpenWindow::InactiveButtonClick().Remove(token);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(server.requestsReceived("fair", "open"), opens);

  // The button was active, but the wheat went meanwhile: the message, nothing sent.
  w->upgradeBttnActive = true;
  w->Click();
  SimpleWindow* simple = wm->simpleWindow();
  ASSERT_TRUE(simple->isShown());
  EXPECT_EQ(simple->messageLabel->text(), "flash:1449658476215");
  simple->CloseWindow();
  RunSeconds(0.5);
  EXPECT_EQ(server.requestsReceived("fair", "open"), opens);
  EXPECT_EQ(f->unitLevel, kFairN);

  Stock::instance()->Add(10, 3, false);
  RunFrames(1);
  ASSERT_TRUE(w->upgradeBttnActive);
  // The count is taken before the press and compared twice: unchanged right after the windows
  // close, and 3 lower once the fair has reached its level.
  const int held = Held(10);
  w->Click();
  EXPECT_FALSE(w->isShown());
  EXPECT_FALSE(choice->isShown()) << "every window closes";
  EXPECT_EQ(Held(10), held) << "the fair takes the materials once \"open\" has finished";
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && f->unitLevel == kFairN + 1; }));
  EXPECT_EQ(held - Held(10), 3);
}

TEST_F(FairWindows, TheProgressShowsTheKicksTheGuestsAndTheButtonThatFits) {
  PlayingFriends(9);
  // The label shows the larger of the fair's own count and the server's, limited to the need: 2
  // and 1 give 2, while 0 and 12 give 10 for form B. The finish button takes the place of buy and
  // invite when the need is met. Eight friends fit without scrolling, nine do not.
  const struct {
    const char* what;
    int form, capacity;
    const char* server;
    const char* count;
    bool buy, finish, invite, nobody;
    std::size_t rows;
    bool scrolls;
  } cases[] = {
      {"nobody kicked", 0, 2, R"({"kicks": 1})", "flash:1382952380308 2 flash:1382952379993 5", true, false, true, true, 0, false},
      {"only the game's own friend", 0, 0, R"({"kicks": 1, "guests": {"1": 1}})", "flash:1382952380308 1 flash:1382952379993 5", true, false, true,
       false, 0, false},
      {"eight friends", 1, 3, R"({"kicks": 3, "guests": {"u1":1,"u2":1,"u3":1,"u4":1,"u5":1,"u6":1,"u7":1,"u8":1}})",
       "flash:1382952380308 3 flash:1382952379993 10", true, false, true, false, 8, false},
      {"nine friends", 1, 3,
       R"({"kicks": 9, "guests": {"u1":1,"u2":1,"u3":1,"u4":1,"u5":1,"u6":1,"u7":1,"u8":1,"u9":1}})", "flash:1382952380308 9 flash:1382952379993 10",
       true, false, true, false, 9, true},
      {"a server count above the need", 1, 0, R"({"kicks": 12, "guests": {"u1": 1}})", "flash:1382952380308 10 flash:1382952379993 10", false, true,
       false, false, 1, false},
      {"no record at all", 2, 15, "null", "flash:1382952380308 15 flash:1382952379993 15", false, true, false, true, 0, false},
  };
  int placement = 970;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json::value entry = json::parse(c.server);
    if (entry.is_null())
      uc->serverUserJsonFile() = json::object();
    else
      ServerEntry(entry, placement);
    // The profile entry is set before the window opens, because the guests and the count shown
    // come from it.
    FairWindowProgress* w = Running(c.form, c.capacity, placement++);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleLabel->text(), "Fair");
    EXPECT_EQ(w->fairTypeLabel->text(), std::string("Form ") + char('A' + c.form));
    EXPECT_EQ(w->needCountLabel->text(), c.count);
    EXPECT_EQ(Shown(w->buyButton.get()), c.buy);
    EXPECT_EQ(Shown(w->buildButton.get()), c.finish);
    EXPECT_EQ(Shown(w->inviteButton.get()), c.invite);
    EXPECT_EQ(Shown(w->visitorsDescriptionLabel), c.nobody);
    EXPECT_EQ(Rows<FloorsFriendItem>(w->grid.get()).size(), c.rows);
    EXPECT_EQ(w->scrolls(), c.scrolls);
    // The game's own friend "1" is left out of the list of guests, yet its kick keeps the text
    // about having no visitors hidden, as the second case expects.
    EXPECT_EQ(std::count(w->guests.begin(), w->guests.end(), "1"), 0);
    if (c.buy) {
      // The price depends on the form alone: 7 for A and 9 for B, the "s" values of the
      // configuration.
      EXPECT_EQ(w->buyButtonCountLabel->text(), std::to_string(7 + 2 * c.form)) << "one price whatever is missing";
    }
    EXPECT_GE(running->capacity, c.capacity) << "a lower server count never lowers the fair's";
    if (c.invite) {
      w->OpenCallWindow();
      EXPECT_TRUE(wm->GetWindow("CallFriendsWindow")->isShown()) << "the invite asks friends in";
      wm->GetWindow("CallFriendsWindow")->CloseWindow();
    }
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(FairWindows, BoughtKicksAndAFinishedFairApplyOnlyOnceTheServerAccepted) {
  Stock::instance()->Add(11, 2, false);
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  f->Action("1");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && f->unitLevel == kFairN + 2; }));
  // The fair and the client's profile say 4 kicks, but the server was told nothing, and 4 is below
  // form B's need of 10 in any case. The finish that follows is therefore refused.
  f->capacity = 4;
  ServerEntry(json::object{{"kicks", 4}, {"guests", json::object()}, {"view", 2}});
  f->OpenWindow();
  ASSERT_TRUE(RunUntil([&] { return Progress()->isShown(); }));
  FairWindowProgress* w = Progress();
  RunFrames(2);

  // The finish is refused while the server counts fewer kicks than the need.
  const int coins = Held(3);
  w->FinishFair();
  // The order differs between the two requests of this window: the finish ends in "wID", "sID",
  // "id", while the purchase below has "id" before them.
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "wID", "sID", "id"}));
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  EXPECT_EQ(Held(3), coins);
  EXPECT_EQ(f->unitLevel, kFairN + 2);
  EXPECT_TRUE(w->isShown());

  // Too few gems: the bank, nothing sent.
  Stock::instance()->Take(5, Held(5));
  Stock::instance()->Add(5, 8, false);
  const std::size_t boosts = server.requestsReceived("fair", "boost");
  w->BuyKicks();
  RunSeconds(0.5);
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(server.requestsReceived("fair", "boost"), boosts);
  EXPECT_EQ(Held(5), 8);
  EXPECT_EQ(f->capacity, 4);

  Stock::instance()->Add(5, 2, false);
  w->BuyKicks();
  EXPECT_EQ(Keys(w->request), (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID"}));
  EXPECT_EQ(*w->request.Find("act"), "boost");
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  EXPECT_EQ(Held(5), 1) << "form B's price, nine gems";
  // The purchase fills the fair up to the need and does not add a fixed amount: 4 becomes 10 for
  // the single price. The server then counts enough as well, so the same finish that was refused
  // above goes through.
  EXPECT_EQ(f->capacity, 10);
  EXPECT_EQ(w->needCountLabel->text(), "flash:1382952380308 10 flash:1382952379993 10");
  EXPECT_FALSE(Shown(w->buyButton.get()));
  EXPECT_TRUE(Shown(w->buildButton.get()));
  EXPECT_FALSE(Shown(w->inviteButton.get()));

  w->FinishFair();
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !w->isShown(); }));
  RunSeconds(1);
  EXPECT_EQ(Held(3) - coins, 200) << "form B's treasure";
  EXPECT_EQ(f->unitLevel, kFairN);
  EXPECT_EQ(f->capacity, 0);
  EXPECT_EQ(eng::json::getInt(StoredRecord(), "view"), 0);
}

// ---- Pictures ----

class FairPictures : public FairWindows {
 protected:
  void SetUp() override {
    // The whole base fixture runs first, server and windows included; the picture support and the
    // manager with its stand-by avatar sprites are added on top.
    FairWindows::SetUp();
    SetUpPictures();
    auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
    pictures->defaultFBSprite = "FriendFbAvatar";
    pictures->downloadingSprite = "FriendPhotoDownloading";
  }
};

TEST_F(FairPictures, TheFairIdleAndRunning) {
  // Exactly the wheat that form A takes, so the same fair can go from the idle picture to the
  // running one.
  Stock::instance()->Add(10, 3, false);
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  // The camera close on the fair: it fills the picture.
  eng::Camera* cam = eng::Camera::main();
  ASSERT_TRUE(cam);
  const eng::Vec3 at = f->gameObject()->position();
  cam->gameObject()->setLocalPosition({at.x, at.y + 0.05f, -10});
  cam->orthographicSize = 0.9f;
  // The pictures are compared with stored ones, so the time run before each frame is part of the
  // expected result. Changing it can move an animation and fail the comparison.
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("fair_idle", 720, 1280);
  f->Action("0");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && f->unitLevel == kFairN + 1; }));
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("fair_running", 720, 1280);
}

TEST_F(FairPictures, TheChoiceAndTheOpenWindow) {
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }));
  FairWindow* choice = Choice(f);
  ASSERT_TRUE(choice);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("fair_choice_window", 720, 1280);
  // One wheat covers one of form C's two materials; the carrot is not added here.
  Stock::instance()->Add(10, 1, false);
  Rows<FairItem>(choice->grid.get())[2]->ChangeStage();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("fair_open_window", 720, 1280);
}

TEST_F(FairPictures, TheProgressWithTheBuyButton) {
  PlayingFriends(2);
  // Of the three guests only "u1" and "u2" are friends to list; "1" is the game's own friend. With
  // 3 of form B's 10 kicks the buy button is the one that shows.
  ServerEntry(json::object{{"kicks", 3}, {"guests", json::object{{"1", 1}, {"u1", 1}, {"u2", 1}}}});
  ASSERT_TRUE(Running(1, 3));
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("fair_progress_window", 720, 1280);
}

// ---- Openings that fail ----

struct FairFailure {
  // Becomes the last part of the test's name, and FairFailures::SetUp compares it with "Refused".
  // Renaming that case in one place only would start it with the normal configuration.
  const char* name;
  std::vector<std::string> serverArgs;
};

class FairFailures : public FairTest, public ::testing::WithParamInterface<FairFailure> {
 protected:
  void SetUp() override {
    serverArgs = GetParam().serverArgs;
    if (std::string(GetParam().name) == "Refused") {
      // A server whose configuration knows no fair refuses every view.
      refusing_ = std::filesystem::temp_directory_path() / ("fair_refusing_" + std::to_string(::getpid()) + ".json");
      // An empty storage makes the server refuse the fair's view while the client, which has its
      // own copy of the data, still offers it. The file has to be complete before FairTest::SetUp
      // starts the server.
      std::ofstream(refusing_) << R"({"storage": {}})";
      serverArgs = {"--config", refusing_.string()};
    }
    FairTest::SetUp();
  }
  void TearDown() override {
    // The server is stopped first and its configuration removed afterwards. In the other cases the
    // path is empty and nothing is removed.
    FairTest::TearDown();
    if (!refusing_.empty()) std::filesystem::remove(refusing_);
  }
  std::filesystem::path refusing_;
};

TEST_P(FairFailures, NothingIsTakenAndTheFairStaysIdle) {
  Stock::instance()->Add(10, 5, false);
  ::sky::Fair* f = Make(kFairN);
  ASSERT_TRUE(f);
  // The longer limit leaves room for the held cases. The load's own stock push can fail here too,
  // and the fair must still come to rest before the press is tested.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }, 15));
  const int held = Held(10);
  f->Action("0");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !f->opening(); }, 15));
  EXPECT_EQ(Held(10), held);
  EXPECT_EQ(f->unitLevel, kFairN);
  EXPECT_FALSE(f->cantClick);
  EXPECT_EQ(Stage(f), kFairN);
  // A fair that never changed may have no entry among the changes, which counts as idle here. An
  // entry is accepted only if it gives the idle level.
  EXPECT_EQ(uc->currentUnitChanges.Find("909") ? uc->currentUnitChanges.Find("909")->level : kFairN, kFairN);
}

// A failed or held "boost" or "storage": no gems taken, no kicks counted, no treasure; the window stays.
class FairWindowFailures : public FairWindows, public ::testing::WithParamInterface<FairFailure> {
 protected:
  // The arguments have to be in place before the base SetUp starts the server.
  void SetUp() override {
    serverArgs = GetParam().serverArgs;
    FairWindows::SetUp();
  }
};

TEST_P(FairWindowFailures, NothingIsTakenOrPaidAndTheProgressStays) {
  // Twenty gems are more than form B's price of 9, so the purchase below fails because of the
  // reply and not for want of gems.
  Stock::instance()->Add(5, 20, false);
  const int gems = Held(5);
  // Five kicks are all that form A needs, so the finish button shows and the finish is really
  // sent. The failing route also covers "open", so the window has to appear although the fair's
  // announcement at its load failed.
  FairWindowProgress* w = Running(0, 5);
  ASSERT_TRUE(w);
  ASSERT_TRUE(Shown(w->buildButton.get())) << "the kicks are there";
  const int coins = Held(3);
  w->FinishFair();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 15));
  EXPECT_EQ(Held(3), coins);
  EXPECT_EQ(running->unitLevel, kFairN + 1);
  EXPECT_TRUE(w->isShown());
  w->CloseWindow();
  RunFrames(1);

  // A second fair at its own placement, since the first is still on the island at 909. It has 2 of
  // form B's 10 kicks, which leaves something to buy, and the member running now refers to it.
  FairWindowProgress* short_ = Running(1, 2, 911);
  ASSERT_TRUE(short_);
  short_->BuyKicks();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 15));
  EXPECT_EQ(Held(5), gems);
  EXPECT_EQ(running->capacity, 2);
  EXPECT_TRUE(Shown(short_->buyButton.get()));
  EXPECT_TRUE(short_->isShown());
}

// The pattern covers the purchase and the finish as well as the opening. A reply held for 1500 ms
// comes after the client's limit of 500 ms, so the client gives up first, and a late answer must
// not pay anything either.
INSTANTIATE_TEST_SUITE_P(
    Replies, FairWindowFailures,
    ::testing::Values(FairFailure{"Error", {"--fail-route", "fair/*"}},
                      FairFailure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "fair/*"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here only the opening's route fails or is held, so the stock push before it succeeds. The last
// case is the reverse: the push fails and the opening must not go ahead. "Refused" has no
// arguments because SetUp builds them around its temporary file.
INSTANTIATE_TEST_SUITE_P(
    Replies, FairFailures,
    ::testing::Values(FairFailure{"Error", {"--fail-route", "fair/open"}},
                      FairFailure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "fair/open"}},
                      FairFailure{"Refused", {}},
                      FairFailure{"StockPushFailed", {"--fail-route", "sync/push"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test
