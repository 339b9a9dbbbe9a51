// The rush building and its window: the building's tap, the three weeks and what they answer, the
// chest's price and the week's pieces, the tabs and the warning during a flight, and the rating
// against the local game server; the window's look against the stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/unix_time.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/rush.h"
#include "social/rush/rush_rating.h"
#include "social/rush/rush_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/quit_window.h"
#include "ui/simple_window.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr int T = static_cast<int>(kServerTime);
constexpr int kBox = 50, kStar = 51;

// Week 1 runs around the server's time; the chest costs 5 tickets; the pieces of week 1 are 60 to 65.
const std::string kRushConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "50": {"type": "Material", "preview": "coins"}, "51": {"type": "Material", "preview": "gems"},
    "60": {"type": "Material"}, "61": {"type": "Material"}, "62": {"type": "Material"},
    "63": {"type": "Material"}, "64": {"type": "Material"}, "65": {"type": "Material"},
    "900": {"type": "Rush", "title": "rush:title", "start": "3", "fAwaitTime": "7200",
      "help": {"1": {"text": "rush:1", "BSView": "rushPic1"}, "2": {"text": "rush:2", "BSView": "rushPic2"},
               "3": {"text": "rush:3", "BSView": "rushPic3"}},
      "chest": {
        "1": {"tstartAndroid": )" + std::to_string(T - 100000) + R"(, "tendAndroid": )" + std::to_string(T + 500000) + R"(,
              "cost": {"50": "5"}, "puzzleElem": {"materials": [[60, 1], [61, 1], [62, 1], [63, 1], [64, 1], [65, 1]]}},
        "2": {"tstartAndroid": )" + std::to_string(T + 600000) + R"(, "tendAndroid": )" + std::to_string(T + 1200000) + R"(,
              "cost": {"50": "7"}, "puzzleElem": {"materials": [[66, 1]]}},
        "3": {"tstartAndroid": "1701300000", "tendAndroid": "1701900000", "cost": {"50": "9"}}},
      "rooms": {"1": {"reward": {"50": "3", "51": "10"}}, "2": {"reward": {"50": "6", "51": "25"}}}},
    "2931": {"type": "Rush", "title": "closed:title"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 30}]
})";

// ---- The weeks, as pure rules ----

TEST(RushWeeks, EachTimeAnswersItsWeekItsTimeLeftAndTheWayToTheNextStart) {
  const RushWeeks plain{100, 200, 300, 190, 290, 390};
  RushWeeks overlapping = plain;
  overlapping.endFirst = 350;
  const struct Case {
    const char* name;
    RushWeeks weeks;
    int now;
    int week, left;
    bool active;
    int toStart;
  } cases[] = {
      {"before week 1", plain, 50, 3, -1, false, 50},
      {"inside week 1", plain, 150, 1, 40, true, 50},
      {"week 1 over, week 2 not begun", plain, 195, 1, -1, false, 5},
      {"the exact second week 2 starts", plain, 200, 3, -1, false, 100},
      {"inside week 2", plain, 250, 2, 40, true, 50},
      {"overlapping weeks: the latest started wins", overlapping, 250, 2, 40, true, 50},
      {"after the third start", plain, 350, 3, 40, true, RushWeeks::kFixedEnd - 350},
      {"past the fixed end", plain, RushWeeks::kFixedEnd + 10, 3, -1, false, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.weeks.GetWeek(c.now), c.week);
    EXPECT_EQ(c.weeks.CalcLeftTime(c.now), c.left);
    EXPECT_EQ(c.weeks.IsActiveWeek(c.now), c.active);
    EXPECT_EQ(c.weeks.CalcLeftTimeToStart(c.now), c.toStart);
  }
  EXPECT_FALSE(overlapping.CheckCurWeekTime(150, 250)) << "a time of week 1 is not of the running week 2";
  EXPECT_TRUE(overlapping.CheckCurWeekTime(260, 250));
}

TEST(RushWeeks, TheDateConversionsMeetAtWholeSeconds) {
  using namespace std::chrono;
  EXPECT_EQ(RushWindow::FromUnixTime(1588811760), sys_days{2020y / May / 7} + 36min);
  EXPECT_EQ(RushWindow::ConvertToUnixTimestamp(sys_days{2020y / May / 7} + 36min + 999ms), 1588811760);
  EXPECT_EQ(RushWindow::ConvertToUnixTimestamp(sys_days{1970y / January / 1} - 1ms), -1) << "towards minus infinity";
}

// The built-in airfield holds every value its window and panels read, and its first week runs at
// the day the tests fix for the local server.
TEST(RushContent, TheBuiltInAirfieldIsCompleteAndItsFirstWeekRunsOnTheTestsDay) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/dataJSON/game.json");
  const json::value config = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  const json::object& storage = config.at("storage").as_object();
  const json::value& rush = storage.at("2930");
  ASSERT_EQ(eng::json::getString(rush, "type"), "Rush");
  EXPECT_EQ(eng::json::getString(storage.at("2931"), "type"), "Rush") << "the closed entry";
  const RushWeeks weeks = RushWeeks::Of(rush);
  EXPECT_EQ(weeks.GetWeek(1'800'000'000), 1);
  EXPECT_TRUE(weeks.IsActiveWeek(1'800'000'000));
  EXPECT_GT(eng::json::asInt(rush.at("fAwaitTime")), 0);
  EXPECT_EQ(RushRating::RatingMaterial(rush), 2933);
  const auto known = [&](const json::value& id) { return storage.contains(eng::json::asString(id)); };
  EXPECT_EQ(rush.at("cards").as_array().size(), 10u);
  for (const json::value& card : rush.at("cards").as_array()) EXPECT_TRUE(known(card)) << card;
  for (const char* n : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("week ") + n);
    const json::value& week = rush.at("chest").at(n);
    const json::array& pieces = week.at("puzzleElem").at("materials").as_array();
    ASSERT_EQ(pieces.size(), std::size_t(RushWindow::MAX_PAZZLES));
    for (const json::value& piece : pieces) EXPECT_TRUE(known(piece.as_array().front())) << piece;
    for (const json::value& t : week.at("tries").at("material").as_array())
      EXPECT_TRUE(eng::json::asInt(t) >= 1 && eng::json::asInt(t) <= RushWindow::MAX_PAZZLES) << t;
    EXPECT_TRUE(known(week.at("cost").as_object().begin()->key())) << "the box material";
    EXPECT_TRUE(known(rush.at("reward").at(n).at("reward").as_array().front()));
  }
  for (const char* room : {"1", "2"}) EXPECT_TRUE(rush.at("rooms").at(room).at("reward").is_object());
  const json::value& obstacles = rush.at("obstacle");
  ASSERT_EQ(obstacles.at("sid1").as_array().size(), obstacles.at("sid2").as_array().size());
  for (const json::value& o : obstacles.at("sid1").as_array()) EXPECT_TRUE(known(o)) << o;
}

// ---- The building and the window in a scene ----

class RushTest : public SocialTest {
 protected:
  RushTest() : SocialTest(kRushConfig) {}
  void SetUp() override {
    SocialTest::SetUp();
    LoadIsland();
    uc->userLevel = 3;
  }
  Rush* Building(const std::string& sid) {
    auto* go = eng::GameObject::Create("Rush" + sid);
    auto* rush = go->AddComponent<Rush>();
    rush->sid = sid;
    RunFrames(1);
    return rush;
  }
  RushWindow* Open() {
    Rush* rush = Building("900");
    app->pickedUnit = rush->gameObject();  // as its tap leaves it
    rush->OpenWindow();
    RunSeconds(RushWindow::kPopInSeconds + 0.1);  // the taps reach it once it has scaled in
    return wm->GetTyped<RushWindow>(RushWindow::kTemplateName);
  }
  static bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }
  RushRating* Rating(RushWindow* w) { return w->Rating->GetComponent<RushRating>(); }
  static std::vector<std::string> Rows(const RushRating* r) {
    std::vector<std::string> out;
    for (const auto& row : r->rows)
      if (row) out.push_back(row->position->text() + " " + row->aka->text() + " " + row->rating->text());
    return out;
  }
  // A friend who plays: their profile and their stock of the rating material on the server.
  void Friend(const std::string& fk, const std::string& aka, int stars) {
    PushFrom("dev-" + fk, fk, 7, aka);
    json::object data{{"stock", json::object{{std::to_string(kStar), stars}}}};
    auto res = WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-" + fk}, {"data", json::serialize(data)}},
        WebRequestPost::RouteType::NULL_);
    ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  }
  // Logged in with the friends of the local social network; the list loaded with their levels.
  void LogIn(std::vector<eng::platform::SocialFriend> social) {
    Network().SetFriends(std::move(social));
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
    int loaded = 0;
    friends->CountOfFreebieChanged.Add([&](SocialFriendsManager*) { ++loaded; });
    friends->ConnectToFB();
    ASSERT_TRUE(RunUntil([&] { return loaded > 0 && friends->IsNeighborsLoaded(); }));
  }
  void ThreeFriends() {
    Friend("f1", "Ann", 40);
    Friend("f2", "Bob", 12);
    Friend("f3", "Cid", 25);
    LogIn({{"f1", "Ann"}, {"f2", "Bob"}, {"f3", "Cid"}, {"f4", "Dot"}});
  }
  // The rating tab pressed and its answer in.
  void ShowRating(RushWindow* w) {
    TapWidget(w->ratingButton);
    RunUntil([&] { return !Rating(w)->rows.empty() || !Shown(w->Rating); }, 5);
  }
  std::string Own() const { return sn->aka.value_or(""); }
};

TEST_F(RushTest, ATapShowsTheClosedNoticeTheLevelNoticeTheGuestTapOrOpensTheWindow) {
  const struct Case {
    const char* name;
    std::string sid;
    bool friendWorld;
    int level;
    std::string title, text;  // of the notice; none when empty
    bool clicks;              // the base tap ran (the window-shift glide follows it)
  } cases[] = {
      {"the closed entry", "2931", false, 10, "closed:title", Rush::kClosedText, false},
      {"the closed entry on a friend's island", "2931", true, 10, "closed:title", Rush::kClosedText, false},
      {"on a friend's island", "900", true, 10, "", "", false},
      {"below the start level", "900", false, 2, Rush::kLowLevelTitle, Rush::kLowLevelText, false},
      {"at the start level", "900", false, 3, "", "", true},
  };
  SimpleWindow* notice = wm->simpleWindow();
  ASSERT_NE(notice, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (notice->isShown()) notice->CloseWindow();
    app->pickedUnit = {};
    app->isFriendWorld = c.friendWorld;
    uc->userLevel = c.level;
    Rush* rush = Building(c.sid);
    int clicks = 0;
    rush->ClickEvent.Add([&](Unit*) { ++clicks; });
    rush->Clicked();
    EXPECT_EQ(notice->isShown(), !c.title.empty());
    if (!c.title.empty()) {
      EXPECT_EQ(notice->titleLabel->text(), c.title);
      EXPECT_EQ(notice->messageLabel->text(), c.text);
    }
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_EQ(app->pickedUnit.get() == rush->gameObject(), c.clicks);
    eng::Destroy(rush->gameObject());
    RunFrames(1);
  }
  app->isFriendWorld = false;
}

TEST_F(RushTest, TheBuildingReadsItsRecordAndLeavesTheRegistryWhenDestroyed) {
  Rush* rush = Building("900");
  EXPECT_EQ(rush->unitName, "rush:title");
  EXPECT_EQ(rush->type, "rush");
  EXPECT_EQ(rush->formulaId, std::vector<std::string>{""});
  EXPECT_EQ(rush->GetUnitType(), "Rsuh");
  EXPECT_EQ(rush->GetHelpTextByIndex(2), "rush:2");
  EXPECT_EQ(rush->GetHelpSpriteNameByIndex(3), "rushPic3");
  rush->crafted = T + 50;
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_EQ(rush->productTime, 50) << "every server time answer sets the time left";
  int clicks = 0;
  rush->ClickEvent.Add([&](Unit*) { ++clicks; });
  app->pickedUnit = {};
  rush->OnHelp(nullptr);
  EXPECT_EQ(clicks, 1) << "the help taps it";
  EXPECT_EQ(app->pickedUnit.get(), rush->gameObject());
  UnitPool::Instance()->AddUnit(77, rush);
  ASSERT_EQ(UnitPool::Instance()->GetUnit(77), rush);
  eng::Destroy(rush->gameObject());
  RunFrames(1);
  EXPECT_EQ(UnitPool::Instance()->GetUnit(77), nullptr) << "a destroyed building is not found by its id";
}

TEST_F(RushTest, TheWindowOpensOverTheFrozenCameraOnTheCardsTab) {
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShown());
  EXPECT_TRUE(wm->IsOpen(w->gameObject()));
  EXPECT_EQ(wm->openWindows.size(), 1u) << "listed once";
  EXPECT_TRUE(CameraOff());
  EXPECT_EQ(w->GetSid(), 900);
  EXPECT_EQ(RushWindow::FRIEND_COOLDOWN, 7200);
  EXPECT_EQ(w->state, CurSateOfRush::Cards);
  EXPECT_TRUE(Shown(w->Cards));
  for (eng::GameObject* other : {w->Choose, w->Flying, w->Box, w->Rating}) EXPECT_FALSE(Shown(other));
  EXPECT_EQ(w->cards->spriteName(), "ActiveCardsTab");
  EXPECT_EQ(w->box->spriteName(), "ChestTab");
  EXPECT_EQ(w->rating->spriteName(), "CubTab");
  EXPECT_EQ(w->GetWeek(), 1);
  EXPECT_TRUE(w->IsActiveWeek());
  EXPECT_EQ(w->CalcLeftTime(), 500000);
  w->CloseWindow();
  EXPECT_TRUE(wm->openWindows.empty());
  EXPECT_FALSE(CameraOff());
}

TEST_F(RushTest, TheChestNeedsMoreThanItsPriceAndTheRewardAllSixPieces) {
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const struct Case {
    int tickets;
    bool canBuy;
  } prices[] = {{0, false}, {4, false}, {5, false}, {6, true}};
  for (const Case& c : prices) {
    stock->Take(kBox, stock->GetMaterialCount(kBox));
    stock->Add(kBox, c.tickets, false);
    EXPECT_EQ(w->CanBuyBox(), c.canBuy) << c.tickets << " tickets for a price of 5";
  }
  for (int piece = 60; piece <= 64; ++piece) stock->Add(piece, 1, false);
  EXPECT_FALSE(w->IsRewardRecived()) << "five of six";
  stock->Add(65, 2, false);
  EXPECT_TRUE(w->IsRewardRecived());
}

TEST_F(RushTest, TabsSwitchPanelsTheShownTabDoesNothingAndAFlightAsksFirst) {
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  QuitWindow* warning = wm->quitWindow();
  ASSERT_NE(warning, nullptr);
  TapWidget(w->boxButton);
  EXPECT_EQ(w->state, CurSateOfRush::Box);
  EXPECT_TRUE(Shown(w->Box));
  EXPECT_FALSE(Shown(w->Cards));
  EXPECT_EQ(w->box->spriteName(), "ActiveChestTab");
  EXPECT_EQ(w->cards->spriteName(), "CardsTab");
  const eng::ui::Sprite* active = w->box;
  EXPECT_GT(active->width(), w->cards->width()) << "each tab takes its picture's size";
  TapWidget(w->boxButton);
  EXPECT_EQ(w->state, CurSateOfRush::Box) << "the shown tab's button does nothing";
  EXPECT_TRUE(Shown(w->Box));

  // A flight runs: every tab and the close ask first.
  w->SwitchTo(CurSateOfRush::Flying);
  w->Flying->SetActive(true);
  EXPECT_EQ(w->cards->spriteName(), "CardsTab");
  EXPECT_EQ(w->box->spriteName(), "ChestTab");
  EXPECT_EQ(w->rating->spriteName(), "CubTab");
  TapWidget(w->cardsButton);
  ASSERT_TRUE(warning->isShown());
  RunSeconds(Window::kPopInSeconds + 0.1);
  EXPECT_EQ(warning->messageLabel->text(), RushWindow::kWarningText);
  TapWidget(warning->noBttn);
  EXPECT_FALSE(warning->isShown());
  EXPECT_EQ(w->state, CurSateOfRush::Flying) << "a cancelled warning changes nothing";
  EXPECT_TRUE(Shown(w->Flying));
  w->CloseWindow();
  ASSERT_TRUE(warning->isShown());
  RunSeconds(Window::kPopInSeconds + 0.1);
  TapWidget(warning->noBttn);
  EXPECT_TRUE(w->isShown());
  TapWidget(w->cardsButton);
  RunSeconds(Window::kPopInSeconds + 0.1);
  TapWidget(warning->quitBttn);
  EXPECT_EQ(w->state, CurSateOfRush::Cards);
  EXPECT_TRUE(Shown(w->Cards));
  EXPECT_FALSE(Shown(w->Flying));
  w->SwitchTo(CurSateOfRush::Flying);
  w->CloseWindow();
  RunSeconds(Window::kPopInSeconds + 0.1);
  TapWidget(warning->quitBttn);
  EXPECT_FALSE(w->isShown()) << "confirmed, the close goes on";
}

TEST_F(RushTest, TheHelpButtonShowsTheRushPages) {
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  TerritoryHelpWindow* help = wm->territoryHelpWindow();
  ASSERT_NE(help, nullptr);
  TapWidget(w->helpButton);
  EXPECT_TRUE(help->isShown());
  EXPECT_EQ(help->firstLabel->text(), "rush:1");
}

TEST_F(RushTest, OfflineOrLoggedOutTheRatingGoesBackToTheCards) {
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  NetworkManager::SetQuickCheckOverride([] { return false; });
  TapWidget(w->ratingButton);
  EXPECT_EQ(w->state, CurSateOfRush::Cards) << "offline";
  EXPECT_TRUE(Shown(w->Cards));
  EXPECT_FALSE(Shown(w->Rating));
  NetworkManager::SetQuickCheckOverride([] { return true; });

  Network().SetLoggedIn(false);
  LoginNoticeWindow* notice = wm->loginNoticeWindow();
  ASSERT_NE(notice, nullptr);
  TapWidget(w->ratingButton);
  EXPECT_TRUE(notice->isShown()) << "logged out: the login notice";
  EXPECT_EQ(w->state, CurSateOfRush::Rating);
  notice->CloseWindow();
  EXPECT_EQ(w->state, CurSateOfRush::Cards) << "back to the cards once it closes";
  EXPECT_TRUE(Shown(w->Cards));
  EXPECT_EQ(Received("user", "sidbyuid"), 0u);
}

TEST_F(RushTest, TheRatingRanksThreeFriendsFromTheServerAndThePlayersOwnLine) {
  ThreeFriends();
  stock->Add(kStar, 20, false);
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ShowRating(w);
  RushRating* r = Rating(w);
  EXPECT_EQ(w->state, CurSateOfRush::Rating);
  EXPECT_EQ(r->sidRate, kStar) << "the second key of the first room's reward";
  EXPECT_EQ(Rows(r), (std::vector<std::string>{"1 Ann 40", "2 Cid 25", "3 " + Own() + " 20", "4 Bob 12"}));
  EXPECT_EQ(r->userPosition->text(), "3");
  EXPECT_EQ(r->userPoints->text(), "20");
  EXPECT_EQ(r->userName->text(), Own());
  EXPECT_EQ(r->title->text(), RushRating::kTitle);
  EXPECT_EQ(r->you->text(), RushRating::kYou);
  EXPECT_EQ(Received("user", "sidbyuid"), 1u);

  // The player's count changes between showings; the friends' counts stay those of the answer.
  stock->Add(kStar, 30, false);
  Friend("f2", "Bob", 99);
  TapWidget(w->cardsButton);
  EXPECT_TRUE(r->rows.empty() || !r->rows.front()) << "the rows go when the panel hides";
  TapWidget(w->ratingButton);
  RunFrames(2);
  EXPECT_EQ(Rows(r), (std::vector<std::string>{"1 " + Own() + " 50", "2 Ann 40", "3 Cid 25", "4 Bob 12"}));
  EXPECT_EQ(r->userPoints->text(), "50");
  EXPECT_EQ(r->userPosition->text(), "1");
  EXPECT_EQ(Received("user", "sidbyuid"), 1u) << "asked once a scene";
}

TEST_F(RushTest, RatingEdgeCasesAndRepliesItCannotUse) {
  Friend("f1", "Ann", 20);
  LogIn({{"f1", "Ann"}});
  stock->Add(kStar, 20, false);
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ShowRating(w);
  RushRating* r = Rating(w);
  const std::vector<std::string> rows = Rows(r);
  ASSERT_EQ(rows.size(), 2u) << "equal counts: the friend and the player, in either order";
  EXPECT_TRUE((rows == std::vector<std::string>{"1 Ann 20", "2 " + Own() + " 20"}) ||
              (rows == std::vector<std::string>{"1 " + Own() + " 20", "2 Ann 20"}));
  ASSERT_EQ(r->usersScore.size(), 1u);

  const struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> rows;  // after the reply
    std::size_t kept;               // friends' scores kept
  } cases[] = {
      {"another error", R"({"error": "1", "data": {"result": {"dev-f1": 5}}})", {"1 " + Own() + " 20"}, 0},
      {"ids of no friend", R"({"error": "0", "data": {"result": {"dev-x": 50, "dev-f1": "8"}}})",
       {"1 " + Own() + " 20", "2 Ann 8"}, 1},
      {"a failed request", "ERROR", {"1 " + Own() + " 20", "2 Ann 8"}, 1},
      {"no JSON object", "[1, 2]", {"1 " + Own() + " 20", "2 Ann 8"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->GetCountMAtFriends_RequestComplete(c.reply);
    RunFrames(1);
    EXPECT_EQ(Rows(r), c.rows);
    EXPECT_EQ(r->usersScore.size(), c.kept);
  }
}

TEST_F(RushTest, WithoutFriendsThePlayerStandsFirstAndASingleRewardKeyFillsNothing) {
  LogIn({});
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ShowRating(w);
  EXPECT_EQ(Rows(Rating(w)), std::vector<std::string>{"1 " + Own() + " 0"});
  EXPECT_EQ(Rating(w)->userPosition->text(), "1");
  EXPECT_EQ(Received("user", "sidbyuid"), 1u) << "an answer without friends asks again next time";

  TapWidget(w->cardsButton);
  json::value single = w->data;
  single.as_object()["rooms"].as_object()["1"].as_object()["reward"] = json::object{{"50", "3"}};
  w->data = single;
  TapWidget(w->ratingButton);
  RunSeconds(0.5);
  EXPECT_TRUE(Rating(w)->rows.empty()) << "no rating material, no rows";
  EXPECT_EQ(Rating(w)->title->text(), RushRating::kTitle) << "the captions show";
  EXPECT_EQ(Received("user", "sidbyuid"), 1u) << "and nothing is asked";
}

TEST_F(RushTest, WhileTheFriendsLoadTheRatingWaitsForThem) {
  ThreeFriends();
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  friends->isNeighborsLoaded = false;  // a new login is under way
  TapWidget(w->ratingButton);
  Settle();
  EXPECT_EQ(Received("user", "sidbyuid"), 0u);
  EXPECT_EQ(Rating(w)->title->text(), RushRating::kTitle) << "its captions and the player's line meanwhile";
  EXPECT_EQ(Rating(w)->userPoints->text(), "0");
  friends->isNeighborsLoaded = true;
  friends->OnNeighborsLoaded.Invoke();
  ASSERT_TRUE(RunUntil([&] { return Rating(w)->rows.size() == 4; }, 5)) << "then it asks";
  friends->OnNeighborsLoaded.Invoke();
  Settle();
  EXPECT_EQ(Received("user", "sidbyuid"), 1u) << "it stopped listening";
}

class RushPictures : public RushTest {
 protected:
  void SetUp() override {
    RushTest::SetUp();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
};

TEST_F(RushPictures, TheCardsTabAndTheRatingWithThreeFriendsMatchTheStoredPictures) {
  ThreeFriends();
  stock->Add(kStar, 20, false);
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("rush_window_cards", 720, 1280);
  ShowRating(w);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("rush_rating_three_friends", 720, 1280);
}

}  // namespace
}  // namespace sky::test
