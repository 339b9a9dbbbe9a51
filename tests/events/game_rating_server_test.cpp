// The game rating against the local game server: opening the rating places the player in a room
// of their tier, where another player joins; both gain the rating item and the room's standings
// list both with their points, names and photo addresses. After the end the tick looks the room up,
// and a player who never joined is told there is no room, which closes the rating for them. Through
// the windows: an exchange, the two players' leaderboard and, once the server's clock has passed the
// end, the own row's reward taken and saved.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/web_request_post.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "support/ui_tap.h"
#include "engine/ui/label.h"
#include "engine/json.h"
#include "engine/net/codec.h"
#include "events/game_rating_manager.h"
#include "events/game_rating_windows.h"
#include "game_rating_fixture.h"
#include "stock/stock.h"
#include "support/game_clock.h"
#include "ui/wait_to_load_window.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class GameRatingServer : public GameRatingTest {
 protected:
  GameRatingServer() { withServer = true; }
  bool Settled() const { return WebRequestPost::InFlight() == 0; }
};

bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }

TEST_F(GameRatingServer, TwoPlayersOfARoomSeeEachOthersPoints) {
  Start();
  LogIn("fb-7");
  rating->OpenWindow();
  ASSERT_TRUE(RunUntil([&] { return rating->HasRoom(); })) << "findroom finds none, begin places the player";
  EXPECT_EQ(*rating->lastBegin.Find("act"), "begin");
  EXPECT_EQ(rating->currentRoomLevel, 1) << "level 4 plays in the first tier";
  const std::string room = rating->currentRoomId();

  // Another player of the same tier joins from their device and gains five points.
  const json::value joined = json::parse(Send({{"ctr", "rating"}, {"act", "begin"}, {"uID", "dev-8"}, {"fk", "fb-8"},
                                               {"ratingID", "1"}, {"materialCount", "0"}, {"level", "6"}}));
  EXPECT_EQ(eng::json::asString(*eng::json::path(joined, {"data", "result", "roomID"})), room);
  Send({{"ctr", "rating"}, {"act", "kick"}, {"uID", "dev-8"}, {"fk", "fb-8"}, {"ratingID", "1"}, {"count", "5"}});

  // The player gains twice; each gain goes to the server.
  stock->Add(kRatingItem, 3, false);
  stock->Add(kRatingItem, 4, false);
  ASSERT_TRUE(RunUntil([&] { return Settled(); }));
  bool fetched = false;
  GameRatingManager::LeaderboardGetDataEvent().Add([&](bool ok) { fetched = ok; });
  rating->OpenLeaderboardWindow();
  ASSERT_TRUE(RunUntil([&] { return fetched; }));
  EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting());
  ASSERT_EQ(rating->playersScore.size(), 2u);
  EXPECT_EQ(rating->playersScore[0].FK, "fb-7") << "in the order they joined";
  EXPECT_EQ(rating->playersScore[0].Score, 7);
  EXPECT_EQ(rating->playersScore[1].FK, "fb-8");
  EXPECT_EQ(rating->playersScore[1].Score, 5);
  EXPECT_EQ(rating->playersScore[1].Name, "user") << "no profile pushed";
  const auto photo = eng::net::base64Decode(rating->playersScore[1].Photo);
  ASSERT_TRUE(photo);
  EXPECT_EQ(*photo, server.url("/graph/fb-8/picture"));

  // The room of a player in it comes back as it is.
  const json::value found = json::parse(
      Send({{"ctr", "rating"}, {"act", "findroom"}, {"uID", "dev-8"}, {"fk", "fb-8"}, {"ratingID", "1"}}));
  EXPECT_EQ(eng::json::asString(*eng::json::path(found, {"data", "data", "roomID"})), room);
  EXPECT_EQ(eng::json::asString(*eng::json::path(found, {"data", "data", "tier"})), "1");
}

TEST_F(GameRatingServer, AHigherLevelPlaysInAnotherTiersRoom) {
  Start();
  const json::value low = json::parse(Send({{"ctr", "rating"}, {"act", "begin"}, {"uID", "dev-1"}, {"fk", "fb-1"},
                                            {"ratingID", "1"}, {"materialCount", "0"}, {"level", "4"}}));
  const json::value high = json::parse(Send({{"ctr", "rating"}, {"act", "begin"}, {"uID", "dev-2"}, {"fk", "fb-2"},
                                             {"ratingID", "1"}, {"materialCount", "0"}, {"level", "25"}}));
  const std::string a = eng::json::asString(*eng::json::path(low, {"data", "result", "roomID"}));
  const std::string b = eng::json::asString(*eng::json::path(high, {"data", "result", "roomID"}));
  EXPECT_NE(a, b);
  EXPECT_GT(a.size(), 2u) << "room ids are longer than the no-room ids";
  EXPECT_EQ(eng::json::asString(*eng::json::path(high, {"data", "result", "tier"})), "3");
}

// Through the windows with the server's clock passing the end: an exchange in the points window,
// the leaderboard of the two players, and after the end the own row's reward taken once.
class GameRatingServerWindows : public GameRatingServer {
 protected:
  GameRatingServerWindows() {
    offsetFile = std::filesystem::temp_directory_path() / ("game_rating_offset_" + std::to_string(::getpid()));
    std::ofstream(offsetFile) << 0;
    serverArgs = {"--time", std::to_string(kRatingNow), "--clock-offset-file", offsetFile.string()};
  }
  ~GameRatingServerWindows() override { std::filesystem::remove(offsetFile); }
  std::filesystem::path offsetFile;
};

TEST_F(GameRatingServerWindows, AnExchangeTheLeaderboardAndTheRewardAfterTheEnd) {
  Start();
  LogIn("fb-7");
  stock->SetStockValue(31, 1);  // an egg, worth 5 points
  rating->OpenWindow();
  PointsWindow* points = PointsWindow::Get();
  ASSERT_TRUE(points && points->isShown());
  ASSERT_TRUE(RunUntil([&] { return Shown(points->leaderboardButton); })) << "placed in a room";
  Send({{"ctr", "rating"}, {"act", "begin"}, {"uID", "dev-8"}, {"fk", "fb-8"}, {"ratingID", "1"}, {"materialCount", "0"}, {"level", "5"}});
  Send({{"ctr", "rating"}, {"act", "kick"}, {"uID", "dev-8"}, {"fk", "fb-8"}, {"ratingID", "1"}, {"count", "9"}});
  PointsItem* egg = nullptr;
  for (eng::GameObject* go : points->objectsToClear)
    if (auto* item = go->GetComponent<PointsItem>(); item && item->sid == 31) egg = item;
  ASSERT_NE(egg, nullptr);
  TapWidget(egg->addButton);
  EXPECT_EQ(stock->GetMaterialCount(kRatingItem), 5);
  ASSERT_TRUE(RunUntil([&] { return Settled(); }));

  TapWidget(points->leaderboardButton);
  EXPECT_FALSE(points->isShown());
  LeaderboardWindow* board = LeaderboardWindow::Get();
  ASSERT_TRUE(RunUntil([&] { return board && board->isShown(); }));
  ASSERT_EQ(board->Rows().size(), 2u);
  EXPECT_EQ(board->Rows()[0]->fk, "fb-8") << "nine points before five";
  EXPECT_EQ(board->Rows()[1]->scoreLabel->text(), "5");
  EXPECT_FALSE(Shown(board->Rows()[1]->takeRewardButton)) << "the rating still runs";
  TapWidget(board->closeButton);

  // The end passes on both clocks; the tick looks the room up once more.
  std::ofstream(offsetFile) << (kRatingEnd - kRatingNow + 60);
  SetNow(kRatingEnd + 60);
  RunSeconds(1.1);
  ASSERT_TRUE(rating->isRatingEnd);
  // The tick's look-up is handled a wait after its reply is in; handled while the points window
  // shows, it would open the board a second time.
  RunGameSeconds(0.5);
  EXPECT_TRUE(rating->HasRoom());
  EXPECT_TRUE(ButtonShown()) << "the reward is still to take";
  rating->OpenWindow();
  // The rows are taken once the board's own look-up is answered and nothing more is on its way:
  // until then they can be the last opening's, and a wait window over them takes the tap.
  ASSERT_TRUE(RunGameUntil([&] { return board->isShown() && !WaitToLoadWindow::instance()->IsWaiting(); }, 10))
      << "after the end the points window opens the leaderboard";
  RunGameSeconds(0.5);
  ASSERT_FALSE(WaitToLoadWindow::instance()->IsWaiting());
  ASSERT_EQ(board->Rows().size(), 2u);
  LeaderboardItem* own = board->Rows()[1];
  ASSERT_TRUE(Shown(own->takeRewardButton));
  const int coins = stock->GetMaterialCount(3);
  TapWidget(own->takeRewardButton);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 800) << "second place of the first tier";
  EXPECT_FALSE(ButtonShown());
  ASSERT_TRUE(uc->SaveUserData());
  const json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
  EXPECT_EQ(json::serialize(user.at("gameRatingSave")), R"({"1":1})");
}

class GameRatingServerAfterTheEnd : public GameRatingTest {
 protected:
  GameRatingServerAfterTheEnd() {
    withServer = true;
    serverArgs = {"--time", std::to_string(kRatingEnd + 60)};
  }
};

TEST_F(GameRatingServerAfterTheEnd, TheTickMarksTheEndAndAPlayerWithoutARoomIsDone) {
  Start(4, kRatingEnd - 1);
  // The start's time check sets the game's clock to the server's, past the end, once its reply is
  // handled; the clock goes back once the start has settled (without a social id the tick does not
  // end the rating).
  RunGameSeconds(0.5);
  SetNow(kRatingEnd - 1);
  LogIn("fb-9");
  // The log-in's look-up is handled before the end on the game's clock: no room yet, so the game
  // asks to join, and the server, past the end, places nobody.
  RunGameSeconds(0.5);
  ASSERT_TRUE(ButtonShown());
  ASSERT_FALSE(rating->lastBegin.empty());
  EXPECT_EQ(*rating->lastBegin.Find("act"), "begin");
  EXPECT_TRUE(rating->currentRoomId().empty());
  rating->lastBegin = {};
  SetNow(kRatingEnd + 1);
  RunSeconds(1.1);
  EXPECT_TRUE(rating->isRatingEnd);
  EXPECT_EQ(*rating->lastFindRoom.Find("act"), "findroom");
  ASSERT_TRUE(RunUntil([&] { return !rating->currentRoomId().empty(); }));
  EXPECT_EQ(rating->currentRoomId(), "0");
  EXPECT_TRUE(rating->lastBegin.empty()) << "no joining after the end";
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(rating->CheckAccessToRating());
  // The server places nobody after the end either.
  const json::value late = json::parse(Send({{"ctr", "rating"}, {"act", "begin"}, {"uID", "dev-3"}, {"fk", "fb-3"},
                                             {"ratingID", "1"}, {"materialCount", "0"}, {"level", "4"}}));
  EXPECT_FALSE(eng::json::path(late, {"data", "result"}));
}

}  // namespace
}  // namespace sky::test
