// The profile sync against the local game server and its answer steps: the read-back, the unit and
// stock pushes, the tutorial quests, the save-link check and the games service.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <any>

#include "core/app.h"
#include "core/network_manager.h"
#include "engine/json.h"
#include "engine/platform/games_service.h"
#include "engine/platform/platform.h"
#include "engine/store.h"
#include "engine/time.h"
#include "save/game_sync_window.h"
#include "save/sync_manager.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "stock/stock.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/unit_data.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// These tests either let requests run against the local server or hand an answer text straight to
// the step that handles it. The flag for friends is set ahead of the base SetUp, so it is already
// in place when that runs.
class ProfileSync : public SocialTest {
 protected:
  void SetUp() override {
    withFriends = false;
    SocialTest::SetUp();
  }
  // The server's copy of this device's profile.
  json::value ServerCopy() {
    // This is a sync/pop request of its own, so the tests finish checking their pop counts before
    // they ask for the copy.
    auto res = WebRequestPost::StartSocketWebRequest({{"ctr", "sync"}, {"act", "pop"}, {"uID", "test-device-0001"}},
                                                     WebRequestPost::RouteType::NULL_);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to return
    // one.
    EXPECT_TRUE(RunUntil([&] { return res->finish(); }));
    auto doc = eng::json::parse(res->resultString());
    const json::value* copy = doc ? eng::json::path(*doc, {"data", "json"}) : nullptr;
    // An answer that does not parse or has no data.json gives a null value; at() on it then throws
    // and fails the calling test.
    return copy ? *copy : json::value();
  }
};

// Loading the island sends the push, but the connection counts as made only once the read-back has
// been answered. That is why the first check is false and the second has to wait.
TEST_F(ProfileSync, TheFirstFramePushesAndReadsBack) {
  LoadIsland();
  EXPECT_FALSE(sn->CheckConnection());
  ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection(); }));
  EXPECT_EQ(Received("sync", "push"), 1u);
  EXPECT_EQ(Received("sync", "pop"), 1u);
  // The read-back is the server's copy of what was pushed.
  EXPECT_EQ(uc->serverUserJsonFile().at("user").at("uID"), "test-device-0001");
  EXPECT_EQ(uc->serverUserJsonFile().at("user").at("level"), uc->userLevel);
}

TEST_F(ProfileSync, EveryPeriodicSavePushesAgainOutsideAFriendsIsland) {
  LoadIsland();
  Settle();
  ASSERT_TRUE(sn->CheckConnection());
  uc->userLevel = 9;
  // Settle has already used up some time, so the wait is measured from the level load. If 3 s have
  // passed, this runs kSaveInterval - 4 s and stops one second short of the save; the next 2 s
  // carry it across.
  RunSeconds(UserController::kSaveInterval - 1 - eng::Time::timeSinceLevelLoad());
  Settle();
  EXPECT_EQ(Received("sync", "push"), 1u);
  RunSeconds(2);
  ASSERT_TRUE(RunUntil([&] { return Received("sync", "pop") == 2; }));
  EXPECT_EQ(Received("sync", "push"), 2u);
  EXPECT_EQ(ServerCopy().at("user").at("level"), 9);

  // A whole interval always spans one save moment, so an unchanged count means that save did not
  // push.
  app->isFriendWorld = true;
  RunSeconds(UserController::kSaveInterval);
  Settle();
  EXPECT_EQ(Received("sync", "push"), 2u);
}

// Both ways to a push are tried while the choice is open: a direct SyncUserData and the periodic
// save. The one push counted is the one from the load, and the unchanged pushJson shows that no
// new record replaced the old one.
TEST_F(ProfileSync, NoPushWhileTheSaveChoiceWorks) {
  LoadIsland();
  Settle();
  sync->OpenSyncWindow(R"({"data":{"users":{"dev-B":{"level":3,"3":1,"4":2,"5":3,"aka":"B","lastvisit":1}}}})");
  ASSERT_TRUE(GameSyncWindow::IsWorking());
  const std::string before = sn->pushJson;
  sn->SyncUserData();
  RunSeconds(UserController::kSaveInterval + 1);
  Settle();
  EXPECT_EQ(Received("sync", "push"), 1u);
  EXPECT_EQ(sn->pushJson, before);
}

// The answer texts go straight to ReadBackAnswer. Any answer, even a failed one, makes the
// connection count as checked, but only one holding data.json replaces the server copy. A photo
// link already known survives an answer without a photo.
TEST_F(ProfileSync, ReadBackAnswers) {
  struct Case {
    const char* name;
    const char* answer;
    bool copyTaken;
    const char* photo;
  };
  const Case cases[] = {
      {"with a photo", R"({"data":{"json":{"user":{"level":4,"photo":"aHR0cDovL3g="}}}})", true, "aHR0cDovL3g="},
      {"without a photo", R"({"data":{"json":{"user":{"level":5}}}})", true, "kept"},
      {"a failed request", "ERROR", false, "kept"},
      {"not JSON", "<html>busy</html>", false, "kept"},
      {"JSON without a copy", R"({"data":{}})", false, "kept"},
  };
  LoadIsland();
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts unconnected, with a known link and a marker copy, so a value left by the
    // case before cannot pass for this one's result.
    sn->isConnected = false;
    sn->photoLink = "kept";
    uc->serverUserJsonFile() = json::parse(R"({"before":1})");
    sn->ReadBackAnswer(c.answer);
    EXPECT_TRUE(sn->CheckConnection());
    EXPECT_EQ(sn->GetUserPhotoLink(), c.photo);
    if (c.copyTaken)
      EXPECT_EQ(uc->serverUserJsonFile(), json::parse(c.answer).at("data").at("json"));
    else
      EXPECT_EQ(uc->serverUserJsonFile(), json::parse(R"({"before":1})"));
  }
}

TEST_F(ProfileSync, AUnitPushSendsOnlyARecordAndMergesIntoTheWorlds) {
  LoadIsland();
  ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection(); }));
  // The record has to be stored under the key that SyncUnit is given, since the push is built from
  // it.
  uc->unitData.Set("5", UnitData("100", 5, 3, 4, 1, 1, 0, 0, {}, 0, "Island1"));

  sn->SyncUnit("5");
  // Unlike the full push, this request carries a synctype, placed between act and uID.
  EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "synctype", "uID", "data"}));
  EXPECT_EQ(*sn->request.Find("synctype"), "1");
  // Only the worlds member is sent. The server merges it into its copy, which the lookups in world
  // 81 below confirm.
  EXPECT_EQ(MemberNames(Pushed()), std::vector<std::string>{"worlds"});
  ASSERT_TRUE(RunUntil([&] { return Received("sync", "pop") == 2; }));  // it reads back too
  const json::value copy = ServerCopy();
  EXPECT_EQ(copy.at("worlds").at("81").at("units").at("5").at("sid"), "100");
  EXPECT_TRUE(copy.at("worlds").at("81").as_object().contains("zones"));  // the rest of the world stays

  // A unit still coming from the shop has no record: a null one would wipe the server's.
  const std::string before = sn->pushJson;
  sn->SyncUnit("77");
  EXPECT_EQ(sn->pushJson, before);
  EXPECT_TRUE(Logged("unit 77 has no record"));
  // Offline nothing is sent.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  // Unit 5 does have a record, so only the missing connection can hold this push back. The two
  // pushes counted are the load's and the first SyncUnit's.
  sn->SyncUnit("5");
  Settle();
  EXPECT_EQ(Received("sync", "push"), 2u);
}

class FailingPushes : public ProfileSync {
 protected:
  // The server arguments are set in the constructor because gtest runs it before SetUp.
  FailingPushes() { serverArgs = {"--fail-route", "sync/push"}; }
};

// The read-back does not depend on the push succeeding: it goes out after the failure too, and its
// answer completes the connection check.
TEST_F(FailingPushes, AFailedPushStillReadsBack) {
  LoadIsland();
  ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection(); }));
  EXPECT_EQ(Received("sync", "pop"), 1u);
}

// The named arguments given along with the continuation come back to it when the push is answered.
// The request is checked first, before any frame runs; the server's copy only after the
// continuation has run.
TEST_F(ProfileSync, TheStockPushRunsItsContinuation) {
  LoadIsland();
  Settle();
  stock->SetStockValue(3, 321);
  std::optional<std::string> got;
  // any_cast needs the exact type stored, so the argument is passed as a std::string; a bare
  // literal would be held as a const char* and the cast would throw.
  sn->UpdateStockWebRequest([&](const SocialNetworking::NamedArgs& h) { got = std::any_cast<std::string>(h.at("world")); },
                            {{"world", std::string("112")}});
  EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "uID", "data"}));
  EXPECT_EQ(MemberNames(Pushed()), std::vector<std::string>{"stock"});
  EXPECT_EQ(Pushed().at("stock").at("3"), 321);
  ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, "112");
  EXPECT_EQ(ServerCopy().at("stock").at("3"), 321);
}

// A caller may hang its next step on the continuation, so it has to run after a failed push as
// well.
TEST_F(FailingPushes, AFailedStockPushStillRunsItsContinuation) {
  LoadIsland();
  bool ran = false;
  sn->UpdateStockWebRequest([&](const SocialNetworking::NamedArgs&) { ran = true; }, {});
  EXPECT_TRUE(RunUntil([&] { return ran; }));
}

// The quests are pushed in two steps: a pop asks for the copy's fk, and the answer decides. A
// missing, null or empty fk means no linked account and the push goes out; a filled fk, a failed
// request or an empty answer sends nothing.
TEST_F(ProfileSync, TheTutorialQuestsGoOnlyToACopyWithoutASocialAccount) {
  struct Case {
    const char* name;
    const char* answer;
    bool questPush;
  };
  const Case cases[] = {
      {"linked", R"({"data":{"json":{"fk":"100001"}}})", false},
      {"empty fk", R"({"data":{"json":{"fk":""}}})", true},
      {"null fk", R"({"data":{"json":{"fk":null}}})", true},
      {"no copy yet", R"({"data":{}})", true},
      {"a failed request", "ERROR", false},
      {"an empty answer", "", false},
  };
  LoadIsland();
  Settle();
  uc->questData.Clear();
  uc->questData.Set("3", R"({"finish": 0, "missionAndCount": [2, 1]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sn->SendTutorialQuestsWebRequest();
    EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "uID", "field"}));
    EXPECT_EQ(*sn->request.Find("act"), "pop");
    EXPECT_EQ(*sn->request.Find("field"), "fk");
    // The push text is ready before the answer comes. The stored finish becomes finished, and the
    // counts are numbered from 1: [2, 1] gives "1":2 and "2":1.
    EXPECT_EQ(sn->SendTutorialQuestsPushStr, R"({"quests":{"3":{"finished":0,"1":2,"2":1}}})");
    sn->StopCoroutine("SendTutorialQuestsWebRequest");  // the case's answer comes instead
    // Emptied so that a request found afterwards can only come from TutorialKeyAnswer, not from
    // the pop above.
    sn->request = {};
    sn->TutorialKeyAnswer(c.answer);
    if (c.questPush) {
      EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "uID", "data"}));
      EXPECT_EQ(*sn->request.Find("data"), sn->SendTutorialQuestsPushStr);
    } else {
      EXPECT_TRUE(sn->request.empty());
    }
  }
  // Against the server: this device's copy is not linked, so the quests are pushed.
  Settle();
  // Some of the cases above pushed as well, so the count is taken relative to this point.
  const std::size_t pushes = Received("sync", "push");
  sn->SendTutorialQuestsWebRequest();
  ASSERT_TRUE(RunUntil([&] { return Received("sync", "push") == pushes + 1; }));
  // The push names the member quests, while the server's copy keeps it under quest.
  EXPECT_EQ(ServerCopy().at("quest").at("3").at("1"), 2);
}

// The server holds every save-link question, so each case's own answer comes instead.
class SaveLinkCheck : public ProfileSync {
 protected:
  SaveLinkCheck() { serverArgs = {"--stall-ms", "20000", "--stall-route", "user/link"}; }
};

// Every answer must end the wait, whatever else it does. A push follows an empty answer or an
// empty list of users, but only the empty list sets needSyncSave to 1, which settles the question.
// Linked saves open the choice and push nothing; a friend's island suppresses both.
TEST_F(SaveLinkCheck, ItsAnswers) {
  struct Case {
    const char* name;
    const char* answer;
    bool friendWorld;
    bool pushes;
    bool choiceOpens;
    int needSyncSave;
  };
  const Case cases[] = {
      {"an empty answer", "", false, true, false, 0},
      {"on a friend's island", R"({"data":{"users":{"dev-B":{"level":3}}}})", true, false, false, 0},
      // The save stays and the question comes again with the next profile answer.
      {"a failed request", "ERROR", false, false, false, 0},
      {"no linked save", R"({"data":{"users":{}}})", false, true, false, 1},
      {"linked saves", R"({"data":{"users":{"dev-B":{"level":3,"3":1,"4":2,"5":3,"aka":"B","lastvisit":1}}}})",
       false, false, true, 0},
  };
  LoadIsland();
  Settle();
  // The id has to be set before the question is asked, since it travels as fk.
  sn->platformId = "fb-7";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetInt("needSyncSave", 0);
    app->isFriendWorld = c.friendWorld;
    sn->GetSyncInfoFromServerWebRequest();
    EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "uID", "fk"}));
    EXPECT_EQ(*sn->request.Find("ctr"), "user");
    EXPECT_EQ(*sn->request.Find("act"), "link");
    EXPECT_EQ(*sn->request.Find("fk"), "fb-7");
    // While the question is out, the wait window is up and the camera is off, so a missed answer
    // would leave the player stuck behind it.
    EXPECT_TRUE(WaitToLoadWindow::instance()->IsWaiting());
    EXPECT_TRUE(CameraOff());
    sn->request = {};
    sn->SyncInfoAnswer(c.answer);
    EXPECT_FALSE(WaitToLoadWindow::instance()->IsWaiting());
    // The empty check comes first, because Find has nothing to point to in a cleared request.
    EXPECT_EQ(!sn->request.empty() && *sn->request.Find("act") == "push", c.pushes);
    EXPECT_EQ(GameSyncWindow::IsWorking(), c.choiceOpens);
    EXPECT_EQ(eng::Prefs::GetInt("needSyncSave"), c.needSyncSave);
    if (GameSyncWindow* choice = wm->GetTyped<GameSyncWindow>(GameSyncWindow::kTemplate); choice && c.choiceOpens)
      choice->CloseWindowXButtom();
    app->isFriendWorld = false;
  }
}

// ---- the games service ----

class GamesService : public ProfileSync {
 protected:
  eng::platform::LocalGamesService& Games() { return *eng::Platform::LocalGames(); }
};

// The stored number holds the player's wish: 1 wants the service, 0 does not, 3 turns it off.
// Whether it counts as connected follows the service's own sign-in and not the wish, so a stored 0
// with a signed-in player is connected; only 3 overrides that.
TEST_F(GamesService, TheStoredWishAndTheServicesSignIn) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool serviceSignedIn;
    bool wants;      // CheckNeedConectionToGameServices
    bool connected;  // CheckConectionToGooglePlay, the settings button's look
    int afterSignOut;
    bool signsOut;
  };
  const Case cases[] = {
      {"absent reads as 0", std::nullopt, false, false, false, 0, false},
      {"wanted and signed in", 1, true, true, true, 0, true},
      {"wanted, not signed in", 1, false, true, false, 0, false},
      {"signed out before", 0, true, false, true, 0, true},
      // Off: never connected, and signing out changes nothing.
      {"off, with a signed-in player", 3, true, false, false, 3, false},
  };
  LoadIsland();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored)
      eng::Prefs::SetInt("needConnectGameServices", *c.stored);
    else
      eng::Prefs::DeleteKey("needConnectGameServices");
    Games().SetSignedIn(c.serviceSignedIn);
    // Cleared after the sign-in state is set, so the counts below hold only what the calls under
    // test cause.
    Games().ClearCalls();
    EXPECT_EQ(sn->CheckNeedConectionToGameServices(), c.wants);
    EXPECT_EQ(sn->CheckConectionToGooglePlay(), c.connected);
    EXPECT_EQ(sn->CheckConectionToGameServices(), c.connected);
    // No sign-in ever reaches the service.
    EXPECT_FALSE(sn->ConnectToGooglePlay());
    EXPECT_FALSE(sn->ConnectToGameServices());
    EXPECT_EQ(Games().Count("SignIn"), 0u);
    sn->DisconnectFromGameServices();
    // The default of -1 tells an absent key from a stored 0: in the first case signing out writes
    // the 0 although the service is never called.
    EXPECT_EQ(eng::Prefs::GetInt("needConnectGameServices", -1), c.afterSignOut);
    EXPECT_EQ(Games().Count("SignOut"), c.signsOut ? 1u : 0u);
    // After a sign-out the player no longer wants it: achievements are not reported.
    if (c.stored != 3) EXPECT_FALSE(sn->CheckNeedConectionToGameServices());
  }
}

// The wish is stored before the load because the push runs in the first frame. It must neither
// reach the service nor change the stored 1.
TEST_F(GamesService, APushWithoutTheSocialMembersAsksForNoRealSignIn) {
  eng::Prefs::SetInt("needConnectGameServices", 1);
  LoadIsland();  // the first push: the friends list is not loaded
  EXPECT_EQ(Games().Count("SignIn"), 0u);
  EXPECT_EQ(eng::Prefs::GetInt("needConnectGameServices"), 1);
}

}  // namespace
}  // namespace sky::test
