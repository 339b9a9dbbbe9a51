// The game rating on the home island without a server: what the save holds, who the rating is open
// to (each of its tests), the islands it runs on, the end seen by the tick, the room replies, the
// stock's report of each gain, and where a tap on the rating leads.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "events/game_rating_manager.h"
#include "events/game_rating_windows.h"
#include "game_rating_fixture.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/reward_button.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using GameDataModel::GameRatingData;

std::vector<std::string> Keys(const RequestFields& f) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : f) keys.push_back(k);
  return keys;
}

class GameRating : public GameRatingTest {
 protected:
  // The manager's own record, not a copy: a test that changes it changes what the rating runs on.
  // The model must be there, so this is not for use after gameRatingDataModel.reset().
  GameRatingData& Data() { return *rating->gameRatingDataModel->gameRatingData; }
  std::string Saved() const { return json::serialize(*rating->gameRatingSaveData()); }
  // Everything the access tests read, as a level-4 player running the rating on the home island.
  void Open() {
    // These lines undo the changes made by the cases of the access test; a new condition in
    // CheckAccessToRating() needs its open value here, or one case would leak into the next.
    uc->loadedLevelName = "81";
    uc->userLevel = 4;
    uc->tutorialPhase = -1;
    app->isFriendWorld = false;
    rating->currentGameRatingId = Data().Id;
    rating->SetSavedValue(0);
    rating->isRatingEnd = false;
    rating->currentRoomId("");
  }
};

TEST_F(GameRating, TheSaveHoldsOneEntryForTheCurrentRating) {
  // A saved value is taken over from a single entry under the current id, 1; "1" as text counts as
  // the number. Another id, or a second entry beside the right one, falls back to 0 without a log
  // line, while a missing member, a list, or a name or value that is no integer falls back with
  // one.
  const struct {
    const char* saved;  // "": no "gameRatingSave" in the save
    const char* held;
    bool logged;
  } cases[] = {
      {R"({"1": 1})", R"({"1":1})", false},      {R"({"1": "1"})", R"({"1":1})", false},
      {R"({"1": 0})", R"({"1":0})", false},      {R"({"7": 1})", R"({"1":0})", false},
      {R"({"1": 1, "7": 1})", R"({"1":0})", false}, {"{}", R"({"1":0})", false},
      {"", R"({"1":0})", true},                  {R"({"x": 1})", R"({"1":0})", true},
      {R"({"1": "yes"})", R"({"1":0})", true},   {R"({"1": 1.5})", R"({"1":0})", true},
      {"[1]", R"({"1":0})", true},
  };
  Start(4, kRatingNow, "{}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    json::object& user = uc->userJsonFile().as_object();
    if (*c.saved)
      user["gameRatingSave"] = json::parse(c.saved);
    else
      user.erase("gameRatingSave");
    const std::size_t before = LoggedLines().size();
    rating->LoadSave();
    EXPECT_EQ(Saved(), c.held);
    bool logged = false;
    for (std::size_t i = before; i < LoggedLines().size(); ++i)
      logged |= LoggedLines()[i].find(GameRatingManager::kSaveLog) != std::string::npos;
    EXPECT_EQ(logged, c.logged);
  }
}

TEST_F(GameRating, TheNextSaveWritesTheSavedValue) {
  Start(4, kRatingNow, R"({"9": 1})");
  EXPECT_EQ(Saved(), R"({"1":0})") << "a new rating is open again";
  rating->SetSavedValue(1);
  ASSERT_TRUE(uc->SaveUserData());
  const json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
  EXPECT_EQ(json::serialize(user.at("gameRatingSave")), R"({"1":1})");
}

TEST_F(GameRating, EachTestOfTheAccessClosesTheRating) {
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"another island", [this] { uc->loadedLevelName = "112"; }},
      {"level below", [this] { uc->userLevel = 3; }},
      {"tutorial running", [this] { uc->tutorialPhase = 12; }},
      {"a friend's island", [this] { app->isFriendWorld = true; }},
      {"no rating", [this] { rating->currentGameRatingId = 0; }},
      {"reward taken", [this] { rating->SetSavedValue(1); }},
      {"ended without a room", [this] {
         // Both are needed: an ended rating stays open with a room, and also while the room is
         // still unknown.
         rating->isRatingEnd = true;
         rating->currentRoomId("0");
       }},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    ASSERT_TRUE(rating->CheckAccessToRating());
    // The end check works both ways: it brings back the button the case before hid, and after the
    // change it hides it again.
    rating->CheckEndRating();
    EXPECT_TRUE(ButtonShown());
    c.change();
    EXPECT_FALSE(rating->CheckAccessToRating());
    rating->CheckEndRating();
    EXPECT_FALSE(ButtonShown());
  }
}

TEST_F(GameRating, AnEndedRatingWithARoomStaysOpen) {
  Start();
  rating->isRatingEnd = true;
  // An empty id means that no room is known yet, "0" that the server has none; the second closes
  // an ended rating, the first does not.
  for (const char* room : {"", "room-1-1"}) {
    rating->currentRoomId(room);
    EXPECT_TRUE(rating->CheckAccessToRating()) << "room \"" << room << "\"";
  }
}

TEST_F(GameRating, TheRatingRunsOnlyWhereEveryIslandOfItsListIsTheLoadedOne) {
  // An empty list excludes no island. {81, 112} is closed on island 81 because 112 fails the
  // comparison, so listing two different islands opens the rating on neither; {81, 81} passes
  // twice.
  const struct {
    std::vector<int> worlds;
    bool open;
  } cases[] = {{{}, true}, {{81}, true}, {{112}, false}, {{81, 112}, false}, {{81, 81}, true}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.worlds));
    // Filled anew with positions as keys, as the importer does; entries left from a longer list
    // would still be compared.
    Data().Worlds = DictInt_Int{};
    for (std::size_t i = 0; i < c.worlds.size(); ++i) Data().Worlds[int(i)] = c.worlds[i];
    EXPECT_EQ(rating->CheckAccessToRating(), c.open);
  }
}

TEST_F(GameRating, ALevelUpToTheRatingsLevelOpensIt) {
  Start(3);
  EXPECT_FALSE(ButtonShown());
  uc->userLevel = 4;
  // The event carries no level, so the field is set first. Once the rating is open the handler
  // takes itself off the event, which the last line checks.
  UserController::OnLevelGet()();
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(UserController::OnLevelGet().Contains({rating, "User_UserLvlUp"}));
}

TEST_F(GameRating, BeforeTheStartTheFirstTickHidesTheButton) {
  // The start's access check does not look at the dates, so the button shows at first and the
  // tick, one second in, hides it. Coming into the dates later does not bring it back.
  Start(4, 1'700'000'000);
  EXPECT_TRUE(ButtonShown()) << "shown by the start";
  RunSeconds(1.1);
  EXPECT_FALSE(ButtonShown());
  SetNow(kRatingNow);
  RunSeconds(2);
  EXPECT_FALSE(ButtonShown()) << "until the next island scene";
}

TEST_F(GameRating, AtTheEndTheRatingRunsAndOneSecondLaterTheTickEndsIt) {
  Start(4, kRatingEnd - 1);
  LogIn();
  ASSERT_TRUE(Timer::OnTick().Contains({rating, "Timer_OnTick"}));
  SetNow(kRatingEnd);
  // Called by hand to test one exact second. The end is still part of the rating: at EndTime it
  // runs, at EndTime + 1 it is over.
  rating->Timer_OnTick();
  EXPECT_FALSE(rating->isRatingEnd);
  EXPECT_TRUE(rating->buttonLabel->gameObject()->activeSelf());
  // Emptied so that the fields checked below come from the tick and not from the look-up at
  // log-in.
  rating->lastFindRoom = RequestFields{};
  SetNow(kRatingEnd + 1);
  rating->Timer_OnTick();
  EXPECT_TRUE(rating->isRatingEnd);
  EXPECT_FALSE(Timer::OnTick().Contains({rating, "Timer_OnTick"})) << "the tick stops";
  EXPECT_EQ(Keys(rating->lastFindRoom), (std::vector<std::string>{"ctr", "act", "uID", "fk", "ratingID"}));
  EXPECT_EQ(*rating->lastFindRoom.Find("act"), "findroom") << "the room is looked up once more";
  EXPECT_EQ(*rating->lastFindRoom.Find("fk"), "fb-7");
  EXPECT_FALSE(rating->buttonLabel->gameObject()->activeSelf()) << "the label goes at the end";
}

TEST_F(GameRating, WithoutASocialIdTheEndWaits) {
  // Five seconds past the end and two ticks later the rating still counts as running, since nobody
  // has logged in.
  Start(4, kRatingEnd + 5);
  RunSeconds(2);
  EXPECT_FALSE(rating->isRatingEnd);
}

TEST_F(GameRating, TheRoomRepliesOfFindroom) {
  Start();
  LogIn();
  int rooms = 0;
  rating->OnGetRoom.Add([&] { ++rooms; });

  // A found room lies under data.data, while the reply for no room has "0" as roomID directly
  // under data. The tier comes as text and is stored as a number.
  rating->HandleFindRoom(R"({"data": {"data": {"players": {}, "roomID": "room-2-1", "tier": "2"}}})");
  EXPECT_EQ(rating->currentRoomId(), "room-2-1");
  EXPECT_EQ(rating->currentRoomLevel, 2);
  EXPECT_EQ(rooms, 1);

  // While the rating runs, no room yet means joining one.
  rating->currentRoomId("");
  // The reply leads to a begin request and keeps the room empty, not "0"; OnGetRoom is not raised,
  // so the counter stays at 1.
  rating->HandleFindRoom(R"({"data": {"roomID": "0"}})");
  EXPECT_EQ(rating->currentRoomId(), "");
  EXPECT_EQ(Keys(rating->lastBegin),
            (std::vector<std::string>{"ctr", "act", "uID", "fk", "ratingID", "materialCount", "level"}));
  EXPECT_EQ(*rating->lastBegin.Find("materialCount"), std::to_string(stock->GetMaterialCount(3)));
  EXPECT_EQ(*rating->lastBegin.Find("level"), "4");
  EXPECT_EQ(rooms, 1);
  EXPECT_TRUE(ButtonShown());

  // After the end the same reply closes the rating for the player.
  rating->isRatingEnd = true;
  SetNow(kRatingEnd + 1);
  rating->HandleFindRoom(R"({"data": {"roomID": "0"}})");
  EXPECT_EQ(rating->currentRoomId(), "0");
  EXPECT_EQ(rooms, 2);
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(reward->gameObject()->activeSelf()) << "the reward button's request hides it";
  EXPECT_FALSE(reward->RequestDict.contains(2)) << "and removes itself";
}

TEST_F(GameRating, AFindroomReplyThatCannotBeReadChangesNoRoom) {
  Start();
  // The last two have a room but no usable tier: the id must not be kept without its tier, so
  // "r-1" is dropped too.
  for (const char* reply : {"", "ERROR", R"({"data": {"data": {"roomID": "r-1"}}})",
                            R"({"data": {"data": {"roomID": "r-1", "tier": "x"}}})"}) {
    SCOPED_TRACE(reply);
    rating->SetButtonActive(true);
    const std::size_t before = LoggedLines().size();
    rating->HandleFindRoom(reply);
    EXPECT_TRUE(ButtonShown()) << "hidden, then shown again by the end check while the rating is open";
    EXPECT_EQ(rating->currentRoomId(), "");
    bool logged = false;
    for (std::size_t i = before; i < LoggedLines().size(); ++i)
      logged |= LoggedLines()[i].find("request result data GetRoomByFkFromServer null") != std::string::npos;
    EXPECT_EQ(logged, *reply != 0) << "an empty reply is no error";
  }
}

TEST_F(GameRating, TheBeginReplyPlacesThePlayer) {
  Start();
  rating->HandleBegin(R"({"data": {}})");
  EXPECT_EQ(rating->currentRoomId(), "") << "no result changes nothing";
  // A number as roomID becomes the text "17". The unreadable reply after it leaves that room in
  // place.
  rating->HandleBegin(R"({"data": {"result": {"players": {}, "roomID": 17, "tier": 3}}})");
  EXPECT_EQ(rating->currentRoomId(), "17");
  EXPECT_EQ(rating->currentRoomLevel, 3);
  rating->HandleBegin("ERROR");
  EXPECT_TRUE(Logged("request result of IdentifyCurrentUserToSomeRoom null"));
  EXPECT_EQ(rating->currentRoomId(), "17");
}

TEST_F(GameRating, TheRoomsStandingsKeepTheReplysOrderAndABadPointFailsThemAll) {
  Start();
  // Points may come as text or as a number. The rows stay in the order of the reply, 12 before 30,
  // and are not sorted by score here.
  ASSERT_TRUE(rating->HandleRoomData(
      R"({"data": {"players": {"fb-2": {"name": "Ann", "photo": "aHR0cA==", "points": "12"}, "fb-7": {"name": "Me", "photo": "", "points": 30}}}})"));
  ASSERT_EQ(rating->playersScore.size(), 2u);
  EXPECT_EQ(rating->playersScore[0].FK, "fb-2");
  EXPECT_EQ(rating->playersScore[0].Name, "Ann");
  EXPECT_EQ(rating->playersScore[0].Photo, "aHR0cA==");
  EXPECT_EQ(rating->playersScore[0].Score, 12);
  EXPECT_EQ(rating->playersScore[1].Score, 30);
  EXPECT_FALSE(rating->HandleRoomData(R"({"data": {"players": {"fb-2": {"name": "Ann", "photo": "", "points": "many"}}}})"));
  EXPECT_TRUE(Logged("request result data GetAllRatingsOfCurrentRoom null"));
  EXPECT_EQ(rating->playersScore.size(), 2u) << "the last standings stay";
}

TEST_F(GameRating, EveryGainOfTheRatingItemSendsOneKick) {
  Start();
  stock->Add(kRatingItem, 3, false);
  EXPECT_EQ(kicks, 1);
  EXPECT_EQ(Keys(rating->lastKick), (std::vector<std::string>{"ctr", "act", "uID", "fk", "ratingID", "count"}));
  EXPECT_EQ(*rating->lastKick.Find("count"), "3");
  EXPECT_EQ(*rating->lastKick.Find("fk"), "") << "logged out too";
  // AddAll brings three items and one of them is the rating's, so the counter goes from 1 to 2.
  // The count sent is the gain of this call, 2, not the sum with the 3 before.
  stock->AddAll({{3, 50}, {kRatingItem, 2}, {5, 1}});
  EXPECT_EQ(kicks, 2) << "one for the rating item's entry";
  EXPECT_EQ(*rating->lastKick.Find("count"), "2");
  stock->Add(3, 10, false);
  EXPECT_EQ(kicks, 2) << "other items send nothing";
  // Off the rating's island and before its start, all the same.
  uc->loadedLevelName = "112";
  // Kicks are tied to neither the access check nor the dates; what stops them below is a rating id
  // of 0.
  SetNow(1'000'000'000);
  stock->Add(kRatingItem, 1, false);
  EXPECT_EQ(kicks, 3);
  rating->currentGameRatingId = 0;
  stock->Add(kRatingItem, 1, false);
  EXPECT_EQ(kicks, 3) << "no rating, no kick";
}

TEST_F(GameRating, ATapLeadsToTheLoginWhileLoggedOutAndToThePointsWindowOnceLoggedIn) {
  Start();
  ASSERT_TRUE(ButtonShown());
  rating->OpenWindow();
  LoginNoticeWindow* notice = wm->loginNoticeWindow();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isShown());
  notice->CloseWindow();

  LogIn();
  rating->OpenWindow();
  PointsWindow* points = PointsWindow::Get();
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(points->isShown());
  EXPECT_EQ(points->objectsToClear.size(), 3u) << "one item per exchange entry";
  EXPECT_EQ(*rating->lastFindRoom.Find("act"), "findroom") << "the window asks for the room";
}

TEST_F(GameRating, WithoutExchangeItemsATapAsksForTheRoomsStandings) {
  Start();
  LogIn();
  // With nothing to exchange, the tap goes straight for the leaderboard. The standings need a room
  // id, so findroom is sent first and lastRoomData is still empty a frame later.
  Data().ExchangeMaterials.clear();
  rating->OpenWindow();
  EXPECT_TRUE(WaitToLoadWindow::instance()->IsWaiting());
  RunFrames(1);
  EXPECT_EQ(*rating->lastFindRoom.Find("act"), "findroom") << "no room known yet";
  EXPECT_TRUE(rating->lastRoomData.empty()) << "the standings wait for the room";
}

TEST_F(GameRating, WithoutItsConfigurationATapHidesTheButton) {
  Start();
  LogIn();
  // Taken away after the start, so the tap itself meets the missing configuration and has to hide
  // the button that the start had shown.
  rating->gameRatingDataModel.reset();
  rating->OpenWindow();
  EXPECT_TRUE(Logged("GameRatingData is null"));
  EXPECT_FALSE(ButtonShown());
}

}  // namespace
}  // namespace sky::test
