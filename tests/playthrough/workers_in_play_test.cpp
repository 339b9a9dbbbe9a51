// The workers of a new player's home island, played through the pointer stream: the top panel
// counts them, a construction holds the workers it takes at its site until it is built, a job on
// a stump survives a restart of the game with its time left, its result bubble shows over the
// strolling worker and a tap on the worker collects the goods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/random.h"
#include "engine/anim/animator.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/resource.h"
#include "units/unit.h"
#include "workers/factory.h"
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

  // A job of two takes on a stump (60 s a take), as the job window starts it: the worker is busy.
  WorkerUnit* worker = All<WorkerUnit>().front();
  const int id = worker->replace()->id;
  Resource* stump = nullptr;
  for (Resource* r : All<Resource>())
    if (r->sid == "600" && !stump) stump = r;
  ASSERT_TRUE(stump);
  const int stumpId = stump->replace()->id;
  worker->Go(stumpId, Unit::Now() + 120, "600");
  EXPECT_EQ(worker->capacity, 2);
  EXPECT_TRUE(stump->IsBlocked()) << "held by its worker";
  RunSeconds(1);
  EXPECT_EQ(Counter(), "1/3");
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
  EXPECT_EQ(Counter(), "1/3") << "still busy after the restart";
  for (Resource* r : All<Resource>())
    if (r->replace()->id == stumpId) EXPECT_TRUE(r->IsBlocked()) << "the stump is held again";

  // Its time passes: the bubble hangs over the worker while it strolls on.
  ASSERT_TRUE(RunUntil([&] { return worker->needCollect; }, 120));
  ASSERT_TRUE(worker->childMaterial);
  ASSERT_TRUE(RunUntil([&] { return !worker->GetComponent<Walk>()->walk; }, 30));
  ASSERT_TRUE(BringIntoView(worker));
  ASSERT_TRUE(RunUntil([&] { return worker->GetComponent<Walk>()->walk; }, 30));
  RunFrames(20);
  // The strolls and the scenery's light are drawn from the game's random source while the local
  // server answers in real time, so this frame is not the same every run: the bubble's place is
  // checked instead of a stored picture (the picture is kept to be looked at).
  Picture("worker_with_bubble");
  ASSERT_TRUE(worker->childMaterial->gameObject()->activeInHierarchy()) << "the bubble shows";
  const eng::Vec2 bubble = ScreenOf(worker->childMaterial->gameObject()->position()), body = ScreenOfUnit(worker);
  EXPECT_LT(bubble.y, body.y) << "it hangs over the worker";
  EXPECT_NEAR(bubble.x, body.x, 60) << "and moves with it";

  // The player taps the worker when it stands.
  ASSERT_TRUE(RunUntil([&] { return !worker->GetComponent<Walk>()->walk; }, 30));
  ASSERT_TRUE(BringIntoView(worker));
  const int wood = Held(50);
  Tap(ScreenOfUnit(worker));
  RunSeconds(1);
  EXPECT_FALSE(worker->needCollect);
  EXPECT_GE(Held(50), wood + 6) << "two takes of three pieces, and the rolls";
  EXPECT_EQ(StoredCount(SavedUser(), 50), Held(50));
  EXPECT_EQ(Counter(), "0/3") << "free again";
  for (Resource* r : All<Resource>())
    if (r->replace()->id == stumpId) {
      EXPECT_FALSE(r->IsBlocked());
      EXPECT_EQ(r->capacity, 1) << "two of its three takes are gone";
    }
  Picture("worker_collected");
}

TEST_F(WorkersInPlay, AConstructionHoldsTheWorkersItTakesAtItsSiteUntilItIsBuilt) {
  Rng().seed(180);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  // The shipped den takes one worker for its first level and more only once it has made more;
  // here its first level takes two of the three a new player has.
  App::GetJsonData("storage")->at("180").at("devel").at("obj").at("1").as_object()["164"] = 2;
  ASSERT_EQ(All<Factory>().size(), 1u);
  Factory* den = All<Factory>().front();
  ASSERT_EQ(All<WorkerUnit>().size(), 3u);
  RunSeconds(1);
  EXPECT_EQ(Counter(), "0/3");
  Stock::instance()->Add(Stock::COINS, 1000, false);

  ASSERT_TRUE(BringIntoView(den));
  Tap(ScreenOfUnit(den));
  RunSeconds(1.5);
  auto* window = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(window && window->isShown()) << "a tap on the unbuilt den opens its construction window";
  Tap(ScreenOfWidget(window->upgradeButton.get()));
  RunSeconds(1);
  ASSERT_TRUE(den->cantClick) << "the level is paid and building";
  ASSERT_EQ(den->attachedFurry.size(), 2u) << "two workers work at the den";
  EXPECT_EQ(Counter(), "2/3");
  const eng::Vec2 site = den->replace()->positionInGrid;
  std::vector<WorkerUnit*> builders;
  for (const auto& h : den->attachedFurry) {
    WorkerUnit* w = h.get();
    ASSERT_TRUE(w);
    builders.push_back(w);
    EXPECT_EQ(w->replace()->positionInGrid, w->workPosition) << "it stands on its work cell";
    EXPECT_LE(std::abs(w->workPosition.x - site.x) + std::abs(w->workPosition.y - site.y), 6) << "by the den";
    EXPECT_TRUE(w->animator->GetBool("Work"));
  }
  RunSeconds(30);
  EXPECT_EQ(Counter(), "2/3") << "half the build time later";
  for (WorkerUnit* w : builders) EXPECT_EQ(w->replace()->positionInGrid, w->workPosition) << "they stay at the site";
  ASSERT_TRUE(BringIntoView(den));
  Picture("two_workers_at_the_den");

  // The build time passes: both walk back to the cells they left and the panel counts none busy.
  ASSERT_TRUE(RunUntil([&] { return den->needCollect; }, 60));
  EXPECT_EQ(Counter(), "0/3");
  for (WorkerUnit* w : builders) {
    EXPECT_FALSE(w->animator->GetBool("Work"));
    EXPECT_FALSE(w->replace()->isStatic);
  }
  // A worker taken mid-stroll left from a cell on its way, which can lie by a building's wall:
  // the walk back ends at the nearest cell it can stand on.
  std::vector<float> nearest(builders.size(), 1e9f);
  RunUntil(
      [&] {
        for (std::size_t i = 0; i < builders.size(); ++i) {
          const eng::Vec2 d = builders[i]->replace()->positionInGrid - builders[i]->oldGridPosition;
          nearest[i] = std::min(nearest[i], std::max(std::abs(d.x), std::abs(d.y)));
        }
        return std::all_of(nearest.begin(), nearest.end(), [](float n) { return n == 0; });
      },
      150);
  for (std::size_t i = 0; i < builders.size(); ++i) {
    EXPECT_LE(nearest[i], 2) << "worker " << i << " walks back to the cell it left";
    EXPECT_NE(builders[i]->replace()->positionInGrid, builders[i]->workPosition) << "and leaves the site";
  }
  EXPECT_EQ(All<WorkerUnit>().size(), 3u);
  EXPECT_EQ(Counter(), "0/3");
}

}  // namespace
}  // namespace sky::test
