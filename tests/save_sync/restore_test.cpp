// Rebuilding the store from a fetched save: what the documents hold, what survives, and that an
// answer which cannot be restored changes nothing at all.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "engine/scene.h"
#include "save/load_user_save_singleton.h"
#include "save/sync_manager.h"
#include "save/user_controller.h"
#include "sync_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class RestoreTest : public SyncTest {
 protected:
  // Sends the save through its answer text, so parsing and validation are covered along with the
  // writing.
  bool Restore(const json::object& save) { return LoadUserSaveSingleton::Instance().Load(PopAnswer(save)); }
  // Returns a copy of the stored document, so it has to be called again after a further restore.
  json::object User() { return StoredJson("User").as_object(); }
};

TEST_F(RestoreTest, RestoredDocumentsHoldTheSaveAndHomeIslandLoads) {
  StoreCurrentSave();
  UserController::travelSaveRefused() = true;  // an earlier travel's save was refused
  ASSERT_TRUE(Restore(SampleSave()));
  EXPECT_FALSE(UserController::travelSaveRefused()) << "the restored store is whole";
  // The new scene becomes active as frames run, so they come before the look at the active scene.
  RunFrames(2);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  EXPECT_NE(Find("Home81"), nullptr);

  json::object user = User();
  EXPECT_EQ(user.at("stock"), json::parse(R"({"3":500,"4":40,"5":25})"));
  EXPECT_EQ(user.at("levels"), 7);
  EXPECT_EQ(user.at("openZones"), json::parse("[1,2]"));
  EXPECT_EQ(user.at("shipHold"), json::object());  // an empty text takes the default
  EXPECT_EQ(user.at("trades"), json::object());
  EXPECT_EQ(user.at("showRateWind"), "yes");
  EXPECT_EQ(user.at("showFBWind"), "yes");
  EXPECT_EQ(user.at("tPhase"), -1);  // quest "2" is in the save
  // Unlike shipHold, a newSale that is present but empty stays an empty text; when it is missing
  // it becomes {}, as a later test shows.
  EXPECT_EQ(user.at("newSale"), "");
  // Texts holding JSON become that JSON, spaces inside strings kept.
  EXPECT_EQ(user.at("event"), json::parse(R"({"name":"spring fair"})"));
  EXPECT_EQ(user.at("instances"), json::parse(R"({"9":"{\"room\":1}"})"));
  // A quest changes its form: "finished" becomes "finish", and the numbered members, here 1 with 3
  // and 2 with 4, are gathered under missionAndCount. The result is stored as a text, so its
  // member order counts.
  EXPECT_EQ(user.at("quests").at("2"), R"({"finish":0,"missionAndCount":{"1":3,"2":4}})");
  EXPECT_EQ(user.at("quests").at("1"), R"({"finish":1,"missionAndCount":{"1":5}})");

  // The document for the current world takes the home island 81 alone, while AllWorlds below keeps
  // both 81 and 82.
  EXPECT_EQ(StoredJson("UserCurrendWorld"), json::parse(R"({"81":{"isTreasureIsland":0,"zones":{},
      "units":{"1":{"sid":"100","id":1}}}})"));
  EXPECT_EQ(StoredJson("AllWorlds").at("worlds").as_object().size(), 2u);
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  EXPECT_EQ(eng::Prefs::GetInt("clickRateButton?"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("vip"), 5);
  EXPECT_EQ(eng::Prefs::GetInt("zeroPriceCount"), 4);
  EXPECT_EQ(StoredJson("AdditionalIslands"), json::parse(R"({"Isle2":"81"})"));
  EXPECT_EQ(eng::Prefs::GetString("RushCooldownFriends"), R"({"f1":10})");
  EXPECT_EQ(eng::Prefs::GetString("RushChoosedFriends"), R"(["f2"])");
  EXPECT_EQ(eng::Prefs::GetInt("RushLastKick"), 11);
  // The save holds this one as the text "12", and it is stored as a number.
  EXPECT_EQ(eng::Prefs::GetInt("RushTimeOfLastKick"), 12);
  EXPECT_EQ(eng::Prefs::GetInt("needSyncSave"), 1);
}

TEST_F(RestoreTest, KeptKeysSurviveWithTheirValuesAndEverythingElseGoes) {
  StoreCurrentSave();
  ASSERT_TRUE(Restore(SampleSave()));
  EXPECT_EQ(eng::Prefs::GetInt("needConnectFB"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("createtime"), 1600000000);
  EXPECT_EQ(eng::Prefs::GetString("bundleVersionData"), R"({"islands":3})");
  EXPECT_EQ(eng::Prefs::GetString("sidToBundleNameDependency"), R"({"100":"islands"})");
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "de");
  // The default of 7 tells a kept 0 from a lost key; with a default of 0 both would read the same.
  EXPECT_EQ(eng::Prefs::GetInt("PlaySoundEfx", 7), 0);
  EXPECT_EQ(eng::Prefs::GetInt("PlaySoundMusic", 7), 1);
  EXPECT_EQ(eng::Prefs::GetInt("isVibrationOn", 7), 0);
  // Absent before, present as 0 after.
  EXPECT_TRUE(eng::Prefs::HasKey("needConnectGooglePlay"));
  EXPECT_TRUE(eng::Prefs::HasKey("timeForCalendarShine"));
  // The save says nothing about this key, so its absence shows that the store is cleared and not
  // merely written over.
  EXPECT_FALSE(eng::Prefs::HasKey("someStatistic"));
}

// Every broken answer leaves each key exactly as it was, and no scene is loaded.
TEST_F(RestoreTest, AnswerThatFailsValidationLeavesEveryKeyAsItWas) {
  struct Case {
    const char* name;
    std::function<std::string()> answer;
  };
  // The path is copied: an initializer list's elements die with the expression that made it.
  auto without = [](std::initializer_list<const char*> members) {
    return [path = std::vector<std::string>(members.begin(), members.end())] {
      json::object save = SampleSave();
      json::object* at = &save;
      // Walks down to the object that holds the last name, and the erase then takes that name out.
      // For user, level it stops at user and drops level. With a single name such as stock the
      // loop doesn't run and the erase works on the save itself.
      for (std::size_t i = 0; i + 1 < path.size(); ++i) at = &at->at(path[i]).as_object();
      at->erase(path.back());
      return PopAnswer(save);
    };
  };
  // The value is parsed as JSON, so a text needs quotes of its own: the empty level is passed as
  // two quote characters. Both pointers are captured as they are, so pass string literals, which
  // outlive the lambda.
  auto with = [](const char* member, const char* value) {
    return [member, value] {
      json::object save = SampleSave();
      save["user"].as_object()[member] = json::parse(value);
      return PopAnswer(save);
    };
  };
  // The cases go from text that isn't a save at all to saves lacking one needed member or holding
  // a value that can't be used. The open zones are the list under user, not the islands in the
  // top-level worlds.
  const std::vector<Case> cases = {
      {"not JSON", [] { return std::string("ERROR"); }},
      {"mentions json only", [] { return std::string(R"(<html>json</html>)"); }},
      {"no data.json", [] { return std::string(R"({"data":{"json":"x"}})"); }},
      {"truncated", [] { std::string s = PopAnswer(SampleSave()); return s.substr(0, s.size() / 2); }},
      {"no stock", without({"stock"})},
      {"no user", without({"user"})},
      {"no worlds", without({"worlds"})},
      {"no home island", without({"worlds", "81"})},
      {"no quests", without({"quest"})},
      {"no level", without({"user", "level"})},
      {"no shop", without({"user", "shop"})},
      {"no portLevel", without({"user", "portLevel"})},
      {"no buyedCharacters", without({"user", "buyedCharacters"})},
      {"no instances", without({"user", "instances"})},
      {"no open zones", without({"user", "worlds"})},
      {"empty level", with("level", R"("")")},
      {"null shop", with("shop", "null")},
      {"level not a number", with("level", R"("seven")")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same contents; otherwise keys left by a failed case before it
    // would already be part of the snapshot and go unnoticed.
    eng::Prefs::DeleteAll();
    StoreCurrentSave();
    const auto before = Snapshot();
    EXPECT_FALSE(LoadUserSaveSingleton::Instance().Load(c.answer()));
    EXPECT_EQ(Snapshot(), before);
    // A frame is run first, so that a scene load requested in spite of the failure has a chance to
    // show.
    RunFrames(1);
    EXPECT_NE(eng::SceneManager::ActiveSceneName(), "81");
  }
}

TEST_F(RestoreTest, MembersWithDefaultsNeverFailTheRestore) {
  json::object save = SampleSave();
  json::object& user = save["user"].as_object();
  // Unlike the members in the cases above, each of these may be missing: it gets a default or is
  // left out, and the restore still succeeds.
  for (const char* m : {"shipHold", "shipLevel", "actions", "bigsale", "sales", "newSale", "bulks", "newUpdateQuests",
                        "calendarGifts", "collectedReward", "additionalIslands", "event", "mBox", "rewardedVideo",
                        "freebie", "Clicker", "gameRatingSave", "vip", "orders", "RushCooldownFriends"})
    user.erase(m);
  save.erase("ach");
  ASSERT_TRUE(Restore(save));
  json::object doc = User();
  EXPECT_EQ(doc.at("achivements"), json::object());
  EXPECT_EQ(doc.at("shipLevel"), 0);
  EXPECT_EQ(doc.at("newUpdateQuests"), json::array());
  EXPECT_EQ(doc.at("collectedReward"), json::array());
  EXPECT_EQ(doc.at("newSale"), json::object());
  // Reading with -1 as the default proves that the key was written as 0 and isn't just absent.
  EXPECT_EQ(eng::Prefs::GetInt("vip", -1), 0);
  // Missing orders and additionalIslands leave a message in the log but don't stop the restore.
  EXPECT_TRUE(Logged("Orders not parsed "));
  EXPECT_TRUE(Logged("AdditionalIslands is broken "));
  // The first rush member missing: written as {} and the rest left out.
  EXPECT_EQ(doc.at("RushCooldownFriends"), json::object());
  EXPECT_FALSE(doc.contains("RushChoosedFriends"));
  EXPECT_FALSE(doc.contains("RushTimeOfLastKick"));
}

// The rush members go into the document in a row: the first missing one is written as {} and ends
// it, so the two kick members behind it are left out. The separate store keys are written one by
// one, which is why 11 and 12 still arrive there.
TEST_F(RestoreTest, MissingRushMemberCutsTheDocumentAndSetRushWritesTheOthers) {
  json::object save = SampleSave();
  save["user"].as_object().erase("RushChoosedFriends");
  ASSERT_TRUE(Restore(save));
  json::object doc = User();
  EXPECT_EQ(doc.at("RushCooldownFriends"), json::parse(R"({"f1":10})"));
  EXPECT_EQ(doc.at("RushChoosedFriends"), json::object());
  EXPECT_FALSE(doc.contains("RushLastKick"));
  EXPECT_FALSE(doc.contains("RushTimeOfLastKick"));
  EXPECT_TRUE(Logged("RushChoosedFriends : "));
  // The {} put into the document is not copied to the separate key, which stays absent.
  EXPECT_FALSE(eng::Prefs::HasKey("RushChoosedFriends"));
  EXPECT_EQ(eng::Prefs::GetInt("RushLastKick"), 11);
  EXPECT_EQ(eng::Prefs::GetInt("RushTimeOfLastKick"), 12);
}

// The tutorial flag comes from this restore's quests only, not from an earlier one in the same run.
TEST_F(RestoreTest, TutorialPhaseCountsOnlyTheRestoredQuests) {
  ASSERT_TRUE(Restore(SampleSave()));
  EXPECT_EQ(User().at("tPhase"), -1);
  json::object save = SampleSave();
  // Quest "2" decides the flag: with it tPhase is -1, without it 1.
  save["quest"].as_object().erase("2");
  ASSERT_TRUE(Restore(save));
  EXPECT_EQ(User().at("tPhase"), 1);
  // The singleton lives on between restores, so its missions have to be emptied each time. A "2"
  // left from the first restore would show up here.
  EXPECT_EQ(LoadUserSaveSingleton::Instance().missions, std::vector<std::string>{"1"});
}

TEST_F(RestoreTest, RequestCompleteTakesOnlySaves) {
  StoreCurrentSave();
  const auto before = Snapshot();
  sync->LoadAnotherSave_RequestComplete("");
  EXPECT_TRUE(Logged("Error LoadSave:"));
  sync->LoadAnotherSave_RequestComplete("ERROR");
  // This is valid JSON and even contains the word json, but data is a text and holds no save.
  sync->LoadAnotherSave_RequestComplete(R"({"data":"no json here"})");
  EXPECT_EQ(Snapshot(), before);
  // Comes last, since it rewrites the store that the snapshot was compared with.
  sync->LoadAnotherSave_RequestComplete(PopAnswer(SampleSave()));
  // The key changes from 85 to 81 within the call, before a frame has run.
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
}

}  // namespace
}  // namespace sky::test
