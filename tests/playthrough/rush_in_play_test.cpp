// The rush airfield in a real session, through the pointer stream: bought from the shop and placed,
// a tap glides the camera to it and opens its window on the crew cards; the rating tab lists the
// three friends who play, from the local game server, around the player's own line; the chest tab
// and the close. Then a friend chosen for a crew card, and the week's chest opened for tickets.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/web_request_post.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/rush.h"
#include "social/rush/rush_box.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_rating.h"
#include "social/rush/rush_records.h"
#include "social/rush/rush_ui.h"
#include "social/rush/rush_window.h"
#include "social/social_friends_manager.h"
#include "stock/stock.h"
#include "support/past_tutorial.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The stock id whose count the rating shows: the friends' pushes and the player's own stock both
// hold it under this number.
constexpr int kStar = 2933;
constexpr int kTicket = 2932, kFirstPiece = 2901;

class RushInPlay : public PlaythroughTest {
 protected:
  RushInPlay() {
    keepShots_ = true;
    serverArgs_ = {"--time", "1800000000"};  // inside the built-in first week
  }
  // A friend who plays, with FK and STARS of the rating material in the stock of their last push.
  void Friend(const std::string& fk, const std::string& aka, int stars) {
    // Stock keys are JSON strings, so the id goes through to_string. The uID gets a "dev-" prefix
    // while fk stays bare, because fk is what matches the keys given to SetFriends.
    json::object data{{"user", json::object{{"uID", "dev-" + fk}, {"fk", fk}, {"level", 9}, {"aka", aka}}},
                      {"stock", json::object{{std::to_string(kStar), stars}}}};
    // The user and stock travel as one serialized field of the push. Both tests push before the
    // game starts, so the counts are on the server by the time of the login.
    auto res = WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-" + fk}, {"data", json::serialize(data)}},
        WebRequestPost::RouteType::NULL_);
    // Runs the game until the request is done, so the pushes go one after another. ASSERT can only
    // stand in a function that returns void.
    ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  }
  // A level-three player past the tutorial, logged in to the social network with its friends.
  bool StartLoggedIn() {
    // The login state is set before the start and the prefs are seeded through the callback, so
    // that the game comes up with both in place.
    eng::Platform::LocalSocial()->SetLoggedIn(true);
    const bool started = StartGame([] {
      eng::Prefs::SetInt("needConnectFB", 1);
      // The friends ladder collected to its end: four friends would bring its page up over the island.
      json::value user = PastTutorialUser();
      user.as_object()["freebie"] = "2";
      eng::Prefs::SetString("User", eng::json::serialize(user));
    });
    // Taking the max only raises the level: a 2 becomes 3, a 5 stays 5. It is done after a
    // successful start because it works on the running game's user.
    if (started) uc->userLevel = std::max(uc->userLevel, 3);  // the rush opens at level 3
    return started;
  }
  // Gives each filled row as "aka rating", for instance "Ann 40", in the order of the rating's own
  // list. Empty entries are skipped, so the result can be short until the server has answered,
  // which is why the test waits on its size.
  static std::vector<std::string> Rows(const RushWindow* w) {
    std::vector<std::string> out;
    for (const auto& row : w->Rating->GetComponent<RushRating>()->rows)
      if (row) out.push_back(row->aka->text() + " " + row->rating->text());
    return out;
  }
};

TEST_F(RushInPlay, TheAirfieldOpensItsWindowAndTheRatingListsTheFriendsWhoPlay) {
  // Dot is a friend but pushes nothing, so the rating must come out without a line for Dot.
  eng::Platform::LocalSocial()->SetFriends({{"f1", "Ann"}, {"f2", "Bob"}, {"f3", "Cid"}, {"f4", "Dot"}});
  Friend("f1", "Ann", 40);
  Friend("f2", "Bob", 12);
  Friend("f3", "Cid", 25);
  ASSERT_TRUE(StartLoggedIn()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);
  // The player's own 20 falls between Cid's 25 and Bob's 12, so the expected place in the list has
  // no ties.
  stock->Add(kStar, 20, false);
  // The list holds one entry more than the friends who pushed: 4 for three here, 3 for two in the
  // next test.
  ASSERT_TRUE(RunUntil([] { return SocialFriendsManager::instance()->GetAllFriends().Count() == 4; }, 30))
      << "the three friends who play come with the login";

  auto* rush = dynamic_cast<Rush*>(BuyAndPlace("2930", {18, 16}));
  ASSERT_TRUE(rush);
  BringIntoView(rush);
  RunSeconds(1);
  // Sampled after the view has been brought to the airfield and a second has run, so that a
  // changed y comes from the tap.
  const eng::Vec3 before = eng::Camera::main()->gameObject()->position();
  Tap(VisiblePointOf(rush));
  RunSeconds(1.5);
  auto* w = WindowManager::instance()->GetTyped<RushWindow>(RushWindow::kTemplateName);
  ASSERT_TRUE(w && w->isShown()) << "the tap opens the rush window";
  EXPECT_NE(eng::Camera::main()->gameObject()->position().y, before.y) << "after the camera's glide";
  EXPECT_EQ(w->state, CurSateOfRush::Cards);
  EXPECT_EQ(w->GetWeek(), 1);
  EXPECT_TRUE(w->IsActiveWeek()) << "the built-in first week runs at the server's day";
  Shot("rush_window_cards");

  Tap(ScreenOfWidget(w->ratingButton));
  ASSERT_TRUE(RunUntil([&] { return Rows(w).size() == 4; }, 10)) << "the friends' counts come from the server";
  // The player's name is read from the window, as the test sets none. The expected order is by
  // falling count, 40, 25, 20, 12, and the position counts from 1, so two friends ahead give "3".
  const std::string own = w->Rating->GetComponent<RushRating>()->userName->text();
  EXPECT_EQ(Rows(w), (std::vector<std::string>{"Ann 40", "Cid 25", own + " 20", "Bob 12"}));
  EXPECT_EQ(w->Rating->GetComponent<RushRating>()->userPosition->text(), "3");
  RunSeconds(0.5);
  Shot("rush_rating");

  Tap(ScreenOfWidget(w->boxButton));
  RunFrames(2);
  EXPECT_EQ(w->state, CurSateOfRush::Box);
  EXPECT_TRUE(w->Box->activeInHierarchy());
  EXPECT_FALSE(w->Rating->activeInHierarchy());
  Shot("rush_chest_tab");

  Tap(ScreenOfWidget(w->closeButton));
  RunSeconds(0.5);
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty());
}

TEST_F(RushInPlay, AFriendJoinsTheCrewAndTheWeeksChestOpensForTickets) {
  eng::Platform::LocalSocial()->SetFriends({{"f1", "Ann"}, {"f2", "Bob"}});
  Friend("f1", "Ann", 4);
  Friend("f2", "Bob", 2);
  ASSERT_TRUE(StartLoggedIn()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);
  // Cards()[1] stands for 2935 and Cards()[0] for 2934, so the first stays unheld while the second
  // has a count to show.
  stock->Add(2935, 1, false);  // the second card held
  ASSERT_TRUE(RunUntil([] { return SocialFriendsManager::instance()->GetAllFriends().Count() == 3; }, 30));
  auto* rush = dynamic_cast<Rush*>(BuyAndPlace("2930", {18, 16}));
  ASSERT_TRUE(rush);
  BringIntoView(rush);
  RunSeconds(1);
  Tap(VisiblePointOf(rush));
  RunSeconds(1.5);
  auto* w = WindowManager::instance()->GetTyped<RushWindow>(RushWindow::kTemplateName);
  ASSERT_TRUE(w && w->isShown());
  RushCards* cards = w->Cards->GetComponent<RushCards>();
  ASSERT_EQ(cards->Cards().size(), 10u);
  SetCardItem* first = cards->Cards()[0];
  EXPECT_TRUE(first->button->activeInHierarchy()) << "neither held nor chosen";
  EXPECT_TRUE(rush_ui::IsGrey(first->background));
  EXPECT_TRUE(cards->Cards()[1]->count->activeInHierarchy()) << "the held card shows its count";

  Tap(ScreenOfWidget(first->button));
  RunSeconds(0.5);
  ASSERT_TRUE(cards->ChooseFriend->activeInHierarchy()) << "the friend list opens";
  RushChooseFriend* ann = nullptr;
  for (eng::GameObject* go : cards->ChooseFriendGrid->children())
    if (auto* e = go->GetComponent<RushChooseFriend>(); e && e->socialKey == "f1") ann = e;
  ASSERT_TRUE(ann);
  ASSERT_TRUE(ann->button->activeInHierarchy());
  Shot("rush_friend_list");
  Tap(ScreenOfWidget(ann->button));
  RunSeconds(0.5);
  EXPECT_FALSE(cards->ChooseFriend->activeInHierarchy()) << "the list closes";
  EXPECT_EQ(first->socialKey, "f1");
  EXPECT_TRUE(first->photo->gameObject()->activeInHierarchy()) << "the friend's photo on the card";
  EXPECT_FALSE(rush_ui::IsGrey(first->background)) << "in colour";
  // Loads the record anew, so the check is on what was stored and not on the widget: the friend's
  // key maps to the card's id.
  EXPECT_EQ(RushRecord::Load(RushRecord::kChosen).Get("f1"), 2934) << "the store records the friend's card";
  Shot("rush_card_chosen");

  // Seven tickets against a price of five: the button shows because 7 covers it, and 7 - 5 leaves
  // the 2 checked below.
  stock->Add(kTicket, 7, false);
  Tap(ScreenOfWidget(w->boxButton));
  RunSeconds(0.5);
  RushBox* box = w->Box->GetComponent<RushBox>();
  ASSERT_EQ(w->state, CurSateOfRush::Box);
  ASSERT_TRUE(box->openButton->activeInHierarchy()) << "the price is held";
  Shot("rush_chest_ready");
  Tap(ScreenOfWidget(box->openButton));
  RunSeconds(5);
  EXPECT_EQ(stock->GetMaterialCount(kFirstPiece), 1) << "the first opening's piece";
  EXPECT_EQ(stock->GetMaterialCount(kTicket), 2) << "the price taken";
  EXPECT_EQ(eng::Prefs::GetInt(RushBox::kLastKick), 1) << "the try count stored";
  EXPECT_EQ(box->puzzles[0]->alpha(), 1.f);
  Shot("rush_chest_opened");
  Tap(ScreenOfWidget(w->closeButton));
  RunSeconds(0.5);
  EXPECT_FALSE(w->isShown());
}

}  // namespace
}  // namespace sky::test
