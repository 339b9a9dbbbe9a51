// The rush airfield in a real session, through the pointer stream: bought from the shop and placed,
// a tap glides the camera to it and opens its window on the crew cards; the rating tab lists the
// three friends who play, from the local game server, around the player's own line; the chest tab
// and the close.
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
#include "social/rush/rush_rating.h"
#include "social/rush/rush_window.h"
#include "social/social_friends_manager.h"
#include "stock/stock.h"
#include "support/past_tutorial.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr int kStar = 2933;

class RushInPlay : public PlaythroughTest {
 protected:
  RushInPlay() {
    keepShots_ = true;
    serverArgs_ = {"--time", "1800000000"};  // inside the built-in first week
  }
  // A friend who plays, with FK and STARS of the rating material in the stock of their last push.
  void Friend(const std::string& fk, const std::string& aka, int stars) {
    json::object data{{"user", json::object{{"uID", "dev-" + fk}, {"fk", fk}, {"level", 9}, {"aka", aka}}},
                      {"stock", json::object{{std::to_string(kStar), stars}}}};
    auto res = WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-" + fk}, {"data", json::serialize(data)}},
        WebRequestPost::RouteType::NULL_);
    ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  }
  static std::vector<std::string> Rows(const RushWindow* w) {
    std::vector<std::string> out;
    for (const auto& row : w->Rating->GetComponent<RushRating>()->rows)
      if (row) out.push_back(row->aka->text() + " " + row->rating->text());
    return out;
  }
};

TEST_F(RushInPlay, TheAirfieldOpensItsWindowAndTheRatingListsTheFriendsWhoPlay) {
  eng::Platform::LocalSocial()->SetFriends({{"f1", "Ann"}, {"f2", "Bob"}, {"f3", "Cid"}, {"f4", "Dot"}});
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  Friend("f1", "Ann", 40);
  Friend("f2", "Bob", 12);
  Friend("f3", "Cid", 25);
  ASSERT_TRUE(StartGame([] {
    eng::Prefs::SetInt("needConnectFB", 1);
    // The friends ladder collected to its end: four friends would bring its page up over the island.
    json::value user = PastTutorialUser();
    user.as_object()["freebie"] = "2";
    eng::Prefs::SetString("User", eng::json::serialize(user));
  }))
      << "stuck in " << eng::SceneManager::ActiveSceneName();
  uc->userLevel = std::max(uc->userLevel, 3);  // the rush opens at level 3
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);
  stock->Add(kStar, 20, false);
  ASSERT_TRUE(RunUntil([] { return SocialFriendsManager::instance()->GetAllFriends().Count() == 4; }, 30))
      << "the three friends who play come with the login";

  auto* rush = dynamic_cast<Rush*>(BuyAndPlace("2930", {18, 16}));
  ASSERT_TRUE(rush);
  BringIntoView(rush);
  RunSeconds(1);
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

}  // namespace
}  // namespace sky::test
