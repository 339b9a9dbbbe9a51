// A guest at the built-in friend's material tower, through the pointer stream: the visit loads the
// friend's island, a tap on the tower opens the guest kick window with the tower's options, and the
// wood option's kick button sends the kick; once the local server has counted it the two pieces of
// wood are taken, the tower shows the new count and the bonus's coins arrive in the guest's stock.
#include <gtest/gtest.h>

#include <string>

#include "core/app.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "kick_buildings/mfloors.h"
#include "kick_buildings/mfloors_friend_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "support/devserver_process.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace mfloors_guest_in_play {

constexpr int kTowerId = 14;  // the material tower of the built-in friend's island
constexpr int kWood = 50;

class MFloorsGuestInPlay : public PlaythroughTest {
 protected:
  MFloorsGuestInPlay() { keepShots_ = true; }
  static bool On(const std::string& scene) {
    return eng::SceneManager::ActiveSceneName() == scene && UserController::instance() &&
           !UnitPool::Instance()->Units().empty();
  }
  static bool Waiting() { return WaitToLoadWindow::instance() && WaitToLoadWindow::instance()->IsWaiting(); }
  static ::sky::MFloors* Tower() {
    for (::sky::MFloors* t : All<::sky::MFloors>())
      if (t->replace() && t->replace()->id == kTowerId) return t;
    return nullptr;
  }
};

TEST_F(MFloorsGuestInPlay, AGuestKicksTheFriendsMaterialTowerWithWoodAndTakesTheBonus) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->tutorialPhase = -1;
  // The server's record of the friend's tower, at its first level with one kick.
  const auto seeded = testsupport::pushUnitRecord(server.url("/"), SocialNetworking::kBuiltInFriend,
                                                  SocialNetworking::kBuiltInFriendScene, std::to_string(kTowerId),
                                                  R"({"sid": "2895", "level": 0, "kicks": 1})");
  ASSERT_TRUE(seeded.ok) << seeded.text;
  Stock::instance()->Add(kWood, 4, false);
  SocialNetworking::NamedArgs visit{{"friendId", std::string(SocialNetworking::kBuiltInFriend)}};
  SocialNetworking::instance()->LoadFriendDataWebRequest(visit);
  ASSERT_TRUE(RunUntil([] { return On(SocialNetworking::kBuiltInFriendScene); }, 20)) << "the friend's island loads";
  RunSeconds(2);
  ::sky::MFloors* tower = Tower();
  ASSERT_TRUE(tower) << "the friend's island has a material tower";
  EXPECT_EQ(tower->capacity, 1);

  ASSERT_TRUE(BringIntoView(tower));
  RunSeconds(1);
  Shot("mfloors_friend_tower");
  Tap(VisiblePointOf(tower));
  RunSeconds(1);
  auto* window = WindowManager::instance()->GetTyped<MFloorsFriendWindow>(MFloorsFriendWindow::kTemplateName);
  ASSERT_TRUE(window && window->isShown()) << "the guest's tap opens the kick window";
  MFloorsKickItem* wood = nullptr;
  for (MFloorsKickItem* item : window->items())
    if (item->sid == kWood) wood = item;
  ASSERT_TRUE(wood) << "the tower takes wood from guests";
  ASSERT_TRUE(wood->canKick());
  RunSeconds(1);
  Shot("mfloors_guest_window");

  const int coins = Held(Stock::COINS);
  Tap(ScreenOfWidget(wood->decorateButton.get()));
  RunFrames(2);
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && !window->isShown(); }, 30)) << "the counted kick closes the window";
  EXPECT_EQ(Held(kWood), 2) << "a kick takes two pieces of wood";
  EXPECT_EQ(tower->capacity, 2) << "the server's new count";
  EXPECT_GT(Held(Stock::COINS), coins) << "the bonus's coins";
  RunSeconds(1);
  Shot("mfloors_guest_kicked");
}

}  // namespace mfloors_guest_in_play
}  // namespace sky::test
