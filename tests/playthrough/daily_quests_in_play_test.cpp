// The daily quests as a player meets them, through the pointer stream: the herald beside the prince
// wears the scroll mark and opens the daily window; sowing finishes the stage's last mission, the
// reward window pays the stage's royal coins and the window moves on to stage 2; the last stage
// takes the mark away and leaves the day-done view, which a restart keeps until a new day starts.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "quests/daily_quest_manager.h"
#include "quests/daily_quest_window.h"
#include "quests/daily_sender.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

class DailyQuestsInPlay : public PlaythroughTest {
 protected:
  DailyQuestsInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "daily_quests_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static DailySender* Sender() {
    const auto found = All<DailySender>();
    return found.empty() ? nullptr : found.front();
  }
  static DailyQuestWindow* Window() { return DailyQuestWindow::instance(); }
  // A tap on the herald where he shows; while a house stands in front of him the player waits for
  // his next stroll. True once the window shows.
  bool OpenBySender() {
    for (int attempt = 0; attempt < 15; ++attempt) {
      DailySender* sender = Sender();
      if (!sender) return false;
      BringIntoView(sender);
      Tap(VisiblePointOf(sender));
      if (RunUntil([] { return Window() && Window()->isShown(); }, 1)) return true;
      RunSeconds(3);
    }
    Shot("the_herald_did_not_answer");
    for (const auto& w : WindowManager::instance()->openWindows)
      if (w) ADD_FAILURE() << "open: " << w->name();
    return false;
  }
  static void CloseByOk() {
    Tap(ScreenOfWidget(Window()->closeButton));
    RunFrames(5);
  }
  static std::vector<std::string> RowTexts() {
    std::vector<std::string> out;
    for (eng::GameObject* go : Window()->dataToClear)
      if (auto* row = go->GetComponent<DailyQuestItem>()) out.push_back(row->qId + " " + row->itemNeedHave->text());
    return out;
  }
  static int ShownStage() {
    const auto& arrows = Window()->stageArrows;
    for (std::size_t i = 0; i < arrows.size(); ++i)
      if (arrows[i]->activeSelf()) return int(i) + 1;
    return 0;
  }
  static std::vector<FieldTile*> FreeFields() {
    std::vector<FieldTile*> out;
    for (FieldTile* f : All<FieldTile>())
      if (f->replace()->blockState == IReplace::BlockState::FREE && !f->growing() && !f->ripe()) out.push_back(f);
    std::sort(out.begin(), out.end(), [](FieldTile* a, FieldTile* b) { return a->replace()->id < b->replace()->id; });
    return out;
  }
  // Sows wheat on the first N free fields as a player does.
  static bool Sow(std::size_t n) {
    std::vector<FieldTile*> fields = FreeFields();
    if (fields.size() < n) return false;
    fields.resize(n);
    BringIntoView(fields[0]);
    Tap(ScreenOfUnit(fields[0]));
    RunSeconds(1);
    auto* planting = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
    if (!planting || !planting->gameObject()->activeSelf() || planting->prodItems.empty()) return false;
    DragSeedOver(planting->prodItems.front().get(), fields);
    RunSeconds(1);
    return true;
  }
  // The queued rewards (a quest's and the stage's) show one after another: each is taken.
  static void TakeEveryReward() {
    for (int i = 0; i < 6; ++i) {
      if (!RunUntil([] { return WindowManager::instance()->questRewardWindow()->isShown(); }, 3)) break;
      TakeReward();
      RunSeconds(0.5);
      while (TakeLevelUp()) RunSeconds(0.5);
    }
  }
};

TEST_F(DailyQuestsInPlay, TheHeraldOpensTheDayItsStagesPayAndTheDayEndsUntilItsCheckpoint) {
  // The stored day: stage 1 with two of its missions done and the sowing two fields short.
  ASSERT_TRUE(StartGame([] {
    eng::Prefs::SetInt(DailyQuestManager::kStageKey, 1);
    eng::Prefs::SetString(DailyQuestManager::kQuestsKey, R"({"4":28,"1":30,"3":10})");
  })) << "stuck in " << eng::SceneManager::ActiveSceneName();
  DailyQuestManager* daily = DailyQuestManager::instance();
  ASSERT_EQ(daily->stage, 1);
  DailySender* sender = Sender();
  ASSERT_NE(sender, nullptr) << "the herald stands beside the prince";
  ASSERT_TRUE(sender->material) << "with the scroll mark";
  Shot("daily_sender_with_mark");

  // ---- the window of stage 1 ----
  ASSERT_TRUE(OpenBySender());
  EXPECT_EQ(ShownStage(), 1);
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"4 28/30", "1 30/30", "3 10/10"}));
  EXPECT_EQ(Window()->time->text().size(), 8u) << Window()->time->text();
  Picture("stage_1");
  Shot("daily_window_stage_1");
  CloseByOk();
  EXPECT_FALSE(Window()->isShown());

  // ---- two fields sown: the stage is done ----
  const int royal = Held(Stock::KINGCOINS);
  ASSERT_TRUE(Sow(2));
  EXPECT_EQ(daily->stage, 2) << "the sowing finished the stage";
  EXPECT_EQ(daily->dailyQuests.size(), 3u) << "and stage 2 is drawn";
  EXPECT_EQ(Held(Stock::KINGCOINS), royal) << "the stage's bonus waits for the reward window";
  TakeEveryReward();
  EXPECT_EQ(Held(Stock::KINGCOINS), royal + 3) << "paid when the window closed";
  ASSERT_TRUE(OpenBySender());
  EXPECT_EQ(ShownStage(), 2);
  CloseByOk();

  // ---- the last stage, one field short: the day ends and the mark goes ----
  daily->stage = 3;
  daily->dailyQuests = {{"4", 29}, {"1", 30}, {"3", 10}};
  ASSERT_TRUE(Sow(1));
  EXPECT_EQ(daily->stage, 4);
  EXPECT_FALSE(sender->material) << "the mark went with the day's end";
  TakeEveryReward();
  EXPECT_EQ(Held(Stock::KINGCOINS), royal + 3 + 6);
  ASSERT_TRUE(OpenBySender()) << "the herald still opens the window";
  EXPECT_TRUE(Window()->empty->activeSelf());
  EXPECT_FALSE(Window()->full->activeSelf());
  Picture("day_done");
  Shot("daily_window_day_done");
  CloseByOk();

  // ---- a restart keeps the finished day ----
  ASSERT_TRUE(RestartGame());
  daily = DailyQuestManager::instance();
  EXPECT_EQ(daily->stage, 4);
  ASSERT_NE(Sender(), nullptr);
  EXPECT_FALSE(Sender()->material) << "no mark on a finished day";
  ASSERT_TRUE(OpenBySender());
  EXPECT_TRUE(Window()->empty->activeSelf());
  CloseByOk();

  // ---- a passed checkpoint starts a new day at stage 1 ----
  ASSERT_TRUE(RestartGame([] { eng::Prefs::SetInt(DailyQuestManager::kCheckpointKey, 1000); }));
  daily = DailyQuestManager::instance();
  EXPECT_EQ(daily->stage, 1);
  EXPECT_EQ(daily->dailyQuests.size(), 3u);
  ASSERT_NE(Sender(), nullptr);
  EXPECT_TRUE(Sender()->material) << "the mark is back";
}

}  // namespace
}  // namespace sky::test
