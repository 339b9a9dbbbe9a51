// The farm contest as a player meets it on the home island at level 5, against the local game
// server, through the pointer stream: the icon counts down, a tap while logged out asks only for
// the login; logged in, a tap opens the main window and asks the places of every category; a
// category's missing additional item is bought for a gem and the mission completed (the items leave
// the stock, the points are the server's); the leaderboard lists both players in order with the own
// row marked, turns a page and back and switches tabs. At the end the final window shows a row a
// category and the best category's picture, and the rewards come once.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>

#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_manager.h"
#include "events/farm_contest_windows.h"
#include "farm_contest_fixture.h"
#include "periphery/login_notice_window.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

class FarmContestInPlay : public FarmContestTest {
 protected:
  FarmContestInPlay() {
    withServer = true;
    offsetFile = fs::temp_directory_path() / ("farm_contest_offset_" + std::to_string(::getpid()));
    std::ofstream(offsetFile) << 0;
    serverArgs = {"--clock-offset-file", offsetFile.string()};
  }
  ~FarmContestInPlay() override { fs::remove(offsetFile); }

  // Another player hands in missions of category number CATEGORY from their own device.
  void OtherPlayerCompletes(const std::string& uid, const std::string& fk, int category, int mission, int times) {
    for (int i = 0; i < times; ++i) {
      auto res = WebRequestPost::StartSocketWebRequest({{"ctr", "rating"}, {"act", "sendmaterials"}, {"uID", uid}, {"fk", fk},
                                                        {"rID", "1"}, {"mID", std::to_string(category)}, {"tID", std::to_string(mission)}},
                                                       WebRequestPost::RouteType::NULL_);
      ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
    }
  }
  bool Settled() const { return !contest->isStatisticUpdateNow && !contest->SendingMaterials() && WebRequestPost::InFlight() == 0; }
  template <class W>
  W* Shown() const {
    return dynamic_cast<W*>(contest->currentOpenWindow.get());
  }

  fs::path offsetFile;
};

std::string LabelText(eng::ui::Label* l) { return l ? l->text() : std::string("<none>"); }

TEST_F(FarmContestInPlay, APlayerHandsInAMissionAndFindsTheirPlace) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return WebRequestPost::InFlight() == 0; }));
  // Mira plays on another device: her profile names her, and she has 40 points in the harvest category.
  auto push = WebRequestPost::StartSocketWebRequest(
      {{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-9"}, {"data", R"({"user": {"uID": "dev-9", "fk": "fb-9", "aka": "Mira"}})"}},
      WebRequestPost::RouteType::NULL_);
  ASSERT_TRUE(RunUntil([&] { return push->finish(); }));
  OtherPlayerCompletes("dev-9", "fb-9", 1, 3, 2);
  auto* timer = icon->child(1)->GetComponent<eng::ui::Label>();
  ASSERT_TRUE(icon->activeInHierarchy());
  const std::string before = timer->text();
  EXPECT_FALSE(before.empty());

  // Logged out: only the login notice.
  TapWidget(icon);
  LoginNoticeWindow* notice = wm->loginNoticeWindow();
  ASSERT_TRUE(notice->isShown());
  EXPECT_FALSE(contest->currentOpenWindow);
  notice->CloseWindow();

  LogIn();
  TapWidget(icon);
  auto* main = Shown<FarmContestMainWindow>();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("rating", "getplayerinfo") == 3 && Settled(); }));
  ASSERT_EQ(main->categoryItems.size(), 3u);
  EXPECT_FALSE(main->categoryItems[0]->statisticGO->activeSelf()) << "no points yet: no place";

  // The harvest category: ten sheaves are held, the ribbon is bought for a gem.
  stock->Add(10, 10, false);
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  TapWidget(main->categoryItems[0]->gameObject());
  auto* category = Shown<FarmContestCategoryWindow>();
  ASSERT_NE(category, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Settled(); }));
  RunSeconds(0.2);
  FarmContestCategoryWindowItem* wheat = nullptr;
  for (FarmContestCategoryWindowItem* row : category->ShownRows())
    if (row->model.needMaterialSid == 10) wheat = row;
  ASSERT_NE(wheat, nullptr);
  EXPECT_EQ(category->ShownRows().front(), wheat) << "the mission whose item is held comes first";
  EXPECT_FALSE(wheat->completeMissionButton->activeSelf());
  ASSERT_TRUE(wheat->buyAdditionalMaterialButtonGO->activeSelf());
  TapWidget(wheat->buyAdditionalMaterialButtonGO);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems - 1);
  EXPECT_EQ(stock->GetMaterialCount(2421), 1);
  EXPECT_EQ(LabelText(category->additionalMaterialCount), "1");
  ASSERT_TRUE(wheat->completeMissionButton->activeSelf()) << "the buy redraws the row";
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("farm_contest_category_missions", 720, 1280);

  TapWidget(wheat->completeMissionButton);
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("rating", "sendmaterials") == 3 && Settled(); }));
  ASSERT_TRUE(RunUntil([&] { return LabelText(category->ctatisticCount) == "10"; }));
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(stock->GetMaterialCount(2421), 0);

  // The leaderboard: the other player first, then the player's own marked row.
  TapWidget(category->statisticWindowButton);
  auto* board = Shown<FarmContestStatisticWindow>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Settled() && board->ShownRows().size() == 2; }));
  RunSeconds(0.2);
  auto rows = board->ShownRows();
  EXPECT_EQ(LabelText(rows[0]->placeLabel), "1");
  EXPECT_EQ(LabelText(rows[0]->pointsCountLabel), "40");
  EXPECT_EQ(LabelText(rows[1]->pointsCountLabel), "10");
  EXPECT_EQ(rows[1]->backSprite->spriteName(), FarmContestStatisticWindow::kOwnBack);
  EXPECT_TRUE(rows[1]->backSprite->enabled());
  EXPECT_FALSE(rows[0]->backSprite->enabled());
  EXPECT_EQ(LabelText(board->pageLabel), "1/5");
  EXPECT_EQ(LabelText(rows[0]->playerNameLabel), "Mira");
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("farm_contest_leaderboard", 720, 1280);

  const std::size_t pages = server.requestsReceived("rating", "topplayers");
  TapWidget(board->nextPageButton);
  ASSERT_TRUE(RunUntil([&] { return Settled() && server.requestsReceived("rating", "topplayers") == pages + 1; }));
  EXPECT_EQ(LabelText(board->pageLabel), "2/5");
  EXPECT_TRUE(board->ShownRows().empty()) << "nobody on page 2";
  TapWidget(board->previousPageButton);
  ASSERT_TRUE(RunUntil([&] { return Settled() && board->ShownRows().size() == 2; }));
  TapWidget(board->categoriesBookmarks[1]);
  ASSERT_TRUE(RunUntil([&] { return Settled() && server.requestsReceived("rating", "topplayers") == pages + 3; }));
  EXPECT_TRUE(board->ShownRows().empty()) << "nobody in the dairy category";
  TapWidget(board->categoriesBookmarks[1]);
  RunSeconds(0.3);
  EXPECT_EQ(server.requestsReceived("rating", "topplayers"), pages + 3) << "the same tab asks nothing";

  // Back on the main window the harvest place shows.
  TapWidget(board->backButton);
  main = Shown<FarmContestMainWindow>();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Settled() && main->categoryItems[0]->statisticGO->activeSelf(); }));
  EXPECT_EQ(LabelText(main->categoryItems[0]->scoreText), "2");
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("farm_contest_main_places", 720, 1280);
  main->CloseWindow();

  // The contest ends by the server clock: the rewards of place 2 come once.
  std::ofstream(offsetFile) << (kContestEnd - UnixTime::CurrentTime() + 20);
  SetNow(kContestEnd + 20);
  const int coins = stock->GetMaterialCount(Stock::COINS), gemsNow = stock->GetMaterialCount(Stock::GEMS);
  ASSERT_TRUE(RunUntil([&] { return Shown<FarmContestFinalRewardWindow>() != nullptr && Settled(); }, 20));
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 1000);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gemsNow + 20);
  EXPECT_EQ(server.requestsReceived("rating", "getreward"), 1u);
  // Its rows: the harvest's place 2 reached the top tier; the big picture is the harvest's.
  FarmContestFinalRewardWindow* final = Shown<FarmContestFinalRewardWindow>();
  ASSERT_EQ(final->rewardItems.size(), 3u);
  EXPECT_EQ(LabelText(final->rewardItems[0]->placeInTop), "2");
  EXPECT_TRUE(final->rewardItems[0]->goldenLableGO->activeSelf());
  EXPECT_EQ(final->rewardItems[0]->itemSprite->path(), "BigSprites/FarmContest/FarmContestCup");
  EXPECT_FALSE(final->rewardItems[1]->shineGO->activeSelf()) << "no place in the dairy";
  EXPECT_EQ(final->bSSprite->path(), "BigSprites/FarmContest/FarmContestFuri1");

  // A second load of the island asks again; the server says no.
  Shown<FarmContestFinalRewardWindow>()->CloseWindow();
  uc->SaveUserData();  // as the game saves before it leaves the island
  LoadIsland();
  SetNow(kContestEnd + 20);
  RunFrames(1);
  LogIn();
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("rating", "cantakereward") == 2 && WebRequestPost::InFlight() == 0; }));
  RunSeconds(1);
  EXPECT_EQ(server.requestsReceived("rating", "getreward"), 1u);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 1000);
}

}  // namespace
}  // namespace sky::test
