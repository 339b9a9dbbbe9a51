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
#include "core/time_converter.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/login_notice_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/rush.h"
#include "social/rush/rush_box.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_fly.h"
#include "social/rush/rush_rating.h"
#include "social/rush/rush_records.h"
#include "social/rush/rush_ui.h"
#include "social/rush/rush_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "quests/quest_reward_window.h"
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

// Checks the rush from its bare week rules up to whole flights played through taps. The week, date
// and record tests call their code directly, while the scene tests build on RushTest: it makes a
// building, opens the window from it, and the window's tabs and buttons lead to the panels. What a
// panel shows comes from the stock, the stored preferences and the record the window holds, so a
// test sets these before it opens the panel. Waits follow the animations, and a tap made too early
// would miss its button. Values kept in static places, such as the network override and the
// flight's seed, are put back after use.
constexpr int T = static_cast<int>(kServerTime);
// The two materials that carry the rush. Material 50 is the key of each week's chest cost and the
// first key of both rooms' rewards; material 51 is the second key there, which the rating takes as
// the count to rank by.
constexpr int kBox = 50, kStar = 51;

// Week 1 runs around the server's time; the chest costs 5 tickets; the pieces of week 1 are 60 to 65
// (the second and third openings both give 61); the crew cards are 70 to 79; week 1's reward card is 85.
const std::string kRushConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "50": {"type": "Material", "preview": "coins"}, "51": {"type": "Material", "preview": "gems"},
    "60": {"type": "Material"}, "61": {"type": "Material"}, "62": {"type": "Material"},
    "63": {"type": "Material"}, "64": {"type": "Material"}, "65": {"type": "Material"},
    "70": {"type": "Material", "preview": "rush_card"}, "71": {"type": "Material", "preview": "rush_card"},
    "72": {"type": "Material", "preview": "rush_card"}, "73": {"type": "Material", "preview": "rush_card"},
    "74": {"type": "Material", "preview": "rush_card"}, "75": {"type": "Material", "preview": "rush_card"},
    "76": {"type": "Material", "preview": "rush_card"}, "77": {"type": "Material", "preview": "rush_card"},
    "78": {"type": "Material", "preview": "rush_card"}, "79": {"type": "Material", "preview": "rush_card"},
    "85": {"type": "Material"}, "86": {"type": "Material"}, "87": {"type": "Material"},
    "90": {"type": "Material", "preview": "rush_obstacle", "price": {"5": "4"}},
    "91": {"type": "Material", "preview": "rush_obstacle", "price": {"5": "4"}},
    "92": {"type": "Material", "preview": "rush_obstacle", "price": {"5": "4"}},
    "93": {"type": "Material", "preview": "rush_obstacle", "price": {"5": "4"}},
    "94": {"type": "Material", "preview": "rush_obstacle", "price": {"3": "100"}},
    "95": {"type": "Material", "preview": "rush_obstacle"}, "96": {"type": "Material", "preview": "rush_obstacle"},
    "97": {"type": "Material", "preview": "rush_obstacle"},
    "900": {"type": "Rush", "title": "rush:title", "start": "3", "fAwaitTime": "7200",
      "help": {"1": {"text": "rush:1", "BSView": "rushPic1"}, "2": {"text": "rush:2", "BSView": "rushPic2"},
               "3": {"text": "rush:3", "BSView": "rushPic3"}},
      "chest": {
        "1": {"tstartAndroid": )" + std::to_string(T - 100000) + R"(, "tendAndroid": )" + std::to_string(T + 500000) + R"(,
              "cost": {"50": "5"}, "puzzleElem": {"materials": [[60, 1], [61, 1], [62, 1], [63, 1], [64, 1], [65, 1]]},
              "tries": {"material": [1, 2, 2, 3, 4, 5, 6]}},
        "2": {"tstartAndroid": )" + std::to_string(T + 600000) + R"(, "tendAndroid": )" + std::to_string(T + 1200000) + R"(,
              "cost": {"50": "7"}, "puzzleElem": {"materials": [[66, 1]]}},
        "3": {"tstartAndroid": "1701300000", "tendAndroid": "1701900000", "cost": {"50": "9"}}},
      "rooms": {"1": {"name": "rush:room1", "count": "3", "reward": {"50": "3", "51": "10"}, "trObst": ["obst"],
                      "trRoom": ["room"]},
                "2": {"name": "rush:room2", "count": "8", "reward": {"50": "6", "51": "25"}, "trObst": ["obst"],
                      "trRoom": ["room"]}},
      "cards": ["70", "71", "72", "73", "74", "75", "76", "77", "78", "79"],
      "obstacle": {"sid1": ["90", "91", "92", "93", "94", "95", "96", "97"],
                   "sid2": ["70", "71", "72", "73", "74", "75", "76", "77"]},
      "reward": {"1": {"bsview": "lantern_arch", "reward": [85, 1]}, "2": {"bsview": "paper_dragon", "reward": [86, 1]},
                 "3": {"bsview": "rush_airfield", "reward": [82, 1]}}},
    "2931": {"type": "Rush", "title": "closed:title"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 30}]
})";

// ---- The weeks, as pure rules ----

TEST(RushWeeks, EachTimeAnswersItsWeekItsTimeLeftAndTheWayToTheNextStart) {
  // The six numbers are the three starts followed by the three ends, so week 1 runs from 100 to
  // 190, week 2 from 200 to 290 and week 3 from 300 to 390, with gaps of ten between them.
  const RushWeeks plain{100, 200, 300, 190, 290, 390};
  RushWeeks overlapping = plain;
  // Week 1 now runs from 100 to 350 and covers all of week 2. At 250 both are running, and the
  // answer has to be week 2 with 290 - 250 = 40 seconds left, not week 1 with 100.
  overlapping.endFirst = 350;
  const struct Case {
    const char* name;
    RushWeeks weeks;
    int now;
    // The time left is -1 whenever no week runs, while the week number is still 1 to 3: at 195
    // week 1 has ended but stays the answer until week 2 starts. A start is compared strictly, so
    // at exactly 200 the number falls through to 3 and the next start is already week 3's, 100
    // seconds away.
    int week, left;
    bool active;
    // Counts to the next start, and after the third start to the fixed end. It is not clamped: ten
    // seconds past the fixed end gives -10, so a caller must expect negative values.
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
  // The first argument is the time in question and the second is the present. At 250 week 2 is the
  // current week, so 150 fails although week 1, stretched to 350, is still running around it; 260
  // lies between 200 and 290 and passes.
  EXPECT_FALSE(overlapping.CheckCurWeekTime(150, 250)) << "a time of week 1 is not of the running week 2";
  EXPECT_TRUE(overlapping.CheckCurWeekTime(260, 250));
}

TEST(RushWeeks, TheDateConversionsMeetAtWholeSeconds) {
  using namespace std::chrono;
  // 1588811760 is 18389 whole days of 86400 seconds plus 2160 seconds, which is 36 minutes past
  // midnight UTC on 7 May 2020.
  EXPECT_EQ(RushWindow::FromUnixTime(1588811760), sys_days{2020y / May / 7} + 36min);
  EXPECT_EQ(RushWindow::ConvertToUnixTimestamp(sys_days{2020y / May / 7} + 36min + 999ms), 1588811760);
  // One millisecond before the epoch must give -1. A plain integer division would cut towards zero
  // and give 0, which would make the seconds on both sides of the epoch fall together.
  EXPECT_EQ(RushWindow::ConvertToUnixTimestamp(sys_days{1970y / January / 1} - 1ms), -1) << "towards minus infinity";
}

// The built-in airfield holds every value its window and panels read, and its first week runs at
// the day the tests fix for the local server.
TEST(RushContent, TheBuiltInAirfieldIsCompleteAndItsFirstWeekRunsOnTheTestsDay) {
  // Reads the real data file instead of the test record. A missing file reads as empty text, on
  // which the parser throws, and a missing key makes at() throw, so either one fails the test
  // without a check of its own.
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
  // Looks an id up among the storage keys. The ids come as JSON values and the keys are text, so
  // each one is turned to text first.
  const auto known = [&](const json::value& id) { return storage.contains(eng::json::asString(id)); };
  EXPECT_EQ(rush.at("cards").as_array().size(), 10u);
  for (const json::value& card : rush.at("cards").as_array()) EXPECT_TRUE(known(card)) << card;
  for (const char* n : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("week ") + n);
    const json::value& week = rush.at("chest").at(n);
    const json::array& pieces = week.at("puzzleElem").at("materials").as_array();
    // Fatal on purpose, since the loops below treat the list as the full set of pieces: a week
    // with fewer could never be completed, and the tries point into it by place.
    ASSERT_EQ(pieces.size(), std::size_t(RushWindow::MAX_PAZZLES));
    for (const json::value& piece : pieces) EXPECT_TRUE(known(piece.as_array().front())) << piece;
    // Each try names a piece by its place counted from 1, not by its material id. With six pieces,
    // 1 and 6 are the outer values allowed, and a piece may be named more than once.
    for (const json::value& t : week.at("tries").at("material").as_array())
      EXPECT_TRUE(eng::json::asInt(t) >= 1 && eng::json::asInt(t) <= RushWindow::MAX_PAZZLES) << t;
    EXPECT_TRUE(known(week.at("cost").as_object().begin()->key())) << "the box material";
    EXPECT_TRUE(known(rush.at("reward").at(n).at("reward").as_array().front()));
  }
  for (const char* room : {"1", "2"}) EXPECT_TRUE(rush.at("rooms").at(room).at("reward").is_object());
  const json::value& obstacles = rush.at("obstacle");
  // The two lists are read side by side: entry i of sid2 is the card that beats entry i of sid1.
  // Lists of different lengths would leave obstacles without a card to meet them.
  ASSERT_EQ(obstacles.at("sid1").as_array().size(), obstacles.at("sid2").as_array().size());
  for (const json::value& o : obstacles.at("sid1").as_array()) EXPECT_TRUE(known(o)) << o;
}

// ---- The building and the window in a scene ----

class RushTest : public SocialTest {
 protected:
  // Hands the test record to the social fixture in place of the built-in data, so building 900 and
  // the small ids of this record are what the scene knows.
  RushTest() : SocialTest(kRushConfig) {}
  void SetUp() override {
    SocialTest::SetUp();
    LoadIsland();
    // The record's start level is 3, so this is the lowest level at which the building opens its
    // window. At 2 the tap would end in the low-level notice.
    uc->userLevel = 3;
  }
  // Creates a bare building in the scene. The sid has to be set before the frame runs, as the
  // tests read the record's title, help and type right after this returns.
  Rush* Building(const std::string& sid) {
    auto* go = eng::GameObject::Create("Rush" + sid);
    auto* rush = go->AddComponent<Rush>();
    rush->sid = sid;
    RunFrames(1);
    return rush;
  }
  // Opens the window by a direct call instead of a tap, so the closed, guest and level checks of
  // Clicked are passed by. Each call makes another building, which stays in the scene after the
  // window closes. The result comes from a lookup that may find nothing, so callers check it
  // before use.
  RushWindow* Open() {
    Rush* rush = Building("900");
    app->pickedUnit = rush->gameObject();  // as its tap leaves it
    rush->OpenWindow();
    RunSeconds(RushWindow::kPopInSeconds + 0.1);  // the taps reach it once it has scaled in
    return wm->GetTyped<RushWindow>(RushWindow::kTemplateName);
  }
  // Asks whether the object is visible in the scene, not just switched on itself: a panel under a
  // hidden window counts as not shown, and so does a null pointer.
  static bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }
  RushRating* Rating(RushWindow* w) { return w->Rating->GetComponent<RushRating>(); }
  // Turns the list into lines such as "1 Ann 40" (place, name, count), so that order and content
  // are compared in one go. Rows that are gone are skipped, because the list can still hold their
  // entries after the panel hides.
  static std::vector<std::string> Rows(const RushRating* r) {
    std::vector<std::string> out;
    for (const auto& row : r->rows)
      if (row) out.push_back(row->position->text() + " " + row->aka->text() + " " + row->rating->text());
    return out;
  }
  // A friend who plays: their profile and their stock of the rating material on the server.
  void Friend(const std::string& fk, const std::string& aka, int stars) {
    // The profile and the stock are two separate pushes for the same player. The server knows them
    // as "dev-f1" while the social network knows them as "f1"; the rating's answers are keyed by
    // the first form and the friend list by the second.
    PushFrom("dev-" + fk, fk, 7, aka);
    json::object data{{"stock", json::object{{std::to_string(kStar), stars}}}};
    auto res = WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", "dev-" + fk}, {"data", json::serialize(data)}},
        WebRequestPost::RouteType::NULL_);
    // A fatal check inside a helper leaves the helper, not the test that called it. The test then
    // goes on with a friend whose stock is missing and fails later on its rows.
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
    // The fourth friend is on the social network but has never sent anything to the server, so the
    // rating must leave them out: three friends and the player give four rows.
    LogIn({{"f1", "Ann"}, {"f2", "Bob"}, {"f3", "Cid"}, {"f4", "Dot"}});
  }
  // The rating tab pressed and its answer in.
  void ShowRating(RushWindow* w) {
    TapWidget(w->ratingButton);
    // The wait ends when rows arrive or when the panel is hidden again, which is how the rating
    // answers a player who is offline. Its result is not checked, so a timeout shows up in the
    // caller's own comparisons.
    RunUntil([&] { return !Rating(w)->rows.empty() || !Shown(w->Rating); }, 5);
  }
  std::string Own() const { return sn->aka.value_or(""); }
  // How many times the quests were told EVENT of the rush.
  static int Reported(const std::string& event) {
    const QuestManager* quests = QuestManager::instance();
    int n = 0;
    if (quests)
      for (const auto& r : quests->reported) n += r.controller == "rush" && r.event == event && r.fId == "2931";
    return n;
  }
};

TEST_F(RushTest, ATapShowsTheClosedNoticeTheLevelNoticeTheGuestTapOrOpensTheWindow) {
  // The order of the checks can be read from the rows. The closed entry answers first, on any
  // island and at level 10; then a friend's island swallows the tap with neither notice nor base
  // tap; the level is compared last, with 3 itself allowed.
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
    // The notice is one shared window, so a notice left open by the case before would pass for
    // this tap's answer.
    if (notice->isShown()) notice->CloseWindow();
    // Emptied so that the check after the tap proves this tap picked the building, and that a
    // refused tap leaves nothing picked.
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
  // The index is the key of the help entry in the record, counted from 1, so 2 gives the text of
  // entry "2" and 3 gives the picture of entry "3".
  EXPECT_EQ(rush->GetHelpTextByIndex(2), "rush:2");
  EXPECT_EQ(rush->GetHelpSpriteNameByIndex(3), "rushPic3");
  // The product time is the crafted time less the server's time, T + 50 - T = 50. It is worked out
  // when the time answer arrives, so setting the crafted time alone does not move it.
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
  // The destroyed building gets a frame to go before the pool is asked. The pool must drop it by
  // then, or a later lookup of 77 would hand out a pointer to an object that no longer exists.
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
  // The cooldown is a static value filled from the record's fAwaitTime when the window takes the
  // record. The cards use it to tell how long a friend sent on a flight has to rest.
  EXPECT_EQ(RushWindow::FRIEND_COOLDOWN, 7200);
  EXPECT_EQ(w->state, CurSateOfRush::Cards);
  EXPECT_TRUE(Shown(w->Cards));
  for (eng::GameObject* other : {w->Choose, w->Flying, w->Box, w->Rating}) EXPECT_FALSE(Shown(other));
  EXPECT_EQ(w->cards->spriteName(), "ActiveCardsTab");
  EXPECT_EQ(w->box->spriteName(), "ChestTab");
  EXPECT_EQ(w->rating->spriteName(), "CubTab");
  EXPECT_EQ(w->GetWeek(), 1);
  EXPECT_TRUE(w->IsActiveWeek());
  // Week 1 of the record ends at T + 500000, so the window answers with the full distance from the
  // server's time.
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
  // The comparison is strict: 5 tickets do not pass for a price of 5 and 6 do. The chest's own
  // open button uses a different rule, under which the exact price is enough.
  for (const Case& c : prices) {
    // Taking all that is held and then adding sets an exact count, whatever the case before or the
    // starting stock left there.
    stock->Take(kBox, stock->GetMaterialCount(kBox));
    stock->Add(kBox, c.tickets, false);
    EXPECT_EQ(w->CanBuyBox(), c.canBuy) << c.tickets << " tickets for a price of 5";
  }
  for (int piece = 60; piece <= 64; ++piece) stock->Add(piece, 1, false);
  EXPECT_FALSE(w->IsRewardRecived()) << "five of six";
  // The last piece is given twice to show that the test per piece is "at least one". Repeated
  // pieces are normal, as the tries list can give the same one again.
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
  // The warning scales in like the other windows, and its buttons can be tapped once that is over.
  // The same wait stands before each tap on it below.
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
  // The warning keeps hold of what was asked for. The quit button then carries on with that step:
  // here the change to the cards tab, and further down, after CloseWindow, the closing of the
  // window.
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
  // The override is static and would stay in force for the taps that follow, so it is set back to
  // online before the logged-out half of the test.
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
  // While the notice is open the window already counts as being on the rating tab. The way back
  // hangs on the notice closing, unlike the offline case, where the state returns to the cards at
  // once.
  EXPECT_EQ(w->state, CurSateOfRush::Rating);
  notice->CloseWindow();
  EXPECT_EQ(w->state, CurSateOfRush::Cards) << "back to the cards once it closes";
  EXPECT_TRUE(Shown(w->Cards));
  // Neither refusal may reach the server: the connection and the login are settled before a
  // request is built.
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
  // Counts are ranked from high to low, with the player's own 20 sorted in among the friends' 40,
  // 25 and 12, which puts the player third. The line for the player repeats that place and count.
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
  // The scores kept are the friends' alone. The player is added when the rows are built, so one
  // score makes two rows.
  ASSERT_EQ(r->usersScore.size(), 1u);

  // The replies are handed straight to the handler and the cases build on each other. An error
  // code other than 0 empties the scores; a good reply then stores 8 for Ann, written as text, and
  // ignores the unknown dev-x; a failed request and a reply that is no object both leave that 8
  // standing.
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
  // Leaves material 50 as the sole key of the first room's reward. The rating takes the second key
  // as its material, so there is now nothing to rank by. The change is made on a copy, which then
  // replaces the window's record while the rating tab is hidden.
  single.as_object()["rooms"].as_object()["1"].as_object()["reward"] = json::object{{"50", "3"}};
  w->data = single;
  TapWidget(w->ratingButton);
  // Nothing is expected to arrive, so there is no condition to wait for; a fixed time is given in
  // which a wrong request or row would have shown up.
  RunSeconds(0.5);
  EXPECT_TRUE(Rating(w)->rows.empty()) << "no rating material, no rows";
  EXPECT_EQ(Rating(w)->title->text(), RushRating::kTitle) << "the captions show";
  EXPECT_EQ(Received("user", "sidbyuid"), 1u) << "and nothing is asked";
}

TEST_F(RushTest, WhileTheFriendsLoadTheRatingWaitsForThem) {
  ThreeFriends();
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Puts the friend manager back into its loading state by hand after a complete login. The rating
  // then has to wait for the loaded event, which the test raises itself once the flag is true
  // again.
  friends->isNeighborsLoaded = false;  // a new login is under way
  TapWidget(w->ratingButton);
  Settle();
  EXPECT_EQ(Received("user", "sidbyuid"), 0u);
  EXPECT_EQ(Rating(w)->title->text(), RushRating::kTitle) << "its captions and the player's line meanwhile";
  EXPECT_EQ(Rating(w)->userPoints->text(), "0");
  friends->isNeighborsLoaded = true;
  friends->OnNeighborsLoaded.Invoke();
  ASSERT_TRUE(RunUntil([&] { return Rating(w)->rows.size() == 4; }, 5)) << "then it asks";
  // Raising the event a second time shows that the panel listened for one answer. A listener left
  // in place would send another request at each later load.
  friends->OnNeighborsLoaded.Invoke();
  Settle();
  EXPECT_EQ(Received("user", "sidbyuid"), 1u) << "it stopped listening";
}

// ---- The two friend records ----

TEST(RushRecord, StoredRecordsReadAsWholeNumbersOrEmptyAndAreRewrittenInTheWritersForm) {
  // Entries keep the order of the stored text and are not sorted, so "b" stays before "a"; the
  // card panel relies on this order when two friends stand for one card. One unusable value
  // empties the whole record: the good 71 beside the text "70" is lost as well. 3000000000 is
  // above 2147483647 and does not fit.
  const struct Case {
    const char* name;
    std::string stored;
    std::vector<std::pair<std::string, int>> entries;
  } cases[] = {
      {"absent", "", {}},
      {"empty", "{}", {}},
      {"in the stored order", R"({"b": 5, "a": 1700000000})", {{"b", 5}, {"a", 1700000000}}},
      {"a whole number written with a fraction", R"({"a": 3.0})", {{"a", 3}}},
      {"no JSON", "not json", {}},
      {"no object", "[1, 2]", {}},
      {"a text value", R"({"a": "70", "b": 71})", {}},
      {"a fraction", R"({"a": 1.5})", {}},
      {"past 32 bits", R"({"a": 3000000000})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetString(RushRecord::kChosen, c.stored);
    EXPECT_EQ(RushRecord::Load(RushRecord::kChosen).entries(), c.entries);
  }
  // Starting from a record that reads as empty shows that the unusable "a" is not carried into the
  // text saved later. Setting f1 a second time changes its value and leaves it in first place.
  eng::Prefs::SetString(RushRecord::kChosen, R"({"a": "x"})");
  RushRecord record = RushRecord::Load(RushRecord::kChosen);
  record.Set("f1", 70);
  record.Set("f2", 71);
  record.Set("f1", 72);
  record.Save(RushRecord::kChosen);
  EXPECT_EQ(eng::Prefs::GetString(RushRecord::kChosen), R"({"f1":72,"f2":71})") << "replaced where it stands";
  eng::Prefs::DeleteKey(RushRecord::kChosen);
}

// ---- The crew cards ----

class RushCardsTest : public RushTest {
 protected:
  void SetUp() override {
    RushTest::SetUp();
    // The records live in the stored preferences, where an earlier test may have left entries;
    // those would turn free friends into chosen or cooling ones. The base set-up runs first.
    for (const char* key : {RushRecord::kChosen, RushRecord::kCooldown}) eng::Prefs::DeleteKey(key);
  }
  RushCards* Panel(RushWindow* w) { return w->Cards->GetComponent<RushCards>(); }
  // Places count from 0 in the order of the record's card list, so place 0 is card 70. The pointer
  // is good until the panel hides, which removes the cards; a place out of range throws.
  SetCardItem* Card(RushWindow* w, int place) { return Panel(w)->Cards().at(place); }
  // Friends who play (a server copy each), logged in.
  void Friends(const std::vector<std::string>& keys) {
    std::vector<eng::platform::SocialFriend> social;
    for (const std::string& k : keys) {
      Friend(k, "Name " + k, 0);
      social.push_back({k, "Name " + k});
    }
    LogIn(social);
  }
  std::vector<RushChooseFriend*> Entries(RushWindow* w) {
    std::vector<RushChooseFriend*> out;
    // Goes through the children of the grid and keeps the ones that are switched on and carry an
    // entry, so hidden children do not count as friends in the list.
    for (eng::GameObject* go : Panel(w)->ChooseFriendGrid->children())
      if (go->activeSelf())
        if (auto* e = go->GetComponent<RushChooseFriend>()) out.push_back(e);
    return out;
  }
  RushChooseFriend* Entry(RushWindow* w, const std::string& key) {
    for (RushChooseFriend* e : Entries(w))
      if (e->socialKey == key) return e;
    return nullptr;
  }
  // The friend list in its laid-out order (top first): social key and state.
  std::vector<std::string> ListOrder(RushWindow* w) {
    std::vector<RushChooseFriend*> list = Entries(w);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) {
      // Height grows upwards, so the entry with the greatest y is the top one. Sorting by position
      // checks what the player sees and not the order in which the entries were created.
      return a->gameObject()->localPosition().y > b->gameObject()->localPosition().y;
    });
    std::vector<std::string> out;
    // The digit is the state's number: 0 for free, 1 for cooling down and 2 for chosen, so "f2:2"
    // reads as f2, chosen.
    for (RushChooseFriend* e : list) out.push_back(e->socialKey + ":" + std::to_string(static_cast<int>(e->state)));
    return out;
  }
  static bool ButtonShown(const SetCardItem* c) { return c->button->activeSelf(); }
  static bool CountShown(const SetCardItem* c) { return c->count->activeSelf(); }
};

TEST_F(RushCardsTest, TheTenCardsShowTheirCountTheirFriendOrTheChooseButton) {
  stock->Add(71, 2, false);
  // Two friends stand for card 73. The panel goes through the record in its stored order and the
  // later entry wins, so f3 is shown on that card.
  eng::Prefs::SetString(RushRecord::kChosen, R"({"f1": 72, "f2": 73, "f3": 73})");
  Friends({"f1", "f2", "f3"});
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  RushCards* panel = Panel(w);
  ASSERT_EQ(panel->Cards().size(), 10u);
  EXPECT_EQ(panel->Title->text(), RushCards::kTitle);
  EXPECT_EQ(panel->PlayButtonTitle->text(), RushCards::kPlay);
  EXPECT_EQ(panel->fbButtonInvite->text(), RushCards::kInvite);
  EXPECT_TRUE(panel->fbSprite->loaded()) << RushCards::kInvitePicture;
  const struct Case {
    int place;
    std::string friendKey;
    // A card is grey exactly when it has neither a copy in stock nor a friend, the same cases in
    // which the choose button is offered. A friend hides the count, and a held copy hides the
    // button.
    bool button, count, grey;
  } cases[] = {
      {0, "", true, false, true},   // neither held nor chosen
      {1, "", false, true, false},  // held, no friend: its count and no button
      {2, "f1", false, false, false},
      {3, "f3", false, false, false},  // two friends for one card: the last one recorded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    SetCardItem* card = Card(w, c.place);
    EXPECT_EQ(card->sid, 70 + c.place);
    EXPECT_EQ(card->socialKey, c.friendKey);
    EXPECT_EQ(ButtonShown(card), c.button);
    EXPECT_EQ(CountShown(card), c.count);
    EXPECT_EQ(card->photo->gameObject()->activeSelf(), !c.friendKey.empty());
    EXPECT_EQ(rush_ui::IsGrey(card->background), c.grey);
  }
  EXPECT_EQ(Card(w, 1)->countLabel->text(), "2");
  TapWidget(w->boxButton);
  EXPECT_TRUE(Panel(w)->Cards().empty()) << "the cards go when the panel hides";
}

TEST_F(RushCardsTest, TheFriendListSortsChosenCoolingFreeAndCleansTheCooldownRecord) {
  Friends({"f1", "f2", "f3", "f4"});
  // f1 chosen and cooling: cooling. f2 chosen, its cooldown over: chosen. f3 free, its cooldown over.
  eng::Prefs::SetString(RushRecord::kChosen, R"({"f1": 71, "f2": 72})");
  const int cd = 7200;
  // The record stores when a cooldown began, so the time left is start + 7200 - now. For f1 that
  // is 100 seconds, for f2 exactly 0 and for f3 -5. Zero already counts as over, which is what
  // makes f2 list as chosen and both of the last two leave the record.
  eng::Prefs::SetString(RushRecord::kCooldown, "{\"f1\": " + std::to_string(T - cd + 100) + ", \"f2\": " +
                                                   std::to_string(T - cd) + ", \"f3\": " + std::to_string(T - cd - 5) + "}");
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  TapWidget(Card(w, 0)->button);
  RunFrames(2);
  EXPECT_TRUE(Panel(w)->ChooseFriend->activeSelf());
  // Gives -1 for a friend who has no entry, so a missing line fails the comparison instead of
  // being read through a null pointer.
  const auto state = [&](const std::string& key) { return Entry(w, key) ? static_cast<int>(Entry(w, key)->state) : -1; };
  EXPECT_EQ(state("f1"), static_cast<int>(StateChooseFriend::Cooldown)) << "chosen and cooling lists as cooling";
  EXPECT_EQ(Entry(w, "f1")->leftTime, 100);
  EXPECT_EQ(state("f2"), static_cast<int>(StateChooseFriend::Choosed)) << "an expired cooldown keeps it chosen";
  EXPECT_EQ(state("f3"), static_cast<int>(StateChooseFriend::Free));
  EXPECT_EQ(state("f4"), static_cast<int>(StateChooseFriend::Free));
  EXPECT_EQ(eng::Prefs::GetString(RushRecord::kCooldown), "{\"f1\":" + std::to_string(T - cd + 100) + "}")
      << "the expired entries leave the record, written back in the writer's form";
  const std::vector<std::string> order = ListOrder(w);
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], "f2:2");
  EXPECT_EQ(order[1], "f1:1");
  EXPECT_EQ(order.back().substr(order.back().size() - 1), "0") << "the free ones last";
  EXPECT_TRUE(Entry(w, "f2")->choosed->gameObject()->activeSelf());
  EXPECT_FALSE(Entry(w, "f2")->button->activeSelf());
  EXPECT_TRUE(rush_ui::IsGrey(Entry(w, "f1")->photo));
  EXPECT_FALSE(rush_ui::IsGrey(Entry(w, "f4")->photo)) << "a friend who can be chosen looks choosable";

  // Opened again: the record is written back once more (an untouched record included).
  eng::Prefs::SetString(RushRecord::kCooldown, "{ \"f1\" : " + std::to_string(T - cd + 100) + " }");
  TapWidget(Panel(w)->closeListButton);
  EXPECT_FALSE(Panel(w)->ChooseFriend->activeSelf());
  EXPECT_TRUE(Entries(w).empty());
  TapWidget(Card(w, 0)->button);
  EXPECT_EQ(eng::Prefs::GetString(RushRecord::kCooldown), "{\"f1\":" + std::to_string(T - cd + 100) + "}");
}

TEST_F(RushCardsTest, ACoolingFriendCountsDownAndUnblocksOneSecondAfterTwo) {
  Friends({"f1", "f2"});
  const int cd = 7200;
  // With 1 second left the friend is free as soon as the list has opened. With 5 left the timer
  // shows 5, 4, 3 and 2, and the step to 1 unblocks instead of being shown.
  for (const int left : {1, 5}) {
    SCOPED_TRACE(left);
    // The second friend's cooldown begins at T and cannot end during the test. It must still be in
    // the record afterwards, which shows that unblocking f1 removes that one entry alone.
    eng::Prefs::SetString(RushRecord::kCooldown, "{\"f1\": " + std::to_string(T - cd + left) + ", \"f2\": " +
                                                     std::to_string(T) + "}");
    RushWindow* w = Open();
    ASSERT_NE(w, nullptr);
    TapWidget(Card(w, 0)->button);
    RushChooseFriend* e = Entry(w, "f1");
    ASSERT_NE(e, nullptr);
    RunFrames(1);
    std::vector<std::string> shown;
    // Reads the timer once a second until the choose button appears. The limit of six keeps a
    // friend who never unblocks from hanging the test; the check on the button after the loop then
    // fails.
    for (int s = 0; s < 6 && !e->button->activeSelf(); ++s) {
      shown.push_back(e->timer->text());
      RunSeconds(1);
    }
    EXPECT_TRUE(e->button->activeSelf()) << "unblocked";
    EXPECT_FALSE(e->timer->gameObject()->activeSelf());
    EXPECT_FALSE(rush_ui::IsGrey(e->photo));
    if (left == 1) {
      EXPECT_TRUE(shown.empty()) << "at once";
    } else {
      EXPECT_EQ(shown, (std::vector<std::string>{TimeConverter::timeToDays(5), TimeConverter::timeToDays(4),
                                                 TimeConverter::timeToDays(3), TimeConverter::timeToDays(2)}));
    }
    EXPECT_EQ(eng::Prefs::GetString(RushRecord::kCooldown), "{\"f2\":" + std::to_string(T) + "}")
        << "it leaves the cooldown record";
    w->CloseWindow();
  }
}

TEST_F(RushCardsTest, ChoosingAFriendRecordsTheCardShowsThePhotoAndClosesTheList) {
  Friends({"f1", "f2"});
  eng::Prefs::SetString(RushRecord::kChosen, R"({"f1": 75, "f2": 76})");
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  SetCardItem* card = Card(w, 0);
  EXPECT_TRUE(rush_ui::IsGrey(card->background));
  TapWidget(card->button);
  RunFrames(1);
  RushChooseFriend* e = Entry(w, "f1");
  ASSERT_NE(e, nullptr);
  e->Unblock();  // chosen for card 75 earlier; here made choosable again
  const int chosen = Reported("chooseFriend");
  TapWidget(e->button);
  EXPECT_EQ(Reported("chooseFriend"), chosen + 1) << "the quests hear of the choice";
  EXPECT_EQ(card->socialKey, "f1");
  EXPECT_FALSE(card->button->activeSelf());
  EXPECT_TRUE(card->photo->gameObject()->activeSelf());
  EXPECT_FALSE(rush_ui::IsGrey(card->background)) << "now in colour";
  EXPECT_FALSE(Panel(w)->ChooseFriend->activeSelf()) << "the list closes";
  // The friend is taken out and added at the end, so f1 now stands after f2. That differs from a
  // plain Set, which keeps the place, and it frees card 75, whose choose button is back when the
  // panel is rebuilt.
  EXPECT_EQ(eng::Prefs::GetString(RushRecord::kChosen), R"({"f2":76,"f1":70})") << "the friend's earlier card gives way";
  TapWidget(w->boxButton);
  TapWidget(w->cardsButton);
  EXPECT_EQ(Card(w, 0)->socialKey, "f1") << "rebuilt from the record";
  EXPECT_TRUE(Card(w, 5)->button->activeSelf());
}

TEST_F(RushCardsTest, ThePlayButtonLeadsToTheFlightChoiceAndTheInvitationNeedsALogin) {
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Network().SetLoggedIn(false);
  TapWidget(Panel(w)->inviteButton);
  EXPECT_TRUE(wm->loginNoticeWindow()->isShown()) << "logged out: the login notice";
  wm->loginNoticeWindow()->CloseWindow();
  RunSeconds(0.6);
  RushCards* panel = Panel(w);
  TapWidget(panel->playButton);
  EXPECT_EQ(w->state, CurSateOfRush::Choose);
  EXPECT_TRUE(Shown(w->Choose));
  EXPECT_FALSE(Shown(w->Cards));
  NetworkManager::SetQuickCheckOverride([] { return false; });
  // Called directly because the cards panel, and its button with it, is hidden by now. The player
  // is still logged out here, so the no-connection window alone shows that the connection is
  // looked at before the login.
  panel->OnFBInivite();
  EXPECT_TRUE(wm->noInternetWindow()->isShown()) << "offline: the no-connection window";
  EXPECT_FALSE(wm->loginNoticeWindow()->isShown());
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

// ---- The chest ----

class RushBoxTest : public RushTest {
 protected:
  void SetUp() override {
    RushTest::SetUp();
    // The number of openings and the time of the last one are stored between sessions. A leftover
    // count would start the chest further along the tries list, so both are removed before each
    // test.
    eng::Prefs::DeleteKey(RushBox::kLastKick);
    eng::Prefs::DeleteKey(RushBox::kTimeOfLastKick);
  }
  RushBox* Panel(RushWindow* w) { return w->Box->GetComponent<RushBox>(); }
  // The window on its chest tab, over RECORD (the built-in test record when null).
  RushBox* OpenBox(const json::value* record = nullptr) {
    RushWindow* w = Open();
    if (!w) return nullptr;
    // The record has to be replaced before the tab is tapped, because the chest panel reads week,
    // price and pieces when it is shown. RECORD is copied from, so a local value in the test will
    // do.
    if (record) w->Initialization(900, *record);
    TapWidget(w->boxButton);
    return Panel(w);
  }
  static bool OpenShown(const RushBox* b) { return b->openButton->activeSelf(); }
  void Tickets(int n) {
    stock->Take(kBox, stock->GetMaterialCount(kBox));
    stock->Add(kBox, n, false);
  }
  // Taps open and lets the opening run to its end.
  void OpenChest(RushBox* b) {
    TapWidget(b->openButton);
    // Covers the whole opening: the price is taken about a second and a half after the tap, and
    // the quest report comes three seconds later. The button is back by then, so openings can
    // follow one another.
    RunSeconds(4.5);
  }
  json::value Shifted(int week1Start, int week1End) const {
    // Parses a fresh copy each time, so a case can move week 1 about without touching the shared
    // record. Weeks 2 and 3 keep their times and may become the next week.
    json::value r = json::parse(kRushConfig).at("storage").at("900");
    r.as_object()["chest"].as_object()["1"].as_object()["tstartAndroid"] = week1Start;
    r.as_object()["chest"].as_object()["1"].as_object()["tendAndroid"] = week1End;
    return r;
  }
};

TEST_F(RushBoxTest, AnActiveWeekShowsTheChestThePriceAndTheHeldPieces) {
  Tickets(5);
  stock->Add(60, 1, false);
  stock->Add(63, 1, false);
  RushBox* b = OpenBox();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Title->text(), RushBox::kTitle);
  EXPECT_EQ(b->TimerDescription->text(), RushBox::kTimerCaption);
  EXPECT_EQ(b->description->text(), RushBox::kActiveWeek);
  EXPECT_EQ(b->boxBlock->localPosition(), RushBox::DEF_POS_BOX);
  EXPECT_EQ(b->timerBlock->localPosition(), RushBox::DEF_POS_TIMER);
  EXPECT_TRUE(b->box->gameObject()->activeSelf());
  EXPECT_FALSE(b->cardView->gameObject()->activeSelf());
  EXPECT_EQ(b->targetCard->spriteName(), "lantern_arch");
  EXPECT_TRUE(rush_ui::IsGrey(b->targetCard));
  EXPECT_EQ(b->costBox, 5);
  EXPECT_EQ(b->sidMat, kBox);
  EXPECT_EQ(b->sidCurReward, 85);
  EXPECT_EQ(b->countButton->text(), "5");
  EXPECT_EQ(b->counter->text(), "5");
  EXPECT_EQ(b->timer->text(), TimeConverter::timeToDays(500000));
  // The slots follow the order of the week's pieces, so slots 0 and 3 stand for materials 60 and
  // 63, which are held, and slot 1 for the missing 61. A held piece is fully opaque and a missing
  // one fully transparent.
  const std::vector<float> alphas = {b->puzzles[0]->alpha(), b->puzzles[1]->alpha(), b->puzzles[3]->alpha()};
  EXPECT_EQ(alphas, (std::vector<float>{1, 0, 1}));
  // The record's tries count pieces from 1 and are stored here counted from 0: 1, 2, 2, 3, 4, 5, 6
  // become 0, 1, 1, 2, 3, 4, 5, ready to pick from the piece list.
  EXPECT_EQ(b->tryRusults, (std::vector<int>{0, 1, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(OpenShown(b)) << "exactly the price opens the chest here";
  EXPECT_EQ(b->buttonSprite->spriteName(), RushBox::kYellowButton);
  EXPECT_FALSE(b->rushWindow->CanBuyBox()) << "while the flight's end asks for more";
}

TEST_F(RushBoxTest, AnOpeningTakesThePriceGivesTheNextPieceAndStoresTheTry) {
  // Enough for exactly three openings at 5 each, so the test can follow the stock from 15 to 0 and
  // end on the grey button.
  Tickets(15);
  RushBox* b = OpenBox();
  ASSERT_NE(b, nullptr);
  TapWidget(b->openButton);
  EXPECT_FALSE(OpenShown(b));
  EXPECT_TRUE(b->fade->activeSelf());
  RunSeconds(1.2);
  // Price, piece and try count change together once the shake is over. Until then nothing has been
  // given or taken; 0.5 seconds later all of it is in place at once, while the quest report is
  // still to come.
  EXPECT_EQ(stock->GetMaterialCount(kBox), 15) << "nothing taken before the shake ends";
  RunSeconds(0.5);
  EXPECT_EQ(stock->GetMaterialCount(kBox), 10);
  EXPECT_EQ(stock->GetMaterialCount(60), 1);
  EXPECT_EQ(eng::Prefs::GetInt(RushBox::kLastKick), 1);
  EXPECT_EQ(eng::Prefs::GetInt(RushBox::kTimeOfLastKick), T);
  EXPECT_EQ(b->box->spriteName(), RushBox::kOpenChest);
  EXPECT_EQ(Reported("chestbuy"), 0);
  RunSeconds(3);
  EXPECT_EQ(b->puzzles[0]->alpha(), 1.f) << "the piece lands in its slot";
  EXPECT_EQ(Reported("chestbuy"), 1) << "the quests hear of the opening three seconds after it";
  EXPECT_TRUE(OpenShown(b));
  EXPECT_EQ(b->box->spriteName(), RushBox::kClosedChest);
  // The second and third openings both give piece 2: the repeated piece comes again.
  OpenChest(b);
  OpenChest(b);
  // The second and third openings read places 1 and 2 of the tries, and both name piece 61. The
  // copy is added to the stock all the same, and a repeated piece brings no reward card.
  EXPECT_EQ(stock->GetMaterialCount(61), 2);
  EXPECT_EQ(stock->GetMaterialCount(85), 0);
  EXPECT_EQ(eng::Prefs::GetInt(RushBox::kLastKick), 3);
  EXPECT_TRUE(OpenShown(b)) << "out of tickets: shown grey";
  EXPECT_EQ(b->buttonSprite->spriteName(), RushBox::kGreyButton);
}

TEST_F(RushBoxTest, ShortOfThePriceTheButtonIsGreyAndOnlyTheCounterPulses) {
  Tickets(4);
  RushBox* b = OpenBox();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(OpenShown(b));
  EXPECT_EQ(b->buttonSprite->spriteName(), RushBox::kGreyButton);
  TapWidget(b->openButton);
  // The tap starts a pulse on the ticket count that begins small, at 0.8, and swells to 1.25. It
  // is the whole answer to a player short of tickets: stock and try count stay as they were.
  EXPECT_EQ(b->counter->gameObject()->localScale().x, 0.8f);
  RunSeconds(2.2);
  EXPECT_EQ(b->counter->gameObject()->localScale().y, 1.25f);
  EXPECT_EQ(stock->GetMaterialCount(kBox), 4);
  EXPECT_EQ(eng::Prefs::GetInt(RushBox::kLastKick), 0);
}

TEST_F(RushBoxTest, TheTryCountOfAnEarlierWeekStartsOverAndAListWithoutTheNextPieceKeepsTheChestShut) {
  Tickets(50);
  const struct Case {
    const char* name;
    int lastKick, timeOfLastKick;
    // The stored count holds as long as the last opening falls into the running week, which began
    // at T - 100000. T - 200000 lies before that and a time of 0 does too, so both start again at
    // 0.
    int curTry;
    // The count is the place of the next try in a list of seven, so 0 to 6 can be opened. At 7 the
    // list is used up and -1 points before it, and in both cases the button is hidden instead of
    // an entry being read out of range.
    bool open;
  } cases[] = {
      {"this week", 3, T - 10, 3, true},
      {"an earlier week", 3, T - 200000, 0, true},
      {"never", 4, 0, 0, true},
      {"past the tries list", 7, T - 10, 7, false},
      {"below zero", -1, T - 10, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetInt(RushBox::kLastKick, c.lastKick);
    eng::Prefs::SetInt(RushBox::kTimeOfLastKick, c.timeOfLastKick);
    RushBox* b = OpenBox();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->curTry, c.curTry);
    EXPECT_EQ(eng::Prefs::GetInt(RushBox::kLastKick), c.curTry) << "rewritten to 0 for another week";
    EXPECT_EQ(OpenShown(b), c.open);
    b->rushWindow->CloseWindow();
  }
  json::value bad = json::parse(kRushConfig).at("storage").at("900");
  bad.as_object()["chest"].as_object()["1"].as_object()["tries"] = json::object{{"material", json::array{7, 1}}};
  RushBox* b = OpenBox(&bad);
  EXPECT_FALSE(OpenShown(b)) << "an entry outside 1 to 6 names no piece";
  TapWidget(b->openButton);
  RunSeconds(2);
  EXPECT_EQ(stock->GetMaterialCount(kBox), 50);
}

TEST_F(RushBoxTest, TheOpeningThatCompletesTheSetGivesTheRewardCardAndFliesIt) {
  Tickets(10);
  for (int piece = 60; piece <= 64; ++piece) stock->Add(piece, 1, false);
  // Six openings are counted as done, so the next one reads place 6 of the tries, the last entry.
  // It names piece 6, material 65, which is the one piece still missing.
  eng::Prefs::SetInt(RushBox::kLastKick, 6);  // the seventh opening gives piece 6
  eng::Prefs::SetInt(RushBox::kTimeOfLastKick, T - 10);
  RushBox* b = OpenBox();
  ASSERT_NE(b, nullptr);
  TapWidget(b->openButton);
  RunSeconds(1.6);
  EXPECT_EQ(stock->GetMaterialCount(65), 1);
  EXPECT_EQ(stock->GetMaterialCount(85), 1) << "the reward card after the sixth piece";
  const auto flown = [] {
    // Searches among inactive objects too, so an icon that was created but not yet switched on
    // would be found by the first check as well.
    for (const CollectedItem* icon : eng::FindObjectsOfType<CollectedItem>(true))
      if (icon->sid == 85) return true;
    return false;
  };
  EXPECT_FALSE(flown()) << "the icon flies once the slot has grown";
  RunSeconds(2.5);
  EXPECT_TRUE(flown());
  // There are still 5 tickets, enough for another opening, so it is the completed set and not the
  // price that takes the button away.
  EXPECT_FALSE(OpenShown(b)) << "the set is complete";
}

TEST_F(RushBoxTest, BetweenWeeksThePanelShowsTheNextWeeksCardAndCountsToItsStart) {
  // Between weeks the panel looks at the week after the current number, with 3 followed by 1. Week
  // 1 over still counts as week 1, so week 2's card is shown with 600000 seconds to go; before
  // week 1 the number is 3, so week 1's card is shown with 100.
  const struct Case {
    const char* name;
    int start, end;  // of week 1; weeks 2 and 3 follow the test record
    std::string card;
    int countdown;  // seconds shown; 0 for none
  } cases[] = {
      {"week 1 ended, week 2 ahead", T - 100000, T - 10, "paper_dragon", 600000},
      {"before week 1", T + 100, T + 200, "lantern_arch", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value record = Shifted(c.start, c.end);
    RushBox* b = OpenBox(&record);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->description->text(), RushBox::kBetweenWeeks);
    EXPECT_EQ(b->boxBlock->localPosition(), RushBox::POS_BOX_CD);
    EXPECT_EQ(b->timerBlock->localPosition(), RushBox::POS_TIMER_CD);
    EXPECT_FALSE(OpenShown(b));
    EXPECT_FALSE(b->box->gameObject()->activeSelf());
    EXPECT_TRUE(b->cardView->gameObject()->activeSelf());
    EXPECT_EQ(b->cardView->spriteName(), c.card) << "before week 1 the week is 3: next comes week 1";
    EXPECT_EQ(b->timer->text(), TimeConverter::timeToDays(c.countdown));
    b->rushWindow->CloseWindow();
  }
}

TEST_F(RushBoxTest, TheCountdownToAWeekEndsInThatWeekOnceItRuns) {
  // Week 1 starts a second from now: the countdown is over at once, and the week runs only from the
  // second after its start.
  const json::value record = Shifted(T + 1, T + 500000);
  RushBox* b = OpenBox(&record);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->description->text(), RushBox::kBetweenWeeks);
  UnixTime* clock = UnixTime::instance();
  ASSERT_NE(clock, nullptr);
  RunSeconds(0.5);
  EXPECT_EQ(b->description->text(), RushBox::kBetweenWeeks) << "the panel is not set up again and again meanwhile";
  // The server's clock is moved by hand, since the passing of scene time is not what decides
  // whether a week runs. At T + 1 the start second is reached but the comparison is strict, so the
  // panel must wait for T + 2.
  clock->serverTime = T + 1;
  RunSeconds(1);
  EXPECT_EQ(b->description->text(), RushBox::kBetweenWeeks) << "at the start second the week does not run yet";
  clock->serverTime = T + 2;
  RunSeconds(1.1);
  EXPECT_EQ(b->description->text(), RushBox::kActiveWeek);
  EXPECT_TRUE(b->box->gameObject()->activeSelf());
  EXPECT_EQ(b->boxBlock->localPosition(), RushBox::DEF_POS_BOX);
}

TEST_F(RushBoxTest, WithNoWeekAheadAndTheEventsEndPassedNoCountdownRuns) {
  json::value over = json::parse(kRushConfig).at("storage").at("900");
  for (const char* n : {"1", "2", "3"}) {
    // All three weeks share one span that closes 2000 seconds before the fixed end. With every
    // start behind, the countdown would run to the fixed end, and as that has passed too the
    // remaining time is negative and no timer may appear.
    over.as_object()["chest"].as_object()[n].as_object()["tstartAndroid"] = RushWeeks::kFixedEnd - 3000;
    over.as_object()["chest"].as_object()[n].as_object()["tendAndroid"] = RushWeeks::kFixedEnd - 2000;
  }
  RushBox* b = OpenBox(&over);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->description->text(), RushBox::kBetweenWeeks);
  EXPECT_FALSE(b->timer->gameObject()->activeSelf()) << "nothing to count down to";
  EXPECT_EQ(b->cardView->spriteName(), "lantern_arch") << "after week 3 comes week 1's card";
  RunSeconds(3);
  EXPECT_FALSE(b->timer->gameObject()->activeSelf()) << "and the panel is not set up again and again";
}

// ---- The flight ----

class RushFlyTest : public RushCardsTest {
 protected:
  void SetUp() override {
    RushCardsTest::SetUp();
    // A fixed seed makes the order of the obstacles the same on each run. The value is static, so
    // it is cleared again in TearDown and does not reach tests that follow.
    RushFly::seedOverride = 7;
    // Each obstacle pays one box ticket; the room's rolled reward is 30 coins.
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(R"({"treasures": {
      "obst": {"obst": {"item": ["50"], "count": ["1"], "probability": ["100"], "try": ["1"]}},
      "room": {"room": {"item": ["3"], "count": ["30"], "probability": ["100"], "try": ["1"]}}}})"));
    // Gems pay for skips. Starting from none lets each test decide by its own Add whether a skip
    // can be paid for.
    stock->Take(5, stock->GetMaterialCount(5));
  }
  void TearDown() override {
    RushFly::seedOverride.reset();
    RushCardsTest::TearDown();
  }
  static json::value Record() { return json::parse(kRushConfig).at("storage").at("900"); }
  RushChooseFly* Choice(RushWindow* w) { return w->Choose->GetComponent<RushChooseFly>(); }
  RushFly* Fly(RushWindow* w) { return w->Flying->GetComponent<RushFly>(); }
  // The window on the flight choice, over RECORD when given.
  RushWindow* OpenChoice(const json::value* record = nullptr) {
    RushWindow* w = Open();
    if (!w) return nullptr;
    // The record must be in the window before the play button is tapped, since the choice and the
    // flight read their rooms, cards and obstacles from it.
    if (record) w->Initialization(900, *record);
    TapWidget(Panel(w)->playButton);
    return w;
  }
  // The flight's button tapped, up to its first obstacle shown.
  RushFly* Start(RushWindow* w, bool big = false) {
    TapWidget(big ? Choice(w)->bigButton : Choice(w)->smallButton);
    // The start delay is followed by the same 1.2 + 1 + 0.1 seconds that close Hit and Skip: the
    // ship's way to an obstacle and the time until its button shows.
    RunSeconds(RushFly::kStartDelay + 1.2 + 1 + 0.1);
    return Fly(w);
  }
  void Tickets(int n) {
    stock->Take(kBox, stock->GetMaterialCount(kBox));
    stock->Add(kBox, n, false);
  }
  static bool HitShown(const RushFly* f) { return f->hitButton->activeSelf(); }
  static bool SkipShown(const RushFly* f) { return f->skipButton->activeSelf(); }
  // Taps hit and lets the card strike and return, and the ship reach the next obstacle.
  void Hit(RushFly* f) {
    TapWidget(f->hitButton);
    // 5.7 seconds in all, against 3.4 for a skip, because the card has to strike and return before
    // the ship moves on. With a shorter wait the next tap would come while neither button is
    // shown.
    RunSeconds(1.3 + 2 + 0.1 + 1.2 + 1 + 0.1);
  }
  void Skip(RushFly* f) {
    TapWidget(f->skipButton);
    RunSeconds(1 + 0.1 + 1.2 + 1 + 0.1);
  }
  std::vector<int> Order(const RushFly* f) {
    std::vector<int> out;
    for (const RushFlyPoint* p : f->obstacles) out.push_back(p->GetSid());
    return out;
  }
  // The record with every obstacle needing card NEED.
  static json::value AllNeed(const char* need) {
    json::value r = Record();
    // Gives all entries of the second list the same card, so whichever obstacle the seed puts
    // first, the card needed is known to the test.
    for (json::value& c : r.at("obstacle").at("sid2").as_array()) c = need;
    return r;
  }
};

TEST_F(RushFlyTest, TheChoiceShowsBothRoomsAndHidesTheirRewardsOnceTheWeeksRewardIsIn) {
  RushWindow* w = OpenChoice();
  ASSERT_NE(w, nullptr);
  RushChooseFly* c = Choice(w);
  EXPECT_EQ(c->smallCountObst->text(), "3");
  EXPECT_EQ(c->bigCountObst->text(), "8");
  EXPECT_EQ(c->smallRewardCount->text(), "3") << "the first entry of room 1's reward";
  EXPECT_EQ(c->bigRewardCount->text(), "6");
  EXPECT_EQ(c->smallBS->spriteName(), "Ship1");
  EXPECT_EQ(c->bigBS->spriteName(), "Ship2");
  EXPECT_TRUE(Shown(c->smallDesReward));
  EXPECT_TRUE(Shown(c->bigDesReward));
  for (int piece = 60; piece <= 65; ++piece) stock->Add(piece, 1, false);
  // The choice panel decides what to show when it is opened, so the test leaves it and comes back
  // for the six pieces to take effect.
  TapWidget(w->cardsButton);
  TapWidget(Panel(w)->playButton);
  EXPECT_FALSE(Shown(c->smallDesReward)) << "the week's reward is complete";
  EXPECT_FALSE(Shown(c->bigDesReward));
}

TEST_F(RushFlyTest, ARecordLackingCardsOrObstaclesStartsNoFlight) {
  json::value fewCards = Record();
  fewCards.at("cards").as_array().pop_back();
  json::value fewObstacles = Record();
  fewObstacles.at("obstacle").at("sid1").as_array().resize(5);
  json::value fewNeeds = Record();
  fewNeeds.at("obstacle").at("sid2").as_array().resize(2);
  // A flight needs the full ten cards, and both obstacle lists must be at least as long as the
  // chosen room's count. Five obstacles are too few for the big room's 8 and enough for the small
  // room's 3; two needed cards stop even the small one.
  const struct Case {
    const char* name;
    const json::value* record;
    bool big;
    bool flies;
  } cases[] = {
      {"nine cards", &fewCards, false, false},
      {"five obstacles, the big flight", &fewObstacles, true, false},
      {"five obstacles, the small flight", &fewObstacles, false, true},
      {"two obstacles with their cards", &fewNeeds, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RushWindow* w = OpenChoice(k.record);
    ASSERT_NE(w, nullptr);
    TapWidget(k.big ? Choice(w)->bigButton : Choice(w)->smallButton);
    // A refused start leaves the choice open and creates no points. It does not pass through the
    // flying state, so no warning would come up either.
    EXPECT_EQ(w->state, k.flies ? CurSateOfRush::Flying : CurSateOfRush::Choose);
    EXPECT_EQ(Shown(w->Choose), !k.flies);
    EXPECT_EQ(Fly(w)->obstacles.size(), k.flies ? 3u : 0u);
    w->state = CurSateOfRush::None;  // no warning on the way out
    w->CloseWindow();
    RunSeconds(0.6);
  }
}

TEST_F(RushFlyTest, EachObstacleFliesOnceInAnOrderTheSeedDecides) {
  std::vector<std::vector<int>> orders;
  for (std::uint32_t seed : {7u, 8u}) {
    RushFly::seedOverride = seed;
    RushWindow* w = OpenChoice();
    ASSERT_NE(w, nullptr);
    RushFly* f = Start(w, true);
    std::vector<int> order = Order(f);
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(f->gridPoints->GetComponent<eng::ui::Grid>()->cellWidth, 80.f);
    EXPECT_EQ(f->ship->flip(), eng::ui::Flip::Horizontally);
    // The order depends on the seed, so a sorted copy is compared: that shows that all eight
    // entries are used and none twice, without fixing the order itself.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{90, 91, 92, 93, 94, 95, 96, 97})) << "each entry once";
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Each point remembers its place in the record's list and not its place in the flight,
      // because the needed card is looked up by that index. The list runs from 90 to 97, so the
      // index is the id less 90.
      EXPECT_EQ(f->obstacles[i]->GetIndexInJson(), order[i] - 90);
      EXPECT_EQ(f->obstacles[i]->gameObject()->name(), std::to_string(i) + " " + std::to_string(order[i]));
    }
    orders.push_back(order);
    w->state = CurSateOfRush::None;
    w->CloseWindow();
    RunSeconds(0.6);
  }
  EXPECT_NE(orders[0], orders[1]) << "another seed, another order";
}

// Which card meets the first obstacle, and what a hit spends.
TEST_F(RushFlyTest, TheFirstReadyCardOfTheItemStrikesAndSpendsTheFriendFirst) {
  // Taken before the flight and compared with the time stored at the hit. The two agree because
  // the server's time does not move on while the flight is played.
  const int now = static_cast<int>(UnixTime::CurrentTime());
  const struct Case {
    const char* name;
    std::vector<const char*> cards;  // the record's ten cards
    const char* chosen;
    const char* cooldown;
    int held;  // of card 70
    int raisedPlace;
    const char* chosenAfter;
    std::string cooldownAfter;
    int heldAfter;
  } cases[] = {
      {"two cards of one item: the first ready one", {"71", "70", "72", "73", "70", "75", "76", "77", "78", "79"},
       "{}", "{}", 1, 1, "{}", "{}", 0},
      {"a friend-backed card also held: the friend is spent", {"70", "71", "72", "73", "74", "75", "76", "77", "78", "79"},
       R"({"f1":70})", "{}", 1, 0, "{}", R"({"f1":)" + std::to_string(now) + "}", 1},
      {"a friend already cooling keeps the earlier time", {"70", "71", "72", "73", "74", "75", "76", "77", "78", "79"},
       R"({"f2":71,"f1":70})", R"({"f1":5})", 0, 0, R"({"f2":71})", R"({"f1":5})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value r = AllNeed("70");
    json::array cards;
    for (const char* id : c.cards) cards.emplace_back(id);
    r.at("cards") = cards;
    eng::Prefs::SetString(RushRecord::kChosen, c.chosen);
    eng::Prefs::SetString(RushRecord::kCooldown, c.cooldown);
    stock->Take(70, stock->GetMaterialCount(70));
    stock->Add(70, c.held, false);
    RushWindow* w = OpenChoice(&r);
    ASSERT_NE(w, nullptr);
    RushFly* f = Start(w);
    ASSERT_TRUE(HitShown(f));
    EXPECT_FALSE(SkipShown(f));
    ASSERT_NE(f->curCard, nullptr);
    EXPECT_EQ(f->curCard, f->cards.at(c.raisedPlace));
    RunSeconds(2);
    EXPECT_NEAR(f->curCard->gameObject()->localScale().x, RushItem::kRaisedScale, 0.01);
    // Kept in a local, because after the hit the flight moves on to the next obstacle and its
    // current card may be another one or none.
    RushItem* card = f->curCard;
    Hit(f);
    EXPECT_FALSE(card->isExist()) << "used up for this flight";
    EXPECT_TRUE(rush_ui::IsGrey(card->background));
    EXPECT_EQ(eng::Prefs::GetString(RushRecord::kChosen), c.chosenAfter);
    EXPECT_EQ(eng::Prefs::GetString(RushRecord::kCooldown), c.cooldownAfter);
    EXPECT_EQ(stock->GetMaterialCount(70), c.heldAfter);
    w->state = CurSateOfRush::None;
    w->CloseWindow();
    RunSeconds(0.6);
  }
}

TEST_F(RushFlyTest, ASkipPaysTheShownPriceOrOpensTheBankAndWaits) {
  const struct Case {
    const char* name;
    int gems;
    bool paid;
  } cases[] = {{"enough gems", 10, true}, {"too few gems", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->Take(5, stock->GetMaterialCount(5));
    stock->Add(5, c.gems, false);
    RushWindow* w = OpenChoice();
    ASSERT_NE(w, nullptr);
    RushFly* f = Start(w);
    ASSERT_TRUE(SkipShown(f)) << "no card is ready";
    const int first = f->obstacles.front()->GetSid();
    // Obstacles 90 to 93 carry a price of 4 in material 5, the gems. 94 is priced in coins and 95
    // to 97 have no price, so for them the first skip falls back to 2.
    const int price = first <= 93 ? 4 : 2;
    EXPECT_EQ(f->skipCost, price);
    EXPECT_EQ(f->skipCostLabel->text(), std::to_string(price));
    EXPECT_EQ(f->skipButtonSprite->spriteName(), c.paid ? "GreenBttn50" : "GreyBttn50");
    const int tickets = stock->GetMaterialCount(kBox);
    const int banks = BankWindowSpecial::instance()->opened;
    // The helper taps and waits the same way whether or not the skip is paid. With 1 gem the tap
    // opens the bank instead, takes nothing, and the flight stays at obstacle 0 with its button
    // still shown.
    Skip(f);
    EXPECT_EQ(stock->GetMaterialCount(5), c.paid ? c.gems - price : c.gems);
    EXPECT_EQ(f->curObstacle, c.paid ? 1 : 0);
    EXPECT_EQ(stock->GetMaterialCount(kBox), tickets + (c.paid ? 1 : 0)) << "the obstacle's treasure";
    EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + (c.paid ? 0 : 1)) << "short: the bank";
    if (c.paid) {
      EXPECT_EQ(f->obstacles.front()->background->spriteName(), "Point1");
      EXPECT_EQ(f->obstacles[1]->background->spriteName(), "Point2");
      EXPECT_EQ(f->skipCost, first <= 93 ? 4 : 3) << "read again from the first point, 3 without its price";
    } else {
      EXPECT_TRUE(SkipShown(f)) << "the flight waits at the point";
    }
    w->state = CurSateOfRush::None;
    w->CloseWindow();
    RunSeconds(0.6);
  }
}

// The reward at the end and the panel it leads to.
TEST_F(RushFlyTest, TheFinalRewardAndThePanelAfterIt) {
  const struct Case {
    const char* name;
    int tickets;
    int cost;
    bool allPieces;
    bool activeWeek;
    std::map<int, int> reward;
    bool toBox;
  } cases[] = {
      {"an active week, the chest affordable", 10, 5, false, true, {{50, 3}, {51, 10}}, true},
      {"the chest too dear", 0, 20, false, true, {{50, 3}, {51, 10}}, false},
      {"the week's reward in: the rolled room treasure", 10, 5, true, true, {{3, 30}}, false},
      {"no week running: the rolled room treasure", 10, 5, false, false, {{3, 30}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pieces of the case before are still in the stock, and a full set would turn an active
    // week's reward into the rolled treasure, so they are removed first.
    for (int piece = 60; piece <= 65; ++piece) stock->Take(piece, stock->GetMaterialCount(piece));
    if (c.allPieces)
      for (int piece = 60; piece <= 65; ++piece) stock->Add(piece, 1, false);
    Tickets(c.tickets);
    stock->Add(5, 20, false);
    json::value r = Record();
    r.at("chest").at("1").as_object()["cost"] = json::object{{"50", std::to_string(c.cost)}};
    if (!c.activeWeek) {
      // Week 1 ended 500 seconds ago and week 2 starts at T + 600000, so no week runs during this
      // flight.
      r.at("chest").at("1").as_object()["tstartAndroid"] = T - 1000;
      r.at("chest").at("1").as_object()["tendAndroid"] = T - 500;
    }
    RushWindow* w = OpenChoice(&r);
    ASSERT_NE(w, nullptr);
    RushFly* f = Start(w);
    // The final reward is settled when the flight starts, before any obstacle has been passed, and
    // the window at the end shows that same reward.
    EXPECT_EQ(f->treasureFinal, c.reward);
    for (int i = 0; i < 3; ++i) Skip(f);
    QuestRewardWindow* reward = wm->questRewardWindow();
    ASSERT_TRUE(reward && reward->gameObject()->activeSelf());
    EXPECT_EQ(reward->reward, c.reward);
    const int before = Reported("finish");
    reward->CloseWindow();
    RunSeconds(0.6);
    EXPECT_EQ(w->state, c.toBox ? CurSateOfRush::Box : CurSateOfRush::Cards);
    EXPECT_TRUE(Shown(c.toBox ? w->Box : w->Cards));
    EXPECT_FALSE(Shown(w->Flying));
    // The panel changes first and the quests hear of the finished flight later, so the report is
    // looked for after a second wait.
    RunSeconds(0.6);
    EXPECT_EQ(Reported("finish"), before + 1);
    w->CloseWindow();
    RunSeconds(0.6);
  }
}

TEST_F(RushFlyTest, LeavingEarlyKeepsWhatWasPaidAndGivesNoFinalReward) {
  stock->Add(5, 20, false);
  Tickets(0);
  RushWindow* w = OpenChoice();
  ASSERT_NE(w, nullptr);
  RushFly* f = Start(w);
  Skip(f);
  const int gems = stock->GetMaterialCount(5);
  TapWidget(w->cardsButton);
  ASSERT_TRUE(wm->quitWindow()->isShown());
  RunSeconds(Window::kPopInSeconds + 0.1);
  TapWidget(wm->quitWindow()->quitBttn);
  RunSeconds(0.6);
  EXPECT_EQ(w->state, CurSateOfRush::Cards);
  EXPECT_TRUE(f->obstacles.empty() && f->cards.empty()) << "the flight's points and cards are gone";
  // Long enough for any step of the flight still waiting to have run. If leaving did not stop
  // them, a further ticket, a final reward or the reward window would appear in this time.
  RunSeconds(8);
  EXPECT_EQ(stock->GetMaterialCount(kBox), 1) << "the one obstacle passed";
  EXPECT_EQ(stock->GetMaterialCount(5), gems);
  EXPECT_FALSE(wm->questRewardWindow() && wm->questRewardWindow()->gameObject()->activeSelf());
  EXPECT_EQ(stock->GetMaterialCount(51), 0) << "no final reward";
}

// The small flight through the pointer: a friend's card strikes the first obstacle, gems skip the
// other two, and the reward leads to the chest.
TEST_F(RushFlyTest, ASmallFlightHitsSkipsSkipsAndLeadsToTheChest) {
  const json::value r = AllNeed("70");
  // No login is made here: the stored record alone is enough for the friend to back card 70. There
  // is no copy of it in stock, so the card works once and the other two obstacles have to be
  // skipped.
  eng::Prefs::SetString(RushRecord::kChosen, R"({"f1":70})");
  stock->Add(5, 20, false);
  Tickets(4);
  RushWindow* w = OpenChoice(&r);
  ASSERT_NE(w, nullptr);
  RushFly* f = Start(w);
  ASSERT_TRUE(HitShown(f));
  Hit(f);
  ASSERT_TRUE(SkipShown(f)) << "the one card is spent";
  const int price = f->skipCost;
  Skip(f);
  ASSERT_TRUE(SkipShown(f));
  Skip(f);
  int tickets = 0;
  for (const CollectedItem* icon : eng::FindObjectsOfType<CollectedItem>(true)) tickets += icon->sid == kBox;
  EXPECT_GE(tickets, 1) << "the obstacles' tickets fly from their points";
  QuestRewardWindow* reward = wm->questRewardWindow();
  ASSERT_TRUE(reward && reward->gameObject()->activeSelf());
  // Goes on through the button the player would tap, where the reward test closes the window by a
  // call. Both must lead to the panel that follows.
  TapWidget(reward->goodButton);
  RunSeconds(0.6);
  EXPECT_EQ(w->state, CurSateOfRush::Box);
  EXPECT_TRUE(Shown(w->Box));
  RunSeconds(6);
  // The count starts at 4, below the price of 5, and reaches 10 with one ticket from each of three
  // obstacles and 3 from the room. That is what makes the flight end at the chest.
  EXPECT_EQ(stock->GetMaterialCount(kBox), 4 + 3 + 3) << "three obstacles and the room's reward";
  EXPECT_EQ(stock->GetMaterialCount(kStar), 10);
  EXPECT_EQ(stock->GetMaterialCount(5), 20 - 2 * price);
  EXPECT_EQ(eng::Prefs::GetString(RushRecord::kChosen), "{}");
  EXPECT_TRUE(RushRecord::Load(RushRecord::kCooldown).Get("f1").has_value());
  uc->SaveUserData();
  const json::value saved = *eng::json::parse(eng::Prefs::GetString("User"));
  const json::value* savedStock = eng::json::find(saved, "stock");
  ASSERT_NE(savedStock, nullptr);
  for (int sid : {kBox, kStar, 5}) {
    const json::value* n = eng::json::find(*savedStock, std::to_string(sid));
    // The saved text must agree with the stock in memory for each material the flight touched. A
    // material missing from the save counts as 0, so one that has run out may be left out of it.
    EXPECT_EQ(n ? eng::json::asInt(*n) : 0, stock->GetMaterialCount(sid)) << sid;
  }
}

class RushPictures : public RushTest {
 protected:
  void SetUp() override {
    RushTest::SetUp();
    // Loads the English texts so that the pictures show real captions. If the file cannot be read
    // an empty table is used, and the pictures then differ instead of the set-up failing.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
};

TEST_F(RushPictures, TheCardsTheChestAndTheRatingWithThreeFriendsMatchTheStoredPictures) {
  ThreeFriends();
  stock->Add(kStar, 20, false);
  stock->Add(71, 2, false);  // a held card
  // Stored before the window opens, because the cards are built from the record at that moment.
  // With the held card 71 the picture covers a counted card, a card with a friend's photo and grey
  // ones.
  eng::Prefs::SetString(RushRecord::kChosen, R"({"f1": 73})");  // a chosen friend
  eng::Prefs::DeleteKey(RushRecord::kCooldown);
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("rush_window_cards", 720, 1280);
  stock->Add(kBox, 7, false);
  // Pieces 60 and 62 fill the first and third slots, and 7 tickets are above the price, so the
  // stored picture shows gaps in the set and an open button that can be used.
  stock->Add(60, 1, false);
  stock->Add(62, 1, false);
  TapWidget(w->boxButton);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("rush_chest_two_pieces", 720, 1280);
  ShowRating(w);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("rush_rating_three_friends", 720, 1280);
  eng::Prefs::DeleteKey(RushRecord::kChosen);
}

TEST_F(RushPictures, TheFlightAtAnObstacleWithACardRaisedMatchesTheStoredPicture) {
  // This fixture does not derive from the flight's one, so the seed is set and cleared in the test
  // itself. The picture depends on it, because the seed decides which obstacles stand where.
  RushFly::seedOverride = 7;
  eng::Prefs::DeleteKey(RushRecord::kCooldown);
  stock->Add(70, 1, false);
  json::value r = json::parse(kRushConfig).at("storage").at("900");
  for (json::value& c : r.at("obstacle").at("sid2").as_array()) c = "70";
  RushWindow* w = Open();
  ASSERT_NE(w, nullptr);
  w->Initialization(900, r);
  TapWidget(w->Cards->GetComponent<RushCards>()->playButton);
  RunSeconds(0.3);
  ExpectFrameMatchesGolden("rush_flight_choice", 720, 1280);
  TapWidget(w->Choose->GetComponent<RushChooseFly>()->smallButton);
  // After the usual way to the first obstacle this waits about two seconds more than the flight's
  // start helper, so that the card has finished growing and the picture does not catch it halfway.
  RunSeconds(RushFly::kStartDelay + 1.2 + 1 + 2.2);
  ASSERT_TRUE(w->Flying->GetComponent<RushFly>()->hitButton->activeSelf());
  ExpectFrameMatchesGolden("rush_flight_card_raised", 720, 1280);
  RushFly::seedOverride.reset();
  w->state = CurSateOfRush::None;
}

}  // namespace
}  // namespace sky::test
