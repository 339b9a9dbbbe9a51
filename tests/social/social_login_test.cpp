// The social network: the login and its stored flag, the profile, the friends who play, random
// players, invitations and requests, the share post, the logout and the first-login event.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include <boost/json/parse.hpp>

#include <ctime>

#include "core/network_manager.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/store.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "social/facebook_friends_data.h"
#include "social/friends_manager.h"
#include "social/friends_panel.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "social_fixture.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using eng::platform::LocalSocialNetwork;
using Script = LocalSocialNetwork::Script;

// The profile test needs the current year because ParseUserData works out ages against the clock.
// tm_year counts from 1900, so 125 stands for 2025.
int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Adds the steps the login tests share: a scene run past the friends manager's start delay, and
// short views of the friend tables, the strip and the recorded network calls as plain lists that
// compare in one line.
class SocialLogin : public SocialTest {
 protected:
  // The island with the friends manager's start behind it.
  void Start() {
    LoadIsland();
    // The margin of 0.1 seconds carries the scene past the delay, after which the manager has
    // either listed the built-in friend or begun a login.
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
  }
  // The cast is unchecked and friends is set by the scene, so this needs a loaded island. A new
  // scene brings a new backend, so don't keep the reference across Start.
  FacebookFriendsData& Backend() { return *static_cast<FacebookFriendsData*>(friends->social.get()); }
  static std::vector<std::string> Keys(const FriendTable& t) {
    std::vector<std::string> out;
    for (const auto& [key, data] : t) out.push_back(key);
    return out;
  }
  // The friends the strip was handed, in the strip's order.
  std::vector<std::string> StripKeys() const {
    std::vector<std::string> out;
    for (const NeighborData& n : strip->neighbors) out.push_back(n.Id());
    return out;
  }
  // The graph paths asked, in order.
  static std::vector<std::string> GraphCalls() {
    // Joins path and method, as in "/me/friends GET", and leaves out further arguments such as a
    // post's message.
    std::vector<std::string> out;
    for (const auto& c : Network().Calls())
      if (c.name == "API") out.push_back(c.args[0] + " " + c.args[1]);
    return out;
  }
  // Frames until the login's profile answers are in (the friends list is ready).
  bool LoggedIn() { return RunUntil([&] { return friends->IsNeighborsLoaded() && sn->platformId; }); }
};

TEST_F(SocialLogin, WithoutALoginTheListHoldsTheBuiltInFriendAfterHalfASecond) {
  LoadIsland();
  EXPECT_FALSE(friends->IsNeighborsLoaded());
  // Nothing is handed to the strip before the delay has passed; the single fill checked below is
  // the first.
  EXPECT_EQ(strip->fills, 0);
  RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
  EXPECT_TRUE(friends->IsNeighborsLoaded());
  const FriendTable all = friends->GetAllFriends();
  ASSERT_EQ(Keys(all), std::vector<std::string>{"1"});
  const FacebookFriendData& builtIn = *all.Find("1");
  EXPECT_EQ(builtIn.level, 50);
  EXPECT_EQ(builtIn.socKey, "1");
  EXPECT_EQ(builtIn.uid, "");
  EXPECT_EQ(builtIn.aka, "flash:1382952379733");
  EXPECT_EQ(builtIn.photoLink, server.url("/resources/images/avatars/zozuda.png"));
  EXPECT_EQ(strip->fills, 1);
  EXPECT_EQ(StripKeys(), std::vector<std::string>{"1"});
  EXPECT_EQ(Network().Count("LogIn"), 0u);
  EXPECT_NE(FriendsManager::instance()->Find("1"), nullptr);
  // The built-in friend has an empty uid, so the lookup hands back the social id it was given and
  // logs the miss.
  EXPECT_EQ(friends->GetUIdKeyByFK("1"), "1");
  EXPECT_TRUE(Logged("Cant find friend with fk: 1"));
  // The service was told the application is active.
  EXPECT_EQ(Network().Count("ActivateApp"), 1u);
}

// The stored flag tells the next scene whether to log in by itself: 1 after a success, 0 after a
// cancel or a failure. Offline no dialog opens, so the -1 written before each case must still be
// there.
TEST_F(SocialLogin, EachLoginScriptStoresItsFlagAndGivesTheCameraBack) {
  struct Case {
    const char* name;
    Script script;
    bool online;
    int stored;
    bool loggedIn;
  };
  const Case cases[] = {
      {"succeeds", Script::Succeed, true, 1, true},
      {"cancelled", Script::Cancel, true, 0, false},
      {"fails", Script::Fail, true, 0, false},
      {"offline", Script::Succeed, false, -1, false},
  };
  eng::Prefs::SetInt("needSyncSave", 1);  // no save-link check with its own camera switch
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetInt("needConnectFB", -1);  // untouched unless the login answers
    // Each case loads a fresh scene, which also renews friends, sn and cameraControl; pointers
    // from the pass before are stale.
    Start();
    Network().SetLoggedIn(false);
    Network().ScriptLogin(c.script);
    Network().ClearCalls();
    NetworkManager::SetQuickCheckOverride([&] { return c.online; });
    // Loading the scene may switch the camera too; remembering the count lets the check below look
    // at this login's switches alone.
    const std::size_t switchesBefore = cameraControl->switches.size();
    friends->ConnectToFB();
    RunFrames(2);  // the service starts, the dialog opens
    if (c.online) {
      ASSERT_NE(Network().Last("LogIn"), nullptr);
      EXPECT_EQ(Network().Last("LogIn")->args,
                (std::vector<std::string>{"public_profile", "email", "user_friends", "user_birthday"}));
    } else {
      EXPECT_EQ(Network().Count("LogIn"), 0u);
      EXPECT_TRUE(Logged("NEED INTERNET CONNECTION"));
    }
    Settle();
    EXPECT_EQ(eng::Prefs::GetInt("needConnectFB"), c.stored);
    EXPECT_FALSE(CameraOff());
    const std::vector<bool> made(cameraControl->switches.begin() + static_cast<std::ptrdiff_t>(switchesBefore),
                                 cameraControl->switches.end());
    EXPECT_EQ(made, (c.online ? std::vector<bool>{true, false} : std::vector<bool>{}));  // off for the dialog, then on
    EXPECT_EQ(Network().IsLoggedIn(), c.loggedIn);
    // A success sends three graph requests, for the profile, the picture and the friends. The
    // other scripts must send none.
    EXPECT_EQ(GraphCalls().size(), c.loggedIn ? 3u : 0u);
    EXPECT_EQ(Backend().tryingConnect, c.loggedIn);
    // Put back at the end of the pass, so the next scene loads with a connection and not with this
    // case's answer.
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
}

// A stored flag of 1 together with a network that still holds its login skips the dialog. The
// requests go out as soon as the start delay ends, which is why they are checked before their
// answers are awaited.
TEST_F(SocialLogin, AKeptLoginSendsTheThreeRequestsWithoutADialog) {
  eng::Prefs::SetInt("needConnectFB", 1);
  eng::Prefs::SetInt("needSyncSave", 1);  // no save-link check with its own camera switch
  Network().SetLoggedIn(true);
  LoadIsland();
  RunSeconds(SocialFriendsManager::kInitializationDelay + 0.05);
  EXPECT_EQ(Network().Count("LogIn"), 0u);
  EXPECT_EQ(GraphCalls(), (std::vector<std::string>{
                              "/me?fields=id,name,gender,email,first_name,last_name,birthday GET",
                              "/me/picture?width=50&height=50 GET", "/me/friends GET"}));
  ASSERT_TRUE(LoggedIn());
  // The camera was never switched off; the profile answer only switches it on.
  EXPECT_FALSE(CameraOff());
  EXPECT_EQ(cameraControl->switches, std::vector<bool>{false});
  EXPECT_EQ(*sn->platformId, Network().Profile().id);
  EXPECT_EQ(eng::Prefs::GetInt("needConnectFB"), 1);
}

// Feeds profile texts straight to the parser. Members that are absent stay empty, and the full
// name is built from the first and last name, not from "name", which goes to aka.
TEST_F(SocialLogin, TheProfileFillsTheIdentity) {
  struct Case {
    const char* name;
    const char* profile;
    std::optional<std::string> platformId, sex, aka;
    std::string fullName;
    int year;
  };
  // Despite its name, sn->year holds an age, so 1990 is expected as this year minus 1990.
  const int y = ThisYear();
  const Case cases[] = {
      {"every member", R"({"id":"42","name":"Ann L.","gender":"female","email":"a@b.invalid","first_name":"Ann",
          "last_name":"Lee","birthday":"05/17/1990"})", "42", "female", "Ann L.", "Ann Lee", y - 1990},
      {"a birthday without a year", R"({"id":"43","birthday":"05/17"})", "43", std::nullopt, std::nullopt, "", 0},
      {"a birthday part that is no number", R"({"id":"44","birthday":"05/xx/1990"})", "44", std::nullopt,
       std::nullopt, "", y - 1990},
      {"a first name alone", R"({"id":"45","first_name":"Ann"})", "45", std::nullopt, std::nullopt, "Ann", 0},
      {"not JSON", "<html>", std::nullopt, std::nullopt, std::nullopt, "", 0},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a value found afterwards can come from this case's profile alone.
    sn->platformId.reset();
    sn->sex.reset();
    sn->aka.reset();
    sn->name.clear();
    sn->year = 0;
    sn->ParseUserData(c.profile);
    // The raw answer is kept even when it is not JSON.
    EXPECT_EQ(sn->userInfo, c.profile);
    EXPECT_EQ(sn->platformId, c.platformId);
    EXPECT_EQ(sn->sex, c.sex);
    EXPECT_EQ(sn->aka, c.aka);
    EXPECT_EQ(sn->name, c.fullName);
    EXPECT_EQ(sn->year, c.year);
  }
  // The email is not cleared between cases: the four later profiles carry none, and the first
  // one's address must survive them.
  EXPECT_EQ(sn->email, "a@b.invalid");
}

// The year 2025 is passed in, so the ages do not depend on the clock. A part counts as a year when
// it is above 1000: "1000/05/17" gives 0, while "1001" gives 2025 - 1001 = 1024. Empty parts and
// text are skipped, so "05//1990" still gives 35.
TEST_F(SocialLogin, AgesByTheLastYearOfTheBirthday) {
  struct Case {
    const char* birthday;
    int age;
  };
  for (const Case& c : {Case{"05/17/1990", 35}, Case{"05/17", 0}, Case{"", 0}, Case{"1990", 35},
                        Case{"05/17/abc", 0}, Case{"05//1990", 35}, Case{"1000/05/17", 0}, Case{"1001", 1024}}) {
    SCOPED_TRACE(c.birthday);
    EXPECT_EQ(SocialNetworking::ParseUserAge(c.birthday, 2025), c.age);
  }
}

TEST_F(SocialLogin, TwoOfFiveFriendsPlayAndTheCountEventsFollow) {
  // These two profiles are on the server before the login, so its lookup by social id knows f2 and
  // f4 and not the other three friends.
  PushFrom("dev-f2", "f2", 12, "Bee");
  PushFrom("dev-f4", "f4", 30, "Dee");
  Network().SetFriends({{"f1", "Ay"}, {"f2", "Bee"}, {"f3", "Cee"}, {"f4", "Dee"}, {"f5", "Ee"}});
  Start();
  int freebie = 0, social = 0, loaded = 0;
  friends->CountOfFreebieChanged.Add([&](SocialFriendsManager*) { ++freebie; });
  sn->countOfFreebieChanged.Add([&](SocialNetworking*) { ++social; });
  friends->OnNeighborsLoaded.Add([&] { ++loaded; });
  // The handlers are attached first, so no event of this login is missed. The wait is for the
  // freebie event, which comes after the levels answer, later than the list being loaded.
  friends->ConnectToFB();
  ASSERT_TRUE(RunUntil([&] { return freebie == 1; }));

  const FriendTable playing = Backend().GetData();
  EXPECT_EQ(Keys(playing), (std::vector<std::string>{"f2", "f4"}));
  EXPECT_EQ(playing.Find("f2")->level, 12);
  EXPECT_EQ(playing.Find("f2")->uid, "dev-f2");
  EXPECT_EQ(playing.Find("f4")->level, 30);
  // Once the levels are in, friends who play have moved to the other table, and this one keeps
  // those who do not.
  EXPECT_EQ(Keys(Backend().allFriends), (std::vector<std::string>{"f1", "f3", "f5"}));
  EXPECT_EQ(Keys(friends->GetAllFriends()), (std::vector<std::string>{"1", "f2", "f4"}));
  EXPECT_EQ(friends->GetUIdKeyByFK("f4"), "dev-f4");
  EXPECT_EQ(friends->GetPhotoLink("f2"), server.url("/graph/f2/picture?width=75&height=75"));
  EXPECT_EQ(friends->GetDataByUID("dev-f4")->aka, "Dee");
  EXPECT_EQ(social, 1);
  EXPECT_EQ(loaded, 1);
  // Once without the levels (the three profile answers), once with them.
  EXPECT_EQ(strip->fills, 3);
  // The strip does not keep the table's order: the levels 50, 30 and 12 put f4 ahead of f2, while
  // the table lists f2 first.
  EXPECT_EQ(StripKeys(), (std::vector<std::string>{"1", "f4", "f2"}));
  // The friends' ids went to the server as a JSON array.
  EXPECT_EQ(Received("user", "uidsbyfk"), 1u);
}

// The list becomes ready when three answers have been counted, whether they succeeded or not. Were
// a failure not counted, one broken request would leave the friends list loading for good.
TEST_F(SocialLogin, AFailedAnswerStillCountsTowardsTheList) {
  for (auto failing : {LocalSocialNetwork::Request::Profile, LocalSocialNetwork::Request::Picture,
                       LocalSocialNetwork::Request::Friends}) {
    SCOPED_TRACE(static_cast<int>(failing));
    Network().SetRequestError(failing, "graph error");
    Start();
    friends->ConnectToFB();
    ASSERT_TRUE(RunUntil([&] { return friends->IsNeighborsLoaded() && Backend().completedFBCallback == 3; }));
    EXPECT_FALSE(Backend().tryingConnect);
    // Error and login belong to the network and not to the scene, so both are undone before the
    // next request is made to fail.
    Network().SetRequestError(failing, "");
    Network().SetLoggedIn(false);
  }
}

TEST_F(SocialLogin, AFailedLevelsAnswerKeepsTheLists) {
  Network().SetFriends({{"f1", "Ay"}});
  Start();
  friends->ConnectToFB();
  ASSERT_TRUE(LoggedIn());
  // The real levels answer has to be through before one is handed in by hand; arriving later, it
  // could change the lists being compared.
  ASSERT_TRUE(RunUntil([&] { return Received("user", "uidsbyfk") == 1; }));
  Settle();
  const FriendTable before = Backend().allFriends;
  Backend().LevelsAnswer("ERROR");
  EXPECT_EQ(Keys(Backend().allFriends), Keys(before));
  // Here the request itself worked and the server reports an error code inside the JSON, which is
  // logged. The plain "ERROR" above stands for a failed request.
  Backend().LevelsAnswer(R"({"error":"3","data":{}})");
  EXPECT_TRUE(Logged("Error with trying get friends level, error code: 3"));
  EXPECT_TRUE(Backend().playingFriends.empty());
}

// The id is escaped as one path step: in "../x?y=1#z" the slash, question mark, equals sign and
// hash become %2F, %3F, %3D and %23, while the dots stay. Unescaped, such an id would change the
// path or begin a query. The table's key remains the raw id.
TEST_F(SocialLogin, PictureAddressesKeepOutsideIdsInTheirOwnPathStep) {
  Network().SetFriendsReply(R"({"data":[{"id":"1001","name":"Plain"},{"id":"../x?y=1#z","name":"Odd"}]})");
  Start();
  friends->ConnectToFB();
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(Backend().allFriends.Find("1001")->photoLink, server.url("/graph/1001/picture?width=75&height=75"));
  EXPECT_EQ(Backend().allFriends.Find("../x?y=1#z")->photoLink,
            server.url("/graph/..%2Fx%3Fy%3D1%23z/picture?width=75&height=75"));
  Backend().RandomAnswer(R"({"data":{"random":[{"aka":"R","fk":"a/b"}]}})");
  EXPECT_EQ(friends->GetRandom().Find("a/b")->photoLink, server.url("/graph/a%2Fb/picture?type=square"));
}

TEST_F(SocialLogin, RandomPlayers) {
  // Three profiles are stored but two are expected: a social id containing "backup" is left out,
  // and the third player, pushed without a name, is listed as "Player".
  PushFrom("dev-r1", "fb-r1", 3, "Rita");
  PushFrom("dev-r2", "fb-backup-r2", 3, "Backup");
  PushFrom("dev-r3", "fb-r3", 3);
  Start();
  int updated = 0;
  friends->UpdateRandom([&] { ++updated; });
  ASSERT_TRUE(RunUntil([&] { return updated == 1; }));
  const FriendTable random = friends->GetRandom();
  EXPECT_EQ(random.Count(), 2u);
  EXPECT_EQ(random.Find("fb-r1")->aka, "Rita");
  EXPECT_EQ(random.Find("fb-r3")->aka, "Player");
  EXPECT_FALSE(random.ContainsKey("fb-backup-r2"));

  struct Case {
    const char* name;
    const char* answer;
    std::vector<std::string> keys;
  };
  // A missing fk and a null fk both become the empty key, so the second entry counts as a repeat
  // of the first. In "mybackup1" the word is found in the middle of the key, not just at its
  // start.
  const Case cases[] = {
      {"two without fk give one entry", R"({"data":{"random":[{"aka":"A"},{"aka":null,"fk":null}]}})", {""}},
      {"repeats skipped", R"({"data":{"random":[{"fk":"x"},{"fk":"x","aka":"B"}]}})", {"x"}},
      {"a backup key", R"({"data":{"random":[{"fk":"mybackup1"},{"fk":"y"}]}})", {"y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    friends->UpdateRandom(nullptr);
    friends->StopAllCoroutines();  // the case's answer comes instead
    Backend().RandomAnswer(c.answer);
    EXPECT_EQ(Keys(friends->GetRandom()), c.keys);
  }
  // The first of two repeats stays, and an unnamed player is "Player".
  Backend().RandomAnswer(R"({"data":{"random":[{"fk":"x"},{"fk":"x","aka":"B"}]}})");
  EXPECT_EQ(friends->GetRandom().Find("x")->aka, "Player");
  // A failed answer lists nobody and tells nobody.
  int told = 0;
  friends->UpdateRandom([&] { ++told; });
  friends->StopAllCoroutines();
  Backend().RandomAnswer("ERROR");
  // The failed answer also leaves no names from the answer before, so a caller cannot mistake old
  // players for new ones.
  EXPECT_TRUE(friends->GetRandom().empty());
  EXPECT_EQ(told, 0);
}

// Walks the three states a request can meet: logged out, logged in without the permission to
// publish, and ready to send. The order matters, since each part leaves the network in the state
// the next one needs.
TEST_F(SocialLogin, InvitationsAndRequests) {
  Start();
  StatisticsCollector* stats = StatisticsCollector::instance();
  // The social section of a fresh day record, as compact JSON.
  auto reported = [stats] { return boost::json::serialize(stats->currStat->at("FB")); };
  stats->CreateNewStatLog();
  // Logged out: a login starts, nothing is sent.
  friends->AppInvite("Come", {}, {}, std::nullopt, "", "Invite");
  RunFrames(2);
  EXPECT_EQ(Network().Count("LogIn"), 1u);
  EXPECT_TRUE(Network().AppRequests().empty());
  ASSERT_TRUE(LoggedIn());

  // Without the publish permission it is asked for first.
  friends->FacebookAppRequest("Gift", {"f1"}, {"app_users"}, {}, 5, "gift:1", "Gift");
  // Two frames are enough for the permission dialog to be asked for, but not sent requests: the
  // list must still be empty at this point.
  RunFrames(2);
  ASSERT_NE(Network().Last("LogInForPublish"), nullptr);
  EXPECT_EQ(Network().Last("LogInForPublish")->args, std::vector<std::string>{"publish_actions"});
  EXPECT_TRUE(Network().AppRequests().empty());
  // Lets the permission be granted, so the cases below send their request straight away.
  Settle();

  struct Case {
    const char* name;
    bool invite;
    Script script;
    std::vector<std::string> recipients;
    std::optional<int> statValue;
  };
  const Case cases[] = {
      {"an invitation to two", true, Script::Succeed, {"a", "b"}, 2},
      {"a request to one", false, Script::Succeed, {"c"}, 1},
      {"a request nobody took", false, Script::Succeed, {}, std::nullopt},
      {"cancelled", true, Script::Cancel, {"a"}, std::nullopt},
      {"failed", false, Script::Fail, {"a"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, so "count" is 1 and nothing is added to the numbers of the
    // case before.
    stats->CreateNewStatLog();
    Network().ScriptAppRequest(c.script, c.recipients);
    if (c.invite)
      friends->AppInvite("Come", {}, {"x"}, std::nullopt, "inv", "Invite");
    else
      friends->FacebookAppRequest("Gift", {}, {"app_users"}, {}, 5, "gift:1", "Gift");
    RunFrames(2);
    const auto* sent = Network().Last("AppRequest");
    ASSERT_NE(sent, nullptr);
    // An invitation always goes to those who do not play; a request keeps the caller's filters.
    EXPECT_EQ(sent->args[2], c.invite ? "app_non_users" : "app_users");
    if (!c.statValue) {
      // Nothing at all is recorded for a cancel, a failure or an empty recipients list; there is
      // no entry with a zero.
      EXPECT_EQ(reported(), "{}");
      continue;
    }
    const std::string kind = c.invite ? "invite" : "request";
    // An invitation taken by a and b gives {"freeGift":{"invite":{"162":2,"count":1}}}: the number
    // of recipients in one member and the number of sendings in the other.
    EXPECT_EQ(reported(), R"({"freeGift":{")" + kind + R"(":{"162":)" + std::to_string(*c.statValue) +
                              R"(,"count":1}}})");
  }
  // An answer without a recipients list counts 0.
  stats->CreateNewStatLog();
  eng::platform::AppRequestResult noList;
  noList.raw = "{}";
  // Differs from the case with an empty list above: there nothing is recorded, but an answer that
  // has no list at all is recorded with the number 0.
  Backend().RequestAnswer("request", noList);
  EXPECT_EQ(reported(), R"({"freeGift":{"request":{"162":0,"count":1}}})");
}

TEST_F(SocialLogin, TheSharePostShowsTheMessageAndPostsOrLogsIn) {
  Start();
  friends->ShareSelf("I built a mill", "https://store.invalid/app", "");
  SimpleWindow* simple = wm->simpleWindow();
  ASSERT_NE(simple, nullptr);
  // The message window opens whether or not the post can be sent, so it is there even though the
  // player is logged out.
  EXPECT_TRUE(simple->isShown());
  RunFrames(2);
  // Logged out: the login starts instead and nothing is posted.
  EXPECT_EQ(Network().Count("LogIn"), 1u);
  EXPECT_TRUE(Network().Posts().empty());
  ASSERT_TRUE(LoggedIn());
  // Closed before sharing again, so the first window does not stay open over the later posts.
  simple->CloseWindow();

  friends->ShareSelf("I built a mill", "https://store.invalid/app", "");
  // Checked without running a frame: once logged in, the share goes out within the call. The link
  // and the photo are sent only when they are not empty.
  EXPECT_EQ(Network().Last("API")->args, (std::vector<std::string>{"/me/feed", "POST", "message=I built a mill",
                                                                   "link=https://store.invalid/app"}));
  friends->ShareSelf("Look", "", "https://pics.invalid/p.png");
  EXPECT_EQ(Network().Last("API")->args,
            (std::vector<std::string>{"/me/feed", "POST", "message=Look", "photo=https://pics.invalid/p.png"}));
  // The network handles the two posts in a frame, so they are counted after it.
  RunFrames(1);
  EXPECT_EQ(Network().Posts().size(), 2u);
}

TEST_F(SocialLogin, TheLogoutKeepsTheBuiltInFriendAndTheNextSceneStaysLoggedOut) {
  PushFrom("dev-f2", "f2", 12);
  Network().SetFriends({{"f2", "Bee"}});
  Start();
  friends->ConnectToFB();
  // Two entries are the built-in friend and f2, which shows that the login's friends had reached
  // the strip before the logout removes them.
  ASSERT_TRUE(RunUntil([&] { return strip->neighbors.size() == 2; }));
  friends->Disconnect();
  EXPECT_EQ(eng::Prefs::GetInt("needConnectFB"), 0);
  EXPECT_FALSE(Network().IsLoggedIn());
  EXPECT_EQ(StripKeys(), std::vector<std::string>{"1"});

  // Drops the calls of the first login, so the counts below belong to the next scene.
  Network().ClearCalls();
  Start();  // the next scene
  EXPECT_EQ(Network().Count("LogIn"), 0u);
  EXPECT_TRUE(GraphCalls().empty());
  EXPECT_EQ(StripKeys(), std::vector<std::string>{"1"});
}

TEST_F(SocialLogin, ACancelledLoginIsNotTriedAgainInTheNextScene) {
  // The flag asks for a login at the start while the network is logged out, so the scene opens the
  // dialog by itself and the script cancels it.
  eng::Prefs::SetInt("needConnectFB", 1);
  Network().ScriptLogin(Script::Cancel);
  Start();
  Settle();
  EXPECT_EQ(Network().Count("LogIn"), 1u);
  EXPECT_EQ(eng::Prefs::GetInt("needConnectFB"), 0);
  // A login that never completes leaves the list unloaded; the built-in friend is still there.
  EXPECT_FALSE(friends->IsNeighborsLoaded());
  EXPECT_EQ(Keys(friends->GetAllFriends()), std::vector<std::string>{"1"});
  Start();
  Settle();
  // Still 1: the cancel stored 0, so the second scene makes no attempt. With no login to wait for,
  // its list counts as loaded.
  EXPECT_EQ(Network().Count("LogIn"), 1u);
  EXPECT_TRUE(friends->IsNeighborsLoaded());
}

TEST_F(SocialLogin, ASecondReloadWhileOneRunsDoesNothing) {
  Start();
  friends->ConnectToFB();
  ASSERT_TRUE(LoggedIn());
  Settle();
  // The first login's requests are through and forgotten, so three calls below mean one reload; a
  // second one running beside it would make six.
  Network().ClearCalls();
  friends->UpdateFriends();
  // A reload marks the list as not loaded at once, and the second call, made in that state, must
  // not send its own requests.
  EXPECT_FALSE(friends->IsNeighborsLoaded());
  friends->UpdateFriends();
  RunFrames(2);
  EXPECT_EQ(GraphCalls().size(), 3u);
  ASSERT_TRUE(RunUntil([&] { return friends->IsNeighborsLoaded(); }));
}

TEST_F(SocialLogin, TheFirstLoginIsAnnouncedOncePerDevice) {
  int firsts = 0, connects = 0;
  SocialNetworking::OnFirstFBConnect().Add([&] { ++firsts; });
  Start();
  // This handler belongs to the current scene's component, so it counts the two logins made here
  // and not the one after the next Start. The first-login handler is attached through a static
  // function and covers that one too.
  sn->OnFBConnect.Add([&] { ++connects; });
  friends->ConnectToFB();
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(eng::Prefs::GetInt(SocialNetworking::kFirstFBConnectKey), 1);
  // A logout and a new login in the same run, and a new scene that logs in again.
  friends->Disconnect();
  friends->ConnectToFB();
  ASSERT_TRUE(RunUntil([&] { return connects == 2; }));
  eng::Prefs::SetInt("needConnectFB", 1);
  Start();
  ASSERT_TRUE(LoggedIn());
  // The stored key, not the scene or the running component, keeps the event from firing again.
  EXPECT_EQ(firsts, 1);
}

TEST_F(SocialLogin, AProfileWithoutAnIdAnnouncesNoFirstLogin) {
  int firsts = 0;
  SocialNetworking::OnFirstFBConnect().Add([&] { ++firsts; });
  Network().SetProfileReply(R"({"name":"No Id"})");
  Start();
  friends->ConnectToFB();
  // LoggedIn() cannot be used here because it waits for a social id, which this profile does not
  // have. The three counted answers show that the login is through.
  ASSERT_TRUE(RunUntil([&] { return friends->IsNeighborsLoaded() && Backend().completedFBCallback == 3; }));
  EXPECT_EQ(firsts, 0);
  // The key is not written either, so a login without an id does not use up the announcement.
  EXPECT_FALSE(eng::Prefs::HasKey(SocialNetworking::kFirstFBConnectKey));
}

// The check for linked saves is sent while needSyncSave is 0 and skipped at 1. Other tests here
// set it to 1 to keep that check's camera switches out of their counts.
TEST_F(SocialLogin, TheProfileAsksForTheLinkedSavesWhileTheChoiceIsDue) {
  for (int needSyncSave : {0, 1}) {
    SCOPED_TRACE(needSyncSave);
    eng::Prefs::SetInt("needSyncSave", needSyncSave);
    // The first pass leaves the network logged in, so it is logged out again to give both passes
    // the same start.
    Network().SetLoggedIn(false);
    Start();
    // The server's count runs on across both passes, so the difference is what this login sent.
    const std::size_t before = Received("user", "link");
    friends->ConnectToFB();
    ASSERT_TRUE(LoggedIn());
    Settle();
    EXPECT_EQ(Received("user", "link") - before, needSyncSave == 0 ? 1u : 0u);
  }
}

// The additional state matters for DEFAULT alone: DOWNLOADING gives "down" with either addition. A
// state outside the enum, such as 7, gives an empty name and not one of the placeholders.
TEST_F(SocialLogin, PlaceholderPicturesByState) {
  using State = UniversalFriendManager::stateIcon;
  using Add = UniversalFriendManager::additionalState;
  auto& m = *eng::GameObject::Create("Photos")->AddComponent<UniversalFriendManager>();
  m.defaultFBSprite = "fb";
  m.downloadingSprite = "down";
  m.defaultSprite = "blank";
  m.defaultAddSprite = "add";
  m.defaultQuestionMark = "question";
  auto* photo = eng::GameObject::Create("Photo")->AddComponent<eng::ui::Texture>();
  struct Case {
    State state;
    Add add;
    const char* picture;
  };
  for (const Case& c : {Case{State::DEFAULTFBICON, Add::ADDICON, "fb"}, Case{State::DOWNLOADING, Add::ADDICON, "down"},
                        Case{State::DOWNLOADING, Add::QUESTIONMARK, "down"}, Case{State::DEFAULT, Add::ADDICON, "add"},
                        Case{State::DEFAULT, Add::QUESTIONMARK, "question"}, Case{State::DEFAULT, Add::NONE, "blank"},
                        Case{static_cast<State>(7), Add::NONE, ""}}) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(m.PictureOf(c.state, c.add), c.picture);
    m.SetPhoto(photo, c.state, c.add);
    // For the unknown state the texture's path is not checked, since there is no picture name to
    // compare it with.
    if (*c.picture) EXPECT_EQ(photo->path(), c.picture);
  }
  EXPECT_EQ(m.GetAdditionalTexture(Add::ADDICON), "add");
}

}  // namespace
}  // namespace sky::test
