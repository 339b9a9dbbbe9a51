// The game rating on the home island of a level-4 player logged in to the social network, through
// the pointer stream against the local game server: the HUD's rating button shows; a shaken apple
// tree drops the rating's star, which goes to the server as a "kick"; a tap on the button opens the
// points window, which asks for the player's room, and the server places the player in one.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "events/game_rating_manager.h"
#include "events/game_rating_windows.h"
#include "farming/fplant.h"
#include "periphery/login_notice_window.h"
#include "ui/window_manager.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"

namespace sky::test {
namespace {

namespace json = boost::json;
constexpr int kStar = 2430;  // the rating's item

class GameRatingInPlay : public PlaythroughTest {
 protected:
  GameRatingInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(SKY_BINARY_DIR) / "game_rating_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  void TakeWindows() {
    while (TakeReward() || TakeLevelUp()) RunSeconds(0.5);
  }
};

TEST_F(GameRatingInPlay, AStarFromATreeCountsAndTheButtonOpensThePointsWindowInARoom) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  TakeWindows();
  GameRatingManager* rating = GameRatingManager::instance();
  ASSERT_NE(rating, nullptr) << "the scene's rating";
  eng::GameObject* button = rating->button.get();
  ASSERT_NE(button, nullptr) << "the HUD's rating button";
  EXPECT_FALSE(button->activeInHierarchy()) << "closed below level 4";
  // The level-up to 4 opens the rating.
  uc->userLevel = 4;
  UserController::OnLevelGet()();
  ASSERT_TRUE(button->activeInHierarchy());
  EXPECT_EQ(rating->buttonLabel->text(), "Rating");
  int kicks = 0;
  rating->OnStockPush.Add([&] { ++kicks; });

  // A tree watered with the hand and shaken when ripe drops a star, which goes to the server
  // (logged out too, without a social id).
  Fplant* tree = nullptr;
  for (Fplant* t : All<Fplant>())
    if (!tree && t->sid == "400" && !t->growing() && RaiseAndDragHand(t)) tree = t;
  ASSERT_TRUE(tree) << "the watering hand shows over an apple tree";
  RunSeconds(1801);
  ASSERT_TRUE(tree->ripe());
  const int stars = Held(kStar);
  // The half hour can open a window by itself (a timed offer whose start a reply set): the player
  // shuts it before shaking the tree, or the taps would land in it.
  TakeWindows();
  WindowManager* wm = WindowManager::instance();
  if (!wm->openWindows.empty()) {
    for (const eng::Handle<eng::GameObject>& open : wm->openWindows)
      if (open) std::cout << "[ NOTE     ] open over the tree: " << open->name() << "\n";
    wm->CloseAllWindows();
    RunSeconds(1);
  }
  BringIntoView(tree);
  DoubleTap(VisiblePointOf(tree));  // where no walker or building stands in front
  ASSERT_TRUE(RunUntil([&] { return Held(kStar) > stars; }, 5)) << "the tree's loot";
  EXPECT_EQ(kicks, 1);
  EXPECT_EQ(*rating->lastKick.Find("count"), std::to_string(Held(kStar) - stars));
  TakeWindows();
  Shot("rating_button");

  // Logged out, the button asks for the login; the login looks for the player's room.
  Tap(ScreenOfWidget(button));
  LoginNoticeWindow* notice = WindowManager::instance()->loginNoticeWindow();
  ASSERT_TRUE(RunUntil([&] { return notice && notice->isShown(); }, 5)) << "the login notice";
  RunSeconds(0.6);
  Tap(ScreenOfWidget(notice->connectButton));
  SocialNetworking* sn = SocialNetworking::instance();
  ASSERT_TRUE(RunUntil([&] { return sn->platformId && !sn->platformId->empty(); }, 30)) << "logged in";
  ASSERT_TRUE(RunUntil([&] { return rating->HasRoom(); }, 30)) << "findroom, then begin";
  EXPECT_EQ(*rating->lastBegin.Find("level"), "4");
  EXPECT_EQ(*rating->lastBegin.Find("fk"), *sn->platformId);
  TakeWindows();

  // A gain now carries the social id.
  Stock::instance()->Add(kStar, 2, false);
  EXPECT_EQ(kicks, 2);
  EXPECT_EQ(*rating->lastKick.Find("fk"), *sn->platformId);

  // The button opens the points window, which shows the stars and, the room known, the leaderboard.
  Tap(ScreenOfWidget(button));
  PointsWindow* points = PointsWindow::Get();
  ASSERT_TRUE(RunUntil([&] { return points && points->isShown(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return points->leaderboardButton->activeSelf(); }, 10)) << "the room is known";
  EXPECT_EQ(points->scoreLabel->text(), std::to_string(Held(kStar)));
  RunSeconds(0.6);
  Picture("points_window");
  Shot("points_window");
}

}  // namespace
}  // namespace sky::test
