// Saving: when it runs, what it writes, and that it writes everything or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "engine/json.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "social/social_networking.h"
#include "support/devserver_process.h"
#include "stock/stock.h"
#include "save/save_document.h"
#include "world/travel_window.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class SaveUserDataTest : public SaveTest {
 protected:
  // Island 81 loaded for a player who finished the tutorial, with everything committed.
  UserController* PlayerOn(const std::string& scene, std::string_view extraUserMembers = "{}") {
    // The built-in document is the base, the finished tutorial comes next and the extra members
    // last, so an extra member wins. Passing {"tPhase": 4} therefore gives a player whose tutorial
    // still runs.
    json::value user = Default("DefaultSaveData/Save");
    user.as_object()["tPhase"] = -1;
    if (auto extra = eng::json::parse(extraUserMembers))
      for (auto& [k, v] : extra->as_object()) user.as_object()[k] = v;
    // The document has to be stored before the island is loaded, because the player state reads it
    // during the load.
    Store("User", eng::json::serialize(user));
    UserController* uc = LoadIsland(scene);
    // Commits whatever the load itself wrote, so unsaved changes seen later in a test come from
    // the test's own steps.
    eng::Prefs::Save();
    return uc;
  }
  // A boost::json object keeps its members in the order they were inserted, so this list shows the
  // order of the stored text.
  static std::vector<std::string> MemberNames(const json::value& doc) {
    std::vector<std::string> out;
    for (const auto& [k, v] : doc.as_object()) out.emplace_back(k);
    return out;
  }
};

// A new level and a bought unit are waiting while a direct save, a pause and a quit are tried in
// turn. If one of them wrote anything, it would show in the unsaved flag, the list of keys or the
// User text.
TEST_F(SaveUserDataTest, TutorialRunningWritesNothing) {
  json::value running = Default("DefaultSaveData/Save");
  running.as_object()["tPhase"] = 0;  // the tutorial's first step
  Store("User", eng::json::serialize(running));
  UserController* uc = LoadIsland("81");
  eng::Prefs::Save();
  const std::vector<std::string> keys = eng::Prefs::Keys();
  const std::string user = eng::Prefs::GetString("User");
  uc->userLevel = 9;
  PlaceUnit("101", {1, 1});
  uc->BuyUnit(eng::FindObject("Island1/Units/101(Clone)"));

  EXPECT_FALSE(uc->SaveUserData());
  uc->OnApplicationPause(true);
  uc->OnApplicationQuit();
  EXPECT_FALSE(store_->HasUnsavedChanges());
  EXPECT_EQ(eng::Prefs::Keys(), keys);
  EXPECT_EQ(eng::Prefs::GetString("User"), user);
}

// The level is changed in memory only, so the stored level tells whether a save has run: it is
// still 1 after the resume, 4 after the pause and 5 after the quit.
TEST_F(SaveUserDataTest, PauseAndQuitSaveAndResumeDoesNot) {
  UserController* uc = PlayerOn("81");
  uc->userLevel = 4;
  eng::Application::SetPaused(false);
  EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 1);
  eng::Application::SetPaused(true);
  EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 4);
  EXPECT_FALSE(store_->HasUnsavedChanges());

  uc->userLevel = 5;
  eng::Application::Quit();
  RunFrames(1);
  EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 5);
  EXPECT_FALSE(store_->HasUnsavedChanges());
}

// The periodic save against the local game server, which counts the profile pushes it answers.
class SaveCycleTest : public SaveUserDataTest {
 protected:
  void SetUp() override {
    SaveUserDataTest::SetUp();
    // A failed assertion here makes gtest skip the test body but still run TearDown, which
    // therefore also has to cope with a server that did not start.
    ASSERT_TRUE(server_.start()) << server_.error();
    GameSettings s = GameSettings::Get();
    // The settings are global: both addresses go to the local server for the length of a test, and
    // TearDown puts the defaults back.
    s.serverUrl = s.statisticsUrl = server_.url("/");
    GameSettings::Set(s);
    // Has to come before PlayerOn, whose LoadIsland would register island 81 without the profile
    // sync, and then no push would ever be sent.
    RegisterIsland("81", true);
  }
  void TearDown() override {
    // Requests are shut down while the server is still up, so none is left waiting for an answer
    // from a stopped one.
    WebRequestPost::Shutdown();
    server_.stop();
    GameSettings::ResetToDefaults();
    SaveUserDataTest::TearDown();
  }
  std::size_t Pushes() const { return server_.requestsReceived("sync", "push"); }
  // Steps frames in real time until the server has answered N pushes; then a little longer, so an
  // extra push would show.
  bool WaitForPushes(std::size_t n) {
    // The limit is in real time, because the answers come from another process. A push that never
    // arrives ends the wait after ten seconds and gives false instead of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Pushes() < n && std::chrono::steady_clock::now() < end) {
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RunFrames(1);
    // The count has to match exactly. A call with a number already reached thus checks that
    // nothing more was sent, which is how the test below looks at the time before a cycle ends.
    return Pushes() == n;
  }
  testsupport::DevServerProcess server_;
};

TEST_F(SaveCycleTest, PushFollowsTheCycleEvenWhenTheSaveIsSkipped) {
  struct Case {
    const char* name;
    int tPhase;
    bool friendWorld;
    // Counted on top of the push that the scene makes at its first frame.
    int pushesAfterTwoCycles;
    bool saved;
  };
  // Saving and pushing are decided separately, so the rows pair them differently. With the
  // tutorial running the stored level stays 1 while two pushes arrive; on a friend's island level
  // 6 is stored and the count stays at the first-frame push.
  const Case cases[] = {
      {"own island", -1, false, 2, true},
      {"tutorial running: no save, still pushed", 4, false, 2, false},
      {"friend's island: saved, never pushed", -1, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFriendWorld(c.friendWorld);
    // The server's count runs on through all rows, so each row is measured from its own start.
    const std::size_t before = Pushes();
    UserController* uc = PlayerOn("81", "{\"tPhase\": " + std::to_string(c.tPhase) + "}");
    // Every island scene pushes at its first frame, a friend's too.
    ASSERT_TRUE(WaitForPushes(before + 1));
    uc->userLevel = 6;

    // The first run stops one second short of a cycle, the next ends one second past it, and the
    // last ends one second past the second cycle. The few frames stepped by the waits come on top,
    // so the checks keep a second's distance from the boundary.
    RunSeconds(UserController::kSaveInterval - 1);
    EXPECT_TRUE(WaitForPushes(before + 1));
    EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 1);
    RunSeconds(2);
    EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), c.saved ? 6 : 1);
    RunSeconds(UserController::kSaveInterval);
    EXPECT_TRUE(WaitForPushes(before + 1 + c.pushesAfterTwoCycles));
    SetFriendWorld(false);
  }
}

TEST_F(SaveUserDataTest, UserDocumentMembersInOrder) {
  UserController* uc = PlayerOn("81");
  // The member of this name is expected to be an empty text below, so a value left under the key
  // must not take part.
  eng::Prefs::DeleteKey("newSale");
  uc->openCharacters.AddOpenCharacter(162);
  uc->openZones = {1, 81};
  uc->questData.Set("12", R"({"finish":0})");
  ASSERT_TRUE(uc->SaveUserData());
  const json::value user = Stored("User");

  // The player's document in the order the game has always written it; two members are this
  // build's own: "shipUpgrade" (the ship's running upgrade) and "questRewards" (unpaid quest rewards).
  static const std::vector<std::string_view> kOrder = {
      "islandStock", "shop", "stock", "shipHold", "shipLevel",
      "shipUpgrade",  // added by this build
      "trades2", "buyedCharacters", "instances", "openZones", "levels", "quests", "achivements", "event", "Clicker",
      "boss", "actions", "sales", "bigsale", "bulks", "tPhase", "lastLevel", "mBox", "portLevel", "endedInst",
      "showRateWind", "showFBWind", "newUpdateQuests", "calendarGifts", "collectedReward", "freebie",
      "ResourcesUpdateCapacity2837", "newSale", "rewardedVideo", "gameRatingSave",
      "questRewards",  // added by this build
  };
  EXPECT_EQ(save_document::UserMemberOrder(), kOrder) << "the members a save owns";
  // Members of the list that the document lacks are skipped, as islandStock is here. A member in
  // the wrong place, or one the list does not name, still makes the comparison fail.
  std::vector<std::string> expected;
  for (std::string_view m : kOrder)
    if (user.as_object().contains(m)) expected.emplace_back(m);
  EXPECT_EQ(MemberNames(user), expected);
  EXPECT_FALSE(user.as_object().contains("islandStock"));
  // Compared as text, because two boost::json objects count as equal whatever the order of their
  // members.
  EXPECT_EQ(eng::json::serialize(user.at("stock")), R"({"2":30,"3":1000,"4":0,"5":10})");
  EXPECT_EQ(eng::json::serialize(user.at("buyedCharacters")),
            R"([{"_SID":162,"_busy":false,"_instanceSID":0},{"_SID":163,"_busy":false,"_instanceSID":0}])");
  EXPECT_EQ(eng::json::serialize(user.at("openZones")), "[1,81]");
  EXPECT_EQ(user.at("quests").at("12"), R"({"finish":0})");  // a text holding JSON, escaped
  EXPECT_EQ(user.at("tPhase"), -1);
  EXPECT_EQ(user.at("lastLevel"), "81");
  EXPECT_EQ(user.at("newSale"), "");
  EXPECT_EQ(user.at("ResourcesUpdateCapacity2837"), 0);
}

// The kept members are of three kinds. "giftTimes" and "catcher" are not among those a save owns,
// "mBox" and "boss" are owned but untouched in this test, and the last is unknown to the game. All
// have to come back unchanged, including the null and the escaped text.
TEST_F(SaveUserDataTest, UnknownAndUnownedMembersSurvive) {
  const std::string kept = R"({
    "giftTimes": {"friend-1": 1700000000}, "catcher": {"best": 3},
    "mBox": {"stage": 2}, "boss": null,
    "fromALaterVersion": {"deep": {"text": "a \"quoted\" \\ text"}}})";
  UserController* uc = PlayerOn("81", kept);
  uc->userLevel = 2;
  ASSERT_TRUE(uc->SaveUserData());
  const json::value user = Stored("User");
  const json::value keptMembers = *eng::json::parse(kept);
  for (const auto& [member, value] : keptMembers.as_object()) {
    SCOPED_TRACE(std::string(member));
    ASSERT_TRUE(user.as_object().contains(member));
    EXPECT_EQ(user.at(member), value);
  }
  EXPECT_EQ(user.at("levels"), 2);
  // Members this build does not know come after the known ones.
  const auto names = MemberNames(user);
  EXPECT_EQ(names.back(), "fromALaterVersion");
  // std::find returns end() for a missing name, so this also fails when "gameRatingSave" is
  // absent. A missing "giftTimes" would pass here, but the loop above has already ruled that out.
  EXPECT_LT(std::find(names.begin(), names.end(), "gameRatingSave"), std::find(names.begin(), names.end(), "giftTimes"));

  // And again through a second scene.
  uc = LoadIsland("81");
  // This scene has loaded the document just saved, so an equal result shows that loading and
  // saving again neither loses nor adds a member.
  ASSERT_TRUE(uc->SaveUserData());
  EXPECT_EQ(Stored("User"), user);
}

TEST_F(SaveUserDataTest, FeatureThatFailedToLoadKeepsItsSavedMember) {
  // Both values are valid JSON of the wrong shape: an array where quests are an object, and an
  // object where characters are an array. Each feature fails to load by itself, and saving stays
  // on for the rest of the document.
  UserController* uc = PlayerOn("81", R"({"quests": ["not", "an", "object"], "buyedCharacters": {"x": 1}})");
  EXPECT_FALSE(uc->DontSave);
  EXPECT_TRUE(Logged("loading the quests failed"));
  // The two failed features are changed in memory as well, so the checks below prove that the save
  // passes over their live state and keeps what was stored.
  uc->questData.Set("1", "{}");
  uc->AddOpenCharacter(163);
  uc->userLevel = 3;
  ASSERT_TRUE(uc->SaveUserData());
  const json::value user = Stored("User");
  EXPECT_EQ(eng::json::serialize(user.at("quests")), R"(["not","an","object"])");
  EXPECT_EQ(eng::json::serialize(user.at("buyedCharacters")), R"({"x":1})");
  EXPECT_EQ(user.at("levels"), 3);
}

TEST_F(SaveUserDataTest, OwnIslandSaveWritesTheChangesOnly) {
  UserController* uc = PlayerOn("81");
  const std::string world = eng::Prefs::GetString("UserCurrendWorld");
  const std::string all = eng::Prefs::GetString("AllWorlds");
  ASSERT_TRUE(uc->SaveUserData());
  // With nothing bought, the save still writes the key, holding an empty object.
  EXPECT_EQ(eng::Prefs::GetString("CurrentSceneChanges"), "{}");

  uc->BuyUnit(PlaceUnit("101", {2, 3}));
  ASSERT_TRUE(uc->SaveUserData());
  const json::value changes = Stored("CurrentSceneChanges");
  // The unit is the island's first and gets id 1, which is also its key in the changes. The grid
  // position {2, 3} is stored as x 2 and z 3.
  EXPECT_EQ(eng::json::serialize(changes),
            R"({"1":{"sid":"101","id":1,"x":2,"z":3,"rotation":1,"level":0,"upgrade":0,"crafted":0,)"
            R"("formulaId":["0"],"capacity":0,"islandName":"Island1"}})");
  // The world documents keep their exact text: a unit bought on the island stays in the changes
  // until a travel folds it in.
  EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), world);
  EXPECT_EQ(eng::Prefs::GetString("AllWorlds"), all);
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
}

TEST_F(SaveUserDataTest, TravelFoldsTheIslandIntoAllWorlds) {
  // The save reads this built-in document when AllWorlds has no entry for the destination.
  eng::Resources::AddText("Worlds/82", R"({"82": {"isTreasureIsland": 0, "zones": {"1": "StartIsland"},
      "islandStock": {}, "units": {"1": {"sid": "102", "id": 1, "x": 0, "z": 0}}}})");
  UserController* uc = PlayerOn("81");
  uc->BuyUnit(PlaceUnit("101", {2, 3}));
  ASSERT_TRUE(uc->SaveUserData());

  // To an island never visited: its built-in document.
  App::instance()->needChangeWorld = true;
  App::instance()->changeWorldName = "82";
  // With the two App members set, the same call becomes a travel's save: it folds 81's changes
  // into AllWorlds, makes 82 the current world and names it as the scene to load.
  ASSERT_TRUE(uc->SaveUserData());
  EXPECT_FALSE(store_->HasUnsavedChanges());
  // The changes belong to 81 and are part of AllWorlds by now. Left under this key, they would be
  // pending while 82 is the current island.
  EXPECT_FALSE(eng::Prefs::HasKey("CurrentSceneChanges"));
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "82");
  EXPECT_EQ(Stored("UserCurrendWorld"), *eng::json::parse(UserController::ReadDefaultSaveFile("Worlds/82")));
  const json::value allWorlds = Stored("AllWorlds");  // path() points into it: keep it alive
  const json::value* left = eng::json::path(allWorlds, {"worlds", "81", "units", "1", "sid"});
  ASSERT_TRUE(left);
  EXPECT_EQ(*left, "101");

  uc = LoadIsland("82");
  EXPECT_TRUE(uc->unitData.ContainsKey("1"));
  EXPECT_EQ(uc->unitsCount["102"], 1);
  uc->BuyUnit(PlaceUnit("103", {5, 5}));
  // The id is the last number given on this island. The built-in unit holds 1, so the bought one
  // gets 2; after the return to 81 the value is 1 again, because it follows the units of the
  // loaded island.
  EXPECT_EQ(uc->id, 2);

  // Back to a visited island: its entry of the document of all islands, under its name.
  App::instance()->needChangeWorld = true;
  App::instance()->changeWorldName = "81";
  ASSERT_TRUE(uc->SaveUserData());
  const json::value all = Stored("AllWorlds");
  EXPECT_EQ(Stored("UserCurrendWorld"), json::value({{"81", all.at("worlds").at("81")}}));
  // The second travel folded the unit bought on 82 in the same way, under its id 2.
  EXPECT_TRUE(eng::json::path(all, {"worlds", "82", "units", "2"}));

  uc = LoadIsland("81");
  EXPECT_EQ(uc->unitsCount["101"], 1);
  EXPECT_EQ(uc->id, 1);
}

TEST_F(SaveUserDataTest, ATravelToADamagedWorldCarriesItOverAsStored) {
  // Both texts are valid JSON but not objects, so the document around them still parses and the
  // damage is met when the entry is used as a world.
  for (const char* damaged : {"5", R"("x")"}) {
    SCOPED_TRACE(damaged);
    eng::Prefs::DeleteAll();
    Store("AllWorlds", std::string(R"({"worlds":{"82":)") + damaged + "}}");
    UserController* uc = PlayerOn("81");
    App::instance()->needChangeWorld = true;
    App::instance()->changeWorldName = "82";
    // The travel's save succeeds although the destination is damaged: the entry is copied
    // untouched, so nothing is lost.
    ASSERT_TRUE(uc->SaveUserData());
    EXPECT_TRUE(Logged("the stored world 82 is not a world document; it is carried over as stored"));
    EXPECT_EQ(Stored("UserCurrendWorld"), *eng::json::parse(std::string(R"({"82":)") + damaged + "}"));
    EXPECT_EQ(Stored("AllWorlds").at("worlds").at("82"), *eng::json::parse(damaged));
    // There the load refuses it and saves nothing over it.
    uc = LoadIsland("82");
    EXPECT_TRUE(uc->DontSave);
    // Saving stays off in this scene, since a save would put an empty or partial island over the
    // entry just carried along.
    EXPECT_FALSE(uc->SaveUserData());
    EXPECT_EQ(Stored("UserCurrendWorld"), *eng::json::parse(std::string(R"({"82":)") + damaged + "}"));
  }
}

TEST_F(SaveUserDataTest, AStoreThatRefusesTheCommitFailsTheSaveAndKeepsTheLastWholeOne) {
  eng::Resources::AddText("Worlds/82", R"({"82": {"isTreasureIsland": 0, "zones": {}, "islandStock": {}, "units": {}}})");
  for (const bool travel : {false, true}) {
    SCOPED_TRACE(travel ? "a travel's save" : "a save on the island");
    eng::Prefs::DeleteAll();
    UserController* uc = PlayerOn("81");
    // Taken before the level and the unit change, so these are the contents of the last whole
    // save, which the refused one must leave in place.
    const std::vector<std::string> keys = eng::Prefs::Keys();
    const std::string user = eng::Prefs::GetString("User");
    const std::string world = eng::Prefs::GetString("UserCurrendWorld");
    uc->userLevel = 2;
    uc->BuyUnit(PlaceUnit("101", {1, 1}));
    App::instance()->needChangeWorld = travel;
    App::instance()->changeWorldName = travel ? "82" : "";
    // Refuses a single commit, so the Prefs::Save and the second SaveUserData below go through
    // without any reset.
    store_->FailNextSave();
    EXPECT_FALSE(uc->SaveUserData()) << "a save the store did not take is a failed save";
    EXPECT_TRUE(Logged("the store refused the save; nothing of it is stored"));
    // Nothing of it is held either: a flush by anyone later commits none of it.
    EXPECT_FALSE(store_->HasUnsavedChanges());
    // This commit is accepted. Had the refused save left values waiting in the buffer, they would
    // reach the store here and the comparisons that follow would fail.
    EXPECT_TRUE(eng::Prefs::Save());
    EXPECT_EQ(eng::Prefs::Keys(), keys);
    EXPECT_EQ(eng::Prefs::GetString("User"), user);
    EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), world);
    EXPECT_TRUE(uc->currentUnitChanges.ContainsKey("1")) << "the unit waits for the next save";

    // The next save is whole.
    ASSERT_TRUE(uc->SaveUserData());
    // After the crash the checks can find only what was committed, not what was merely held in
    // memory.
    store_->SimulateCrash();
    EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 2);
    // The unit ends up in different places: a save on the island leaves it in the changes under
    // "1", while a travel's save has folded it into AllWorlds at worlds, 81, units, 1.
    const json::value doc = Stored(travel ? "AllWorlds" : "CurrentSceneChanges");
    EXPECT_TRUE(eng::json::path(doc, travel ? std::initializer_list<std::string_view>{"worlds", "81", "units", "1"}
                                            : std::initializer_list<std::string_view>{"1"}));
    EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), travel ? "82" : "81");
    // PlayerOn does not touch these two members, so a travel left pending here would turn the next
    // round's save into a travel's save.
    App::instance()->needChangeWorld = false;
    App::instance()->changeWorldName.clear();
  }
}

// Every key of the store and what it holds.
std::map<std::string, std::optional<eng::StoreValue>> StoreContents() {
  std::map<std::string, std::optional<eng::StoreValue>> out;
  for (const std::string& key : eng::Prefs::Keys()) {
    // The type is asked first because each getter reads one kind of value. A key of some other
    // type is left out of the map.
    switch (eng::Prefs::TypeOf(key)) {
      case eng::StoredType::Text: out[key] = eng::Prefs::GetString(key); break;
      case eng::StoredType::Integer: out[key] = eng::Prefs::GetInt(key); break;
      case eng::StoredType::Float: out[key] = eng::Prefs::GetFloat(key); break;
      default: break;
    }
  }
  return out;
}

// A refused travel still changes the scene but not the store, so the two disagree about the
// current island. Until the player returns, a save would mix 82's units into documents that
// describe 81, so it has to be refused.
TEST_F(SaveUserDataTest, ATravelAfterARefusedSaveWritesNothingUntilThePlayerIsBackOnTheStoredIsland) {
  struct Case {
    const char* name;
    bool savingOff;  // else the store refuses the travel's commit
  };
  // The log count runs on through both cases, so each case compares it with the count at its own
  // start.
  auto refusals = [this] { return LoggedCount("saving is off in this scene"); };
  // The travel below loads the scene without LoadIsland, which would have registered it, so it has
  // to be known beforehand.
  RegisterIsland("82");
  // The travel as the map starts it, arrived.
  auto travelTo = [](const std::string& scene) {
    App* app = App::instance();
    app->needChangeWorld = true;
    app->changeWorldName = scene;
    app->StartCoroutine(TravelWindow::LoadTerritory(scene, {}), "LoadTerritory");
    // The coroutine needs game time to save, load the scene and finish; the assertions on the
    // active scene name check that it got there.
    RunSeconds(2);
    UserController* arrived = UserController::instance();
    // Rules out a running tutorial as the reason for a refused save, and lets the save after the
    // return go through.
    arrived->tutorialPhase = -1;
    return arrived;
  };
  for (const Case& c : {Case{"saving is off", true}, Case{"the store refuses the commit", false}}) {
    SCOPED_TRACE(c.name);
    const auto refusedBefore = refusals();
    eng::Prefs::DeleteAll();
    // The built-in island has no units while the entry in AllWorlds has one, so finding unit 102
    // later shows which of the two was loaded.
    eng::Resources::AddText("Worlds/82", R"({"82": {"isTreasureIsland": 0, "zones": {}, "islandStock": {}, "units": {}}})");
    // Island 82 was visited before: all islands hold it with its one unit.
    Store("AllWorlds", R"({"worlds": {"82": {"isTreasureIsland": 0, "zones": {}, "islandStock": {},
        "units": {"7": {"sid": "102", "id": 7, "x": 0, "z": 0, "islandName": "Island1"}}}}})");
    UserController* uc = PlayerOn("81");
    uc->BuyUnit(PlaceUnit("101", {1, 1}));
    // Puts unit 101 into the stored changes of island 81. They stay there during the stay on 82
    // and must be neither applied to it nor lost.
    ASSERT_TRUE(uc->SaveUserData());
    uc->BuyUnit(PlaceUnit("103", {2, 2}));  // made after the last save: lost with saving off
    // Taken before the travel, so the later comparison covers every stored document together with
    // the scene to load, which has to remain 81.
    const auto stored = StoreContents();
    if (c.savingOff)
      uc->DontSave = true;  // as a restored server save leaves the scene still running
    else
      store_->FailNextSave();

    uc = travelTo("82");
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "82");
    EXPECT_TRUE(Logged("so the store still holds island 81 as the current one"));
    EXPECT_TRUE(uc->DontSave);
    // The stored changes still hold 81's unit 101, so this list would contain it if they were
    // applied to the wrong island.
    std::vector<std::string> units;
    for (const auto& [key, record] : uc->unitData) units.push_back(record.SidKey());
    EXPECT_EQ(units, std::vector<std::string>{"102"}) << "82 as all islands hold it, without 81's changes";
    EXPECT_TRUE(uc->currentUnitChanges.empty());
    uc->BuyUnit(PlaceUnit("101", {3, 3}));
    EXPECT_FALSE(uc->SaveUserData());
    uc->OnApplicationPause(true);
    EXPECT_FALSE(uc->SaveUserData());
    eng::Prefs::Save();
    EXPECT_EQ(StoreContents(), stored) << "nothing written over the stored documents, nor the scene to load";
    // Three saves are tried on 82 but logged once. With saving off, the travel's own save on 81
    // adds a line, which makes two; when the store refuses the commit, that save was really
    // attempted and logs a different message, which leaves one.
    EXPECT_EQ(refusals() - refusedBefore, c.savingOff ? 2u : 1u) << "once a scene";

    // Back on the island the store holds: it loads as stored, with its pending changes, and saves.
    uc = travelTo("81");
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
    EXPECT_FALSE(uc->DontSave);
    // Asked of the class and not of an instance, because the refusal has to outlast the scene in
    // which it happened. Coming back to the stored island clears it.
    EXPECT_FALSE(UserController::travelSaveRefused());
    units.clear();
    for (const auto& [key, record] : uc->unitData) units.push_back(record.SidKey());
    // Unit 101 comes from the stored changes. Unit 103 is gone in both cases, since it was bought
    // after the last save that reached the store.
    EXPECT_EQ(units, std::vector<std::string>{"101"});
    EXPECT_TRUE(uc->SaveUserData());
    App::instance()->needChangeWorld = false;
    App::instance()->changeWorldName.clear();
  }
}

// A store whose writes of one key throw while armed, as a full heap or a broken backend would.
class ThrowingStore final : public eng::BufferedStore {
 public:
  // While this is empty, every write goes through.
  std::string throwOn;
  void Set(std::string_view key, eng::StoreValue value) override {
    // Throws before the base class sees the value, so the refused key is not held, while keys
    // written earlier in the same save already are.
    if (!throwOn.empty() && key == throwOn) throw std::runtime_error("write refused");
    BufferedStore::Set(key, std::move(value));
  }

 protected:
  // Accepts each commit without writing anywhere, so a failure in the test comes from a write and
  // not from the commit.
  bool Commit(bool, const Changes&) override { return true; }
};

TEST_F(SaveUserDataTest, SaveThatThrowsHalfwayLeavesTheStoreAsItWas) {
  auto owned = std::make_unique<ThrowingStore>();
  ThrowingStore* store = owned.get();
  eng::Prefs::Use(std::move(owned));
  // The store that SetUp installed has been replaced, so the fixture's pointer to it must not be
  // used any more.
  store_ = nullptr;
  UserController* uc = PlayerOn("81");
  const std::string user = eng::Prefs::GetString("User");
  // Held but deliberately not committed: undoing the failed save must take back its own writes and
  // leave this one pending.
  eng::Prefs::SetString("unrelated", "held before the save");

  uc->userLevel = 2;
  uc->BuyUnit(PlaceUnit("101", {1, 1}));
  // Armed after PlayerOn, which writes the same key itself.
  store->throwOn = "User";
  EXPECT_FALSE(uc->SaveUserData());
  EXPECT_TRUE(Logged("the save failed halfway"));
  // Only what was held before the save is pending; a flush by anyone commits none of it.
  EXPECT_EQ(store->Held().changes.size(), 1u);
  EXPECT_EQ(eng::Prefs::GetString("unrelated"), "held before the save");
  EXPECT_EQ(eng::Prefs::GetString("User"), user);
  // The key did not exist before the save, so undoing it has to remove the key altogether and not
  // leave an empty value.
  EXPECT_FALSE(eng::Prefs::HasKey("CurrentSceneChanges"));

  // The next save is whole: the unit and the level together.
  store->throwOn.clear();
  // The failed save kept the bought unit and the new level in memory, so this call writes both
  // without the test repeating them.
  ASSERT_TRUE(uc->SaveUserData());
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 2);
  const json::value changes = Stored("CurrentSceneChanges");
  EXPECT_TRUE(eng::json::path(changes, {"1"}));
}

}  // namespace
}  // namespace sky::test
