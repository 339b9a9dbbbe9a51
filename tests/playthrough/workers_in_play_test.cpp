// The workers of a new player's home island, played through the pointer stream: the top panel
// counts them, a job on a stump survives a restart of the game with its time left, its result
// bubble shows over the strolling worker and a tap on the worker collects the goods.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/random.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/top_panel.h"
#include "units/unit.h"
#include "workers/walk.h"
#include "workers/work_cloud.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

class WorkersInPlay : public PlaythroughTest {
 protected:
  WorkersInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const auto file = std::filesystem::path(SKY_BINARY_DIR) / "workers_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static std::string Counter() {
    TopPanel* panel = TopPanel::instance();
    return panel && panel->furryLabel ? panel->furryLabel->text() : std::string("-");
  }
  static WorkerUnit* WorkerWithId(int id) {
    for (WorkerUnit* w : All<WorkerUnit>())
      if (w->replace() && w->replace()->id == id) return w;
    return nullptr;
  }
};

TEST_F(WorkersInPlay, AJobOnAStumpOutlivesARestartAndATapCollectsItsGoods) {
  Rng().seed(164);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_EQ(All<WorkerUnit>().size(), 3u) << "three workers live on a new player's island";
  RunSeconds(1);
  EXPECT_EQ(Counter(), "0/3");

  // A job of two takes on a stump (60 s a take), as the job window will start it.
  WorkerUnit* worker = All<WorkerUnit>().front();
  const int id = worker->replace()->id;
  worker->Go(0, Unit::Now() + 120, "600");
  EXPECT_EQ(worker->capacity, 2);
  const int finish = worker->crafted;
  RunSeconds(30);
  ASSERT_TRUE(RestartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  worker = WorkerWithId(id);
  ASSERT_TRUE(worker) << "the worker is back after the restart";
  EXPECT_EQ(worker->formulaId.at(0), "600");
  EXPECT_EQ(worker->capacity, 2);
  EXPECT_EQ(worker->crafted, finish) << "the job resumes with its finish time";
  EXPECT_NEAR(worker->productTime, finish - Unit::Now(), 1) << "and counts down the time left";
  EXPECT_GT(worker->productTime, 0);
  EXPECT_FALSE(worker->needCollect);
  EXPECT_EQ(All<WorkerUnit>().size(), 3u);
  RunSeconds(1);
  EXPECT_EQ(Counter(), "0/3");

  // Its time passes: the bubble hangs over the worker while it strolls on.
  ASSERT_TRUE(RunUntil([&] { return worker->needCollect; }, 120));
  ASSERT_TRUE(worker->childMaterial);
  ASSERT_TRUE(RunUntil([&] { return !worker->GetComponent<Walk>()->walk; }, 30));
  ASSERT_TRUE(BringIntoView(worker));
  ASSERT_TRUE(RunUntil([&] { return worker->GetComponent<Walk>()->walk; }, 30));
  RunFrames(20);
  Picture("worker_with_bubble");
  ExpectFrameMatchesGolden("worker_with_bubble", 720, 1280);

  // The player taps the worker when it stands.
  ASSERT_TRUE(RunUntil([&] { return !worker->GetComponent<Walk>()->walk; }, 30));
  ASSERT_TRUE(BringIntoView(worker));
  const int wood = Held(50);
  Tap(ScreenOfUnit(worker));
  RunSeconds(1);
  EXPECT_FALSE(worker->needCollect);
  EXPECT_GE(Held(50), wood + 6) << "two takes of three pieces, and the rolls";
  EXPECT_EQ(StoredCount(SavedUser(), 50), Held(50));
  Picture("worker_collected");
}

}  // namespace
}  // namespace sky::test
