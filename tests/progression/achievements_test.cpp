// The achievements: which reports count for which achievement, the recount of complete stages that
// the HUD counter shows, the saved progress, and the reports to the games service.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/json.h"
#include "engine/platform/games_service.h"
#include "engine/platform/platform.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "progression/achivement_manager.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Achievement 1 counts grain (10 and 11; its later missions name 12, which does not count); 2 and 3
// share the planting report; 4 lists hay twice; 5 is marked for the games service at stage 2.
constexpr const char* kAch = R"({
  "1": {"missions": [{"need": "10", "target": ["10", "11"]}, {"need": "30", "target": ["12"]},
                     {"need": "60", "target": ["12"]}], "level": ""},
  "2": {"missions": [{"need": "1", "target": []}, {"need": "2"}, {"need": "3"}], "level": ""},
  "3": {"missions": [{"need": "1", "target": []}, {"need": "2"}, {"need": "3"}], "level": ""},
  "4": {"missions": [{"need": "4", "target": ["13", "13"]}, {"need": "8"}, {"need": "16"}], "level": ""},
  "5": {"missions": [{"need": "1", "target": ["20"]}, {"need": "5"}, {"need": "9"}], "level": "2",
        "google": "CgkI_five"}
})";
constexpr const char* kIndex = R"({
  "stock": {"add": [1, 4, 5, 77]},
  "field": {"crafting": [2, 3]}
})";

class Achievements : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Line breaks inside the index are dropped before it is read.
    eng::Resources::AddText(AchivementManager::kIndexResource, kIndex);
    Load(nullptr);
  }
  void Load(const json::value* saved) {
    config = json::parse(kAch);
    ach()->LoadAchivements(&config, saved);
  }
  static AchivementManager* ach() { return AchivementManager::instance(); }
  static AchivementItemData Progress(int id) {
    const AchivementItemData* p = ach()->Find(id);
    return p ? *p : AchivementItemData{-1, -1};
  }
  json::value config;
};

TEST_F(Achievements, ReportsCountForTheAchievementsTheyTarget) {
  struct Case {
    const char* name;
    const char* controller;
    const char* event;
    int sid, count;
    std::map<int, int> counts;  // achievement -> its count after the report
  };
  const Case cases[] = {
      {"item 0 advances only the first listed achievement", "field", "crafting", 0, 1, {{2, 1}, {3, 0}}},
      {"both items of the first mission count", "stock", "add", 11, 3, {{1, 3}}},
      {"an item only a later mission names adds nothing", "stock", "add", 12, 5, {{1, 0}}},
      {"a target listed twice counts twice", "stock", "add", 13, 1, {{4, 2}}},
      {"an event the index lacks is ignored", "stock", "sell", 10, 9, {{1, 0}, {4, 0}}},
      {"a controller the index lacks is ignored", "trades", "add", 10, 9, {{1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(nullptr);
    ach()->CheckAction(c.controller, c.event, c.sid, c.count);
    for (const auto& [id, count] : c.counts) EXPECT_EQ(Progress(id).count, count) << "achievement " << id;
  }
}

TEST_F(Achievements, TheRecountCountsEveryCompleteStageAndTheHudCounterOnlyWhenOneIs) {
  eng::Prefs::SetInt(AchivementManager::kCountKey, 7);
  ach()->CheckAction("stock", "add", 10, 5);  // below the first need: nothing complete
  EXPECT_EQ(eng::Prefs::GetInt(AchivementManager::kCountKey), 7) << "left as it was";

  ach()->CheckAction("stock", "add", 10, 30);  // 35 passes the needs 10 and 30 at once
  EXPECT_EQ(ach()->complAchCount, 2);
  EXPECT_EQ(eng::Prefs::GetInt(AchivementManager::kCountKey), 2);

  // Once all three stages are collected the count still grows, and completes nothing more.
  ach()->Find(1)->stage = 3;
  ach()->CheckAction("stock", "add", 11, 100);
  EXPECT_EQ(Progress(1).count, 135);
  EXPECT_EQ(ach()->complAchCount, 0);
  EXPECT_EQ(eng::Prefs::GetInt(AchivementManager::kCountKey), 2);
}

TEST_F(Achievements, TheSavedProgressFollowsTheConfiguration) {
  const json::value saved = json::parse(R"({"1": {"stage": 1, "count": 12}, "99": {"stage": 2, "count": 5}})");
  EXPECT_FALSE(AchivementManager().achivementsSaveData()) << "before a load the save keeps what it read";
  Load(&saved);
  EXPECT_EQ(Progress(1).stage, 1);
  EXPECT_EQ(Progress(1).count, 12);
  EXPECT_EQ(Progress(2).stage, 0) << "an achievement the save lacks starts at 0/0";
  EXPECT_EQ(Progress(2).count, 0);
  EXPECT_EQ(ach()->Find(99), nullptr);
  const auto out = ach()->achivementsSaveData();
  ASSERT_TRUE(out && out->is_object());
  EXPECT_FALSE(out->as_object().contains("99")) << "an id the configuration lacks is dropped";
  EXPECT_EQ(out->as_object().size(), 5u);
  EXPECT_EQ(*eng::json::path(*out, {"1", "count"}), json::value(12));
  // Configuration order.
  std::vector<int> ids;
  for (const auto& [id, p] : ach()->achivements) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Achievements, TheMarkedStageIsReportedToTheGamesServiceUntilItShowsUnlocked) {
  eng::platform::LocalGamesService* games = eng::Platform::LocalGames();
  ASSERT_NE(games, nullptr);
  games->SetSignedIn(true);
  games->AddAchievement("CgkI_five");
  struct Case {
    const char* name;
    int optIn, count;
    std::size_t reports;
  };
  const Case cases[] = {
      {"without the player's choice nothing is sent", 0, 5, 0},
      {"the first stage alone is not the marked one", 1, 1, 0},
      {"the second stage complete is reported", 1, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(nullptr);
    games->ClearCalls();
    eng::Prefs::SetInt(AchivementManager::kGamesKey, c.optIn);
    ach()->CheckAction("stock", "add", 20, c.count);
    EXPECT_EQ(games->Count("ReportProgress"), c.reports);
  }
  // Reported at 100 percent, the service unlocks it; later recounts leave it alone.
  ASSERT_TRUE(games->GetAchievement("CgkI_five")->unlocked);
  games->ClearCalls();
  ach()->CheckAction("stock", "add", 20, 1);
  EXPECT_EQ(games->Count("ReportProgress"), 0u);
}

TEST_F(Achievements, AMarkedStageIsReportedAtEveryRecountWhileTheServiceLacksIt) {
  eng::platform::LocalGamesService* games = eng::Platform::LocalGames();
  games->SetSignedIn(false);  // reports are not taken
  games->AddAchievement("CgkI_five");
  eng::Prefs::SetInt(AchivementManager::kGamesKey, 1);
  ach()->CheckAction("stock", "add", 20, 5);
  ach()->CheckAction("stock", "add", 20, 1);
  EXPECT_EQ(games->Count("ReportProgress"), 2u);
}

}  // namespace
}  // namespace sky::test
