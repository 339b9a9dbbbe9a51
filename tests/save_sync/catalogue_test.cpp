// The typed catalogue of stored keys.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene.h"
#include "engine/store.h"
#include "save/prefs_manager.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using namespace SaveManagerNamespace;

class CatalogueTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::Use(nullptr);
  }
};

TEST_F(CatalogueTest, SyncListIsTheFifteenSynchronisedKeysInOrder) {
  std::vector<std::string> names;
  for (PrefsTypes t : PrefsData::GetSyncList()) names.emplace_back(ToString(t));
  EXPECT_EQ(names, (std::vector<std::string>{"GetAchivementsCount", "TimeCheckpoint", "DayNumber", "CurrentLanguage",
                                             "DailyQuestStage", "MadeGuestActions", "GuestTimeCheckpoint",
                                             "WorkersHireData", "NewUpdateQ", "vip", "ClickRateButton", "friends",
                                             "PlaySoundEfx", "PlaySoundMusic", "DailyTimeCheckpoint"}));
  // The number of fields has to match kPrefsTypesCount, so a type added on one side alone fails
  // here.
  EXPECT_EQ(PrefsData::GetAllFields().size(), static_cast<std::size_t>(kPrefsTypesCount));
  EXPECT_EQ(PrefsData::Vip.Type, PrefsTypes::vip);
  // Each line of the text form ends with a line break, the last one too.
  EXPECT_EQ(PrefsData::DayNumber.ToString(), "NeedSync:True\nType:DayNumber\nReturnType:Int\n");
}

TEST_F(CatalogueTest, WritesAndReadsByKind) {
  struct Case {
    PrefsTypes type;
    PrefsValue written;
    bool check;
    PrefsValue read;
  };
  // With the check, the text "12" for a number key is turned into 12 before it is stored.
  const std::vector<Case> cases = {
      {PrefsTypes::DayNumber, std::string("12"), true, 12},
      {PrefsTypes::OpenCount, 3, false, 3},
      {PrefsTypes::User, std::string("{\"a\":1}"), false, std::string("{\"a\":1}")},
      {PrefsTypes::LastSceneName, 81, false, std::string("81")},  // a text key takes the text form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.type));
    if (c.check)
      PrefsManager::SetObjWithCheckDataType(c.type, c.written);
    else
      PrefsManager::SetObj(c.type, c.written);
    EXPECT_EQ(PrefsManager::GetObj(c.type), c.read);
  }
  // Without the check the same text is refused with an exception instead of being converted.
  EXPECT_THROW(PrefsManager::SetObj(PrefsTypes::DayNumber, std::string("12")), std::invalid_argument);
  // With the check, a text that is no number is dropped without an exception, and the key isn't
  // created.
  PrefsManager::SetObjWithCheckDataType(PrefsTypes::TimeCheckpoint, std::string("soon"));
  EXPECT_FALSE(eng::Prefs::HasKey("TimeCheckpoint"));
  // Keys that were not written read as the empty value of their kind: 0 for a number, "" for a
  // text.
  EXPECT_EQ(PrefsManager::GetObj(PrefsTypes::SessionEnd), PrefsValue(0));
  EXPECT_EQ(PrefsManager::GetObj(PrefsTypes::PushData), PrefsValue(std::string()));
}

TEST_F(CatalogueTest, SceneNameIsStoredUnderTheSceneName) {
  eng::SceneManager::Register("85", [](eng::Scene&) {});
  // Scene 85 is made active so that the empty name further down has something to fall back on.
  eng::SceneManager::LoadScene("85");
  RunFrames(1);
  // For SceneName the name passed in is itself the key, so "home" goes under "81" although 85 is
  // active.
  PrefsManager::SetObjLoadFromSave(PrefsTypes::SceneName, "81", std::string("home"));
  EXPECT_EQ(eng::Prefs::GetString("81"), "home");
  // An empty name stands for the active scene. GetObj reads under that name too, so it returns
  // "here" and not "home".
  PrefsManager::SetObjLoadFromSave(PrefsTypes::SceneName, "", std::string("here"));
  EXPECT_EQ(eng::Prefs::GetString("85"), "here");
  EXPECT_EQ(PrefsManager::GetObj(PrefsTypes::SceneName), PrefsValue(std::string("here")));
}

}  // namespace
}  // namespace sky::test
