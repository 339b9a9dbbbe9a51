// Loading the saved state when an island scene starts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "core/vibrate_manager.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/resources.h"
#include "social/friend_data.h"
#include "stock/stock.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// A finished-tutorial player on island 81 with the given members replacing the defaults'.
std::string userWith(std::string_view membersJson) {
  // Starting from the built-in save gives a test a complete document, so it has to name just the
  // members it is about.
  json::value user = *eng::json::parse(UserController::ReadDefaultSaveFile("DefaultSaveData/Save"));
  // The phase is set before the extra members are merged, so a test can still override it, as
  // TutorialOrFade does with {"tPhase": 3}.
  user.as_object()["tPhase"] = -1;
  // Members are replaced whole, not merged level by level: {"stock": {"2": 4}} leaves a stock
  // holding item 2 alone. Text that does not parse changes nothing.
  if (auto extra = eng::json::parse(membersJson))
    for (auto& [k, v] : extra->as_object()) user.as_object()[k] = v;
  return eng::json::serialize(user);
}

using LoadTest = SaveTest;

// With nothing stored, the load must fill in the documents itself and must still end with saving
// on.
TEST_F(LoadTest, EmptyStoreGivesTheThreeDefaults) {
  UserController* uc = LoadIsland("81");
  ASSERT_TRUE(uc);
  EXPECT_EQ(Stored("User"), Default("DefaultSaveData/Save"));
  EXPECT_EQ(Stored("AllWorlds"), Default("DefaultSaveData/AllWorldSave"));
  // The current island's document is rewritten at the end of the load, from the default.
  EXPECT_EQ(Stored("UserCurrendWorld"), Default("DefaultSaveData/WorldSave"));
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  EXPECT_FALSE(eng::Prefs::HasKey("CurrentSceneChanges"));

  EXPECT_FALSE(uc->DontSave);
  EXPECT_EQ(uc->userLevel, 1);
  EXPECT_EQ(uc->tutorialPhase, -1) << "these tests' built-in player is past the tutorial";
  // Level 1 runs from 0 to 10 experience, the same pair LevelFiguresAndLevelUp expects in its
  // first row.
  EXPECT_EQ(uc->needExp, 10);
  EXPECT_EQ(uc->prevNeedExp, 0);
  EXPECT_EQ(uc->loadedLevelName, "81");
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), 1000);
  EXPECT_EQ(uc->openZones, std::vector<int>{81});
  EXPECT_EQ(uc->Islands.size(), 1u);
}

// The game's own new player: the tutorial at its first phase, on the tutorial's island, whose next
// unit bought is the field the first quest after the tutorial leads to.
TEST_F(LoadTest, ANewPlayerStartsInTheTutorialOnItsOwnIsland) {
  // The fixture's built-in player is past the tutorial, so the files under the assets root must
  // take the place of its texts before the load reads them.
  for (const char* name : {"DefaultSaveData/Save", "DefaultSaveData/WorldSave"}) {
    std::ifstream in(AssetsRoot() / (std::string(name) + ".json"));
    // Stop here if the file cannot be opened: reading a failed stream would register an empty
    // text, and the load would fail later for a less obvious reason.
    ASSERT_TRUE(in) << name;
    eng::Resources::AddText(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  UserController* uc = LoadIsland("81");
  ASSERT_TRUE(uc);
  EXPECT_EQ(uc->tutorialPhase, 1);
  const json::value world = *eng::json::parse(eng::Prefs::GetString("UserCurrendWorld"));
  EXPECT_EQ(eng::json::getString(world.at("81"), "islandMap"), "StartIslandTutorial") << "the tutorial's grown island";
  EXPECT_EQ(uc->id, 2200) << "the field bought in the tutorial takes id 2201";
  const json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
  EXPECT_TRUE(user.at("quests").as_object().empty()) << "the tutorial opens its own quests";
  EXPECT_EQ(user.at("trades2"), (json::object{{"101", 0}})) << "the order the tutorial's harvest fills";
}

// Separates what the load repairs from what it refuses. A negative energy becomes 0 and saving
// stays on; an entry of the wrong kind turns saving off, so that the stored document is not
// overwritten with a partial stock.
TEST_F(LoadTest, StockMembers) {
  struct Case {
    const char* name;
    const char* members;
    bool dontSave;
    int energy;
  };
  // A bad entry does not discard the good ones: {"2": 5, "3": "lots"} still loads 5 energy, with
  // DontSave set. A count of the wrong kind is not converted: "12" as text and 1.5 both load as 0.
  const Case cases[] = {
      {"energy below zero loads as zero", R"({"stock": {"2": -5, "3": 7}})", false, 0},
      {"a count written as text", R"({"stock": {"3": 7, "2": "12"}})", true, 0},
      {"a count that is a fraction", R"({"stock": {"2": 1.5}})", true, 0},
      {"a count that is no number", R"({"stock": {"2": 5, "3": "lots"}})", true, 5},
      {"an item id that is no number", R"({"stock": {"coins": 5}})", true, 0},
      {"a stock that is no object", R"({"stock": [1, 2]})", true, 0},
      {"a broken shop", R"({"stock": {"2": 3}, "shop": {"x": 1}})", true, 3},
  };
  // The cases share one store. Each replaces the player document and loads the scene again, which
  // gives a fresh controller, so DontSave does not carry over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("User", userWith(c.members));
    UserController* uc = LoadIsland("81");
    EXPECT_EQ(uc->DontSave, c.dontSave);
    EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::FANTASY), c.energy);
    // SaveUserData reports by its result whether it saved, so it must be the exact opposite of
    // DontSave.
    EXPECT_EQ(uc->SaveUserData(), !c.dontSave);
  }
}

TEST_F(LoadTest, ANegativeSavedCurrencyLoadsAsZeroAndIsNamed) {
  struct Case {
    const char* members;
    int item;
    const char* logged;  // null: nothing logged
    int loaded;
  };
  // Items 3, 4 and 5 are currencies, and a negative count of one is logged; item 100 is not, and
  // its negative count is dropped in silence. -2147483648 is the lowest 32-bit int, which has no
  // positive counterpart, so the load must handle it without flipping its sign.
  const Case cases[] = {
      {R"({"stock": {"3": -7, "5": 4}})", 3, "the saved count of item 3 is -7; it loads as 0", 0},
      {R"({"stock": {"4": -1}})", 4, "the saved count of item 4 is -1; it loads as 0", 0},
      {R"({"stock": {"5": -2147483648}})", 5, "the saved count of item 5 is -2147483648; it loads as 0", 0},
      {R"({"stock": {"3": 0, "5": 4}})", 5, nullptr, 4},
      // Other items load only when above 0, as they always have.
      {R"({"stock": {"100": -3}})", 100, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    // The log keeps growing over the cases, so the count before the load is subtracted to leave
    // this load's lines: one for -7, none for item 100.
    const std::size_t before = LoggedCount("the saved count of item");
    Store("User", userWith(c.members));
    UserController* uc = LoadIsland("81");
    EXPECT_FALSE(uc->DontSave);
    EXPECT_EQ(Stock::instance()->GetMaterialCount(c.item), c.loaded);
    if (c.logged) EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(LoggedCount("the saved count of item") - before, c.logged ? 1u : 0u);
    ASSERT_TRUE(uc->SaveUserData());
    const json::value user = Stored("User");  // path() points into it
    const json::value* saved = eng::json::path(user, {"stock", std::to_string(c.item)});
    // A count of 0 may be saved as 0 or left out of the stock; both satisfy this check.
    EXPECT_EQ(saved ? eng::json::asInt(*saved) : 0, c.loaded);
  }
}

TEST_F(LoadTest, BrokenStockStopsSavingUntilTheNextIslandScene) {
  // The level is valid here, so the change to 3 below would show in the stored text if anything
  // were written.
  const std::string broken = userWith(R"({"stock": {"2": "x"}, "levels": 2})");
  Store("User", broken);
  UserController* uc = LoadIsland("81");
  ASSERT_TRUE(uc->DontSave);
  EXPECT_TRUE(Logged("the saved stock cannot be loaded"));
  uc->userLevel = 3;
  // Pausing is tried as another way to reach a save. The stored text must stay as it was,
  // character for character, so that the broken count can still be recovered.
  uc->OnApplicationPause(true);
  EXPECT_EQ(eng::Prefs::GetString("User"), broken);

  // DontSave belongs to one load: once the stored document is sound, the next scene's controller
  // loads it and saves again.
  Store("User", userWith(R"({"stock": {"2": 4}, "levels": 2})"));
  uc = LoadIsland("81");
  EXPECT_FALSE(uc->DontSave);
  uc->userLevel = 3;
  EXPECT_TRUE(uc->SaveUserData());
  EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 3);
}

TEST_F(LoadTest, BrokenDocumentIsKeptAndSavingIsOff) {
  for (const char* key : {"User", "UserCurrendWorld", "AllWorlds", "CurrentSceneChanges"}) {
    SCOPED_TRACE(key);
    // Clearing the store first leaves one broken document at a time, so each key is shown to be
    // enough to turn saving off.
    eng::Prefs::DeleteAll();
    // The sound player document goes in first; when the key is "User", the next line overwrites
    // it.
    Store("User", userWith("{}"));
    Store(key, "{\"not\": json");
    UserController* uc = LoadIsland("81");
    EXPECT_TRUE(uc->DontSave);
    EXPECT_FALSE(uc->SaveUserData());
    // Committing before the comparison also catches an overwrite that the load itself left waiting
    // in the store.
    eng::Prefs::Save();
    EXPECT_EQ(eng::Prefs::GetString(key), "{\"not\": json");
  }
}

TEST_F(LoadTest, BrokenUnitsAndChangesAreKeptAndSavingIsOff) {
  struct Case {
    const char* key;
    const char* text;
    const char* logged;
  };
  // These texts are valid JSON with the wrong shape further in. One bad record is enough: in the
  // second case unit 1 is sound and unit 2 is "x", yet the whole world document counts as broken.
  const Case cases[] = {
      {"UserCurrendWorld", R"({"81":{"units":[1,2]}})", "has \"units\" that is not an object"},
      {"UserCurrendWorld", R"({"81":{"units":{"1":{"id":1,"sid":"101"},"2":"x"}}})", "unit record 2 of world 81"},
      {"CurrentSceneChanges", R"({"5":{"id":5,"sid":"101"},"6":7})", "\"CurrentSceneChanges\" entry 6"},
      // A world entry that is no document once gave the built-in island, saved over the stored one.
      {"UserCurrendWorld", R"({"81":5})", "the stored world 81 is 5, not a world document"},
      {"UserCurrendWorld", R"({"81":"x"})", "the stored world 81 is \"x\", not a world document"},
      {"AllWorlds", R"({"worlds":"x"})", "\"AllWorlds\" holds \"worlds\" that is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::Prefs::DeleteAll();
    Store("User", userWith("{}"));
    Store(c.key, c.text);
    UserController* uc = LoadIsland("81");
    EXPECT_TRUE(uc->DontSave);
    // Two messages are expected: one that names the bad part, and one that tells that saving is
    // off.
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_TRUE(Logged("saving is off"));
    EXPECT_FALSE(uc->SaveUserData());
    eng::Prefs::Save();
    EXPECT_EQ(eng::Prefs::GetString(c.key), c.text);
  }
}

// Prefs values have a type. If a number under a document's key were taken for an absent document,
// the load would write the default over it, as it does for the empty store.
TEST_F(LoadTest, DocumentRowThatIsNotTextIsBrokenNotMissing) {
  for (const char* key : {"User", "UserCurrendWorld", "AllWorlds"}) {
    for (bool asFloat : {false, true}) {
      SCOPED_TRACE(std::string(key) + (asFloat ? " as a float" : " as an integer"));
      eng::Prefs::DeleteAll();
      Store("User", userWith("{}"));
      if (asFloat)
        eng::Prefs::SetFloat(key, 2.5f);
      else
        eng::Prefs::SetInt(key, 7);
      eng::Prefs::Save();
      UserController* uc = LoadIsland("81");
      EXPECT_TRUE(uc->DontSave);
      EXPECT_FALSE(uc->SaveUserData());
      eng::Prefs::Save();
      // The type is checked as well as the value, since a rewrite as text is the loss to guard
      // against.
      EXPECT_EQ(eng::Prefs::TypeOf(key), asFloat ? eng::StoredType::Float : eng::StoredType::Integer);
      // 2.5 has an exact float form, so comparing for equality after the round trip is sound.
      if (asFloat)
        EXPECT_EQ(eng::Prefs::GetFloat(key), 2.5f);
      else
        EXPECT_EQ(eng::Prefs::GetInt(key), 7);
    }
  }
}

TEST_F(LoadTest, NewSaleIsRepairedAndCopiedToTheStore) {
  struct Case {
    const char* name;
    std::string userText;
    const char* stored;
  };
  std::string withoutValue = userWith("{}");
  // Cuts the 12 characters found down to the name and its colon. The result is not valid JSON, so
  // the load must mend the text before it can parse it. If the pattern were not in the text, find
  // would return npos and replace would throw.
  withoutValue.replace(withoutValue.find("\"newSale\":\"\""), 12, "\"newSale\":");
  // The stored copy is plain text whatever form the member has: a text is copied with its JSON
  // escapes resolved, and an object is serialized without spaces, so {"sid": 7} becomes {"sid":7}.
  const Case cases[] = {
      {"a member without value, as old versions wrote it", withoutValue, ""},
      {"a text holding JSON", userWith(R"({"newSale": "{\"sid\":\"7\",\"time\":5}"})"), R"({"sid":"7","time":5})"},
      {"a plain text", userWith(R"({"newSale": "abc"})"), "abc"},
      {"an object", userWith(R"({"newSale": {"sid": 7}})"), R"({"sid":7})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An older value is planted so that a load which skipped the copy would leave "old" behind and
    // fail.
    eng::Prefs::SetString("newSale", "old");
    Store("User", c.userText);
    UserController* uc = LoadIsland("81");
    EXPECT_FALSE(uc->DontSave);
    EXPECT_EQ(eng::Prefs::GetString("newSale"), c.stored);
  }
}

TEST_F(LoadTest, TheSceneOwnZoneIsAlwaysOpen) {
  struct Case {
    const char* scene;
    const char* zones;
    std::vector<int> open;
  };
  // The scene's zone is appended when it is absent, keeping the saved order: [1, 5] becomes 1, 5,
  // 81. When it is present nothing is added or moved, and a scene whose name is no number, such as
  // Home, adds nothing.
  const Case cases[] = {
      {"81", "[1, 5]", {1, 5, 81}},
      {"81", "[81, 1]", {81, 1}},
      {"Home", "[1]", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Store("User", userWith(std::string(R"({"openZones": )") + c.zones + "}"));
    EXPECT_EQ(LoadIsland(c.scene)->openZones, c.open);
  }
}

TEST_F(LoadTest, LevelFiguresAndLevelUp) {
  struct Case {
    int level;
    int prev;
    int need;
  };
  // Each level starts where the one before it ends: 10, 30, 70. Level 4 has no further threshold,
  // so its need is the largest int, which keeps the next level out of practical reach.
  for (const Case& c : {Case{1, 0, 10}, Case{2, 10, 30}, Case{3, 30, 70}, Case{4, 70, std::numeric_limits<int>::max()}}) {
    SCOPED_TRACE(c.level);
    Store("User", userWith("{\"levels\": " + std::to_string(c.level) + "}"));
    UserController* uc = LoadIsland("81");
    EXPECT_EQ(uc->userLevel, c.level);
    EXPECT_EQ(uc->prevNeedExp, c.prev);
    EXPECT_EQ(uc->needExp, c.need);
  }

  Store("User", userWith(R"({"levels": 1})"));
  UserController* uc = LoadIsland("81");
  int levelEvents = 0, vibrations = 0;
  UserController::OnLevelGet().Add([&] { ++levelEvents; });
  // The setting is turned on and the platform given a null vibration before LevelUp, because the
  // count is read from the local vibrator afterwards.
  VibrateManager::SetVibrationOn(true);
  eng::Platform::Use(std::unique_ptr<eng::platform::Vibration>());
  // Must move the figures from 0 and 10 to 10 and 30, the same pair a load at level 2 gives.
  uc->LevelUp();
  vibrations = eng::Platform::LocalVibrator()->Count();
  EXPECT_EQ(uc->userLevel, 2);
  EXPECT_EQ(uc->prevNeedExp, 10);
  EXPECT_EQ(uc->needExp, 30);
  EXPECT_EQ(levelEvents, 1);
  EXPECT_EQ(vibrations, 1);
}

TEST_F(LoadTest, MissingLevelStopsSaving) {
  json::value user = *eng::json::parse(userWith("{}"));
  // userWith can add or replace members but not remove one, so the level is erased from the parsed
  // document.
  user.as_object().erase("levels");
  Store("User", eng::json::serialize(user));
  UserController* uc = LoadIsland("81");
  EXPECT_TRUE(uc->DontSave);
  EXPECT_TRUE(Logged("loading the level failed"));
}

TEST_F(LoadTest, TreasureIslandKeepsTwoStocks) {
  Store("UserCurrendWorld", R"({"900": {"isTreasureIsland": 1, "zones": {}, "islandStock": {"100": 4},
                                        "units": {}}})");
  struct Case {
    const char* name;
    const char* members;
    int islandCount;
  };
  // Item 100 has up to three counts: 9 in the player's global stock, 4 in the world document and,
  // in the second case, 6 in the player document's islandStock. The last wins over the world's
  // when it is there.
  const Case cases[] = {
      {"the world document's island stock", R"({"stock": {"3": 50, "100": 9}})", 4},
      {"the player's newer island stock", R"({"stock": {"3": 50, "100": 9}, "islandStock": {"100": 6}})", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("User", userWith(c.members));
    UserController* uc = LoadIsland("900");
    EXPECT_EQ(uc->isTreasureIsland, 1);
    Stock* stock = Stock::instance();
    // World state 0 is the global stock. It must keep its 9 while GetMaterialCount answers from
    // the island's stock.
    EXPECT_EQ(stock->GetStockByWorldState(0)[100], 9);
    EXPECT_EQ(stock->GetMaterialCount(100), c.islandCount);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 50);  // currencies are always global

    ASSERT_TRUE(uc->SaveUserData());
    const json::value savedUser = Stored("User");
    const json::object& saved = savedUser.as_object();
    // Guards begin() below, which may not be dereferenced on an empty object.
    ASSERT_FALSE(saved.empty());
    // Boost.JSON objects iterate in insertion order, so this checks that islandStock is written
    // first in the document.
    EXPECT_EQ(saved.begin()->key(), "islandStock");
    EXPECT_EQ(eng::json::serialize(saved.at("islandStock")), "{\"100\":" + std::to_string(c.islandCount) + "}");
  }
}

TEST_F(LoadTest, FriendIslandLeavesThePlayersIslandsAlone) {
  Store("User", userWith(R"({"stock": {"3": 77}})"));
  Store("LastSceneName", "81");
  LoadIsland("81");
  eng::Prefs::Save();
  // Taken after a commit, as the reference for both the visit and the save made during it.
  const std::string world = eng::Prefs::GetString("UserCurrendWorld");

  // The friend state and the friend's world must be in place before the scene loads, since the
  // load takes its units from them.
  SetFriendWorld(true);
  FriendData::instance()->userId = "me";
  FriendData::instance()->SetFriendData(*eng::json::parse(
      R"({"data": {"json": {"worlds": {"82": {"isTreasureIsland": 0, "zones": {},
          "units": {"4": {"sid": "101", "id": 4, "x": 1, "z": 2}}}}}}})"));
  UserController* uc = LoadIsland("82");
  EXPECT_EQ(uc->userID, "me");
  EXPECT_EQ(uc->friendID, "friend-1");
  // Unit 4 exists only in the friend's document, which shows where the island came from.
  EXPECT_TRUE(uc->unitData.ContainsKey("4"));
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), 77);  // the player's own stock
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), world);

  uc->userLevel = 5;
  // A save on a friend's island writes the player's document, here level 5, and leaves the
  // player's island documents untouched.
  ASSERT_TRUE(uc->SaveUserData());
  EXPECT_EQ(eng::json::getInt(Stored("User"), "levels"), 5);
  EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), world);
  EXPECT_FALSE(eng::Prefs::HasKey("CurrentSceneChanges"));
}

TEST_F(LoadTest, TutorialOrFade) {
  Store("User", userWith(R"({"tPhase": 3})"));
  // The scene is set up by hand because the controller needs its tutorial object assigned before
  // it starts.
  eng::SceneManager::Register("81", [](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<App>();
    auto* tutorial = eng::GameObject::Create("Tutorial");
    // Created inactive, so that finding it active at the end proves the load switched it on.
    tutorial->SetActive(false);
    auto* uc = eng::GameObject::Create("UserController")->AddComponent<UserController>();
    uc->tutorialManager = tutorial;
  });
  UserController* uc = LoadIsland("81");
  EXPECT_EQ(uc->tutorialPhase, 3);
  EXPECT_TRUE(uc->tutorialManager->activeSelf());
}

TEST_F(LoadTest, InstanceIsTheLoadedScenesOne) {
  UserController* first = LoadIsland("81");
  // The handle becomes empty when its object is destroyed, which makes it possible to test; the
  // raw pointer must not be used after the second load.
  eng::Handle<UserController> kept(first);
  UserController* second = LoadIsland("82");
  EXPECT_FALSE(kept);
  EXPECT_EQ(UserController::instance(), second);
  EXPECT_EQ(second->SceneName(), "82");
}

}  // namespace
}  // namespace sky::test
