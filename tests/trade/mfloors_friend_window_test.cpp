// The guest's kick window at a friend's material tower, against the local game server: one option
// a material of the tower's "kicks", titled with the kicks it is worth, grey while the guest cannot
// pay it and live again once the stock can; a kick takes exactly its price, and only from a reply
// that carries the tower's new count, whose bonus comes into the guest's stock at once.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/app.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/mfloors_friend_window.h"
#include "social/social_networking.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "trade_fixture.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
// SetUp calls this before Visit instantiates the tower's template, whose component list names the
// tower's class by text.
void RegisterKickBuildingComponents();
}

namespace sky::test::mfloors_guest_cases {

namespace json = boost::json;

// The key of the tower in the configuration and the name of its template file. Visit writes the
// same number as plain text into the record it pushes, so the two change together.
constexpr const char* kTowerSid = "2895";
constexpr const char* kOwner = "tower-owner";
// One placement id ties together the record pushed to the server, the friend's profile on the
// client and the unit placed on the island. If one differed, the server would look up another
// unit.
constexpr int kPlacement = 951;
constexpr int kWheat = 10, kCorn = 11, kFlour = 20, kGems = 5;

// Levels filled at 5 and 12 kicks. The guests kick with wheat (2 a kick, worth 1), corn (3, worth 3)
// or flour paid in gems (its price 4 gems a kick, whatever its "c"; worth 3).
std::string TowerConfig() {
  json::value config = json::parse(kTradeConfig);
  json::object& storage = config.as_object()["storage"].as_object();
  storage[kTowerSid] = json::parse(R"({
    "type": "Mfloors", "title": "Material tower", "preview": "material_tower", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"164": 1}}, "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}},
    "tower": {"1": {"c": 5, "t": "m1"}, "2": {"c": 12, "t": "m2"}}, "treasure": "mfin",
    "mkicks": {"10": {"t": "1", "c": "3", "k": "1"}},
    "kicks": {"10": {"t": "1", "c": "2", "k": "1"}, "11": {"t": "1", "c": "3", "k": "3"}, "20": {"t": "2", "c": "7", "k": "3"}},
    "text6": "Kick your friend's tower with your own goods"})");
  // Flour must already be in the shared trade configuration, since only its price is replaced
  // here. Its "c" is 7 and its price 4, so a test can tell which of the two a gem kick charges.
  storage["20"].as_object()["price"] = json::object{{"5", "4"}};
  return json::serialize(config);
}

// Reads the template from the source tree. A file that cannot be opened gives an empty string, and
// json::parse then throws, which fails the test.
json::value TowerTemplate() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2895.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// A derived fixture sets serverArgs and bonus in its constructor, or before it calls this SetUp.
// Both are read once, when the server is started, so a change made in a test body has no effect.
class MFloorsGuestTest : public ServerTradeTest {
 protected:
  void SetUp() override {
    ServerTradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    // The process id keeps test processes that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("mfloors_guest_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Written before the server starts, because the server is pointed at this folder. A bonus of
    // "{}" gives a file with an empty bonus table, while an empty string writes no file.
    if (!bonus.empty()) std::ofstream(dir_ / "kickBonus.json") << R"({"bonus": )" << bonus << "}";
    serverArgs.insert(serverArgs.begin(), {"--data", dir_.string()});
    // A fatal assertion inside a called function only leaves that function. The wrapper stops
    // SetUp too, so it does not go on without a server.
    ASSERT_NO_FATAL_FAILURE(StartServer(TowerConfig()));
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    wm = AddWindows({"MFloorsFriendWindow", "WaitToLoadWindow", "NoInternetWindow", "HoldWindow"});
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    // The start's own requests must be finished here: the tests wait for InFlight() to reach 0 and
    // take that as the end of their kick.
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    ASSERT_TRUE(SettleTheStart());
    SetNow(kT0);
  }
  void TearDown() override {
    // The flag lives in the App singleton, so Visit's setting is undone here and not left to
    // whatever runs next.
    App::instance()->isFriendWorld = false;
    ServerTradeTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  // The friend's tower at level 0 with KICKS counted (on the server too, unless told otherwise),
  // the window opened by the guest's tap.
  MFloorsFriendWindow* Visit(int kicks, bool serverKnowsIt = true) {
    // Without this record the client still shows the tower from the friend's profile below, but
    // the server has no such unit and refuses the kick.
    if (serverKnowsIt) {
      const auto r = testsupport::pushUnitRecord(server.url("/"), kOwner, "81", std::to_string(kPlacement),
                                                 R"({"sid": "2895", "level": 0, "kicks": )" + std::to_string(kicks) + "}");
      EXPECT_TRUE(r.ok) << r.text;
    }
    App::instance()->isFriendWorld = true;
    // The same owner the record was pushed under. The kick sends it as "uID", so the server finds
    // the unit in the right profile.
    uc->friendUId = kOwner;
    uc->friendJsonFile() = json::object{{"data", json::object{{"json", json::object{{"worlds", json::object{{"81",
        json::object{{"units", json::object{{std::to_string(kPlacement), json::object{{"kicks", kicks}}}}}}}}}}}}}};
    eng::GameObject* go = eng::Instantiate(TowerTemplate(), eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    // The record itself carries a count of 0. The tower's count therefore comes from the friend's
    // profile set above, as when the failure cases expect 1.
    const UnitData record(kTowerSid, kPlacement, 3, 3, 1, 0, 0, 0, {"0"}, 0, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    RunSeconds(0.5);
    tower = go->GetComponentInChildren<::sky::MFloors>();
    if (!tower) return nullptr;
    tower->Clicked();
    RunFrames(2);
    auto* w = wm->GetTyped<MFloorsFriendWindow>(MFloorsFriendWindow::kTemplateName);
    // Null when the window exists but did not open, so one ASSERT_TRUE in the caller covers both
    // cases.
    return w && w->isShown() ? w : nullptr;
  }
  // Null when the tower offers no kick with that material. Tests that use the result at once rely
  // on the three kicks in TowerConfig.
  static MFloorsKickItem* Option(MFloorsFriendWindow* w, int sid) {
    for (MFloorsKickItem* item : w->items())
      if (item->sid == sid) return item;
    return nullptr;
  }
  // A button takes taps only when it is active itself and its collider is enabled. A hidden button
  // with an enabled collider is not live, and neither is a missing one.
  static bool Live(eng::GameObject* button) {
    auto* c = button ? button->GetComponent<eng::ui::WidgetCollider>() : nullptr;
    return c && c->enabled() && button->activeSelf();
  }
  static std::string Look(eng::ui::Sprite* s) { return s ? s->spriteName() : std::string(); }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // Moves the stock by the difference through Take and Add, so open windows hear of the change.
  // With 2 held and n = 0 it takes 2; with n already held it does nothing.
  static void SetHeld(int sid, int n) {
    Stock* s = Stock::instance();
    const int have = s->GetMaterialCount(sid);
    if (have > n) s->Take(sid, have - n);
    if (have < n) s->Add(sid, n - have, false);
  }
  // Checks the tower's direct children and wants the bubble active, so a hidden one does not
  // count.
  bool HandShown() const {
    for (eng::GameObject* c : tower->gameObject()->children())
      if (c->GetComponent<NotificationSample>() && c->activeSelf()) return true;
    return false;
  }
  // Asks the server for the owner's profile anew, so the result does not depend on what the client
  // believes. A failed request or a missing unit gives a null value.
  json::value ServerRecord() {
    eng::net::HttpClient client;
    const auto r = testsupport::postAndWait(client, server.url("/"),
                                            testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"}, {"uID", kOwner}}));
    const json::value doc = r.ok ? json::parse(r.text) : json::value();
    const json::value* rec = eng::json::path(doc, {"data", "json", "worlds", "81", "units", std::to_string(kPlacement)});
    // The value is copied because rec points into doc, which is gone once the function returns.
    return rec ? *rec : json::value();
  }

  std::string bonus;  // the data folder's bonus of a kick ("" for the server's own)
  std::filesystem::path dir_;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
  ::sky::MFloors* tower = nullptr;
};

TEST_F(MFloorsGuestTest, EachOptionShowsItsWorthAndIsLiveOnlyWhileTheGuestCanPayIt) {
  // Stocks at the edge of each price: wheat has 1 of 2, corn exactly 3 of 3 and gems 3 of 4. Only
  // corn may be live.
  SetHeld(kWheat, 1);
  SetHeld(kCorn, 3);
  SetHeld(kGems, 3);
  MFloorsFriendWindow* w = Visit(0);
  ASSERT_TRUE(w) << "the guest's tap opens the kick window";
  ASSERT_EQ(w->items().size(), 3u);
  EXPECT_EQ(w->descriptionLabel->text(), "Kick your friend's tower with your own goods");
  MFloorsKickItem* wheat = Option(w, kWheat);
  MFloorsKickItem* corn = Option(w, kCorn);
  MFloorsKickItem* flour = Option(w, kFlour);
  ASSERT_TRUE(wheat && corn && flour);
  EXPECT_EQ(wheat->title->text(), "Wheat +1");
  EXPECT_EQ(corn->title->text(), "Corn +3");
  EXPECT_EQ(wheat->countLabel->text(), "x1");
  for (const auto& [item, live, look] : {std::tuple{wheat, false, "GreyBttn50"}, {corn, true, "YellowBttn50"}}) {
    SCOPED_TRACE(item->name);
    EXPECT_EQ(Live(item->decorateButton.get()), live);
    EXPECT_EQ(Look(item->decorateButtonBack), look);
    EXPECT_FALSE(item->rubiesButton->activeSelf());
  }
  EXPECT_EQ(flour->donateMaterialCost, 4) << "the gem price of a kick, not its \"c\"";
  EXPECT_EQ(flour->buttonCount->text(), "4");
  EXPECT_FALSE(flour->decorateButton->activeSelf());
  EXPECT_FALSE(Live(flour->rubiesButton.get()));
  EXPECT_EQ(Look(flour->rubiesButtonBack), "GreyBttn50");

  // The stock changes while the window is open: the options follow.
  Stock::instance()->Add(kGems, 1, false);
  Stock::instance()->Add(kWheat, 1, false);
  // No frame runs between the Add calls and these checks, so the options have to follow the stock
  // within the call. Gems go from 3 to 4 and wheat from 1 to 2, each just reaching its price.
  EXPECT_TRUE(Live(flour->rubiesButton.get())) << "four gems now pay the kick";
  EXPECT_EQ(Look(flour->rubiesButtonBack), "GeenBttn50");
  EXPECT_TRUE(Live(wheat->decorateButton.get()));
  EXPECT_EQ(wheat->countLabel->text(), "x2");

  // A grey option sends nothing even when pressed from elsewhere.
  SetHeld(kWheat, 0);
  // Calling the handler directly goes past the disabled collider, so KickButton must check the
  // stock itself.
  wheat->KickButton();
  RunSeconds(0.3);
  EXPECT_FALSE(Waiting());
  // The item keeps the request it builds, so a missing "act" shows that no message was even
  // prepared.
  EXPECT_TRUE(wheat->request.Find("act") == nullptr);
}

// The kick's reply held a moment, so what holds before it is seen.
class MFloorsGuestHeldKick : public MFloorsGuestTest {
 protected:
  // Set in the constructor, before SetUp hands the arguments to the server.
  MFloorsGuestHeldKick() { serverArgs = HoldReplies("mfloors/kick"); }
};

TEST_F(MFloorsGuestHeldKick, AKickTakesItsPriceOnceCountedAndTheBonusComesAtOnce) {
  SetHeld(kCorn, 5);
  SetHeld(kGems, 10);
  MFloorsFriendWindow* w = Visit(1);
  ASSERT_TRUE(w);
  const int coins = Held(3);
  MFloorsKickItem* corn = Option(w, kCorn);
  corn->KickButton();
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Held(kCorn), 5) << "nothing is taken before the reply";
  std::vector<std::string> keys;
  for (const auto& [k, v] : corn->request) keys.push_back(k);
  // Vectors compare element by element, so this fixes the order of the fields as well as their
  // names.
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "wID", "sID", "id", "guest", "mID"}));
  EXPECT_EQ(*corn->request.Find("uID"), kOwner);
  EXPECT_EQ(*corn->request.Find("guest"), uc->userID);
  EXPECT_EQ(*corn->request.Find("mID"), "11");
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
  RunFrames(2);
  // The kick in numbers: 5 corn less its "c" of 3 leaves 2, and the count goes from 1 by its "k"
  // of 3 to 4.
  EXPECT_EQ(Held(kCorn), 2) << "exactly its \"c\"";
  EXPECT_EQ(tower->capacity, 4) << "the server's count";
  EXPECT_EQ(Held(3) - coins, 5) << "the server's bonus of five coins, in the guest's stock";
  EXPECT_FALSE(w->isShown()) << "the kick closes the window";
  EXPECT_TRUE(HandShown()) << "the hand shows again after a kick";
  for (eng::GameObject* c : tower->gameObject()->children()) EXPECT_FALSE(c->GetComponent<BonusItem>()) << "taken at once";
  const json::value rec = ServerRecord();
  EXPECT_EQ(eng::json::getInt(rec, "kicks"), 4);
  EXPECT_TRUE(eng::json::path(rec, {"guests", uc->userID})) << "the guest is listed";
}

TEST_F(MFloorsGuestTest, AGemKickCostsItsPriceAndTheHandStillShowsAtTheLevelsNeed) {
  SetHeld(kGems, 10);
  MFloorsFriendWindow* w = Visit(4);
  ASSERT_TRUE(w);
  // The price of 4 leaves 6 of 10 gems. The count goes from 4 to 7, past the first level's need of
  // 5, and the hand still shows because the tower itself has not grown.
  Option(w, kFlour)->KickButton();
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
  RunFrames(2);
  EXPECT_EQ(Held(kGems), 6);
  EXPECT_EQ(tower->capacity, 7);
  EXPECT_TRUE(HandShown());
}

class EmptyBonus : public MFloorsGuestTest {
 protected:
  EmptyBonus() { bonus = "{}"; }
};

TEST_F(EmptyBonus, StillClosesTheWindowAndCollects) {
  SetHeld(kCorn, 3);
  const int coins = Held(3);
  MFloorsFriendWindow* w = Visit(0);
  ASSERT_TRUE(w);
  Option(w, kCorn)->KickButton();
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }, 15));
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(Held(kCorn), 0);
  EXPECT_EQ(Held(3), coins);
  EXPECT_EQ(tower->capacity, 3);
}

struct Failure {
  // Ends up in the name of the generated test, so it may hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<std::string> serverArgs;
  bool serverKnowsTheTower;
};

class MFloorsGuestFailures : public MFloorsGuestTest, public ::testing::WithParamInterface<Failure> {
 protected:
  // The arguments must be in place before the base SetUp, which adds the data folder to them and
  // starts the server.
  void SetUp() override {
    serverArgs = GetParam().serverArgs;
    MFloorsGuestTest::SetUp();
  }
};

TEST_P(MFloorsGuestFailures, NothingIsTakenOrGivenAndTheWindowStays) {
  // Exactly the price of one corn kick, so the option is live and only the reply can make it fail.
  SetHeld(kCorn, 3);
  const int coins = Held(3);
  MFloorsFriendWindow* w = Visit(1, GetParam().serverKnowsTheTower);
  ASSERT_TRUE(w);
  Option(w, kCorn)->KickButton();
  // Waits for the request alone. The wait window stays open in these cases, so waiting for it to
  // close would run into the time limit.
  ASSERT_TRUE(RunUntil([&] { return WebRequestPost::InFlight() == 0; }, 15));
  RunSeconds(0.5);
  EXPECT_EQ(Held(kCorn), 3);
  EXPECT_EQ(Held(3), coins);
  EXPECT_EQ(tower->capacity, 1);
  EXPECT_TRUE(w->isShown());
  EXPECT_TRUE(Waiting()) << "the wait stays until the player cancels it";
  // Does what the player's cancel would do, so the wait does not outlast the test.
  WaitToLoadWindow::instance()->CloseWindow();
}

// Three ways to fail: the route answers with an error, the reply is held for 1500 ms, or the
// server was never told of the tower.
INSTANTIATE_TEST_SUITE_P(
    Replies, MFloorsGuestFailures,
    ::testing::Values(Failure{"Error", {"--fail-route", "mfloors/kick"}, true},
                      Failure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "mfloors/kick"}, true},
                      Failure{"Refused", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class MFloorsGuestPictures : public MFloorsGuestTest {
 protected:
  void SetUp() override {
    MFloorsGuestTest::SetUp();
    SetUpPictures();
  }
};

TEST_F(MFloorsGuestPictures, TheWindowWithTwoMaterialsAndAGemKick) {
  // One wheat is short of its price of 2, while corn and gems cover theirs, so the picture holds a
  // grey option beside live ones.
  SetHeld(kWheat, 1);
  SetHeld(kCorn, 6);
  SetHeld(kGems, 10);
  ASSERT_TRUE(Visit(0));
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("mfloors_guest_window", 720, 1280);
}

}  // namespace sky::test::mfloors_guest_cases
