// The friends ladder and the invites window from its template: the ladder's data as the converter
// builds it (and the shipped asset agreeing with its source), the saved progress, the stage cells
// and collecting, the HUD reward button's request, the tabs and the reload button, the search box
// and the search replies, the invite button and a random player's add button.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/platform/url_opener.h"
#include "engine/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "social/facebook_friends_data.h"
#include "social/freebie_manager.h"
#include "social/invites_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "social_fixture.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using State = FreebieItem::ItemFreebieState;

// Dereferences the parse result unchecked, so TEXT has to be well-formed JSON. An absent value
// can't go through here, which is why the saved-progress test handles its empty case separately.
json::value Parse(const char* text) { return *eng::json::parse(text); }

// Numbers appear both as text and as plain numbers ("friends": "1" beside 3, "order": "1" beside
// 2), so the expectations hold only if the reader accepts both forms. Stage 3 names reward 5
// before reward 3 to show whether the written order survives.
constexpr const char* kLadderConfig = R"({"freebie": {"1": {
  "title": "t:1", "description": "d:1",
  "stage": {"1": {"friends": "1", "reward": {"3": "100"}}, "2": {"friends": 3, "reward": {"5": "5"}},
            "3": {"friends": "5", "reward": {"5": "15", "3": "500"}}},
  "help": {"1": {"order": "1", "BSView": "p1", "text": "h:1"}, "2": {"order": 2, "BSView": "p2", "text": "h:2"},
           "3": {"order": "3", "BSView": "p3", "text": "h:3"}}}}})";

TEST(FreebieData, TheConfigurationGivesStagesRewardsAndHelpInOrder) {
  FreebieDataAsset d;
  d.UpdateData(Parse(kLadderConfig));
  ASSERT_EQ(d.friebeLevelPool.size(), 3u);
  // A stage is the friends needed, then two parallel lists: the reward keys and their counts.
  // Stage 1 needs 1 friend and gives 100 of key 3.
  EXPECT_EQ(d.friebeLevelPool[0], (FreebieStage{1, {3}, {100}}));
  EXPECT_EQ(d.friebeLevelPool[1], (FreebieStage{3, {5}, {5}}));
  // The pairs stay in the order of the configuration, 5 before 3, and are not sorted by key. The
  // two lists must keep the same order, or 15 and 500 would go to the wrong rewards.
  EXPECT_EQ(d.friebeLevelPool[2], (FreebieStage{5, {5, 3}, {15, 500}}));
  EXPECT_EQ(d.title, "t:1");
  EXPECT_EQ(d.description, "d:1");
  EXPECT_EQ(d.helpOrder, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.helpBSView, (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_EQ(d.helpText, (std::vector<std::string>{"h:1", "h:2", "h:3"}));
  EXPECT_EQ(FreebieDataAsset::FromJson(d.ToJson()), d) << "the asset reads back as written";
  // Each part, the last one included, ends in "; ", so the trailing space belongs to the expected
  // text.
  EXPECT_EQ(d.friebeLevelPool[2].ToText(), "countFriend 5; 5 : 15; 3 : 500; ");
}

// Covers input that parses but lacks members: a stage without a friends count is dropped while its
// neighbours stay, and the title and description fall back to fixed words.
TEST(FreebieData, BrokenEntriesAreSkippedAndAMissingTitleFallsBack) {
  struct Case {
    const char* what;
    const char* config;
    std::size_t stages;
    const char* title;
    const char* description;
  };
  // In the first case the description "d" is present, yet "description" is expected: a missing
  // title makes both texts fall back. That case's stage has no reward and still counts. In the
  // second, stage "1" has a reward but no friends count, so only stage "2" remains.
  const Case cases[] = {
      {"no title", R"({"freebie": {"1": {"description": "d", "stage": {"1": {"friends": 1}}}}})", 1, "title", "description"},
      {"a stage without friends", R"({"freebie": {"1": {"title": "t", "description": "d",
        "stage": {"1": {"reward": {"3": 1}}, "2": {"friends": "2"}}}}})", 1, "t", "d"},
      {"no ladder", R"({"storage": {}})", 0, "title", "description"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreebieDataAsset d;
    d.UpdateData(Parse(c.config));
    EXPECT_EQ(d.friebeLevelPool.size(), c.stages);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.description, c.description);
  }
}

// Reads in binary so that line ends reach the comparison unchanged. A file that can't be opened
// gives an empty string, not an error.
std::string ReadAsset(const std::string& rel) {
  std::ifstream f(std::string(SKY_SOURCE_DIR) + "/assets/" + rel, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(FreebieData, TheShippedAssetIsWhatTheConverterMakesOfTheConfiguration) {
  const auto config = eng::json::parse(ReadAsset("dataJSON/game.json"));
  ASSERT_TRUE(config);
  FreebieDataAsset d;
  d.UpdateData(*config);
  // Compares the whole text, so a difference in member order or spacing fails just as a changed
  // value does. After a change to the configuration or to ToJsonText the asset has to be generated
  // again.
  EXPECT_EQ(d.ToJsonText(), ReadAsset("GameDataSO/Freebie/freebie.json"))
      << "run freebie_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Freebie/freebie.json";
  // The text comparison alone would pass if configuration and asset changed together. These lines
  // pin the thresholds 1, 3 and 5 themselves.
  ASSERT_EQ(d.friebeLevelPool.size(), 3u);
  EXPECT_EQ(d.friebeLevelPool[0].countFriend, 1);
  EXPECT_EQ(d.friebeLevelPool[1].countFriend, 3);
  EXPECT_EQ(d.friebeLevelPool[2].countFriend, 5);
  EXPECT_EQ(d.helpBSView.size(), 3u);
}

// The progress is the index of the last collected stage, so "0" means that the first stage is
// collected and -1 that none is. Negative numbers, words, null, arrays and an absent member all
// read as -1.
TEST(FreebieData, TheSavedProgressReadsAsTheIndexOrMinusOne) {
  struct Case {
    const char* saved;  // JSON, "" for none
    int expected;
  };
  // The raw strings hold JSON: "2" inside quotes is a JSON text and the bare 2 a JSON number, and
  // both must give 2.
  const Case cases[] = {{R"("-1")", -1}, {R"("-5")", -1}, {R"("0")", 0}, {R"("2")", 2}, {"2", 2},
                        {R"("two")", -1}, {"null", -1}, {"", -1}, {"[1]", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // The empty entry stands for a save without the member, which the function receives as a null
    // pointer.
    if (!*c.saved) {
      EXPECT_EQ(ParseLastReward(nullptr), c.expected);
      continue;
    }
    const json::value v = Parse(c.saved);
    EXPECT_EQ(ParseLastReward(&v), c.expected);
  }
}

// The arguments are the state, the friends there are and the friends needed. The needed count is
// yellow in each form, and only the first number changes colour.
TEST(FreebieCell, TheProgressTextIsWhiteWhileShortAndYellowOnceReachedOrCollected) {
  EXPECT_EQ(FreebieItem::ProgressText(State::nextItem, 4, 5), "[FFFFFF]4/[FDEC3F]5");
  // With 4 friends for 3 needed, one colour code at the front covers both numbers.
  EXPECT_EQ(FreebieItem::ProgressText(State::CurItem, 4, 3), "[FDEC3F]4/3");
  // The state outweighs the numbers: 0 of 1 would be white for a stage still to come.
  EXPECT_EQ(FreebieItem::ProgressText(State::ResivedItem, 0, 1), "[FDEC3F]0/1") << "a collected stage is yellow";
}

// Prepares an island with the friends manager already initialised and a reward button in the top
// panel, but without a ladder. Each test calls StartLadder itself, so it can first set the save,
// tutorial phase or world the ladder should meet.
class Ladder : public SocialTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override {
    SocialTest::AddToScene(camera, island);
    auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
    pictures->defaultFBSprite = "FriendFbAvatar";
    pictures->downloadingSprite = "FriendPhotoDownloading";
    pictures->defaultSprite = "FriendBlankAvatar";
    pictures->defaultQuestionMark = "FriendQuestionAvatar";
  }
  void SetUp() override {
    SocialTest::SetUp();
    LoadIsland();
    // -1 means outside the tutorial. During a tutorial phase the ladder makes no request to the
    // HUD button, as the table of HUD cases shows.
    uc->tutorialPhase = -1;
    auto* buttonGo = eng::GameObject::Create("RewardButton");
    button = buttonGo->AddComponent<RewardButton>();
    // Request() reads this same button, so the top panel has to hold it before a ladder starts.
    TopPanel::instance()->rewardButton = button;
    // Runs just past the friends manager's delay, so its initialization does not fall into the
    // middle of a test.
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
  }
  // The ladder started on a save holding SAVED as "freebie" (nothing when empty).
  FreebieManager* StartLadder(const char* saved = "-1") {
    // The progress is stored as text, and before the component exists, so that the ladder finds it
    // when it starts. An empty SAVED leaves the save as it is.
    if (*saved) uc->userJsonFile().as_object()["freebie"] = saved;
    ladder = eng::GameObject::Create("FreebieManager")->AddComponent<FreebieManager>();
    RunFrames(2);
    return ladder;
  }
  InvitesWindow* Window() { return wm->invitesWindow(); }
  // Uses at(), so asking for a cell the window has not built throws instead of reading past the
  // list.
  FreebieItem* Cell(std::size_t i) { return Window()->items.at(i); }
  static std::string Look(const FreebieItem* cell) { return cell->buttonSprite ? cell->buttonSprite->spriteName() : ""; }
  // Looks the entry up with find, because indexing could add an empty request just by looking. The
  // pointer is good only while the entry exists, so fetch it again after the requests change.
  const RewardButton::request* Request() {
    auto it = button->RequestDict.find(FreebieManager::kPriority);
    return it == button->RequestDict.end() ? nullptr : &it->second;
  }

  RewardButton* button = nullptr;
  FreebieManager* ladder = nullptr;
};

// Follows one collection from start to end. With 4 friends the thresholds 1 and 3 are reached and
// 5 is not, so two rewards wait. Collecting the first leaves one and makes the second stage
// current.
TEST_F(Ladder, FourFriendsReachTwoStagesAndCollectingTheFirstPaysItAndMovesOn) {
  StartLadder();
  ASSERT_EQ(ladder->freebieData.friebeLevelPool.size(), 3u) << "the built-in ladder: 1, 3 and 5 friends";
  ladder->SetFriendsCount(4);
  RunFrames(2);
  EXPECT_EQ(ladder->countReward, 2);
  InvitesWindow* w = Window();
  ASSERT_TRUE(w && w->isShown()) << "the ladder page comes up by itself";
  ASSERT_TRUE(w->LadderShown());
  ASSERT_EQ(w->items.size(), 3u);
  EXPECT_TRUE(w->RewardMark->activeSelf());
  EXPECT_EQ(Cell(0)->state, State::CurItem);
  EXPECT_EQ(Look(Cell(0)), "YellowBttn50");
  EXPECT_TRUE(Cell(0)->getRewardButton->activeSelf());
  // A reached stage is still nextItem until the one before it is collected: stages are collected
  // in order, and the full alpha alone shows that this one is within reach.
  EXPECT_EQ(Cell(1)->state, State::nextItem);
  EXPECT_FALSE(Cell(1)->getRewardButton->activeSelf()) << "only the current stage has a button";
  EXPECT_FLOAT_EQ(Cell(1)->rewardSprite->alpha(), 1.f) << "3 friends needed, 4 there";
  EXPECT_EQ(Cell(2)->state, State::nextItem);
  EXPECT_FLOAT_EQ(Cell(2)->rewardSprite->alpha(), 0.5f);
  EXPECT_EQ(Cell(2)->progressLabel->text(), "[FFFFFF]4/[FDEC3F]5");
  EXPECT_EQ(Cell(2)->countLabel->text(), "x15");
  EXPECT_GT(Cell(0)->panel->depth, Cell(2)->panel->depth) << "earlier stages draw above later ones";

  // Key 3 is the coins. The amount is read first and compared by difference, so the island's
  // starting stock does not matter.
  const int coins = stock->GetMaterialCount(3);
  Cell(0)->OnButtonGetReward();
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 100);
  // The index moves from -1 to 0, and the text for the save follows it as "0".
  EXPECT_EQ(ladder->lastReward, 0);
  EXPECT_EQ(ladder->countReward, 1);
  EXPECT_EQ(ladder->GetLastRewardToSave(), "0");
  EXPECT_TRUE(w->isShown() && w->LadderShown()) << "the ladder page stays";
  EXPECT_EQ(Cell(0)->state, State::ResivedItem);
  EXPECT_TRUE(Cell(0)->checkLabel->activeSelf());
  EXPECT_EQ(Cell(1)->state, State::CurItem);

  Cell(0)->OnButtonGetReward();
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 100) << "a collected stage pays once";
}

TEST_F(Ladder, ACollectBeforeTheThresholdPaysNothingAndTheButtonIsGrey) {
  StartLadder();
  ladder->SetFriendsCount(0);
  // No stage is within reach at 0 friends, so the test switches the window on and opens the ladder
  // page itself.
  WindowManager::instance()->invitesWindow()->gameObject()->SetActive(true);
  ladder->OpenWindow();
  RunFrames(2);
  ASSERT_TRUE(Window()->LadderShown());
  EXPECT_EQ(Look(Cell(0)), "GreyBttn50");
  const int coins = stock->GetMaterialCount(3);
  // The grey button still takes the call. The refusal has to come from the collecting code, not
  // from the button's look.
  Cell(0)->OnButtonGetReward();
  EXPECT_EQ(stock->GetMaterialCount(3), coins);
  EXPECT_EQ(ladder->lastReward, -1);
}

TEST_F(Ladder, TheFriendsCountIsEveryFriendWithTheBuiltInOne) {
  Network().SetLoggedIn(true);
  StartLadder();
  FriendTable t;
  t.Set("p1", FacebookFriendData("Ann", "p1", 3, "", "uid1"));
  t.Set("p2", FacebookFriendData("Bob", "p2", 4, "", "uid2"));
  // The cast is unchecked and relies on the fixture's social object being a FacebookFriendsData.
  static_cast<FacebookFriendsData&>(*friends->social).playingFriends = t;
  // Replacing the table tells nobody about it. The event makes the ladder count again: Ann, Bob
  // and the built-in friend are 3, which reaches the thresholds 1 and 3.
  sn->countOfFreebieChanged.Invoke(sn);
  RunFrames(2);
  EXPECT_EQ(ladder->friendsCount, 3);
  EXPECT_EQ(ladder->countReward, 2);
  EXPECT_TRUE(Window()->isShown()) << "a reachable reward brings the ladder page up";
}

TEST_F(Ladder, TheHudButtonIsOfferedOnlyOnTheOwnIslandOutsideTheTutorialAndDroppedOnceDone) {
  struct Case {
    const char* what;
    const char* saved;
    int tutorialPhase, treasure;
    bool friendWorld;
    // None and Disabled both end without a request. They differ in the start: for Disabled a
    // request is already there and the ladder has to remove it.
    enum { None, Enabled, Disabled } expected;
  };
  const Case cases[] = {
      {"at home", "-1", -1, 0, false, Case::Enabled},
      {"in the tutorial", "-1", 4, 0, false, Case::None},
      {"on a treasure island", "-1", -1, 1, false, Case::None},
      {"on a friend's island", "-1", -1, 0, true, Case::None},
      {"done, on a friend's island", "2", -1, 0, true, Case::Disabled},
      {"a saved -5 starts over", "-5", -1, 0, false, Case::Enabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The button outlives the cases, so a request from the case before would otherwise be taken
    // for this one's.
    button->RequestDict.clear();
    uc->tutorialPhase = c.tutorialPhase;
    uc->isTreasureIsland = c.treasure;
    App::instance()->isFriendWorld = c.friendWorld;
    // A request left from before: a done ladder disables and clears it.
    if (c.expected == Case::Disabled) button->AddRequest(FreebieManager::kPriority, true, "FribiIco");
    StartLadder(c.saved);
    // The request is made only after the start delay, so an earlier look would find nothing even
    // at home.
    RunSeconds(FreebieManager::kStartDelay + 0.2);
    const RewardButton::request* r = Request();
    if (c.expected != Case::Enabled) {
      EXPECT_EQ(r, nullptr);
    } else {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->enabled, true);
      EXPECT_EQ(r->spriteName, "FribiIco");
    }
    // Each case starts its own ladder. The frame after Destroy lets the old one go before the next
    // is made.
    eng::Destroy(ladder->gameObject());
    RunFrames(1);
  }
  App::instance()->isFriendWorld = false;
}

TEST_F(Ladder, TheHudButtonShinesWhileTheNextStageIsReachableAndItsClickOpensTheLadderPage) {
  StartLadder();
  ladder->SetFriendsCount(1);
  // The reachable reward has already brought the page up. It is closed here so that the later
  // check proves the click opened it.
  Window()->CloseWindow();
  RunSeconds(FreebieManager::kStartDelay + 0.2);
  const RewardButton::request* r = Request();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->isShine, true) << "one friend reaches the first stage";
  r->click_method();
  RunFrames(2);
  ASSERT_TRUE(Window()->isShown() && Window()->LadderShown()) << "the click opens the ladder page";
  Cell(0)->OnButtonGetReward();
  // The request is looked up again after the collection. One friend is short of the 3 the second
  // stage needs, so the shine goes out.
  EXPECT_EQ(Request()->isShine, false) << "the next stage needs three friends";
  EXPECT_EQ(Request()->spriteName, "FribiIco") << "the rest of the request is kept";
}

// Index 2 is the last of three stages, so nothing is left to collect. Even 9 friends, more than
// every threshold, give a reward count of 0 and don't bring the window up.
TEST_F(Ladder, TheLastStageSavedMakesTheLadderDone) {
  StartLadder("2");
  EXPECT_TRUE(ladder->IsDone());
  EXPECT_FALSE(ladder->IsFriendsEnoughToReward());
  ladder->SetFriendsCount(9);
  EXPECT_EQ(ladder->countReward, 0);
  EXPECT_FALSE(Window()->isShown());
}

// ---- the invites page ----

class Invites : public Ladder {
 protected:
  // Shows the window without the ladder bringing it up. Initialization can run again on a window
  // that was open before, and some tests rely on that.
  InvitesWindow* Open() {
    InvitesWindow* w = Window();
    w->gameObject()->SetActive(true);
    w->Initialization();
    RunFrames(2);
    return w;
  }
  // Moves the server clock only and runs no frames, so whatever checks the time needs a RunSeconds
  // afterwards.
  static void AddTime(std::int64_t seconds) { UnixTime::instance()->serverTime += seconds; }
  // Availability is told by the picture: an unavailable button stays active and only changes its
  // sprite, so activeSelf would not show the difference.
  static bool Available(eng::GameObject* button) {
    auto* s = button->GetComponent<eng::ui::Sprite>();
    return s && s->spriteName() == InvitesWindow::NORMALBUTTON;
  }
};

TEST_F(Invites, TheReloadButtonShowsOnTheSearchTabThirtySecondsAfterTheLastReload) {
  StartLadder();
  InvitesWindow* w = Open();
  EXPECT_EQ(w->state, InvitesWindow::State::search);
  EXPECT_TRUE(w->ReloadShown()) << "at the first opening";
  w->OnReloadButton();
  EXPECT_FALSE(w->ReloadShown());
  // The limit is strict: 30 seconds after the reload the button stays hidden, and at 31 it
  // returns. Running 1.1 seconds leaves room for at least one of the once-a-second tests.
  AddTime(30);
  RunSeconds(1.1);
  EXPECT_FALSE(w->ReloadShown()) << "30 seconds are not more than 30";
  AddTime(1);
  RunSeconds(1.1);
  EXPECT_TRUE(w->ReloadShown()) << "the once-a-second test";
  w->OpenNeighbors();
  EXPECT_FALSE(w->ReloadShown()) << "hidden on the neighbours tab";
}

TEST_F(Invites, TabsOpenOnceAndTheLadderPageReturnsToTheTabBeforeIt) {
  StartLadder();
  InvitesWindow* w = Open();
  w->OpenNeighbors();
  RunFrames(2);
  const std::size_t listed = w->Entries().size();
  EXPECT_EQ(listed, 1u) << "the built-in friend";
  ASSERT_EQ(w->Entries().size(), 1u);
  EXPECT_TRUE(w->Entries()[0]->goToFriend->activeSelf());
  // The first list object serves as a marker: a rebuilt list would hold new objects, so the same
  // pointer afterwards shows that the second call did not rebuild it.
  eng::GameObject* first = w->objectsToClear.front();
  w->OpenNeighbors();
  EXPECT_EQ(w->objectsToClear.front(), first) << "reopening the open tab does nothing";
  // One method switches both ways. Going to the ladder page stores the open tab in lastState, and
  // the second call goes back to it.
  w->OnChangeWindows();
  EXPECT_TRUE(w->LadderShown());
  EXPECT_EQ(w->lastState, InvitesWindow::State::neighbors);
  w->OnChangeWindows();
  EXPECT_EQ(w->state, InvitesWindow::State::neighbors);
  EXPECT_TRUE(w->openNeighbors->activeSelf());
  w->OpenRequest();
  EXPECT_TRUE(w->Entries().empty()) << "no requests are listed";
}

TEST_F(Invites, TheSearchShowsAFoundPlayerAndResetsTheBoxOtherwise) {
  StartLadder();
  InvitesWindow* w = Open();
  struct Case {
    const char* what;
    const char* reply;
    const char* found;  // searchPersonId
    bool add;           // the add button available
  };
  // A reply counts as a find only when "friend" is an object; "0", an empty text, a missing member
  // and a reply that is no JSON all count as nobody. A missing level does not spoil a find. Key
  // "1" is the built-in friend, so that player is found but can't be added.
  const Case cases[] = {
      {"a player", R"({"error":"0","data":{"friend":{"_id":"fb-zed","level":7,"photo":""}}})", "fb-zed", true},
      {"already a friend", R"({"data":{"friend":{"_id":"1","level":50}}})", "1", false},
      {"no level", R"({"data":{"friend":{"_id":"fb-x"}}})", "fb-x", true},
      {"friend 0", R"({"data":{"friend":"0"}})", "", false},
      {"friend empty", R"({"data":{"friend":""}})", "", false},
      {"no friend", R"({"data":{}})", "", false},
      {"a failed request", "ERROR", "", false},
  };
  Settle();  // the random players come first and reset the box
  w->Search();
  EXPECT_FALSE(Available(w->searchedBackground)) << "both buttons wait for the reply";
  EXPECT_FALSE(Available(w->addSearchedBackground));
  ASSERT_TRUE(RunUntil([&] { return Received("invites", "search") == 1 && Available(w->searchedBackground); }))
      << "the server's reply: nobody is \"0\"";
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The replies are handed straight to the window, so the cases need no server.
    w->ShowFindPerosn(c.reply);
    RunFrames(2);
    EXPECT_EQ(w->searchPersonId, c.found);
    EXPECT_TRUE(Available(w->searchedBackground)) << "the search button is available again";
    EXPECT_EQ(Available(w->addSearchedBackground), c.add);
    if (*c.found) {
      // None of the replies carries a name, so a found player is shown under this fixed one.
      EXPECT_EQ(sn->searchedData.aka, "Player");
    } else {
      EXPECT_EQ(w->input->value(), "0") << "the box is cleared";
    }
  }
  // The last cases found nobody and left the add button grey, so the first reply is given again to
  // have a player to add.
  w->ShowFindPerosn(cases[0].reply);
  EXPECT_EQ(sn->searchedData.level, 7);
  w->AddSearched();
  EXPECT_FALSE(Available(w->addSearchedBackground)) << "add greys out and sends nothing";
}

TEST_F(Invites, TheInviteButtonSendsTheRequestOrOpensTheNoticeAndClosesTheWindow) {
  StartLadder();
  struct Case {
    const char* what;
    bool online, loggedIn;
    const char* window;
    bool sent;
  };
  const Case cases[] = {
      {"logged in", true, true, "", true},
      {"logged out", true, false, "LoginNoticeWindow", false},
      {"offline", false, true, "NoInternetWindow", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is copied into the lambda, because the override stays installed after the case that
    // set it.
    NetworkManager::SetQuickCheckOverride([online = c.online] { return online; });
    Network().SetLoggedIn(c.loggedIn, {"public_profile", FacebookFriendsData::kPublishPermission});
    InvitesWindow* w = Open();
    w->OnChangeWindows();
    // The list of sent requests grows over the cases, so only the difference tells what this click
    // sent.
    const std::size_t before = Network().AppRequests().size();
    w->OnFreebieInvite();
    RunFrames(2);
    EXPECT_FALSE(w->isShown()) << "the window closes";
    ASSERT_EQ(Network().AppRequests().size() - before, c.sent ? 1u : 0u);
    if (*c.window) {
      EXPECT_TRUE(wm->GetWindow(c.window)->gameObject()->activeSelf());
      wm->GetWindow(c.window)->CloseWindow();
      RunFrames(2);
    }
    if (!c.sent) continue;
    const eng::platform::AppRequestParams& r = Network().AppRequests().back();
    EXPECT_EQ(r.message, "Invited to play game");
    // This filter offers only people who don't have the app yet. The recipient list stays empty,
    // so the player picks them in the dialog.
    EXPECT_EQ(r.filters, std::vector<std::string>{"app_non_users"});
    EXPECT_EQ(r.maxRecipients, 10);
    EXPECT_TRUE(r.to.empty());
    EXPECT_FALSE(r.title.empty());
  }
  // The override is static and the last case left it answering offline, which would reach the
  // tests that run later.
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

TEST_F(Invites, ARandomPlayersAddOpensTheProfilePageWithTheKeyAsOnePathStep) {
  StartLadder();
  Network().SetLoggedIn(true, {"public_profile"});
  InvitesWindow* w = Open();
  // Makes a single row from the window's own template, so the add button is tested without waiting
  // for the random players.
  auto* go = eng::Instantiate(w->inviteItem, w->searchGrid->gameObject());
  go->SetActive(true);
  auto* item = go->GetComponent<InvitesItem>();
  // Set before Initialization, which chooses the buttons by this state: a search row shows the
  // search button and not the visit button.
  item->state = InvitesItem::invitesState::SEARCH;
  // The key holds characters with a meaning in an address. Unescaped, "/../" would climb out of
  // the profile path and "?" would begin a query; as %2F and %3F they stay within one step, while
  // the dots need no escaping.
  item->Initialization(FacebookFriendData("Rita", "a/../b?c", 0, "", ""));
  RunFrames(1);
  EXPECT_TRUE(item->search->activeSelf());
  EXPECT_FALSE(item->goToFriend->activeSelf());
  const std::size_t before = eng::Platform::LocalUrl()->Opened().size();
  item->Add();
  ASSERT_EQ(eng::Platform::LocalUrl()->Opened().size(), before + 1);
  EXPECT_EQ(eng::Platform::LocalUrl()->Opened().back(), GameSettings::Get().socialProfileUrl + "a%2F..%2Fb%3Fc");
  Network().SetLoggedIn(false);
  item->Add();
  EXPECT_EQ(eng::Platform::LocalUrl()->Opened().size(), before + 1) << "logged out: the login notice instead";
  EXPECT_TRUE(wm->GetWindow("LoginNoticeWindow")->gameObject()->activeSelf());
}

TEST_F(Invites, TheSearchTabWithAFoundPlayerLooksRight) {
  // The picture contains texts, so the language is fixed. Without the bundle an empty table is
  // used and the comparison shows the difference.
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  StartLadder();
  InvitesWindow* w = Open();
  // Set to a fixed value before Initialization runs again, so the picture does not depend on an id
  // that differs between runs.
  uc->userID = "device-1234";
  w->Initialization();
  Settle();  // the random players' reply resets the box
  w->ShowFindPerosn(R"({"data":{"friend":{"_id":"fb-zed","level":7}}})");
  RunSeconds(1);
  ExpectFrameMatchesGolden("invites_window_search_found", 720, 1280);
}

// Progress "0" with 3 friends puts all three looks in one picture: the first stage collected, the
// second current and just reached, the third still short at 3 of 5.
TEST_F(Ladder, TheLadderPageWithACurrentStageLooksRight) {
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  StartLadder("0");
  ladder->SetFriendsCount(3);
  RunSeconds(1);
  ASSERT_TRUE(Window()->LadderShown());
  ExpectFrameMatchesGolden("invites_window_ladder", 720, 1280);
}

}  // namespace
}  // namespace sky::test
