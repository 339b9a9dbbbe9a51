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
#include "periphery/login_notice_window.h"
#include "shop/construct_confirm.h"
#include "social/social_networking.h"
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
void RegisterKickBuildingComponents();
}

namespace sky::test::mfloors_cases {

namespace json = boost::json;

constexpr const char* kTowerSid = "2895";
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
  storage["20"].as_object()["price"] = json::object{{"5", "2"}};
  storage["11"].as_object()["collection"] = "corn_collection";
  json::object treasures;
  for (const auto& [id, item, count] :
       {std::tuple{"m1", "3", "100"}, {"m2", "3", "200"}, {"m3", "3", "300"}, {"m4", "11", "4"}, {"mfin", "5", "7"}})
    treasures[id] = json::object{{id, json::object{{"item", json::array{item}}, {"count", json::array{count}},
                                                   {"probability", json::array{"100"}}, {"try", json::array{"1"}}}}};
  config.as_object()["treasures"] = treasures;
  return json::serialize(config);
}

std::string TowerTreasures() {
  json::object all;
  for (const auto& [id, item, count] :
       {std::tuple{"m1", "3", "100"}, {"m2", "3", "200"}, {"m3", "3", "300"}, {"m4", "11", "4"}, {"mfin", "5", "7"}})
    all[id] = json::array{json::object{{"dataId", id}, {"item", json::array{item}}, {"count", json::array{count}},
                                       {"probability", json::array{"100"}}, {"trys", json::array{"1"}},
                                       {"additionalItems", json::array()}, {"additionalItemsCount", json::array()}}};
  return json::serialize(json::object{{"treasures", all}});
}

json::value TowerTemplate() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2895.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class MFloorsTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    eng::Resources::AddText("dataJSON/game", TowerConfig());
    eng::Resources::AddText(Treasures::kAssetPath, TowerTreasures());
    dir_ = std::filesystem::temp_directory_path() / ("mfloors_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "config.json") << TowerConfig();
    if (!bonus.empty()) std::ofstream(dir_ / "mkick_bonus.json") << bonus;
    std::vector<std::string> args = {"--time", std::to_string(kT0), "--config", (dir_ / "config.json").string(),
                                     "--data", dir_.string()};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = s.webServerUrl = server.url("/");
    s.stallLimit = std::chrono::milliseconds(500);
    GameSettings::Set(s);
    NetworkManager::SetQuickCheckOverride([] { return true; });
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"WaitToLoadWindow", "NoInternetWindow", "HoldWindow", "LoginNoticeWindow"});
    for (const char* name : {::sky::MFloors::kWindowName, ::sky::MFloors::kFriendWindowName}) AddBareWindow(name);
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    SetNow(kT0);
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride(nullptr);
    WebRequestPost::Shutdown();
    server.stop();
    std::filesystem::remove_all(dir_);
    GameSettings::ResetToDefaults();
    TradeTest::TearDown();
  }
  // The window NAME as a bare window of its kind, so the tower can show it.
  void AddBareWindow(const char* name) {
    eng::GameObject* go = eng::GameObject::Create(name, wm->rootToParent.get());
    go->SetActive(false);
    ::sky::Window* w = nullptr;
    if (std::string(name) == ::sky::MFloors::kWindowName)
      w = go->AddComponent<MFloorsWindow>();
    else
      w = go->AddComponent<MFloorsFriendWindow>();
    wm->windowsInRoot[name] = w;
  }
  static bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  // The tower from its template, restored at LEVEL with CAPACITY kicks; picked.
  ::sky::MFloors* Tower(int level, int capacity, int upgrade = 0, int placement = 9, eng::Vec2 cell = {3, 3}) {
    eng::GameObject* go = eng::Instantiate(TowerTemplate(), eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    const UnitData record(kTowerSid, placement, int(cell.x), int(cell.y), 1, level, upgrade, 0, {"0"}, capacity,
                          "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    uc->id = std::max(uc->id, placement);
    RunSeconds(0.5);
    ::sky::MFloors* f = go->GetComponentInChildren<::sky::MFloors>();
    Pick(f);
    return f;
  }
  // The tower's entry of the own profile as if read back.
  void ServerEntry(const json::value& entry, int placement = 9) {
    uc->serverUserJsonFile() = json::object{{"worlds", json::object{{"81", json::object{{"units", json::object{
                                                                                 {std::to_string(placement), entry}}}}}}}};
  }
  // The tower's record pushed as SyncUnit pushes it, so the server knows its level.
  void PushRecord(::sky::MFloors* f) {
    f->SaveUnit();
    const std::size_t before = server.requestsReceived("sync", "push");
    sn->SyncUnit(std::to_string(f->replace()->id));
    ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > before && WebRequestPost::InFlight() == 0; }));
  }
  // The owner's kick with the option of MATERIAL, waited for.
  void Kick(::sky::MFloors* f, int material, int count, bool gems) {
    f->MakeKickMyself(material, count, gems);
    EXPECT_TRUE(Waiting());
    ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
    RunFrames(2);
  }
  MFloorsWindow* Window() { return wm->GetTyped<MFloorsWindow>(::sky::MFloors::kWindowName); }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  static bool HasNotice(const ::sky::MFloors* f) {
    for (eng::GameObject* c : f->gameObject()->children())
      if (c->GetComponent<NotificationSample>()) return true;
    return false;
  }
  static std::string Picture(const ::sky::MFloors* f) { return f->sprite() ? f->sprite()->sprite : std::string(); }
  int ServerCount(int placement = 9) {
    const json::value profile = json::parse(
        testsupport::postAndWait(client, server.url("/"), testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"},
                                                                                   {"uID", uc->userID}})).text);
    const json::value* kicks =
        eng::json::path(profile, {"data", "json", "worlds", "81", "units", std::to_string(placement), "kicks"});
    return kicks ? static_cast<int>(kicks->to_number<std::int64_t>()) : 0;
  }

  std::vector<std::string> serverArgs;
  std::string bonus;  // the server's scripted kick bonus; its default when empty
  std::filesystem::path dir_;
  testsupport::DevServerProcess server;
  eng::net::HttpClient client;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
};

// ---- The scale and the pictures ----

TEST_F(MFloorsTest, FourGrowsAndTheFinalStepPayTheirTreasuresAndTheCountRunsOn) {
  ::sky::MFloors* f = Tower(0, 30);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->type, "mfloors");
  EXPECT_EQ(f->maxLevel, kT);
  EXPECT_EQ(f->stages.size(), 5u);
  EXPECT_EQ(Picture(f), "mfloors_2895_0");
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
    EXPECT_EQ(Picture(f), "mfloors_2895_" + std::to_string(std::min(level, kT)));
  }
  EXPECT_EQ(f->unitLevel, kT + 1);
  RunFrames(2);
  EXPECT_FALSE(HasNotice(f)) << "a complete tower has no hand bubble";
  f->GetReward();
  EXPECT_EQ(f->unitLevel, kT + 1) << "a complete tower pays nothing more";
}

TEST_F(MFloorsTest, TheBubbleOfAGrownLevelShowsTheLastRolledItemOrItsCollection) {
  ::sky::MFloors* f = Tower(3, 30);  // m4 rolls corn, whose "collection" names its picture
  ASSERT_TRUE(f);
  ServerEntry(json::object{{"kicks", 30}, {"guests", json::object{{"u1", 1}}}});
  std::string shown;
  f->GetReward();
  for (eng::GameObject* c : f->gameObject()->children())
    if (c->GetComponentInChildren<BonusItem>(true))
      if (auto* r = c->GetComponentInChildren<SpriteRenderer>(true)) shown = r->sprite;
  EXPECT_EQ(shown, "corn_collection");
  EXPECT_TRUE(uc->serverUserJsonFile().at("worlds").at("81").at("units").at("9").at("guests").as_object().empty())
      << "the friends of the grown level are no longer listed";
}

TEST_F(MFloorsTest, APictureCountOtherThanTheLevelsIsLoggedAndALevelPastThePicturesShowsTheLast) {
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
  EXPECT_TRUE(Logged("MFloors 2895: 3 stage pictures for 5 levels"));
  EXPECT_EQ(Picture(f), "c");
}

// ---- Construction and the owner's taps ----

TEST_F(MFloorsTest, AConstructionRunsItsCycleAndItsCollectIsPushed) {
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  f->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(f->cantClick);
  EXPECT_EQ(f->attachedFurry.size(), 1u);
  EXPECT_EQ(f->startTime(), kT0);
  ASSERT_TRUE(f->gameObject()->GetComponentInChildren<ConstructConfirm>(true));
  SetNow(kT0 + 61);
  RunSeconds(61);
  ASSERT_TRUE(f->needCollect);
  EXPECT_TRUE(f->attachedFurry.empty());
  const std::size_t pushes = server.requestsReceived("sync", "push");
  f->Clicked();  // the bubble takes the tap
  RunSeconds(1);
  EXPECT_EQ(f->unitLevel, 1);
  EXPECT_FALSE(f->needCollect);
  EXPECT_EQ(f->upgrade, 0);
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > pushes; })) << "the level is pushed";

  // A construction whose finish passed while away completes at the first frame.
  ::sky::MFloors* late = Tower(0, 0, kT0 - 30, 11);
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
    if (c.otherWindow) wm->openWindows.push_back(wm->simpleWindow()->gameObject());
    f->OpenWindow();
    RunSeconds(1);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Window()->isShown(), std::string(c.opens) == "window");
    if (Window()->isShown()) EXPECT_EQ(Window()->calledUnitSid, kTowerSid);
    EXPECT_EQ(wm->loginNoticeWindow()->isShown(), std::string(c.opens) == "login");
    wm->CloseAllWindows();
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
  App::instance()->isFriendWorld = true;
  int placement = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json::object entry;
    if (*c.friendKicks) entry["kicks"] = std::stoi(c.friendKicks);
    uc->friendJsonFile() = json::object{{"data", json::object{{"json", json::object{{"worlds", json::object{{"81",
        json::object{{"units", json::object{{std::to_string(placement), entry}}}}}}}}}}}};
    ::sky::MFloors* f = Tower(c.level, c.saved, 0, placement++);
    ASSERT_TRUE(f);
    RunFrames(2);
    EXPECT_EQ(f->capacity, c.restored);
    EXPECT_EQ(HasNotice(f), c.level <= kT) << "the hand shows over an unfinished tower";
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
    if (dialog->isShown()) dialog->CloseWindow();
    RunFrames(1);
  }
}

// ---- The owner's kicks ----

TEST_F(MFloorsTest, TheKickGoesThroughTheRequestBuilderWithItsSevenFieldsInOrder) {
  GameSettings s = GameSettings::Get();
  s.serverUrl = server.url("/_debug/echo");
  GameSettings::Set(s);
  uc->userID = "u1";
  ::sky::MFloors* f = Tower(0, 0, 0, 17);
  ASSERT_TRUE(f);
  Stock::instance()->Add(10, 9, false);
  Kick(f, 10, 3, false);
  // The echo is no kick reply (it has no count): nothing is taken, and it shows what was sent.
  EXPECT_EQ(Held(10), 9);
  EXPECT_EQ(f->capacity, 0);
  auto echo = eng::json::parse(WebRequestPost::GetResult(WebRequestPost::curMaxID() - 1)->resultString());
  ASSERT_TRUE(echo);
  auto form = eng::net::parseForm(eng::json::getString(*echo, "body"));
  ASSERT_TRUE(form);
  EXPECT_EQ((*form)[0].second, R"({"uID":"u1","wID":"81","sID":"2895","id":"17","mID":"10","act":"mkick","ctr":"mfloors"})");
}

TEST_F(MFloorsTest, MaterialAndGemKicksArePaidOnceTheServerCountedThem) {
  ::sky::MFloors* f = Tower(1, 0);
  ASSERT_TRUE(f);
  ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  Stock::instance()->Add(10, 7, false);
  Stock::instance()->Add(5, 10, false);
  const int coins = Held(3), gems = Held(5);
  int server0 = ServerCount();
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
    expected += k.kicks;
    EXPECT_EQ(Held(10), k.wheat) << "a material kick takes its \"c\"";
    EXPECT_EQ(gemsBefore - Held(5), k.gemsTaken) << "a gem kick takes the material's gem price once";
    EXPECT_EQ(f->capacity, expected);
    EXPECT_EQ(Window()->shownKicks, expected) << "the window is told the new count";
    EXPECT_EQ(ServerCount(), server0 += k.kicks) << "the server counted the option's \"k\"";
  }
  EXPECT_EQ(gems - Held(5), 2);
  EXPECT_EQ(Held(3) - coins, 15) << "the server's default bonus, five coins a kick";
  EXPECT_EQ(f->lastFlyOut().size(), 1u);
}

TEST_F(MFloorsTest, TheBonusFliesOutEndingAtABAndThreeB) {
  ::sky::MFloors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  std::vector<std::pair<int, int>> drawn;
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
  EXPECT_EQ(f->lastFlyOut()[1], (eng::Vec3{70, 125, 0}));
  EXPECT_EQ(f->lastFlyOut()[2], (eng::Vec3{370, 125, 0}));
  EXPECT_EQ(drawn[0], (std::pair{-100, -51}));
  EXPECT_EQ(drawn[1], (std::pair{130, 249}));
  EXPECT_EQ(drawn[2], (std::pair{120, 179}));
  f->GenerateReward({});
  EXPECT_TRUE(f->lastFlyOut().empty()) << "an empty bonus shows no icons";
}

TEST_F(MFloorsTest, TheBonusTableTakesOnePositiveCountForEachKnownItem) {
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
    EXPECT_EQ(ReadKickBonus(&bonus, "test kick"), c.table);
    if (c.logged) EXPECT_TRUE(Logged(std::string("test kick: ") + c.logged));
  }
}

// A failed, held, refused or unreadable kick: nothing taken, the count kept, no bonus.
struct Failure {
  const char* name;
  std::vector<std::string> serverArgs;
  bool pushed;        // the server knows the tower
  const char* bonus;  // the server's scripted bonus
  bool counted;       // the reply's count is applied all the same
};

class MFloorsFailures : public MFloorsTest, public ::testing::WithParamInterface<Failure> {
 protected:
  void SetUp() override {
    serverArgs = GetParam().serverArgs;
    bonus = GetParam().bonus;
    MFloorsTest::SetUp();
  }
};

TEST_P(MFloorsFailures, NothingIsTakenAndNoBonusFlies) {
  ::sky::MFloors* f = Tower(0, 2);
  ASSERT_TRUE(f);
  if (GetParam().pushed) ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  Stock::instance()->Add(10, 6, false);
  const int coins = Held(3);
  ASSERT_NO_FATAL_FAILURE(Kick(f, 10, 3, false));
  EXPECT_EQ(Held(3), coins) << "no bonus";
  EXPECT_TRUE(f->lastFlyOut().empty());
  if (GetParam().counted) {
    EXPECT_EQ(f->capacity, 1) << "the count of a reply whose bonus cannot be read";
    EXPECT_EQ(Held(10), 3);
  } else {
    EXPECT_EQ(f->capacity, 2);
    EXPECT_EQ(Held(10), 6) << "a kick the server did not count costs nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MFloorsFailures,
    ::testing::Values(Failure{"Error", {"--fail-route", "mfloors/*"}, true, "", false},
                      Failure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "mfloors/*"}, true, "", false},
                      Failure{"Refused", {}, false, "", false},
                      Failure{"TwoCountKeysForOneItem", {}, true, R"({"3": {"5": 1, "6": 1}})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures ----

class MFloorsPictures : public MFloorsTest {
 protected:
  void SetUp() override {
    MFloorsTest::SetUp();
    SetUpPictures();
  }
};

TEST_F(MFloorsPictures, TheTowerAtTwoStagesWithItsHandBubble) {
  ::sky::MFloors* low = Tower(1, 6, 0, 9, {2, 4});
  ::sky::MFloors* high = Tower(3, 22, 0, 10, {6, 2});
  ASSERT_TRUE(low && high);
  RunSeconds(1);
  ASSERT_TRUE(HasNotice(low) && HasNotice(high));
  const eng::Vec3 between = (low->gameObject()->position() + high->gameObject()->position()) * 0.5f;
  eng::Camera::main()->gameObject()->setPosition(between + eng::Vec3{0, 0.6f, -10});
  RunSeconds(1);
  ExpectFrameMatchesGolden("mfloors_tower_two_stages", 720, 1280);
}

}  // namespace sky::test::mfloors_cases
