// A guest at the built-in friend's island, through the pointer stream: a tap on the friend's kick
// tower opens the kick window, whose kick button pays three corn and brings the reward; a tap on the
// friend's castle opens the tribute window, whose button pays a stone and closes the castle to the
// guest for the day. The local server's document of the friend counts both and lists the guest.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "core/app.h"
#include "engine/json.h"
#include "engine/net/http.h"
#include "engine/scene.h"
#include "kick_buildings/castle.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/knock_castle_window.h"
#include "kick_buildings/knock_window.h"
#include "kick_buildings/mfloors.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/friends_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class GuestsInPlay : public PlaythroughTest {
 protected:
  GuestsInPlay() { keepShots_ = true; }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
  static bool On(const std::string& scene) {
    return eng::SceneManager::ActiveSceneName() == scene && UserController::instance() &&
           !UnitPool::Instance()->Units().empty();
  }
  static bool HasHand(const Unit* u) {
    for (eng::GameObject* c : u->gameObject()->children())
      if (c->GetComponent<NotificationSample>() && c->activeSelf()) return true;
    return false;
  }
  template <class T>
  static T* First(const char* sid) {
    for (T* u : All<T>())
      if (u->sid == sid) return u;
    return nullptr;
  }
  // The record of unit ID of player OWNER's island SCENE as the local server keeps it.
  json::value FriendsRecord(const char* id, const char* owner = "1", const char* scene = "ZozudaIsland") {
    eng::net::HttpClient client;
    auto r = testsupport::postAndWait(client, server.url("/"),
                                      testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"}, {"uID", owner}}));
    const json::value doc = r.ok ? json::parse(r.text) : json::value();
    const json::value* e = eng::json::path(doc, {"data", "json", "worlds", scene, "units", id});
    return e ? *e : json::value();
  }
  // A tap on the friend's TOWER and on its option of material SID; the window closes once paid.
  static void KickWith(::sky::Floors* tower, int sid, const char* shot, GuestsInPlay& t) {
    ASSERT_TRUE(BringIntoView(tower));
    RunSeconds(0.5);
    Tap(VisiblePointOf(tower));
    RunSeconds(1);
    auto* kicks = WindowManager::instance()->GetTyped<KnockWindow>(KnockWindow::kTemplateName);
    ASSERT_TRUE(kicks && kicks->isShown()) << "a tap on the friend's tower opens the kick window";
    KnockItem* option = nullptr;
    for (eng::GameObject* go : kicks->objectsToClear)
      if (auto* i = go->GetComponent<KnockItem>(); i && i->sid == sid) option = i;
    ASSERT_TRUE(option);
    RunSeconds(0.5);
    t.Shot(shot);
    Tap(ScreenOfWidget(option->exchangeButton.get()));
    ASSERT_TRUE(RunUntil([&] { return !kicks->isShown() && !Waiting(); }, 30)) << "the kick closes the window";
    RunSeconds(1);
  }
  // A tap on the friend's CASTLE and on its option of material SID; the window closes once paid.
  static void PayTribute(Castle* castle, int sid, const char* shot, GuestsInPlay& t) {
    ASSERT_TRUE(BringIntoView(castle));
    RunSeconds(0.5);
    Tap(VisiblePointOf(castle));
    RunSeconds(1);
    auto* tribute = WindowManager::instance()->GetTyped<KnockCastleWindow>(KnockCastleWindow::kTemplateName);
    ASSERT_TRUE(tribute && tribute->isShown()) << "a tap on the friend's castle opens the tribute window";
    KnockCastleItem* option = nullptr;
    for (eng::GameObject* go : tribute->objectsToClear)
      if (auto* i = go->GetComponent<KnockCastleItem>(); i && i->sid == sid) option = i;
    ASSERT_TRUE(option);
    RunSeconds(0.5);
    t.Shot(shot);
    Tap(ScreenOfWidget(option->exchangeButton.get()));
    ASSERT_TRUE(RunUntil([&] { return !tribute->isShown() && !Waiting(); }, 30)) << "the tribute closes the window";
    RunSeconds(1);
  }
};

TEST_F(GuestsInPlay, AGuestKicksTheBuiltInFriendsTowerAndPaysTributeAtItsCastle) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->tutorialPhase = -1;
  Stock::instance()->Add(11, 5, false);  // corn
  Stock::instance()->Add(51, 2, false);  // stone
  SocialNetworking::NamedArgs visit{{"friendId", std::string(SocialNetworking::kBuiltInFriend)}};
  SocialNetworking::instance()->LoadFriendDataWebRequest(visit);
  ASSERT_TRUE(RunUntil([] { return On(SocialNetworking::kBuiltInFriendScene); }, 20)) << "the friend's island loads";
  RunSeconds(2);
  WindowManager* wm = WindowManager::instance();
  const std::string guest = UserController::instance()->userID;
  ASSERT_TRUE(wm);

  auto* material = First<MFloors>("2895");
  ASSERT_TRUE(material) << "the friend's island has a material tower";
  EXPECT_EQ(material->capacity, 1) << "the friend's count";

  // The kick tower: two of its first floor's five kicks given, so its hand shows.
  auto* tower = First<::sky::Floors>("2890");
  ASSERT_TRUE(tower) << "the friend's island has a kick tower";
  EXPECT_EQ(tower->capacity, 2);
  EXPECT_TRUE(HasHand(tower));
  ASSERT_TRUE(BringIntoView(tower));
  RunSeconds(0.5);
  Shot("guest_kick_tower");
  const int coins = Held(Stock::COINS);
  ASSERT_NO_FATAL_FAILURE(KickWith(tower, 11, "guest_kick_window", *this));
  EXPECT_EQ(Held(11), 2) << "three corn";
  EXPECT_EQ(Held(Stock::COINS) - coins, 5) << "the server's reward";
  EXPECT_EQ(tower->capacity, 3);
  EXPECT_TRUE(HasHand(tower)) << "the floor wants two more";
  Shot("guest_kicked");
  const json::value towerRecord = FriendsRecord("12");
  EXPECT_EQ(eng::json::getInt(towerRecord, "kicks"), 3);
  EXPECT_EQ(eng::json::getInt(towerRecord.at("guests"), guest), 1) << "the friend's record lists the guest";

  // The castle.
  auto* castle = First<Castle>("2866");
  ASSERT_TRUE(castle) << "the friend's island has a castle";
  ASSERT_NO_FATAL_FAILURE(PayTribute(castle, 51, "guest_tribute_window", *this));
  EXPECT_EQ(Held(51), 1) << "one stone";
  EXPECT_EQ(castle->capacity, 1);
  EXPECT_FALSE(FriendsManager::instance()->fIdAndGiftData["1"].CheckAction(FriendGiftData::friendActions::CASTLE))
      << "the castle is closed to the guest until midnight";
  Shot("guest_tribute_paid");
  const json::value castleRecord = FriendsRecord("13");
  EXPECT_EQ(eng::json::getInt(castleRecord.at("tribute"), "3"), 10);
  EXPECT_TRUE(castleRecord.at("friends").as_object().contains(guest));

  // A second tap says the tribute is paid today.
  Tap(VisiblePointOf(castle));
  RunSeconds(1);
  EXPECT_FALSE(wm->GetTyped<KnockCastleWindow>(KnockCastleWindow::kTemplateName)->isShown());
  EXPECT_TRUE(wm->holdWindow() && wm->holdWindow()->isShown());
}

// Another player's island: player A ("dev-a", social id "fb-a") pushed a home island with a kick tower
// on its first floor and a castle showing its stone view. The player visits A, kicks the tower with
// corn and pays tribute with a stone: the kick is sent under A's server id, the tribute under A's
// social id, and A's record on the server counts both and lists the player.
TEST_F(GuestsInPlay, AGuestAtAnotherPlayersIslandHelpsTheirTowerAndCastle) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/DefaultSaveData/WorldSave.json");
  json::value world = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  json::object& units = world.at("81").at("units").as_object();
  const auto place = [&](const char* sid, int id, int x, int z, json::object extra) {
    json::object r{{"sid", sid}, {"id", id}, {"x", x}, {"z", z}, {"rotation", 1}, {"level", 2}, {"upgrade", 0},
                   {"crafted", 0}, {"formulaId", json::array{"100000"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    for (const auto& [k, v] : extra) r[k] = v;
    units[std::to_string(id)] = r;
  };
  place("2890", 901, 17, 11, {});
  place("2866", 902, 19, 15, {{"view", 1}});
  const json::object doc{{"user", json::object{{"uID", "dev-a"}, {"fk", "fb-a"}, {"aka", "Ann"}, {"level", 10}}},
                         {"worlds", world}};
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  {
    eng::net::HttpClient client;
    auto r = testsupport::postAndWait(client, server.url("/"),
                                      testsupport::signedBody({{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-a"},
                                                               {"data", json::serialize(doc)}}));
    ASSERT_TRUE(r.ok) << r.text;
  }
  UserController::instance()->tutorialPhase = -1;
  Stock::instance()->Add(11, 5, false);
  Stock::instance()->Add(51, 2, false);
  const std::string guest = UserController::instance()->userID;
  SocialNetworking::NamedArgs visit{{"friendId", std::string("fb-a")}, {"worldId", std::string("81")},
                                    {"friendUId", std::string("dev-a")}};
  SocialNetworking::instance()->LoadFriendDataWebRequest(visit);
  ASSERT_TRUE(RunUntil([] { return On("81") && App::instance()->isFriendWorld; }, 20)) << "A's island loads";
  RunSeconds(2);
  auto* tower = First<::sky::Floors>("2890");
  auto* castle = First<Castle>("2866");
  ASSERT_TRUE(tower && castle);
  ASSERT_NO_FATAL_FAILURE(KickWith(tower, 11, "other_kick_window", *this));
  EXPECT_EQ(Held(11), 2);
  EXPECT_EQ(tower->capacity, 1);
  ASSERT_NO_FATAL_FAILURE(PayTribute(castle, 51, "other_tribute_window", *this));
  EXPECT_EQ(Held(51), 1);
  Shot("other_helped");
  const json::value towerRecord = FriendsRecord("901", "dev-a", "81");
  EXPECT_EQ(eng::json::getInt(towerRecord, "kicks"), 1);
  EXPECT_EQ(eng::json::getInt(towerRecord.at("guests"), guest), 1) << "A's record lists the guest";
  const json::value castleRecord = FriendsRecord("902", "dev-a", "81");
  EXPECT_EQ(eng::json::getInt(castleRecord.at("tribute"), "3"), 10);
  EXPECT_TRUE(castleRecord.at("friends").as_object().contains(guest));
}

}  // namespace
}  // namespace sky::test
