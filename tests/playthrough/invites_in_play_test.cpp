// The invites window in the shipped game, through the pointer stream: the HUD's friends button opens
// it on its search tab, which lists the local server's random players; a typed id finds a player;
// the neighbours tab's visit button brings the player to the friend's island. With three friends
// and a stage at one friend the ladder page comes up by itself, and its collect button pays the stage.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <set>
#include <string>

#include "core/web_request_post.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/freebie_manager.h"
#include "social/invites_window.h"
#include "social/social_friends_manager.h"
#include "stock/stock.h"
#include "support/past_tutorial.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Both tests push their players to the server before the game starts and then follow one
// InvitesWindow pointer. The lookups below return null instead of failing, so a test can wait for
// a window or assert on a button.
class InvitesInPlay : public PlaythroughTest {
 protected:
  // A player of another device linked to social id FK, as the server keeps them.
  void Player(const std::string& fk, const std::string& aka, int level) {
    // The device id and the social id differ only by a prefix: "fb-rita" is stored under uID
    // "dev-fb-rita" with fk "fb-rita", and the fk is what the search test types.
    json::object data{{"user", json::object{{"uID", "dev-" + fk}, {"fk", fk}, {"level", level}, {"aka", aka}}}};
    // The push runs asynchronously, so frames have to pass until the request finishes; returning
    // earlier could start the game before the server has the player.
    auto res = WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-" + fk}, {"data", json::serialize(data)}},
        WebRequestPost::RouteType::NULL_);
    ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  }
  static InvitesWindow* Invites() {
    WindowManager* wm = WindowManager::instance();
    return wm ? wm->invitesWindow() : nullptr;
  }
  // An inactive button counts as missing, so one assert covers both cases before the tap.
  static eng::GameObject* HudButton(const std::string& name) {
    eng::GameObject* go = eng::FindObject(name);
    return go && go->activeInHierarchy() ? go : nullptr;
  }
};

TEST_F(InvitesInPlay, TheFriendsButtonListsRandomPlayersFindsOneByIdAndVisitsAFriend) {
  Player("fb-rita", "Rita", 6);
  Player("fb-sam", "Sam", 11);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeReward();
  // A window left open from the start could cover the HUD button and take the tap.
  WindowManager::instance()->CloseAllWindows();
  RunSeconds(1);
  ASSERT_TRUE(HudButton("ButtonOpenInvitesWindow")) << "the HUD's friends button";
  Tap(ScreenOfWidget(HudButton("ButtonOpenInvitesWindow")));
  InvitesWindow* w = Invites();
  // The null check comes first in the condition, so a missing window ends in a failed assert after
  // 10 s, not a crash.
  ASSERT_TRUE(RunUntil([&] { return w && w->isShown() && w->Entries().size() == 2; }, 10))
      << "the search tab lists the server's random players";
  EXPECT_EQ(w->state, InvitesWindow::State::search);
  // The players come in random order, so the names are compared as a set; with the size of 2
  // checked above, a duplicate would fail too.
  std::set<std::string> names;
  for (const InvitesItem* e : w->Entries()) names.insert(e->name);
  EXPECT_EQ(names, (std::set<std::string>{"Rita", "Sam"}));
  RunSeconds(0.6);
  Shot("invites_search_tab");

  // Backspace and Type name no field, so the input must be selected by the tap before anything is
  // typed.
  Tap(ScreenOfWidget(w->input->gameObject()));
  RunFrames(2);
  ASSERT_TRUE(w->input->isSelected());
  eng::ui::InputField::Backspace();
  eng::ui::InputField::Type("fb-rita");
  Tap(ScreenOfWidget(w->searchedBackground));
  ASSERT_TRUE(RunUntil([&] { return w->searchPersonId == "fb-rita"; }, 10)) << "the player found";
  RunSeconds(0.5);
  Shot("invites_found");

  Tap(ScreenOfWidget(w->Tabs.at(2)));
  RunFrames(3);
  ASSERT_EQ(w->state, InvitesWindow::State::neighbors);
  ASSERT_EQ(w->Entries().size(), 1u) << "the built-in friend";
  InvitesItem* zozuda = w->Entries()[0];
  RunSeconds(0.3);
  Shot("invites_neighbours");
  Tap(ScreenOfWidget(zozuda->goToFriend));
  // The scene's name alone is not enough: the wait also needs a live controller and at least one
  // unit in the pool. No pointer into the home scene is used after the tap.
  ASSERT_TRUE(RunUntil([] {
    return eng::SceneManager::ActiveSceneName() == "ZozudaIsland" && UserController::instance() &&
           !UnitPool::Instance()->Units().empty();
  }, 20)) << "the friend's island loads";
}

TEST_F(InvitesInPlay, WithThreeFriendsTheLadderComesUpAndItsCollectButtonPaysTheStage) {
  // Ann and Bob plus the built-in friend make the three friends expected below; the list and the
  // login are set before the start.
  eng::Platform::LocalSocial()->SetFriends({{"fb-ann", "Ann"}, {"fb-bob", "Bob"}});
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  Player("fb-ann", "Ann", 8);
  Player("fb-bob", "Bob", 12);
  ASSERT_TRUE(StartGame([] {
    eng::Prefs::SetInt("needConnectFB", 1);
    json::value user = PastTutorialUser();
    // "-1" means no stage is collected yet. Collecting the first stage, index 0, turns it into
    // "0", which the saved user is checked for at the end.
    user.as_object()["freebie"] = "-1";
    eng::Prefs::SetString("User", eng::json::serialize(user));
  })) << "stuck in " << eng::SceneManager::ActiveSceneName();
  InvitesWindow* w = Invites();
  // The size of 3 counts the ladder's stages, not the friends, who are checked separately by
  // friendsCount.
  ASSERT_TRUE(RunUntil([&] { return w && w->isShown() && w->LadderShown() && w->items.size() == 3; }, 30))
      << "three friends reach the first stage: the ladder page comes up";
  EXPECT_EQ(FreebieManager::instance()->friendsCount, 3);
  RunSeconds(1);
  Shot("invites_ladder");
  FreebieItem* first = w->items[0];
  ASSERT_EQ(first->state, FreebieItem::ItemFreebieState::CurItem);
  // Read before the tap because the wait wants exactly 100 more; any other coin income in between
  // would keep it from being met.
  const int coins = Held(Stock::COINS);
  Tap(ScreenOfWidget(first->getRewardButton));
  ASSERT_TRUE(RunUntil([&] { return Held(Stock::COINS) == coins + 100; }, 5)) << "the stage's coins";
  EXPECT_EQ(first->state, FreebieItem::ItemFreebieState::ResivedItem);
  RunSeconds(2);
  Shot("invites_ladder_collected");
  EXPECT_EQ(SavedUser().at("freebie"), "0");

  Tap(ScreenOfWidget(w->helpButton));
  TerritoryHelpWindow* help = WindowManager::instance()->territoryHelpWindow();
  ASSERT_TRUE(RunUntil([&] { return help && help->isShown(); }, 3)) << "the ladder's help";
  EXPECT_EQ(help->firstSprite->spriteName(), "FreebieHelp1");
  // The text is only required to be present, so its wording can change without breaking the test.
  EXPECT_FALSE(help->firstLabel->text().empty());
  RunSeconds(1);
  Shot("invites_help");
}

}  // namespace
}  // namespace sky::test
