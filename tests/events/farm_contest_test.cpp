// The farm contest's rules and its manager on the home island: the requests' fields, the replies'
// readings, the reward tiers, the countdown, the mission order, when the contest runs and ends,
// completions and the additional item's purchase, and the one grant of the final rewards.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/unix_time.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_manager.h"
#include "events/farm_contest_windows.h"
#include "farm_contest_fixture.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "trade/exchange_journal.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Copies the request's fields into a plain vector of pairs, so one EXPECT_EQ checks names, values
// and their order together.
Fields FieldsOf(const RequestFields& f) { return {f.begin(), f.end()}; }

// ---- Rules ----

TEST(FarmContestRules, TheTierOfAPlace) {
  // Tiers are listed widest first, so a higher index means a better tier: place 11 misses 10 but
  // fits 50, which gives index 1.
  const std::vector<int> tiers = {100, 50, 10};
  const struct {
    // A place equal to a bound still belongs to that tier (10 gives 2, 50 gives 1). A place
    // outside every tier gives 3, the number of tiers, while no place at all gives -1, so a caller
    // must check both ends before using the result as an index.
    int place, tier;
  } cases[] = {{1, 2}, {10, 2}, {11, 1}, {50, 1}, {51, 0}, {100, 0}, {101, 3}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(FarmContestManager::RewardTierIndex(c.place, tiers), c.tier) << c.place;
  EXPECT_EQ(FarmContestManager::RewardTierIndex(5, {}), -1) << "no tiers";
}

TEST(FarmContestRules, TheCountdownShowsDaysAboveADay) {
  // The suffix comes from the same text key as the timer's, so the expectations hold whatever the
  // text reads.
  const std::string days = window_services::Text(FarmContestManager::kDaysKey);
  const struct {
    int seconds;
    // The day form starts strictly above 86400 seconds: 86401 shows one day, while 86400 itself is
    // still a clock reading 24:00:00. Above a day the remainder is dropped, so 3 * 86400 + 5 shows
    // just 3, and a negative rest is shown as zero.
    std::string text;
  } cases[] = {{86401, "1" + days}, {3 * 86400 + 5, "3" + days}, {86400, "24:00:00"},
               {61, "00:01:01"}, {0, "00:00:00"}, {-4, "00:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(FarmContestManager::TimerText(c.seconds), c.text) << c.seconds;
}

TEST(FarmContestRules, MissionsWhoseItemIsHeldComeFirstEachGroupByPoints) {
  auto mission = [](int id, int sid, int need, int points) {
    FarmContestCategoryItem m;
    m.ID = id;
    m.needMaterialSid = sid;
    m.needMaterialCount = need;
    m.pointsCount = points;
    // Item 99 is absent from the held map. If it counted, all six missions would be short and
    // points alone would order them as 3, 2, 5, 1, 4, 6.
    m.additionalMaterialSid = 99;
    m.additionalMaterialCount = 5;  // short everywhere: the additional item does not count
    return m;
  };
  std::vector<FarmContestCategoryItem> missions = {mission(1, 10, 5, 10), mission(2, 11, 1, 30), mission(3, 10, 9, 40),
                                                   mission(4, 12, 2, 10), mission(5, 11, 2, 30), mission(6, 12, 1, 5)};
  // Holding exactly the needed count is enough: mission 1 needs 5 of item 10 and 5 are held.
  // Mission 3 needs 9 of the same item and mission 5 needs 2 of item 11 with one held, so both are
  // short despite their high points.
  const std::map<int, int> held = {{10, 5}, {11, 1}, {12, 2}};
  // The counter passed in must answer for any item id; an item not in the map counts as 0 instead
  // of throwing from at().
  FarmContestManager::SortMissions(missions, [&](int sid) { return held.count(sid) ? held.at(sid) : 0; });
  std::vector<int> order;
  for (const auto& m : missions) order.push_back(m.ID);
  // Held: 1 (10), 2 (30), 4 (10), 6 (5); short: 3 (40), 5 (30). Equal points keep their order.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 4, 6, 3, 5}));
}

// ---- The manager on the island ----

class FarmContest : public FarmContestTest {};

TEST_F(FarmContest, RequestsCarryTheirFieldsInOrder) {
  Start();
  FarmContestStatistic& s = *contest->statistic;
  const struct {
    const char* act;
    std::function<void()> send;
    // The fields that follow the four common ones. "cantakereward" and "getreward" are called with
    // the rating id alone, yet they still send mID 1.
    Fields tail;
  } cases[] = {
      {"getplayerinfo", [&] { s.PlayerInfoWebRequest(1, 2); }, {{"rID", "1"}, {"mID", "2"}}},
      {"topplayers", [&] { s.GetTopPlayersWebRequest(1, 3, 4); }, {{"rID", "1"}, {"mID", "3"}, {"page", "4"}}},
      {"cantakereward", [&] { s.CheckRewardGet(1, [] {}); }, {{"rID", "1"}, {"mID", "1"}}},
      {"getreward", [&] { s.GetRewardWebRequest(1); }, {{"rID", "1"}, {"mID", "1"}}},
      {"sendmaterials", [&] { contest->AddPointsWebRequest(1, 2, 3); }, {{"rID", "1"}, {"mID", "2"}, {"tID", "3"}}},
  };
  // The pass without a social id has to come first, since LogIn sets the id for the rest of the
  // test. In that pass "fk" is still sent, with an empty value, and is not left out.
  for (const std::string fk : {"", "fb-7"}) {
    if (!fk.empty()) LogIn(fk);
    for (const auto& c : cases) {
      c.send();
      Fields want = {{"ctr", "rating"}, {"act", c.act}, {"uID", "dev-7"}, {"fk", fk}};
      want.insert(want.end(), c.tail.begin(), c.tail.end());
      // "sendmaterials" goes out through the manager, which records it in its own
      // lastMaterialsRequest; the other four are recorded by the statistic.
      const RequestFields& sent = std::string(c.act) == "sendmaterials" ? contest->lastMaterialsRequest : s.lastRequest;
      EXPECT_EQ(FieldsOf(sent), want) << c.act << " with the social id \"" << fk << "\"";
    }
  }
}

TEST_F(FarmContest, RepliesAreReadInsideTheirGuard) {
  Start();
  FarmContestStatistic& s = *contest->statistic;
  // Counts the finished updates: four replies from the table plus the one that is not JSON make
  // the 5 expected below.
  int ends = 0;
  s.OnEndStatisticUpdate.Add([&] { ++ends; });

  // "getplayerinfo": no points, no place.
  const struct {
    // The replies run in order on one statistic, so each row builds on the one before. The second
    // stores place 4 with 1 point, taking numbers sent as strings, and the last two must leave
    // both values as they are: place 2 is not taken when the points cannot be read with it.
    const char* reply;
    int place, points;
  } info[] = {{R"({"place": 4, "mID": 1, "info": {"points": 0}})", -1, 0},
              {R"({"place": "4", "mID": "1", "info": {"points": "1"}})", 4, 1},
              {R"({"place": 2, "mID": 1, "info": {}})", 4, 1},  // a member missing: the last stays
              {R"({"place": 2})", 4, 1}};
  for (const auto& c : info) {
    s.WebRequestPost_RequestCompletePlayerInfo(Reply(c.reply));
    // The getters count categories from 0 while a reply's mID counts from 1, so mID 1 is read back
    // as category 0.
    EXPECT_EQ(s.GetPlayerPlace(0), c.place) << c.reply;
    EXPECT_EQ(s.GetPlayerPoints(0), c.points) << c.reply;
  }
  s.WebRequestPost_RequestCompletePlayerInfo("Error");
  EXPECT_EQ(s.GetPlayerPlace(0), 4) << "not JSON";
  EXPECT_EQ(ends, 5) << "every reply ends its update, read or not";

  // "topplayers": rows from (page - 1) * 20, in the reply's order; an empty page keeps the last.
  std::string page3 = R"({"mID": 2, "page": 3, "result": {)";
  // The points run 0, 1, 2, 0 and so on, so the rows are deliberately not sorted by points:
  // sorting them again on arrival would move row 0 or row 19 and break the checks below.
  for (int i = 0; i < 20; ++i)
    page3 += (i ? "," : "") + std::string("\"r") + std::to_string(i) + R"(": {"id": "d)" + std::to_string(i) +
             R"(:f", "name": "P)" + std::to_string(i) + R"(", "data": {"points": )" + std::to_string(i % 3) + "}}";
  page3 += "}}";
  s.WebRequestPost_RequestCompleteGetTopPlayers(Reply(page3));
  // Category and page are both counted from 0 here, so mID 2 and page 3 of the reply become 1 and
  // 2.
  const FarmContestStatistic::Page* rows = s.GetTopPlayers(1, 2);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->size(), 20u);
  // The stored place is counted from 0: page 3 starts at (3 - 1) * 20 = 40 and its last row is 40
  // + 19 = 59. The leaderboard window adds one when it shows a place.
  EXPECT_EQ((*rows)[0], (FarmContestStatistic::FarmContestStatisticPlayerInfo{"d0:f", "P0", 40, 0}));
  EXPECT_EQ((*rows)[19].playerPlace, 59);
  s.WebRequestPost_RequestCompleteGetTopPlayers(Reply(R"({"mID": 2, "page": 3, "result": {}})"));
  EXPECT_EQ(s.GetTopPlayers(1, 2)->size(), 20u) << "an empty page keeps the stored one";
  // Row "a" is complete and "b" lacks its name and points. Had rows been stored one by one, the
  // page would now hold a single row instead of the earlier 20.
  s.WebRequestPost_RequestCompleteGetTopPlayers(
      Reply(R"({"mID": 2, "page": 3, "result": {"a": {"id": "x", "name": "X", "data": {"points": 5}}, "b": {"id": "y"}}})"));
  EXPECT_EQ(s.GetTopPlayers(1, 2)->size(), 20u) << "a broken row drops the whole page";
  // A page that was not received is a null pointer, not an empty page, so callers have to test it
  // before use.
  EXPECT_EQ(s.GetTopPlayers(0, 0), nullptr);

  // "cantakereward": only what reads "True".
  int allowed = 0;
  // The callback is registered once, before the loop, so it must survive four refusing replies and
  // still run at the accepting one.
  s.CheckRewardGet(1, [&] { ++allowed; });
  // Neither the number 1 nor the string "true" counts as permission; the JSON boolean sent after
  // the loop does.
  for (const char* result : {"false", "1", R"("true")", "null"}) {
    s.WebRequestPost_CherRewardGet(Reply(std::string(R"({"result": )") + result + "}"));
    EXPECT_EQ(allowed, 0) << result;
  }
  s.WebRequestPost_CherRewardGet(Reply(R"({"result": true})"));
  EXPECT_EQ(allowed, 1);

  // "getreward": categories read before a failure stay; the places are taken as they come.
  s.WebRequestPost_RequestCompleteGetReward(
      Reply(R"({"result": {"1": {"place": 8, "reward": {"5": 20, "3": 1000}}, "2": {"place": 60, "reward": {"3": "x"}}}})"));
  ASSERT_TRUE(s.rewards);
  // Category 2 breaks on its "x" amount and gets no entry at all, while category 1, read before
  // it, is kept under index 0.
  EXPECT_EQ(*s.rewards, (std::map<int, std::map<int, int>>{{0, {{3, 1000}, {5, 20}}}}));
  // The place in a rewards reply replaces the 4 that "getplayerinfo" had stored.
  EXPECT_EQ(s.GetPlayerPlace(0), 8);
  // The set of the previous reply must not survive a failed one, or its rewards could be taken for
  // this reply's. The pointer stays set, so an empty set means that a reply came but brought
  // nothing.
  s.WebRequestPost_RequestCompleteGetReward("not json");
  ASSERT_TRUE(s.rewards);
  EXPECT_TRUE(s.rewards->empty()) << "an unreadable reply leaves an empty set";
}

TEST_F(FarmContest, TheIconCountsDownAndTheTickEndsTheContest) {
  // One second more than a day is left, the smallest rest that shows the day form.
  Start(5, kContestEnd - 86401);
  ASSERT_TRUE(contest->fullModel);
  EXPECT_TRUE(icon->activeSelf());
  // The icon's children are found by position: child 0 holds the picture and child 1 the countdown
  // label, so their order in the icon matters.
  auto* timer = icon->child(1)->GetComponent<eng::ui::Label>();
  EXPECT_EQ(timer->text(), "1" + window_services::Text(FarmContestManager::kDaysKey));
  EXPECT_EQ(icon->child(0)->GetComponent<eng::ui::Sprite>()->spriteName(), "FarmContestIco");
  // Moving the clock does not redraw the label by itself. The countdown is refreshed by a tick
  // each second, so 1.1 seconds of frames are run after every change of the clock.
  SetNow(kContestEnd - 5);
  RunSeconds(1.1);
  EXPECT_EQ(timer->text(), "00:00:05");
  SetNow(kContestEnd);
  RunSeconds(1.1);
  EXPECT_TRUE(icon->activeSelf()) << "at the end itself the contest still shows";
  EXPECT_EQ(timer->text(), "00:00:00");
  // The running contest ends strictly after its end time: at kContestEnd it still shows zeros, and
  // one second later the icon goes.
  SetNow(kContestEnd + 1);
  RunSeconds(1.1);
  EXPECT_FALSE(icon->activeSelf()) << "once past the end";
}

TEST_F(FarmContest, ALevelUpStartsTheContestWithinASecond) {
  Start(4);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(contest->fullModel);
  // The level is written straight to the field without any notification, so it is the manager's
  // own tick that has to notice it. Level 4 is too low and level 5 is enough.
  uc->userLevel = 5;
  RunSeconds(1.05);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(contest->fullModel);
}

TEST_F(FarmContest, AtLoadOnTheEndTheContestEndsAndWaitsForTheProfile) {
  // Loading at exactly the end time already counts as ended, unlike the tick of a running contest,
  // which keeps the icon at that same second.
  Start(5, kContestEnd);
  EXPECT_FALSE(icon->activeSelf());
  ASSERT_TRUE(contest->statistic);
  EXPECT_FALSE(contest->fullModel) << "ended: no windows";
  EXPECT_TRUE(contest->statistic->lastRequest.empty()) << "without the social id nothing is asked";
  // The statistic exists from the load on but holds its question back until the social id is
  // known; the login then sends it without any further call.
  LogIn();
  EXPECT_EQ(*contest->statistic->lastRequest.Find("act"), "cantakereward") << "the profile brings the question";
}

TEST_F(FarmContest, OffOnAFriendsIslandAndInTheEventScenes) {
  Start();
  const struct {
    const char* scene;
    bool friendWorld;
  } cases[] = {{"81", true}, {"790", false}, {"2083", false}};
  for (const auto& c : cases) {
    // The builder runs inside LoadScene, in the same pass of the loop, and sets the friend state
    // before the App and the icon object exist.
    eng::SceneManager::Register(c.scene, [&](eng::Scene&) {
      FriendData::instance()->friendId = c.friendWorld ? "friend-1" : "";
      eng::GameObject::Create("App")->AddComponent<App>()->isFriendWorld = c.friendWorld;
      // The icon object is created active, so the manager has to hide it; finding no such object
      // afterwards is what the test reads as hidden.
      eng::GameObject::Create(FarmContestManager::kIconObject);
    });
    eng::SceneManager::LoadScene(c.scene);
    RunFrames(2);
    FarmContestManager* m = FarmContestManager::instance();
    m->Initialization();
    // Runs past one tick, so neither Initialization nor the periodic check that starts a contest
    // after a level-up may start it here.
    RunSeconds(1.1);
    EXPECT_FALSE(m->dataAsset) << c.scene;
    EXPECT_FALSE(m->statistic) << c.scene << ": no request";
    EXPECT_FALSE(eng::FindObject(FarmContestManager::kIconObject)) << c.scene << ": the icon stays hidden";
  }
  FriendData::instance()->friendId = "";
}

TEST_F(FarmContest, TheMainWindowWithoutTheLoginOpensOnlyTheLoginNotice) {
  Start();
  // There was no LogIn before this call, so the main window gives way to the notice and
  // currentOpenWindow stays empty.
  contest->OpenMainWindow();
  LoginNoticeWindow* notice = wm->loginNoticeWindow();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isShown());
  EXPECT_FALSE(contest->currentOpenWindow);
  EXPECT_TRUE(contest->statistic->lastRequest.empty()) << "nothing is sent";
}

// A category window open on the harvest category, with the stock the case names.
class FarmContestMissions : public FarmContestTest {
 protected:
  // Stocks the items before the window opens, then answers with 0 points, which gives category 1 a
  // known starting value that later readings are compared with.
  void Open(const std::map<int, int>& held) {
    Start();
    LogIn();
    for (const auto& [sid, n] : held) stock->Add(sid, n, false);
    contest->OpenCategoryWindow(0);
    contest->statistic->WebRequestPost_RequestCompletePlayerInfo(Reply(R"({"place": 0, "mID": 1, "info": {"points": 0}})"));
  }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  // The answer to "sendmaterials" for a category and a mission, both counted from 1 as the server
  // counts them.
  static std::string Sent(int category, int mission) {
    return Reply(R"({"points": 10, "mID": )" + std::to_string(category) + R"(, "tID": )" + std::to_string(mission) + "}");
  }
};

TEST_F(FarmContestMissions, ACompletionTakesTheItemsOnlyAtTheReply) {
  // Exactly what mission 1 asks for: 10 of item 10 and one of the additional item 2421.
  Open({{10, 10}, {2421, 1}});
  contest->CompleteMission(1);
  EXPECT_EQ(*contest->lastMaterialsRequest.Find("tID"), "1");
  EXPECT_TRUE(contest->SendingMaterials());
  EXPECT_EQ(Held(10), 10) << "nothing is taken before the reply";
  // Emptying the record makes the second call observable: if it sent anything, the fields would be
  // filled again.
  contest->lastMaterialsRequest = {};
  contest->CompleteMission(1);
  EXPECT_TRUE(contest->lastMaterialsRequest.empty()) << "one set of items backs one request";
  contest->CompleteMissionReply(Sent(1, 1));
  EXPECT_EQ(Held(10), 0);
  EXPECT_EQ(Held(2421), 0);
  EXPECT_EQ(*contest->statistic->lastRequest.Find("act"), "getplayerinfo") << "the points come from the server";
}

TEST_F(FarmContestMissions, AReplyThatFindsTheItemsGoneTakesNothing) {
  Open({{10, 10}, {2421, 1}});
  contest->CompleteMission(1);
  // One of the two items disappears while the answer is on its way. The taking is all or nothing,
  // so the 10 of item 10 stay although they would suffice by themselves.
  stock->TakeAll({{2421, 1}});
  contest->CompleteMissionReply(Sent(1, 1));
  EXPECT_EQ(Held(10), 10);
  contest->CompleteMissionReply("Error");
  EXPECT_FALSE(contest->SendingMaterials()) << "a failed reply frees the button";
}

TEST_F(FarmContestMissions, AMissionWhoseAnswerNeverCameIsSettledByThePointsReadAfterIt) {
  struct Case {
    const char* what;
    int points;  // the category's points as the next "getplayerinfo" answers them
    int wheatLeft;
  };
  Open({});
  // The server's running total, kept across both passes: it reads 0 after the first and 0 + 10 =
  // 10 after the second, and only that rise proves that the mission was counted.
  int points = 0;
  for (const Case& c : {Case{"not counted: nothing is taken", 0, 10}, Case{"counted by the server: its items are taken now", 10, 0}}) {
    SCOPED_TRACE(c.what);
    // Sets absolute amounts, so both passes start from the same stock whatever the previous one
    // left.
    stock->SetStockValue(10, 10);
    stock->SetStockValue(2421, 1);
    contest->CompleteMission(1);
    // The sent mission is noted in the journal until it is settled; this entry lets a later points
    // reading decide about it without the answer.
    ASSERT_EQ(ExchangeJournal::Awaiting(FarmContestManager::kMissionKind).size(), 1u);
    // No answer at all (the game stopped, or it came too late): the points read next tell.
    points += c.points;
    contest->statistic->WebRequestPost_RequestCompletePlayerInfo(
        Reply(R"({"place": 1, "mID": 1, "info": {"points": )" + std::to_string(points) + "}}"));
    EXPECT_EQ(Held(10), c.wheatLeft);
    EXPECT_TRUE(ExchangeJournal::Awaiting(FarmContestManager::kMissionKind).empty()) << "settled";
    // Ends the request that is still marked as being sent. Otherwise the next pass could not
    // complete its mission, since a second completion is refused while one is under way.
    contest->CompleteMissionReply("ERROR");
  }
}

TEST_F(FarmContestMissions, AMissionWithoutTheAdditionalItemTakesTheNeededItemAlone) {
  // Mission 4 asks for 6 of item 40 and for 0 of the additional item, so none of that is stocked
  // and the completion must still go out.
  Open({{40, 6}});
  contest->CompleteMission(4);
  ASSERT_FALSE(contest->lastMaterialsRequest.empty());
  contest->CompleteMissionReply(Sent(1, 4));
  EXPECT_EQ(Held(40), 0);
}

TEST_F(FarmContestMissions, BuyingTheAdditionalItemCostsOneGem) {
  Open({});
  // Leaves exactly one gem whatever the starting stock was, so the first purchase uses up the last
  // one and the second must fail without giving an item.
  stock->TakeAll({{Stock::GEMS, Held(Stock::GEMS) - 1}});
  EXPECT_TRUE(contest->BuyAdditionalMeterialBySid(2421));
  EXPECT_EQ(Held(2421), 1);
  EXPECT_EQ(Held(Stock::GEMS), 0);
  EXPECT_FALSE(contest->BuyAdditionalMeterialBySid(2421)) << "too few gems";
  EXPECT_EQ(Held(2421), 1);
}

// Against the local game server, whose clock is past the contest's end.
class FarmContestEnded : public FarmContestTest {
 protected:
  FarmContestEnded() {
    // These are set in the constructor because gtest runs it before SetUp, so they are in place
    // when the fixture sets itself up.
    withServer = true;
    // The server's own rewards reply is held back: the case hands in its own.
    serverArgs = {"--time", std::to_string(kContestEnd + 10), "--stall-ms", "3000", "--stall-route", "rating/getreward"};
  }
};

TEST_F(FarmContestEnded, TheFinalRewardsOfOneReplyAreGrantedOnce) {
  Start(5, kContestEnd + 10);
  LogIn();
  ASSERT_TRUE(contest->statistic->finalRewardCallBackMethod);
  // Calls the stored callback directly, in place of a server's permission to take the reward, and
  // gives the window 0.6 seconds to open.
  contest->statistic->finalRewardCallBackMethod();
  RunSeconds(0.6);
  auto* window = dynamic_cast<FarmContestFinalRewardWindow*>(contest->currentOpenWindow.get());
  ASSERT_NE(window, nullptr) << "on the home island once no window is open";
  EXPECT_EQ(*contest->statistic->lastRequest.Find("act"), "getreward");
  // Read after the window has opened, so the difference below comes from the reply alone.
  const int coins = stock->GetMaterialCount(Stock::COINS);
  contest->statistic->WebRequestPost_RequestCompleteGetReward(
      Reply(R"({"result": {"1": {"place": 3, "reward": {"3": 1000}}, "3": {"place": 70, "reward": {"3": 300}}}})"));
  // The rewards of all categories in the reply are added up, 1000 + 300, and category 2, which is
  // missing from it, adds nothing.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 1300);
  // This reply updates the same statistic, which may still hold the rewards; the update must not
  // be taken as a reason to grant them again.
  contest->statistic->WebRequestPost_RequestCompletePlayerInfo(Reply(R"({"place": 3, "mID": 1, "info": {"points": 9}})"));
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 1300) << "a later reply grants nothing more";
}

}  // namespace
}  // namespace sky::test
