// The material tower: its level scale to complete, its pictures, its construction and taps, a
// friend's tower seen by a guest, the owner's kicks through the request builder against the local
// game server (paid only once the server counted them), the bonus table and its fly-out, and the
// payment of each level.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/net/form.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/camera.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "input/replace.h"
#include "kick_buildings/kick_bonus.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/mfloors_friend_window.h"
#include "kick_buildings/mfloors_window.h"
#include "offers/bank_windows.h"
#include "periphery/login_notice_window.h"
#include "shop/construct_confirm.h"
#include "social/facebook_friends_data.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/devserver_process.h"
#include "support/golden.h"
#include "trade_fixture.h"
#include "ui/hold_window.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {
// SetUp calls this before a tower is instantiated, since the template names its components by
// text.
void RegisterKickBuildingComponents();
}

namespace sky::test::mfloors_cases {

namespace json = boost::json;

constexpr const char* kTowerSid = "2895";
// Levels 0 to 3 are filled by kicks and grown, level 4 has only the final step left, and a
// complete tower stands at kT + 1, which is 5.
constexpr int kT = 4;  // levels

// The trade features' configuration with the tower: levels filled at 5, 12, 20 and 30 kicks paying
// 100 to 400 coins, the final step 7 gems; wheat (10) worth one kick for 3, corn (11) two kicks for
// 2, and flour (20) three kicks for 2 gems.
std::string TowerConfig() {
  json::value config = json::parse(kTradeConfig);
  json::object& storage = config.as_object()["storage"].as_object();
  storage[kTowerSid] = json::parse(R"({
    "type": "Mfloors", "title": "Material tower", "preview": "material_tower", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"164": 1}}, "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}},
    "tower": {"1": {"c": 5, "t": "m1"}, "2": {"c": 12, "t": "m2"}, "3": {"c": 20, "t": "m3"}, "4": {"c": 30, "t": "m4"}},
    "treasure": "mfin",
    "mkicks": {"10": {"t": "1", "c": "3", "k": "1"}, "11": {"t": "1", "c": "2", "k": "2"}, "20": {"t": "2", "c": "1", "k": "3"}},
    "kicks": {"10": {"t": "1", "c": "2", "k": "1"}},
    "text1": "Raise it", "text3": "Kicks", "text6": "Kick it", "text9": "All grown"})");
  // Flour's "c" is 1 but its price is 2 gems, so the kick tests can tell that the price is what
  // gets charged.
  storage["20"].as_object()["price"] = json::object{{"5", "2"}};
  storage["11"].as_object()["collection"] = "corn_collection";
  json::object treasures;
  // Each treasure holds a single item with a probability of 100 and one try, so tests can expect
  // exact amounts: 100, 200 and 300 coins, 4 corn, then 7 gems.
  for (const auto& [id, item, count] :
       {std::tuple{"m1", "3", "100"}, {"m2", "3", "200"}, {"m3", "3", "300"}, {"m4", "11", "4"}, {"mfin", "5", "7"}})
    treasures[id] = json::object{{id, json::object{{"item", json::array{item}}, {"count", json::array{count}},
                                                   {"probability", json::array{"100"}}, {"try", json::array{"1"}}}}};
  config.as_object()["treasures"] = treasures;
  return json::serialize(config);
}

// The same five treasures in the layout stored under Treasures::kAssetPath, with an array for each
// id and "trys" in place of "try". Keep its rows equal to those in TowerConfig, or the two sources
// promise different rewards.
std::string TowerTreasures() {
  json::object all;
  for (const auto& [id, item, count] :
       {std::tuple{"m1", "3", "100"}, {"m2", "3", "200"}, {"m3", "3", "300"}, {"m4", "11", "4"}, {"mfin", "5", "7"}})
    all[id] = json::array{json::object{{"dataId", id}, {"item", json::array{item}}, {"count", json::array{count}},
                                       {"probability", json::array{"100"}}, {"trys", json::array{"1"}},
                                       {"additionalItems", json::array()}, {"additionalItemsCount", json::array()}}};
  return json::serialize(json::object{{"treasures", all}});
}

// Reads the template from the source tree. If the file cannot be opened the text is empty and
// json::parse throws.
json::value TowerTemplate() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2895.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Starts a game server of its own for each test. Derived fixtures must set serverArgs and bonus
// before this SetUp runs, because it writes the bonus file and starts the server with what it
// finds then.
class MFloorsTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    // The client reads this text and the server reads config.json below. Both come from
    // TowerConfig, so needs, prices and kicks agree on the two sides. It is set before LoadIsland.
    eng::Resources::AddText("dataJSON/game", TowerConfig());
    eng::Resources::AddText(Treasures::kAssetPath, TowerTreasures());
    // The process id in the name keeps parallel test processes apart.
    dir_ = std::filesystem::temp_directory_path() / ("mfloors_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "config.json") << TowerConfig();
    // The text is written as it stands, without a wrapping object. With an empty string there is
    // no file, and the server gives its default of five coins a kick.
    if (!bonus.empty()) std::ofstream(dir_ / "mkick_bonus.json") << bonus;
    std::vector<std::string> args = {"--time", std::to_string(kT0), "--config", (dir_ / "config.json").string(),
                                     "--data", dir_.string()};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = s.webServerUrl = server.url("/");
    // The limit the failure rows are built around: a reply held for 1500 ms is well past it, one
    // held for 200 ms is not.
    s.stallLimit = std::chrono::milliseconds(500);
    GameSettings::Set(s);
    // Answers the quick network check with yes, so the result does not hang on the machine's own
    // connection. TearDown removes the override.
    NetworkManager::SetQuickCheckOverride([] { return true; });
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // A construction needs a free worker, and this is the one it attaches.
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"WaitToLoadWindow", "NoInternetWindow", "HoldWindow", "LoginNoticeWindow", "CallFriendsWindow",
                     ::sky::MFloors::kWindowName});
    AddBareWindow(::sky::MFloors::kFriendWindowName);
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    friends = eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>();
    // The requests of the start must be done before a test begins, since the tests read InFlight()
    // == 0 as the end of their own message.
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    ASSERT_TRUE(SettleTheStart());
    SetNow(kT0);
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride(nullptr);
    // Requests are shut down while the server still runs, and the folder goes only after the
    // server that uses it has stopped.
    WebRequestPost::Shutdown();
    server.stop();
    std::filesystem::remove_all(dir_);
    // The settings are global, so the local server's address and the short stall limit must not
    // stay behind for other tests.
    GameSettings::ResetToDefaults();
    TradeTest::TearDown();
  }
  // The window NAME as a bare window of its kind, so the tower can show it.
  void AddBareWindow(const char* name) {
    // Only an inactive object with the window component, without labels or buttons. That is enough
    // for tests that ask whether the window was shown, but its contents cannot be checked.
    eng::GameObject* go = eng::GameObject::Create(name, wm->rootToParent.get());
    go->SetActive(false);
    wm->windowsInRoot[name] = go->AddComponent<MFloorsFriendWindow>();
  }
  // The tower from its template, restored at LEVEL with CAPACITY kicks; picked.
  ::sky::MFloors* Tower(int level, int capacity, int upgrade = 0, int placement = 9, eng::Vec2 cell = {3, 3}) {
    eng::GameObject* go = eng::Instantiate(TowerTemplate(), eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    // The same record is placed on the island and stored in the profile under its placement.
    // Towers that stand together in one test need different placements.
    const UnitData record(kTowerSid, placement, int(cell.x), int(cell.y), 1, level, upgrade, 0, {"0"}, capacity,
                          "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    // Raises the profile's id to this placement when it is lower and leaves a higher one alone.
    uc->id = std::max(uc->id, placement);
    RunSeconds(0.5);
    ::sky::MFloors* f = go->GetComponentInChildren<::sky::MFloors>();
    // The tower is left picked, because the kick window works on the picked unit.
    Pick(f);
    return f;
  }
  // The tower's entry of the own profile as if read back.
  void ServerEntry(const json::value& entry, int placement = 9) {
    // Replaces the whole profile, so an entry set earlier for another placement is gone. Call it
    // anew for each tower that needs one.
    uc->serverUserJsonFile() = json::object{{"worlds", json::object{{"81", json::object{{"units", json::object{
                                                                                 {std::to_string(placement), entry}}}}}}}};
  }
  // The tower's record pushed as SyncUnit pushes it, so the server knows its level.
  void PushRecord(::sky::MFloors* f) {
    // The unit is saved before SyncUnit sends its record. The number of pushes is read before
    // sending, so the wait ends with this push and not with an earlier one.
    f->SaveUnit();
    const std::size_t before = server.requestsReceived("sync", "push");
    sn->SyncUnit(std::to_string(f->replace()->id));
    ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > before && WebRequestPost::InFlight() == 0; }));
  }
  // The owner's kick with the option of MATERIAL, waited for.
  void Kick(::sky::MFloors* f, int material, int count, bool gems) {
    // Contains fatal assertions, which only leave this function. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that they stop as well.
    f->MakeKickMyself(material, count, gems);
    // Holds only if the server delays this route. Arguments that replace the fixture's default
    // must therefore keep a delay on mfloors/mkick.
    ASSERT_TRUE(ReplyPending()) << "the server holds the kick's reply";
    EXPECT_TRUE(Waiting()) << "the wait window shows while the kick is in flight";
    ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
    RunFrames(2);
  }
  MFloorsWindow* Window() { return wm->GetTyped<MFloorsWindow>(::sky::MFloors::kWindowName); }
  // The window shown for F and filled, as the tower's opening does.
  MFloorsWindow* Opened(::sky::MFloors* f) {
    MFloorsWindow* w = Window();
    // Goes around OpenWindow and so around its checks for a login or another open window. The
    // tower is picked and the object active before Initialization fills the window.
    Pick(f);
    f->unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    w->Initialization(std::string(kTowerSid));
    RunFrames(2);
    return w;
  }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // True for any notification among the direct children, whether it is active or not.
  static bool HasNotice(const ::sky::MFloors* f) {
    for (eng::GameObject* c : f->gameObject()->children())
      if (c->GetComponent<NotificationSample>()) return true;
    return false;
  }
  static std::string Picture(const ::sky::MFloors* f) { return f->sprite() ? f->sprite()->sprite : std::string(); }
  // Reads the count from a fresh copy of the profile on the server. It gives 0 both for a count of
  // 0 and for a unit the server does not know, so tests compare it with an earlier reading.
  int ServerCount(int placement = 9) {
    const json::value profile = json::parse(
        testsupport::postAndWait(client, server.url("/"), testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"},
                                                                                   {"uID", uc->userID}})).text);
    const json::value* kicks =
        eng::json::path(profile, {"data", "json", "worlds", "81", "units", std::to_string(placement), "kicks"});
    return kicks ? static_cast<int>(kicks->to_number<std::int64_t>()) : 0;
  }

  // The kick's reply is held, so Kick always sees the wait window before it.
  std::vector<std::string> serverArgs = HoldReplies("mfloors/mkick");
  std::string bonus;  // the server's scripted kick bonus; its default when empty
  std::filesystem::path dir_;
  testsupport::DevServerProcess server;
  eng::net::HttpClient client;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
  SocialFriendsManager* friends = nullptr;
};

// ---- The scale and the pictures ----

TEST_F(MFloorsTest, FourGrowsAndTheFinalStepPayTheirTreasuresAndTheCountRunsOn) {
  ::sky::MFloors* f = Tower(0, 30);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->type, "mfloors");
  EXPECT_EQ(f->maxLevel, kT);
  // One picture for each of the levels 0 to 4.
  EXPECT_EQ(f->stages.size(), 5u);
  EXPECT_EQ(Picture(f), "mfloors_2895_0");
  // The needs are running totals: level 1 is filled at 12 kicks in all, not at 12 more.
  EXPECT_EQ(f->NeedKicks(0), 5);
  EXPECT_EQ(f->NeedKicks(1), 12) << "seven more kicks after the first level's five";
  const struct {
    const char* treasure;
    int sid, count;
  } steps[] = {{"m1", 3, 100}, {"m2", 3, 200}, {"m3", 3, 300}, {"m4", 11, 4}, {"mfin", 5, 7}};
  int level = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.treasure);
    const int before = Held(s.sid);
    f->GetReward();
    RunFrames(2);
    EXPECT_EQ(f->treasure, s.treasure);
    EXPECT_EQ(f->unitLevel, ++level);
    EXPECT_EQ(Held(s.sid) - before, s.count);
    EXPECT_EQ(f->capacity, 30) << "growing never resets the running count";
    EXPECT_EQ(uc->currentUnitChanges.Find("9")->level, level) << "the collect stored the record";
    // The complete tower is at level 5 but has no picture of its own, so it keeps the one of level
    // 4.
    EXPECT_EQ(Picture(f), "mfloors_2895_" + std::to_string(std::min(level, kT)));
  }
  EXPECT_EQ(f->unitLevel, kT + 1);
  RunFrames(2);
  EXPECT_FALSE(HasNotice(f)) << "a complete tower has no hand bubble";
  // A sixth call must leave the level at 5.
  f->GetReward();
  EXPECT_EQ(f->unitLevel, kT + 1) << "a complete tower pays nothing more";
}

TEST_F(MFloorsTest, TheBubbleOfAGrownLevelShowsTheLastRolledItemOrItsCollection) {
  ::sky::MFloors* f = Tower(3, 30);  // m4 rolls corn, whose "collection" names its picture
  ASSERT_TRUE(f);
  // A guest is put in the entry so that the clearing of the list can be seen after the growth.
  ServerEntry(json::object{{"kicks", 30}, {"guests", json::object{{"u1", 1}}}});
  std::string shown;
  f->GetReward();
  // The bubble is looked for straight after GetReward, with no frame run in between. Corn shows
  // the picture named by its "collection" and not one of its own.
  for (eng::GameObject* c : f->gameObject()->children())
    if (c->GetComponentInChildren<BonusItem>(true))
      if (auto* r = c->GetComponentInChildren<SpriteRenderer>(true)) shown = r->sprite;
  EXPECT_EQ(shown, "corn_collection");
  // The chain of at() calls throws if the entry itself was removed, so only the guests may be
  // emptied.
  EXPECT_TRUE(uc->serverUserJsonFile().at("worlds").at("81").at("units").at("9").at("guests").as_object().empty())
      << "the friends of the grown level are no longer listed";
}

TEST_F(MFloorsTest, APictureCountOtherThanTheLevelsIsLoggedAndALevelPastThePicturesShowsTheLast) {
  // Changes a parsed copy of the template, giving three pictures where five are needed. The tower
  // is placed by hand here because Tower() loads the unchanged template.
  json::value tmpl = TowerTemplate();
  for (json::value& c : tmpl.at("children").at(0).at("components").as_array())
    if (c.at("type") == "MFloors") c.as_object()["stages"] = json::array{"a", "b", "c"};
  eng::GameObject* go = eng::Instantiate(tmpl, eng::FindObject("Island1"));
  UnitPool::Instance()->RegistrateLoadUnits(1);
  const UnitData record(kTowerSid, 30, 3, 3, 1, 4, 0, 0, {"0"}, 0, "Island1");
  island()->PlaceOnIsland(go, record);
  RunSeconds(0.5);
  ::sky::MFloors* f = go->GetComponentInChildren<::sky::MFloors>();
  ASSERT_TRUE(f);
  // Five levels means the maximum of 4 plus the ground level 0. The tower stands at level 4, whose
  // index is past "c", so the last picture is used.
  EXPECT_TRUE(Logged("MFloors 2895: 3 stage pictures for 5 levels"));
  EXPECT_EQ(Picture(f), "c");
}

// ---- Construction and the owner's taps ----

TEST_F(MFloorsTest, AConstructionRunsItsCycleAndItsCollectIsPushed) {
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  // The first argument is the finish time. With the configured 60 seconds the start is worked out
  // as kT0 + 60 - 60 = kT0, which is checked below.
  f->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(f->cantClick);
  EXPECT_EQ(f->attachedFurry.size(), 1u);
  EXPECT_EQ(f->startTime(), kT0);
  ASSERT_TRUE(f->gameObject()->GetComponentInChildren<ConstructConfirm>(true));
  // One second past the finish, so the construction is due.
  SetNow(kT0 + 61);
  RunSeconds(61);
  ASSERT_TRUE(f->needCollect);
  EXPECT_TRUE(f->attachedFurry.empty());
  // Read before the tap, so that only pushes caused by the collect satisfy the wait below.
  const std::size_t pushes = server.requestsReceived("sync", "push");
  f->Clicked();  // the bubble takes the tap
  RunSeconds(1);
  EXPECT_EQ(f->unitLevel, 1);
  EXPECT_FALSE(f->needCollect);
  // The finish time must be cleared on collecting. A tower restored with a past one is ready to
  // collect again, as the second tower below shows.
  EXPECT_EQ(f->upgrade, 0);
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > pushes; })) << "the level is pushed";

  // A construction whose finish passed while away completes at the first frame.
  ::sky::MFloors* late = Tower(0, 0, kT0 - 30, 11);
  // Its finish lies 30 seconds before the present time, and its placement of 11 keeps it apart
  // from the first tower.
  ASSERT_TRUE(late);
  RunSeconds(0.5);
  EXPECT_TRUE(late->needCollect);
  EXPECT_FALSE(late->cantClick);
}

TEST_F(MFloorsTest, TheOwnersTapOpensTheWindowTheLoginNoticeOrNothing) {
  const struct {
    const char* what;
    bool listed, loggedIn, otherWindow;
    const char* opens;  // "window", "login" or ""
  } cases[] = {
      {"the profile lists the tower", true, false, false, "window"},
      {"unknown to the server, logged out", false, false, false, "login"},
      {"unknown to the server, logged in", false, true, false, ""},
      {"another window open", true, false, true, ""},
  };
  // Each case gets a new placement. ServerEntry uses the number first and Tower then uses the same
  // one and raises it, so entry and tower match within a case.
  int placement = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Platform::LocalSocial()->SetLoggedIn(c.loggedIn);
    if (c.listed)
      ServerEntry(json::object{{"kicks", 1}}, placement);
    else
      uc->serverUserJsonFile() = json::object();
    ::sky::MFloors* f = Tower(1, 0, 0, placement++);
    ASSERT_TRUE(f);
    // Any entry in openWindows counts as an open window, so the tap is ignored although the
    // profile lists the tower.
    if (c.otherWindow) wm->openWindows.push_back(wm->simpleWindow()->gameObject());
    f->OpenWindow();
    RunSeconds(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Window()->isShown(), std::string(c.opens) == "window");
    if (Window()->isShown()) EXPECT_EQ(Window()->calledUnitSid, kTowerSid);
    EXPECT_EQ(wm->loginNoticeWindow()->isShown(), std::string(c.opens) == "login");
    wm->CloseAllWindows();
    // The entry was pushed by hand and not by opening a window, so the list is also emptied by
    // hand before the next case.
    wm->openWindows.clear();
    RunFrames(2);
  }
}

TEST_F(MFloorsTest, ACompleteTowerSaysSoAndShowsItsLastPicture) {
  ::sky::MFloors* done = Tower(kT + 1, 30);
  ASSERT_TRUE(done);
  EXPECT_EQ(Picture(done), "mfloors_2895_4");
  done->Clicked();
  SimpleWindow* simple = wm->simpleWindow();
  ASSERT_TRUE(simple->isShown()) << "the completion message";
  EXPECT_EQ(simple->titleLabel->text(), ::sky::MFloors::kCompleteTitleKey);
  EXPECT_FALSE(Window()->isShown());
}

// ---- A friend's tower ----

TEST_F(MFloorsTest, AGuestSeesTheFriendsCountAndTapsIntoTheKickWindowOrTheFilledDialog) {
  // "restored" is the count after loading and "tapped" the count after a tap. At level 4 the
  // filled dialog comes up even with 4 kicks, far below the last need of 30, because no level is
  // left for a guest to fill.
  const struct {
    const char* what;
    int level, saved;
    const char* friendKicks;  // "" when the friend's entry has none
    int restored, tapped;
    bool kick;
  } cases[] = {
      {"the friend's count replaces the saved one", 0, 4, "2", 2, 2, true},
      {"no count on the server keeps the saved one", 1, 3, "", 3, 1, true},
      {"the level filled", 1, 0, "12", 12, 12, false},
      {"every level grown, below the last need", kT, 0, "4", 4, 4, false},
      {"complete", kT + 1, 0, "30", 30, 30, false},
  };
  // Set before the towers are made, since a tower takes the friend's count while it is being
  // restored.
  App::instance()->isFriendWorld = true;
  int placement = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json::object entry;
    // An empty text leaves "kicks" out altogether, which is not the same as a count of 0: the
    // saved count then stays.
    if (*c.friendKicks) entry["kicks"] = std::stoi(c.friendKicks);
    uc->friendJsonFile() = json::object{{"data", json::object{{"json", json::object{{"worlds", json::object{{"81",
        json::object{{"units", json::object{{std::to_string(placement), entry}}}}}}}}}}}};
    ::sky::MFloors* f = Tower(c.level, c.saved, 0, placement++);
    ASSERT_TRUE(f);
    RunFrames(2);
    EXPECT_EQ(f->capacity, c.restored);
    EXPECT_EQ(HasNotice(f), c.level <= kT) << "the hand shows over an unfinished tower";
    // Lowered by hand to show that a tap takes the larger count. With 2 on the server it becomes 2
    // again; with no count there it stays 1.
    f->capacity = 1;
    f->Clicked();
    RunFrames(1);
    EXPECT_EQ(f->capacity, c.tapped) << "a guest's tap never lowers the count below the server's";
    HoldWindow* dialog = wm->holdWindow();
    auto* guest = wm->GetTyped<MFloorsFriendWindow>(::sky::MFloors::kFriendWindowName);
    EXPECT_EQ(guest->isShown(), c.kick);
    EXPECT_EQ(dialog->isShown(), !c.kick);
    if (c.kick) EXPECT_EQ(::sky::Unit::Picked(), f) << "the window serves the tapped tower";
    if (!c.kick) EXPECT_EQ(dialog->titleWindow->text(), ::sky::MFloors::kFilledTitleKey);
    wm->CloseAllWindows();
    // The dialog is closed on its own if CloseAllWindows left it open, so the next case starts
    // with nothing shown.
    if (dialog->isShown()) dialog->CloseWindow();
    RunFrames(1);
  }
}

// ---- The owner's kicks ----

TEST_F(MFloorsTest, TheKickGoesThroughTheRequestBuilderWithItsSevenFieldsInOrder) {
  GameSettings s = GameSettings::Get();
  // The echo address sends back the body it was given, so the test can read the message exactly as
  // it left the client.
  s.serverUrl = server.url("/_debug/echo");
  GameSettings::Set(s);
  // A fixed user id makes the expected text below the same in every run.
  uc->userID = "u1";
  ::sky::MFloors* f = Tower(0, 0, 0, 17);
  ASSERT_TRUE(f);
  Stock::instance()->Add(10, 9, false);
  f->MakeKickMyself(10, 3, false);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
  // The echo is no kick reply (it has no count): nothing is taken, and it shows what was sent.
  EXPECT_EQ(Held(10), 9);
  EXPECT_EQ(f->capacity, 0);
  // The last request has the id just below curMaxID().
  auto echo = eng::json::parse(WebRequestPost::GetResult(WebRequestPost::curMaxID() - 1)->resultString());
  ASSERT_TRUE(echo);
  auto form = eng::net::parseForm(eng::json::getString(*echo, "body"));
  ASSERT_TRUE(form);
  // Compared as one string, so a change in the order of the fields fails as well as a change in
  // their values.
  EXPECT_EQ((*form)[0].second, R"({"uID":"u1","wID":"81","sID":"2895","id":"17","mID":"10","act":"mkick","ctr":"mfloors"})");
}

TEST_F(MFloorsTest, MaterialAndGemKicksArePaidOnceTheServerCountedThem) {
  ::sky::MFloors* f = Tower(1, 0);
  ASSERT_TRUE(f);
  // The server must know the tower before it counts a kick; without the push it refuses, as in the
  // "Refused" row further down.
  ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  // This is the client's copy of the server profile, which the window reads. The push above does
  // not stand in for it here.
  ServerEntry(json::object{{"kicks", 0}});
  MFloorsWindow* w = Opened(f);
  Stock::instance()->Add(10, 7, false);
  Stock::instance()->Add(5, 10, false);
  const int coins = Held(3), gems = Held(5);
  int server0 = ServerCount();
  // "count" is what the kick is called with, "wheat" what is left afterwards. Seven wheat become 4
  // and then 1, and the gem kick leaves that 1 alone and takes 2 gems.
  const struct {
    int material, count;
    bool gems;
    int wheat, gemsTaken, kicks;
  } kicks[] = {{10, 3, false, 4, 0, 1}, {10, 3, false, 1, 0, 1}, {20, 1, true, 1, 2, 3}};
  int expected = 0;
  for (const auto& k : kicks) {
    SCOPED_TRACE(k.material);
    const int gemsBefore = Held(5);
    ASSERT_NO_FATAL_FAILURE(Kick(f, k.material, k.count, k.gems));
    // The running count goes 1, 2 and 5, as the options are worth 1, 1 and 3 kicks. Against the
    // need of 12 the bar ends at 5/12.
    expected += k.kicks;
    EXPECT_EQ(Held(10), k.wheat) << "a material kick takes its \"c\"";
    EXPECT_EQ(gemsBefore - Held(5), k.gemsTaken) << "a gem kick takes the material's gem price once";
    EXPECT_EQ(f->capacity, expected);
    EXPECT_EQ(w->needCountLabel->text(), std::to_string(expected) + " flash:1382952379993 12")
        << "the window is told the new count";
    EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), expected / 12.f);
    EXPECT_TRUE(w->isShown()) << "a kick leaves the window open";
    EXPECT_EQ(ServerCount(), server0 += k.kicks) << "the server counted the option's \"k\"";
  }
  EXPECT_EQ(gems - Held(5), 2);
  // Three kicks at five coins each. The gem kick earns the bonus as well.
  EXPECT_EQ(Held(3) - coins, 15) << "the server's default bonus, five coins a kick";
  // Each kick replaces the list, so it holds the single coin icon of the last one and not three.
  EXPECT_EQ(f->lastFlyOut().size(), 1u);
}

TEST_F(MFloorsTest, TheBonusFliesOutEndingAtABAndThreeB) {
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  std::vector<std::pair<int, int>> drawn;
  // Replaces the random source with fixed answers picked by the lower bound, and notes each range
  // asked for. The start a becomes -80, the step b 150 and the height 125.
  f->random = [&](int lo, int hi) {
    drawn.emplace_back(lo, hi);
    return lo == -100 ? -80 : lo == 130 ? 150 : 125;
  };
  const int wheat = Held(10), corn = Held(11), coins = Held(3);
  f->GenerateReward({{10, 2}, {11, 1}, {3, 5}});
  EXPECT_EQ(Held(10) - wheat, 2);
  EXPECT_EQ(Held(11) - corn, 1);
  EXPECT_EQ(Held(3) - coins, 5);
  ASSERT_EQ(f->lastFlyOut().size(), 3u);
  EXPECT_EQ(f->lastFlyOut()[0], (eng::Vec3{-80, 125, 0}));
  // The icons end at a, a + b and a + 3b: -80, then -80 + 150 = 70, then -80 + 450 = 370.
  EXPECT_EQ(f->lastFlyOut()[1], (eng::Vec3{70, 125, 0}));
  EXPECT_EQ(f->lastFlyOut()[2], (eng::Vec3{370, 125, 0}));
  EXPECT_EQ(drawn[0], (std::pair{-100, -51}));
  EXPECT_EQ(drawn[1], (std::pair{130, 249}));
  EXPECT_EQ(drawn[2], (std::pair{120, 179}));
  // The positions of the earlier bonus must be cleared even when there is nothing to show.
  f->GenerateReward({});
  EXPECT_TRUE(f->lastFlyOut().empty()) << "an empty bonus shows no icons";
}

TEST_F(MFloorsTest, TheBonusTableTakesOnePositiveCountForEachKnownItem) {
  // The count is the inner key and not its value: {"11": {"5": 1}} means five of item 11. A bad
  // item is dropped and the rest kept, but two counts for one item make the whole table
  // unreadable, shown as nullopt.
  const struct {
    const char* what;
    const char* bonus;
    std::optional<std::vector<std::pair<int, int>>> table;
    const char* logged;
  } cases[] = {
      {"none", "null", std::vector<std::pair<int, int>>{}, nullptr},
      {"empty", "{}", std::vector<std::pair<int, int>>{}, nullptr},
      {"in the reply's order", R"({"11": {"5": 1}, "3": {"10": 1}})", std::vector<std::pair<int, int>>{{11, 5}, {3, 10}},
       nullptr},
      {"a negative count", R"({"11": {"-5": 1}, "3": {"2": 1}})", std::vector<std::pair<int, int>>{{3, 2}},
       "bonus item 11 has no positive count"},
      {"a count that is no number", R"({"10": {"many": 1}})", std::vector<std::pair<int, int>>{},
       "bonus item 10 has no positive count"},
      {"an item the configuration lacks", R"({"999": {"1": 1}, "3": {"1": 1}})", std::vector<std::pair<int, int>>{{3, 1}},
       "bonus item 999 is not in the configuration"},
      {"two counts for one item", R"({"3": {"1": 1}, "11": {"2": 1, "3": 1}})", std::nullopt, "bonus item 11 has 2 counts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json::value bonus = json::parse(c.bonus);
    // An empty table and nullopt are different results: the first is a valid bonus of nothing, the
    // second one that could not be read.
    EXPECT_EQ(ReadKickBonus(&bonus, "test kick"), c.table);
    if (c.logged) EXPECT_TRUE(Logged(std::string("test kick: ") + c.logged));
  }
}

// A failed, held, refused or unreadable kick: nothing taken, the count kept, no bonus.
struct Failure {
  // Becomes part of the generated test's name, so only letters, digits and underscores are
  // allowed.
  const char* name;
  // Replaces the fixture's arguments and adds nothing to them.
  std::vector<std::string> serverArgs;
  bool pushed;        // the server knows the tower
  const char* bonus;  // the server's scripted bonus
  bool counted;       // the reply's count is applied all the same
};

class MFloorsFailures : public MFloorsTest, public ::testing::WithParamInterface<Failure> {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which uses both values to start the server. The assignment drops
    // the default hold on mkick, so each row brings its own delay for Kick to see the wait window.
    serverArgs = GetParam().serverArgs;
    bonus = GetParam().bonus;
    MFloorsTest::SetUp();
  }
};

TEST_P(MFloorsFailures, NothingIsTakenAndNoBonusFlies) {
  ::sky::MFloors* f = Tower(0, 2);
  ASSERT_TRUE(f);
  if (GetParam().pushed) ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  // Enough wheat for two kicks of 3, so a shortage cannot be the reason why nothing is taken.
  Stock::instance()->Add(10, 6, false);
  const int coins = Held(3);
  ASSERT_NO_FATAL_FAILURE(Kick(f, 10, 3, false));
  EXPECT_EQ(Held(3), coins) << "no bonus";
  EXPECT_TRUE(f->lastFlyOut().empty());
  if (GetParam().counted) {
    // The server's reply says 1 and replaces the local 2, so the count is taken over and not added
    // up. The price of 3 is paid out of 6 wheat although the bonus is lost.
    EXPECT_EQ(f->capacity, 1) << "the count of a reply whose bonus cannot be read";
    EXPECT_EQ(Held(10), 3);
  } else {
    EXPECT_EQ(f->capacity, 2);
    EXPECT_EQ(Held(10), 6) << "a kick the server did not count costs nothing";
  }
}

// "Error" holds its answer for 200 ms before failing, so the wait window can be seen. "Refused"
// comes from a tower that was never pushed. The last row is a good kick whose bonus alone cannot
// be read.
INSTANTIATE_TEST_SUITE_P(
    Replies, MFloorsFailures,
    ::testing::Values(Failure{"Error", {"--stall-ms", "200", "--stall-route", "mfloors/mkick", "--fail-route", "mfloors/*"},
                              true, "", false},
                      Failure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "mfloors/*"}, true, "", false},
                      Failure{"Refused", HoldReplies("mfloors/mkick"), false, "", false},
                      Failure{"TwoCountKeysForOneItem", HoldReplies("mfloors/mkick"), true, R"({"3": {"5": 1, "6": 1}})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The window ----

class MFloorsWindowTest : public MFloorsTest {
 protected:
  // The tower's kick options in the configuration the window reads.
  static void Options(const char* mkicks) {
    // Changes the loaded configuration in place. It has to be called before Opened, because the
    // window makes its items from these options when it is filled.
    App::jsonData().as_object()["storage"].as_object()[kTowerSid].as_object()["mkicks"] = json::parse(mkicks);
  }
  // Also asks the parents: a button that is active inside a hidden panel is not shown. A null
  // pointer counts as not shown.
  static bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(eng::ui::Label* l) { return l && l->gameObject()->activeInHierarchy(); }
  // Null when the window has no item for that material.
  static MFloorsMaterialItem* Item(MFloorsWindow* w, int sid) {
    for (MFloorsMaterialItem* i : w->MaterialItems())
      if (i->sid == sid) return i;
    return nullptr;
  }
};

TEST_F(MFloorsWindowTest, TheLevelItsCountAndTheButtonThatFits) {
  // The larger of the local and the server's count decides. Case one has 2 and 1 against a need of
  // 5, so 3 are left. In case two 9 on the server gives 5 - 9 = -4, while the label stops at 5.
  // The level text counts from one and includes the final step, hence "1/5" for level 0.
  const struct {
    const char* what;
    int level, capacity;
    const char* server;
    const char* count;
    const char* levelText;
    bool notReady, build, finalReward, materials;
    int left;
  } cases[] = {
      {"the first level, kicks missing", 0, 2, R"({"kicks": 1})", "2 flash:1382952379993 5", "1/5", true, false, false,
       true, 3},
      {"a server count above the need", 0, 0, R"({"kicks": 9})", "5 flash:1382952379993 5", "1/5", false, true, false,
       true, -4},
      {"the second level counts on", 1, 7, R"({})", "7 flash:1382952379993 12", "2/5", true, false, false, true, 5},
      {"the final step", kT, 30, R"({"kicks": 30})", "30 flash:1382952379993 30", "5/5", false, false, true, false, 0},
  };
  int placement = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServerEntry(json::parse(c.server), placement);
    ::sky::MFloors* f = Tower(c.level, c.capacity, 0, placement++);
    ASSERT_TRUE(f);
    MFloorsWindow* w = Opened(f);
    EXPECT_EQ(w->needCountLabel->text(), c.count);
    EXPECT_EQ(w->levelLabel->text(), std::string("flash:1382952380233 ") + c.levelText);
    EXPECT_EQ(Shown(w->notReadyPanel.get()), c.notReady);
    EXPECT_EQ(Shown(w->buildButton.get()), c.build);
    EXPECT_EQ(Shown(w->finalRewardButton.get()), c.finalReward);
    EXPECT_EQ(Shown(w->bButton.get()), c.materials);
    // At the final step no kicks are missing to be counted, so the value is not checked there.
    if (!c.finalReward) EXPECT_EQ(w->kicksLeft, c.left);
    if (c.notReady) EXPECT_EQ(w->buyButtonCountLabel->text(), std::to_string(c.left)) << "one gem a kick";
    EXPECT_EQ(w->titleLabel->text(), "Material tower");
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(MFloorsWindowTest, TheFriendsWhoKickedAreListedWithoutTheBuiltInFriend) {
  // All nine are known as playing friends, so the number of listed items depends only on the
  // guests in each case.
  PlayingFriends(friends, {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"});
  // The description and the invite button hang on the full guest list, the items on the list
  // without "1". With only "1" there are thus no items and no description either. Scrolling starts
  // at the ninth friend.
  const struct {
    const char* what;
    std::vector<std::string> guests;
    std::size_t listed;
    bool description, scrolls;
  } cases[] = {
      {"nobody kicked", {}, 0, true, false},
      {"only the built-in friend", {"1"}, 0, false, false},
      {"two friends and the built-in one", {"1", "u1", "u2"}, 2, false, false},
      {"eight", {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"}, 8, false, false},
      {"nine", {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"}, 9, false, true},
  };
  ::sky::MFloors* f = Tower(0, 1);
  ASSERT_TRUE(f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json::object guests;
    for (const std::string& g : c.guests) guests[g] = 1;
    ServerEntry(json::object{{"kicks", 1}, {"guests", guests}});
    MFloorsWindow* w = Opened(f);
    std::size_t items = 0;
    for (eng::GameObject* child : w->grid->children())
      if (child->GetComponent<FloorsFriendItem>()) ++items;
    EXPECT_EQ(items, c.listed);
    EXPECT_EQ(Shown(w->descriptionLabel), c.description);
    EXPECT_EQ(Shown(w->inviteButton.get()), c.description);
    EXPECT_EQ(w->scrolls(), c.scrolls);
    // The built-in friend is missing from the window's own list too, not just from the items
    // drawn.
    EXPECT_EQ(std::count(w->guests.begin(), w->guests.end(), "1"), 0);
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(MFloorsWindowTest, TheWindowWidensWithTheKindsOfMaterial) {
  // One item for each entry of "mkicks". The width and the clip grow with their number, while the
  // height and the clip's centre stay the same.
  const struct {
    const char* mkicks;
    std::size_t items;
    float width, clip;
  } cases[] = {
      {R"({"10": {"t": "1", "c": "3", "k": "1"}, "20": {"t": "2", "c": "1", "k": "3"}})", 2, 612, 366},
      {R"({"10": {"t": "1", "c": "3", "k": "1"}, "11": {"t": "1", "c": "2", "k": "2"}, "20": {"t": "2", "c": "1", "k": "3"}})",
       3, 715, 554},
      {R"({"10": {"t": "1", "c": "3", "k": "1"}, "11": {"t": "1", "c": "2", "k": "2"}, "12": {"t": "1", "c": "1", "k": "1"},
          "21": {"t": "1", "c": "1", "k": "1"}, "20": {"t": "2", "c": "1", "k": "3"}})", 5, 900, 759},
  };
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  ServerEntry(json::object{{"kicks", 0}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    // Has to come before Opened, which builds the items from the options. Each case closes the
    // window so that the next one fills it anew.
    Options(c.mkicks);
    MFloorsWindow* w = Opened(f);
    EXPECT_EQ(w->MaterialItems().size(), c.items);
    EXPECT_EQ(w->backSprite->width(), c.width);
    EXPECT_EQ(w->backSprite->height(), 667);
    auto* panel = w->scrollView->gameObject()->GetComponent<eng::ui::Panel>();
    EXPECT_EQ(panel->clipSize, (eng::Vec2{c.clip, 188}));
    EXPECT_EQ(panel->clipCenter, (eng::Vec2{-1, -28}));
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(MFloorsWindowTest, AMaterialFallingShortGreysItsButtonAndTheGemKickOpensTheBankWhenShort) {
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  ServerEntry(json::object{{"kicks", 0}});
  // Four wheat cover one kick of 3, and all gems are taken away, so the gem kick cannot be paid.
  Stock::instance()->Add(10, 4, false);
  Stock::instance()->Take(5, Held(5));
  MFloorsWindow* w = Opened(f);
  MFloorsMaterialItem* wheat = Item(w, 10);
  MFloorsMaterialItem* gems = Item(w, 20);
  ASSERT_TRUE(wheat && gems);
  EXPECT_EQ(wheat->title->text(), "Wheat +1");
  EXPECT_EQ(wheat->countLabel->text(), "x4");
  EXPECT_EQ(wheat->decorateButtonBack->spriteName(), "YellowBttn50");
  EXPECT_TRUE(wheat->KickTakesTaps());
  EXPECT_FALSE(Shown(wheat->searchButton.get()));
  EXPECT_EQ(gems->buttonCount->text(), "2") << "the gem price of the material";
  EXPECT_EQ(gems->rubiesButtonBack->spriteName(), "GreenBttn50");
  Stock::instance()->Take(10, 2);  // two left, three a kick
  // Checked without running a frame: the item must follow the stock within the Take call.
  EXPECT_EQ(wheat->countLabel->text(), "x2");
  EXPECT_EQ(wheat->decorateButtonBack->spriteName(), "GreyBttn50");
  EXPECT_FALSE(wheat->KickTakesTaps());
  EXPECT_TRUE(Shown(wheat->searchButton.get()));
  // Compared again at the end, which shows that neither the grey wheat kick nor the unpaid gem
  // kick reached the server.
  const std::size_t kicks = server.requestsReceived("mfloors", "mkick");
  wheat->KickButton();
  EXPECT_FALSE(Waiting()) << "a greyed kick sends nothing";
  // A gem kick is not greyed for lack of gems. Its button has to stay live, because pressing it is
  // what leads to the bank.
  EXPECT_EQ(gems->rubiesButtonBack->spriteName(), "GreenBttn50") << "the gem kick stays green without gems";
  EXPECT_TRUE(gems->KickTakesTaps());
  // A static value that could still hold "Gems" from earlier, which would let the check below pass
  // without the bank opening.
  BankWindowSpecial::lastCurrency.clear();
  gems->KickButton();
  RunSeconds(0.5);
  EXPECT_FALSE(w->isShown()) << "the windows close before the bank";
  EXPECT_EQ(BankWindowSpecial::lastCurrency, "Gems") << "the bank on its gems";
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(server.requestsReceived("mfloors", "mkick"), kicks);
}

TEST_F(MFloorsWindowTest, BoughtKicksCostTheMissingOnesAndGrowingAndTheFinalRewardPay) {
  ::sky::MFloors* f = Tower(0, 2);
  ASSERT_TRUE(f);
  // Makes the tower known to the server, which otherwise refuses both the purchase and the growth.
  ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  ServerEntry(json::object{{"kicks", 2}});
  Stock::instance()->Add(5, 10, false);
  const int gems = Held(5);
  MFloorsWindow* w = Opened(f);
  // Five needed less two counted.
  ASSERT_EQ(w->kicksLeft, 3);
  w->BuyKicks();
  std::vector<std::string> keys;
  // Collects the keys in the order they were put in, so the comparison covers the order too.
  for (const auto& [k, v] : w->request) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID"}));
  EXPECT_EQ(*w->request.Find("ctr"), "mfloors");
  EXPECT_EQ(*w->request.Find("act"), "boost");
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  EXPECT_EQ(gems - Held(5), 3) << "one gem a missing kick";
  EXPECT_EQ(f->capacity, 5);
  // The new count must also reach the stored record, or the bought kicks would be missing from
  // what is saved.
  EXPECT_EQ(uc->currentUnitChanges.Find("9")->capacity, 5);
  EXPECT_EQ(w->needCountLabel->text(), "Kicks 5 flash:1382952379993 5");
  EXPECT_TRUE(Shown(w->buildButton.get()));
  EXPECT_FALSE(Shown(w->notReadyPanel.get())) << "the same kicks cannot be bought twice";
  EXPECT_TRUE(w->isShown());

  const int coins = Held(3);
  // Possible only now that the count has reached 5. The treasure is m1, worth 100 coins.
  w->Build();
  EXPECT_EQ(*w->request.Find("act"), "grow");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }));
  EXPECT_FALSE(w->isShown()) << "growing closes the window";
  EXPECT_EQ(f->unitLevel, 1);
  EXPECT_EQ(Held(3) - coins, 100) << "the first level's treasure";

  // The final step pays the tower's treasure without a message.
  ::sky::MFloors* done = Tower(kT, 30, 0, 12);
  ASSERT_TRUE(done);
  // ServerEntry drops the first tower's entry. That does no harm here, as the first tower is
  // finished with.
  ServerEntry(json::object{{"kicks", 30}}, 12);
  MFloorsWindow* last = Opened(done);
  const std::size_t grows = server.requestsReceived("mfloors", "grow");
  const int held = Held(5);
  ASSERT_TRUE(Shown(last->finalRewardButton.get()));
  // The final reward is paid by the client alone: 7 gems from mfin, and the level goes from 4 to
  // 5.
  last->GetFinalReward();
  RunFrames(2);
  EXPECT_FALSE(last->isShown());
  EXPECT_EQ(Held(5) - held, 7) << "the final treasure";
  EXPECT_EQ(done->unitLevel, kT + 1);
  // Gives a message time to arrive before the number of "grow" requests is compared.
  RunSeconds(0.5);
  EXPECT_EQ(server.requestsReceived("mfloors", "grow"), grows) << "no message";
}

TEST_F(MFloorsWindowTest, TheHelpPostWhenLoggedInAndTheLoginNoticeWhenNot) {
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  ServerEntry(json::object{{"kicks", 0}});
  MFloorsWindow* w = Opened(f);
  // The login state is set on the local social platform, which also keeps the posts, so nothing is
  // published by the test.
  eng::Platform::LocalSocial()->SetLoggedIn(false);
  w->FBHelpButtonPress();
  EXPECT_TRUE(wm->loginNoticeWindow()->isShown());
  wm->loginNoticeWindow()->CloseWindow();
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  // Counted before the press, so posts already in the list do not matter.
  const std::size_t posts = eng::Platform::LocalSocial()->Posts().size();
  w->FBHelpButtonPress();
  ASSERT_EQ(eng::Platform::LocalSocial()->Posts().size(), posts + 1);
  const auto& post = eng::Platform::LocalSocial()->Posts().back();
  EXPECT_EQ(post.message, "Friends, I need your help, I almost completedMaterial tower! Join the game \"Brimvale\", "
                          "wonderful adventures are waiting for us!");
  EXPECT_EQ(post.link, SocialNetworking::PLAY_MARKET());
  EXPECT_EQ(post.photo, "");
}

// A failed, held or refused "boost" or "grow": nothing taken or paid, the window stays.
class MFloorsWindowFailures : public MFloorsWindowTest, public ::testing::WithParamInterface<Failure> {
 protected:
  void SetUp() override {
    // Replaces the default hold on mkick, which these tests do not need because they send only
    // "boost" and "grow".
    serverArgs = GetParam().serverArgs;
    MFloorsWindowTest::SetUp();
  }
};

TEST_P(MFloorsWindowFailures, NothingIsTakenOrPaidAndTheWindowStays) {
  ::sky::MFloors* f = Tower(0, 2);
  ASSERT_TRUE(f);
  if (GetParam().pushed) ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  // Two kicks of five on the client, so the window offers the missing three even when the server
  // does not know the tower.
  ServerEntry(json::object{{"kicks", 2}});
  Stock::instance()->Add(5, 10, false);
  const int gems = Held(5);
  MFloorsWindow* w = Opened(f);
  w->BuyKicks();
  // Here the wait ends by itself after a failure, so the test can go on to the next message in the
  // same window.
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 15));
  EXPECT_EQ(Held(5), gems);
  EXPECT_EQ(f->capacity, 2);
  EXPECT_TRUE(Shown(w->notReadyPanel.get()));
  EXPECT_TRUE(w->isShown());
  const int coins = Held(3);
  // The build button is not on offer with kicks still missing, so the handler is called directly
  // to send a "grow" that must fail.
  w->Build();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 15));
  EXPECT_EQ(f->unitLevel, 0);
  EXPECT_EQ(Held(3), coins);
  EXPECT_TRUE(w->isShown());
}

// The wildcard covers both messages the test sends. A hold of 1500 ms is past the fixture's stall
// limit of 500 ms.
INSTANTIATE_TEST_SUITE_P(
    Replies, MFloorsWindowFailures,
    ::testing::Values(Failure{"Error", {"--fail-route", "mfloors/*"}, true, "", false},
                      Failure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "mfloors/*"}, true, "", false},
                      Failure{"Refused", {}, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures ----

class MFloorsPictures : public MFloorsWindowTest {
 protected:
  void SetUp() override {
    MFloorsWindowTest::SetUp();
    SetUpPictures();
    // Names the pictures for friends without a photo and for photos still loading, which the
    // friend items can then show in the frame.
    auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
    pictures->defaultFBSprite = "FriendFbAvatar";
    pictures->downloadingSprite = "FriendPhotoDownloading";
  }
};

TEST_F(MFloorsPictures, TheWindowWithThreeKindsOfMaterialAndTwoFriends) {
  PlayingFriends(friends, {"u1", "u2"});
  // Guest "1" is in the list on purpose: the picture must show two friends and not three.
  ServerEntry(json::object{{"kicks", 3}, {"guests", json::object{{"1", 1}, {"u1", 1}, {"u2", 1}}}});
  // Five wheat cover a kick of 3, so the wheat option is drawn live.
  Stock::instance()->Add(10, 5, false);
  ::sky::MFloors* f = Tower(0, 3);
  ASSERT_TRUE(f);
  Opened(f);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("mfloors_window_three_kinds", 720, 1280);
}

TEST_F(MFloorsPictures, TheFinalStep) {
  ServerEntry(json::object{{"kicks", 30}});
  ::sky::MFloors* f = Tower(kT, 30);
  ASSERT_TRUE(f);
  Opened(f);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("mfloors_window_final", 720, 1280);
}

TEST_F(MFloorsPictures, TheTowerAtTwoStagesWithItsHandBubble) {
  ::sky::MFloors* low = Tower(1, 6, 0, 9, {2, 4});
  ::sky::MFloors* high = Tower(3, 22, 0, 10, {6, 2});
  // Six of 12 and 22 of 30 kicks: neither level is filled, and both towers are unfinished, so each
  // must carry its hand.
  ASSERT_TRUE(low && high);
  RunSeconds(1);
  // Checked before the frame is compared, so a missing hand is reported as such and not only as a
  // different picture.
  ASSERT_TRUE(HasNotice(low) && HasNotice(high));
  const eng::Vec3 between = (low->gameObject()->position() + high->gameObject()->position()) * 0.5f;
  // Centres the camera on the midpoint of the two towers, slightly raised and set back along z, so
  // that both stand in the frame.
  eng::Camera::main()->gameObject()->setPosition(between + eng::Vec3{0, 0.6f, -10});
  RunSeconds(1);
  ExpectFrameMatchesGolden("mfloors_tower_two_stages", 720, 1280);
}

}  // namespace sky::test::mfloors_cases
