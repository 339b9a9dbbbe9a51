// The game rating's windows on the home island: the points window's exchange (one item for its
// points, one "kick", the search button after) and its close for a player left without a room at the
// end; the leaderboard's order (equal points keep the reply's), the own row's paper and, after the
// end, its reward taken once; rows past the configured places or tiers; photos that fail or are
// refused keep the default; and the two windows against their stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/net/codec.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/game_rating_manager.h"
#include "events/game_rating_windows.h"
#include "game_rating_fixture.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Room feeds standings straight into the rating manager and Board opens the leaderboard on them,
// so a test picks its own points and tier without a server's reply.
class GameRatingWindows : public GameRatingTest {
 protected:
  // A room of standings in the reply's order: social id, name, points.
  void Room(const std::vector<std::tuple<std::string, std::string, int>>& rows, int tier = 1) {
    // The tier defaults to 1. Old standings are cleared first, so a test may call Room once per
    // case without rows left from the case before.
    rating->currentRoomId("room-1-1");
    rating->currentRoomLevel = tier;
    rating->playersScore.clear();
    // The tuple reads id, name, points, but the stored entry takes name, an empty string, points,
    // id. A test that needs a photo sets it afterwards.
    for (const auto& [fk, name, points] : rows) rating->playersScore.push_back({name, "", points, fk});
  }
  // Reports a successful reply to the manager, which brings up the window. A function that returns
  // a value cannot use ASSERT, so a missing window comes back as null and callers check it before
  // reading rows.
  LeaderboardWindow* Board() {
    rating->OnLeaderboardGetData(true);
    LeaderboardWindow* w = LeaderboardWindow::Get();
    EXPECT_TRUE(w && w->isShown());
    return w;
  }
  // Lists the social ids from the top row down, so a whole ranking compares in one expectation.
  static std::vector<std::string> Order(LeaderboardWindow* w) {
    std::vector<std::string> out;
    for (LeaderboardItem* r : w->Rows()) out.push_back(r->fk);
    return out;
  }
  // A null object counts as not shown, and activeSelf reads the object's own switch and not its
  // parents'. An EXPECT_FALSE on this therefore also passes when the object does not exist.
  static bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }
};

// One apple at 3 points turns a rating stock of 5 into 8: the apple count falls from 1 to 0 and
// the kick carries the 3.
TEST_F(GameRatingWindows, AnExchangeTakesOneItemGivesItsPointsAndSendsOneKick) {
  Start();
  LogIn();
  stock->SetStockValue(40, 1);  // one apple, worth 3 points
  stock->SetStockValue(kRatingItem, 5);
  rating->OpenWindow();
  PointsWindow* w = PointsWindow::Get();
  ASSERT_TRUE(w && w->isShown());
  EXPECT_EQ(w->scoreLabel->text(), "5");
  PointsItem* apple = nullptr;
  // The row is found by its item id rather than by position, and objects in the list without a
  // PointsItem are passed over.
  for (eng::GameObject* go : w->objectsToClear)
    if (auto* item = go->GetComponent<PointsItem>(); item && item->sid == 40) apple = item;
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->countLabel->text(), "+3");
  EXPECT_TRUE(Shown(apple->addButton));
  EXPECT_FALSE(Shown(apple->searchButton));
  // Cleared after the window has opened, so the count of 1 below belongs to the tap alone.
  kicks = 0;
  TapWidget(apple->addButton);
  EXPECT_EQ(stock->GetMaterialCount(40), 0);
  EXPECT_EQ(stock->GetMaterialCount(kRatingItem), 8);
  EXPECT_EQ(kicks, 1);
  // The kick reports the points gained by this exchange, 3, and not the new total of 8 or the
  // single apple spent.
  EXPECT_EQ(*rating->lastKick.Find("count"), "3");
  EXPECT_EQ(w->scoreLabel->text(), "8") << "the score follows the stock";
  EXPECT_FALSE(Shown(apple->addButton));
  EXPECT_TRUE(Shown(apple->searchButton));
  TapWidget(apple->searchButton);
  EXPECT_EQ(kicks, 1) << "the search button does nothing";
}

// A room id of "0" means the player has no room. Once the rating is over there is nothing left to
// wait for, so the window closes, 1 is saved and the button goes, the same end state as after a
// taken reward.
TEST_F(GameRatingWindows, AfterTheEndARoomReplyWithoutARoomClosesThePointsWindowAndTheRating) {
  Start(4, kRatingEnd + 10);
  LogIn();
  rating->isRatingEnd = true;
  rating->OpenWindow();
  PointsWindow* w = PointsWindow::Get();
  ASSERT_TRUE(w && w->isShown());
  rating->HandleFindRoom(R"({"data": {"roomID": "0"}})");
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(rating->SavedValue(), 1);
  EXPECT_FALSE(ButtonShown());
}

// The points 10, 30, 10, 45 sort to 45, 30, 10, 10. Ann stood before Cid in the reply, so she must
// stay ahead of him; a sort that is not stable could swap the two.
TEST_F(GameRatingWindows, TheLeaderboardSortsByPointsAndEqualPointsKeepTheReplysOrder) {
  Start();
  LogIn("fb-7");
  Room({{"fb-1", "Ann", 10}, {"fb-7", "Me", 30}, {"fb-3", "Cid", 10}, {"fb-4", "Dot", 45}});
  LeaderboardWindow* w = Board();
  ASSERT_TRUE(w);
  EXPECT_EQ(Order(w), (std::vector<std::string>{"fb-4", "fb-7", "fb-1", "fb-3"}));
  const std::vector<LeaderboardItem*> rows = w->Rows();
  // Rows count from 0 and places from 1, so index 2 reads "3 place".
  EXPECT_EQ(rows[2]->rewardPlaceLabel->text(), "3 place");
  EXPECT_EQ(rows[2]->facebookName->text(), "Ann");
  EXPECT_EQ(rows[2]->scoreLabel->text(), "10");
  // The logged-in fb-7 is second with 30 points, so index 1 alone has the active paper.
  EXPECT_EQ(rows[1]->backgroundSprite->spriteName(), "PaperBackActive");
  for (int i : {0, 2, 3}) EXPECT_EQ(rows[std::size_t(i)]->backgroundSprite->spriteName(), "PaperBack");
  for (LeaderboardItem* r : rows) EXPECT_FALSE(Shown(r->takeRewardButton)) << "the rating still runs";
  EXPECT_TRUE(Shown(rows[0]->rewardSprite->gameObject()));
}

// The own row stands in the middle, with 50 points above it and 10 below, so a take button given
// by position, to the first or last row, would be noticed.
TEST_F(GameRatingWindows, AfterTheEndOnlyTheOwnRowTakesItsRewardOnce) {
  Start(4, kRatingEnd + 10);
  LogIn("fb-7");
  rating->isRatingEnd = true;
  Room({{"fb-1", "Ann", 50}, {"fb-7", "Me", 30}, {"fb-3", "Cid", 10}}, 2);
  LeaderboardWindow* w = Board();
  ASSERT_TRUE(w);
  const std::vector<LeaderboardItem*> rows = w->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(Shown(rows[0]->takeRewardButton));
  EXPECT_FALSE(Shown(rows[2]->takeRewardButton));
  LeaderboardItem* own = rows[1];
  ASSERT_TRUE(Shown(own->takeRewardButton));
  EXPECT_FALSE(Shown(own->rewardPlaceLabel->gameObject())) << "the take button stands in its place";
  EXPECT_FALSE(Shown(own->rewardTitleLabel->gameObject()));
  ASSERT_NE(own->reward, nullptr);
  EXPECT_EQ(own->reward->Treasure, "rating_podium_2") << "second place, tier 2";
  // Read before the tap, because the checks compare differences: 12 more gems and 1200 more coins,
  // whatever the player held at the start.
  const int gems = stock->GetMaterialCount(5), coins = stock->GetMaterialCount(3);
  TapWidget(own->takeRewardButton);
  EXPECT_EQ(stock->GetMaterialCount(5), gems + 12);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 1200);
  EXPECT_EQ(rating->SavedValue(), 1);
  EXPECT_FALSE(Shown(own->takeRewardButton));
  EXPECT_FALSE(ButtonShown()) << "the rating closes for the player";
  // The button is already hidden, but the tap is sent all the same: the stock must stay at 12 gems
  // above the start, not 24.
  TapWidget(own->takeRewardButton);
  EXPECT_EQ(stock->GetMaterialCount(5), gems + 12) << "once";
  // Closing the leaderboard must not bring the rating's button back to the island.
  w->Close();
  EXPECT_FALSE(w->isShown());
  EXPECT_FALSE(ButtonShown());
}

// The rating has ended and the row is the player's own, so the take button can be missing only
// because the place or tier has no reward configured.
TEST_F(GameRatingWindows, RowsBeyondTheConfiguredPlacesOrTiersShowNoRewardAndOfferNone) {
  const struct {
    const char* name;
    int rows;
    int tier;
  } cases[] = {{"the eleventh place", 11, 1}, {"tier 0 before a tier arrived", 1, 0}, {"a fourth tier", 1, 4}};
  Start(4, kRatingEnd + 10);
  LogIn("fb-7");
  rating->isRatingEnd = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::tuple<std::string, std::string, int>> room;
    // Eleven rows mean ten others with 100 down to 91 points, which leaves the player in place 11.
    // With one row the loop adds nobody, the player is first, and the tier alone is out of range.
    for (int i = 0; i < c.rows - 1; ++i) room.emplace_back("fb-" + std::to_string(100 + i), "P", 100 - i);
    room.emplace_back("fb-7", "Me", 0);  // last
    Room(room, c.tier);
    LeaderboardWindow* w = Board();
    ASSERT_TRUE(w);
    LeaderboardItem* own = w->Rows().back();
    EXPECT_EQ(own->reward, nullptr);
    EXPECT_FALSE(Shown(own->rewardSprite->gameObject()));
    EXPECT_FALSE(Shown(own->takeRewardButton));
    w->Close();
  }
}

// The two cases stop at different stages: the first address is turned down for its kind, the
// second is accepted but its download fails. Their log lines differ, so the first case's message
// cannot satisfy the second.
TEST_F(GameRatingWindows, APhotoThatIsRefusedOrFailsKeepsTheDefault) {
  const struct {
    const char* name;
    std::string link;
    const char* log;
  } cases[] = {
      {"a file address", eng::net::base64Encode("file:///etc/passwd"), "not a web address"},
      {"no server there", eng::net::base64Encode("http://127.0.0.1:9/photo.png"), "the download failed"},
  };
  Start();
  LogIn("fb-7");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Room({{"fb-1", "Ann", 10}});
    // Set after Room, which rebuilds the entries, and before Board, which shows them.
    rating->playersScore[0].Photo = c.link;
    LeaderboardWindow* w = Board();
    ASSERT_TRUE(w);
    LeaderboardItem* row = w->Rows().front();
    // The outcome is awaited before the photo is checked. Without the wait the default picture
    // would still be there simply because nothing had happened yet, and the test would prove
    // nothing.
    EXPECT_TRUE(RunUntil([&] { return Logged(c.log); }, 15));
    EXPECT_FALSE(row->photoShown);
    EXPECT_EQ(row->facebookPhoto->path(), "BigSprites/Rating/DefaultPhoto");
    w->Close();
  }
}

// The end flag is raised between the two pictures: the points window is drawn without it, while
// the leaderboard needs it to show the take button on the player's row.
TEST_F(GameRatingWindows, ThePointsWindowAndTheLeaderboardWithTheTakeButtonLookRight) {
  Start(4, kRatingEnd + 10);
  LogIn("fb-7");
  stock->SetStockValue(40, 2);
  stock->SetStockValue(kRatingItem, 42);
  rating->OpenWindow();
  // The window gets 0.6 s of frames, so the comparison does not catch it on its first frame.
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("game_rating_points_window", 720, 1280);
  // Closed first so that it does not appear in the leaderboard's picture.
  PointsWindow::Get()->CloseWindow();
  rating->isRatingEnd = true;
  Room({{"fb-1", "Ann", 50}, {"fb-7", "Me", 42}, {"fb-3", "Cid", 12}}, 1);
  Board();
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("game_rating_leaderboard_take", 720, 1280);
}

}  // namespace
}  // namespace sky::test
