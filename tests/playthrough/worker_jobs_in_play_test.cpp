// Worker jobs on the home island, played through the pointer stream: a worker lifted by a finger
// outlines the resource under its feet, dropped on it opens the job window; the job blocks the
// resource, parks the worker beside it under a filling bar, survives a restart, and a tap on the
// waiting worker pays the takes and lowers the resource's kicks.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <string>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/random.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/physics/physics.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "minigames/scene_rocks.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/progress_bar.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/resource.h"
#include "units/resource_highlight.h"
#include "workers/furry_collect.h"
#include "workers/furry_work_window.h"
#include "workers/walk.h"
#include "workers/work_cloud.h"
#include "workers/worker_controller.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr int kEnergy = 2;
constexpr int kStone = 51;

class WorkerJobsInPlay : public PlaythroughTest {
 protected:
  static Resource* Heap() {
    for (Resource* r : All<Resource>())
      if (r->sid == "606") return r;
    return nullptr;
  }
  static Resource* ById(int id) {
    for (Resource* r : All<Resource>())
      if (r->replace() && r->replace()->id == id) return r;
    return nullptr;
  }
  static WorkerUnit* WorkerById(int id) {
    for (WorkerUnit* w : All<WorkerUnit>())
      if (w->replace() && w->replace()->id == id) return w;
    return nullptr;
  }
  static FurryWorkWindow* JobWindow() { return WindowManager::instance()->furryWorkWindow(); }
  static bool Shown(FurryWorkWindow* w) { return w && w->gameObject()->activeSelf(); }
  static std::string Outline(Resource* r) {
    const SpriteRenderer* s = r->sprite();
    return s ? s->material : std::string("-");
  }
  static bool ChooseTipShows() {
    TopPanel* top = TopPanel::instance();
    return top && top->chooseFurryTip && top->chooseFurryTip->activeSelf();
  }
  // A free worker standing still beside R, in view with it.
  static WorkerUnit* WorkerBeside(Resource* r) {
    WorkerUnit* w = WorkerController::Instance()->GetFreeFurry();
    if (!w) return nullptr;
    const Replace* at = r->replace();
    w->GetComponent<Walk>()->StopWalk();
    w->replace()->SetToPosition({at->positionInGrid.x - 2, at->positionInGrid.y + 1}, at->unitIsland.get());
    BringIntoView(r);
    RunFrames(2);
    return w;
  }
  // The finger, held down at FINGER, carries the lifted worker until its feet stand on TARGET, as a
  // player corrects the drag by eye; the finger's last place.
  static eng::Vec2 CarryFeetOnto(FurryCollect* c, eng::Vec2 finger, const Unit* target) {
    for (int i = 0; i < 12 && c->hitResource.CatchedResource() != target; ++i) {
      const eng::Vec2 step = ScreenOfUnit(target) - ScreenOf(c->FootPivot->position());
      const eng::Vec2 to = finger + step * 0.8f;
      DragThrough(finger, {to}, 4);
      finger = to;
      RunSeconds(0.25);
    }
    return finger;
  }
  static bool OverFlickStone(const Unit* u) {
    const eng::Vec2 at = ScreenOfUnit(u);
    for (RockThrow* rock : eng::FindObjectsOfType<RockThrow>()) {
      const eng::Vec2 d = ScreenOf(rock->gameObject()->position()) - at;
      if (std::abs(d.x) < 80 && std::abs(d.y) < 80) return true;
    }
    return false;
  }
  static void TapWidget(eng::GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "none");
    Tap(ScreenOfWidget(go));
    RunSeconds(0.3);
  }
  static void Picture(const std::string& name) {
    const auto file = std::filesystem::path(SKY_BINARY_DIR) / "worker_jobs_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
};

// The job from the drop to the collection, then a second one across a restart.
TEST_F(WorkerJobsInPlay, AWorkerDroppedOnTheStoneHeapWorksBesideItAndATapPaysTheTakes) {
  Rng().seed(606);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  Resource* heap = Heap();
  ASSERT_TRUE(heap) << "the stone heap stands on a new player's island";
  const int heapId = heap->replace()->id;
  EXPECT_EQ(heap->capacity, 12);
  Stock::instance()->Add(kEnergy, 20, false);

  WorkerUnit* worker = WorkerBeside(heap);
  ASSERT_TRUE(worker);
  const int workerId = worker->replace()->id;
  FurryCollect* collect = worker->GetComponent<FurryCollect>();
  ASSERT_TRUE(collect && collect->FootPivot);

  // Press: lifted at once, the open resources outlined and the tip shown.
  const eng::Vec2 press = VisiblePointOf(worker);
  Down(press);
  RunFrames(2);
  EXPECT_TRUE(worker->replace()->IsCatch()) << "lifted without a hold";
  EXPECT_TRUE(collect->isCatch);
  EXPECT_TRUE(ChooseTipShows());
  EXPECT_EQ(Outline(heap), "OutlineGeneral");

  // Over the heap: it alone is outlined; released there, the job window opens for it.
  const eng::Vec2 over = CarryFeetOnto(collect, press, heap);
  EXPECT_EQ(Outline(heap), "OutlineSingle");
  Picture("worker_lifted_over_heap");
  Up(over);
  RunSeconds(0.6);
  EXPECT_FALSE(ChooseTipShows());
  EXPECT_FALSE(worker->replace()->IsCatch());
  FurryWorkWindow* window = JobWindow();
  ASSERT_TRUE(Shown(window)) << "the job window opens";
  EXPECT_EQ(window->resource.get(), heap);

  // +1 and take: two takes of 5 energy each, 60 s a take.
  const int energy = Held(kEnergy);
  TapWidget(window->plusOneButton.get());
  EXPECT_EQ(window->takeCount, 2);
  TapWidget(window->takeButton.get());
  RunSeconds(1);
  EXPECT_FALSE(Shown(window));
  EXPECT_EQ(Held(kEnergy), energy - 10);
  EXPECT_EQ(worker->capacity, 2);
  EXPECT_NEAR(worker->crafted, Unit::Now() + 119, 2);
  EXPECT_EQ(worker->upgrade, heapId);
  EXPECT_TRUE(heap->IsBlocked());
  EXPECT_TRUE(worker->replace()->isStatic) << "parked beside the heap";
  EXPECT_EQ(worker->replace()->positionInGrid.x, heap->replace()->positionInGrid.x + 1);
  EXPECT_EQ(worker->replace()->positionInGrid.y, heap->replace()->positionInGrid.y - 1);
  ASSERT_TRUE(collect->Progress);
  EXPECT_TRUE(collect->Progress->gameObject()->activeSelf()) << "the bar fills";
  RunSeconds(60);
  EXPECT_NEAR(collect->Progress->Progress, 0.5f, 0.05f) << "half way after one take's time";

  // Time up: the bubble, the worker strolls; a tap on it pays two takes of three stones and rolls.
  ASSERT_TRUE(RunUntil([&] { return worker->needCollect; }, 70));
  EXPECT_FALSE(collect->Progress->gameObject()->activeSelf());
  EXPECT_FALSE(worker->replace()->isStatic);
  ASSERT_TRUE(worker->childMaterial) << "its result bubble";
  EXPECT_TRUE(heap->IsBlocked()) << "held until collected";
  // The player taps it once it stands clear of the scenery's flicking stone (which takes a press).
  ASSERT_TRUE(RunUntil([&] { return !worker->GetComponent<Walk>()->walk && !OverFlickStone(worker); }, 120));
  ASSERT_TRUE(BringIntoView(worker));
  const int stone = Held(kStone);
  Tap(VisiblePointOf(worker));
  RunSeconds(1);
  EXPECT_FALSE(worker->needCollect);
  EXPECT_GE(Held(kStone), stone + 6) << "twice the outs, and the rolls";
  EXPECT_FALSE(heap->IsBlocked());
  EXPECT_EQ(heap->capacity, 10) << "two kicks less";
  EXPECT_EQ(StoredCount(SavedUser(), kStone), Held(kStone));
  const json::value world = SavedWorld();
  const json::value* rec = eng::json::path(world, {"81", "units", std::to_string(heapId)});
  ASSERT_TRUE(rec);
  EXPECT_EQ(eng::json::getInt(*rec, "capacity"), 10) << "the save agrees";

  // A second job by a tap on the heap, then a restart mid-job.
  RunSeconds(1);
  ASSERT_TRUE(BringIntoView(heap));
  Tap(VisiblePointOf(heap));
  RunSeconds(0.8);
  window = JobWindow();
  ASSERT_TRUE(Shown(window)) << "a tap on the heap sends a free worker";
  TapWidget(window->takeButton.get());
  RunSeconds(1);
  WorkerUnit* busy = nullptr;
  for (WorkerUnit* w : All<WorkerUnit>())
    if (w->upgrade == heapId && w->crafted > 0) busy = w;
  ASSERT_TRUE(busy);
  const int busyId = busy->replace()->id, finish = busy->crafted;
  RunSeconds(20);
  ASSERT_TRUE(RestartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(0.5);
  busy = WorkerById(busyId);
  heap = ById(heapId);
  ASSERT_TRUE(busy && heap);
  EXPECT_EQ(busy->crafted, finish) << "the job resumes";
  EXPECT_TRUE(heap->IsBlocked()) << "the heap is held again";
  EXPECT_TRUE(busy->replace()->isStatic);
  FurryCollect* again = busy->GetComponent<FurryCollect>();
  ASSERT_TRUE(again && again->Progress);
  EXPECT_TRUE(again->Progress->gameObject()->activeSelf()) << "the bar shows after the load";
  EXPECT_LT(again->Progress->Progress, 0.2f) << "and fills from empty over the time left";
  (void)workerId;
}

// The resource under the lifted worker's feet is outlined alone, the one before goes back to the
// shine of them all; one held, kicked or in a closed zone is never caught; ground opens nothing.
TEST_F(WorkerJobsInPlay, ALiftedWorkerCatchesTheOpenResourceUnderItsFeetAndGroundOpensNothing) {
  Rng().seed(607);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  Resource* heap = Heap();
  ASSERT_TRUE(heap);
  // The heap's neighbours: the nearest open resources and the nearest one in a closed zone.
  auto nearest = [&](bool open, std::vector<Resource*> not_) {
    Resource* best = nullptr;
    float bestD = 1e9f;
    for (Resource* r : All<Resource>()) {
      if (std::find(not_.begin(), not_.end(), r) != not_.end()) continue;
      if (App::instance()->IsResourceOpen(r) != open) continue;
      const eng::Vec2 d = r->replace()->positionInGrid - heap->replace()->positionInGrid;
      if (d.x * d.x + d.y * d.y < bestD) bestD = d.x * d.x + d.y * d.y, best = r;
    }
    return best;
  };
  Resource* second = nearest(true, {heap});
  Resource* third = nearest(true, {heap, second});
  Resource* held = nearest(true, {heap, second, third});
  Resource* kicked = nearest(true, {heap, second, third, held});
  Resource* closed = nearest(false, {});
  ASSERT_TRUE(second && third && held && kicked && closed);
  held->Block(true);
  kicked->IsHandling = true;

  WorkerUnit* worker = WorkerBeside(heap);
  ASSERT_TRUE(worker);
  FurryCollect* collect = worker->GetComponent<FurryCollect>();
  eng::Vec2 finger = VisiblePointOf(worker);
  Down(finger);
  RunSeconds(0.6);
  ASSERT_TRUE(collect->isCatch);
  struct Case {
    const char* what;
    Resource* target;
    bool caught;
  };
  const Case cases[] = {
      {"the heap", heap, true},         {"the nearest other", second, true}, {"a third", third, true},
      {"one held by a worker", held, false}, {"one a hero kicks", kicked, false}, {"one in a closed zone", closed, false},
  };
  Resource* before = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    finger = CarryFeetOnto(collect, finger, c.target);
    EXPECT_EQ(collect->hitResource.CatchedResource() == c.target, c.caught);
    if (c.caught) {
      EXPECT_EQ(Outline(c.target), "OutlineSingle");
      if (before) EXPECT_EQ(Outline(before), "OutlineGeneral") << "the one before shines with the rest";
      before = c.target;
    } else {
      EXPECT_NE(Outline(c.target), "OutlineSingle");
    }
  }
  // Over bare ground: nothing caught, and the release opens nothing.
  const eng::Vec2 ground = OpenGroundNear(finger + eng::Vec2{0, 60});
  DragThrough(finger, {ground}, 6);
  RunSeconds(0.5);
  EXPECT_FALSE(collect->hitResource.CatchedResource());
  for (Resource* r : {heap, second, third}) EXPECT_EQ(Outline(r), "OutlineGeneral");
  Up(ground);
  RunSeconds(0.6);
  EXPECT_FALSE(collect->isCatch);
  EXPECT_FALSE(Shown(JobWindow()));
  EXPECT_FALSE(worker->replace()->isUp) << "put down where it is";
  EXPECT_FALSE(ChooseTipShows());
  for (Resource* r : {heap, second, third}) EXPECT_NE(Outline(r), "OutlineGeneral") << "the outlines go";
}

// The take button's count and the resource's "jobtime" set the finish; the collection lowers the
// resource's kicks (removing it at 0) and uses up one-use workers and temporary collectors.
TEST_F(WorkerJobsInPlay, TheTakesSetTheFinishAndTheCollectionSettlesResourceAndWorker) {
  Rng().seed(608);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  struct Case {
    const char* what;
    const char* kind;  // the resource's item
    int takes;
    int level;           // the worker's unitLevel
    bool tempCollector;  // a temporary collector whose uses are its level
    bool resourceStays;
    bool workerStays;
  };
  const Case cases[] = {
      {"3 takes of a stump's 3: it goes", "600", 3, 0, false, false, true},
      {"2 takes of a stump's 3: 1 is left", "600", 2, 0, false, true, true},
      {"2 takes of the heap's 12", "606", 2, 0, false, true, true},
      // The island's three workers: the cases that remove one come last.
      {"a collector with 4 uses takes 2: 2 left, kept", "600", 2, 4, true, true, true},
      {"a one-use worker goes after its job", "600", 1, 1, false, true, false},
      {"a collector with 2 uses takes 2: none left, gone", "600", 2, 2, true, true, false},
      {"a collector with 3 uses takes 2: 1 left, gone too", "600", 2, 3, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Resource* r = nullptr;
    for (Resource* x : All<Resource>())
      if (!r && x->sid == c.kind && App::instance()->IsResourceOpen(x) && !x->IsBlocked() && x->capacity >= 3) r = x;
    ASSERT_TRUE(r);
    const int rid = r->replace()->id, kicks = r->capacity;
    WorkerUnit* w = WorkerController::Instance()->GetFreeFurry();
    ASSERT_TRUE(w);
    const int wid = w->replace()->id;
    w->unitLevel = c.level;
    w->isCollector = w->isTempCollector = c.tempCollector;
    FurryCollect* collect = w->GetComponent<FurryCollect>();
    ASSERT_TRUE(collect);
    collect->StartWorkOn(r);
    FurryWorkWindow* window = JobWindow();
    ASSERT_TRUE(Shown(window));
    const int jobtime = 60;  // both kinds
    const int start = Unit::Now();
    window->CloseWindow();
    RunSeconds(0.5);
    collect->handleAction(window, FWActionEventArgs{window, c.takes, r});
    EXPECT_NEAR(w->crafted, start + jobtime * c.takes, 1);
    EXPECT_EQ(w->capacity, c.takes);
    EXPECT_TRUE(r->IsBlocked());
    ASSERT_TRUE(collect->Progress);
    EXPECT_TRUE(collect->Progress->gameObject()->activeSelf());
    RunSeconds(jobtime * c.takes / 2.0);
    EXPECT_NEAR(collect->Progress->Progress, 0.5f, 0.05f) << "the bar fills over the whole job";
    ASSERT_TRUE(RunUntil([&] { return w->needCollect; }, jobtime * c.takes));
    w->Clicked();
    RunSeconds(1);
    EXPECT_EQ(ById(rid) != nullptr, c.resourceStays);
    if (Resource* left = ById(rid)) {
      EXPECT_EQ(left->capacity, kicks - c.takes);
      EXPECT_FALSE(left->IsBlocked());
    }
    EXPECT_EQ(WorkerById(wid) != nullptr, c.workerStays);
    if (WorkerUnit* kept = WorkerById(wid)) {
      if (c.tempCollector) EXPECT_EQ(kept->unitLevel, c.level - c.takes);
      kept->unitLevel = 0;
      kept->isCollector = kept->isTempCollector = false;
      UserController::instance()->FreeWorker(kept);
    }
    TakeReward();
    TakeLevelUp();
  }
}

// A woodcutter (a temporary collector) takes stumps and trees only: lifted, it outlines them alone;
// dropped on the stone heap it says so; on a stump its job window is the free one.
TEST_F(WorkerJobsInPlay, ALiftedWoodcutterOutlinesItsTargetsAloneAndOnAnotherKindSaysSo) {
  Rng().seed(609);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  Resource* heap = Heap();
  ASSERT_TRUE(heap);
  Resource* stump = nullptr;
  for (Resource* r : All<Resource>())
    if (!stump && r->sid == "600" && App::instance()->IsResourceOpen(r)) stump = r;
  ASSERT_TRUE(stump);
  // The woodcutter as the shop hands it over, beside the heap.
  eng::GameObject* copy = TemplatesManager::instance()->InstantiateUnit("165");
  ASSERT_TRUE(copy);
  WorkerUnit* cutter = copy->GetComponentInChildren<WorkerUnit>();
  auto* collector = copy->GetComponentInChildren<FurryCollector>();
  ASSERT_TRUE(cutter && collector && cutter->isCollector && cutter->isTempCollector);
  Island* island = Home();
  const eng::Vec2 cell = heap->replace()->positionInGrid + eng::Vec2{-2, 1};
  cutter->replace()->fromShop = true;
  cutter->replace()->positionInGrid = cell;
  cutter->replace()->unitIsland = island;
  copy->SetParent(island->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  copy->setLocalPosition({local.x, local.y, 0});
  UserController::instance()->BuyUnit(cutter->gameObject());
  RunFrames(3);
  EXPECT_EQ(collector->collectedResources, (std::vector<std::string>{"600", "602"})) << "its targets";
  cutter->unitLevel = 3;
  cutter->GetComponent<Walk>()->StopWalk();
  BringIntoView(heap);

  cutter->replace()->fromShop = false;  // put down
  RunFrames(2);

  eng::Vec2 finger = VisiblePointOf(cutter);
  Down(finger);
  RunSeconds(0.6);
  ASSERT_TRUE(collector->isCatch);
  for (Resource* r : All<Resource>())
    if (App::instance()->IsResourceOpen(r)) {
      SCOPED_TRACE(r->sid);
      EXPECT_EQ(Outline(r) == "OutlineGeneral", r->sid == "600" || r->sid == "602");
    }
  finger = CarryFeetOnto(collector, finger, heap);
  Up(finger);
  RunSeconds(0.6);
  SimpleWindow* message = WindowManager::instance()->simpleWindow();
  ASSERT_TRUE(message && message->gameObject()->activeSelf()) << "not its kind: the message";
  EXPECT_FALSE(Shown(JobWindow()));
  EXPECT_EQ(message->titleLabel->text(), window_services::Text("flash:1382952379744"));
  EXPECT_EQ(message->messageLabel->text(), window_services::Text("flash:1481275294813"));
  message->CloseWindow();
  RunSeconds(0.6);

  // On a stump: the free job window.
  collector->StartWorkOn(stump);
  FurryWorkWindow* window = JobWindow();
  ASSERT_TRUE(Shown(window));
  EXPECT_TRUE(window->collectorFurryVariant || window->tempFurryVariant);
  EXPECT_FALSE(window->Paying());
  window->CloseWindow();
}


// The woodcutter as a player gets it: bought in the shop's first tab, put down by the release and
// paid; it takes the uses its entry gives, clears a stump for free with its uses counted in the job
// window, and after its last use it goes.
TEST_F(WorkerJobsInPlay, TheShopsWoodcutterClearsStumpsForFreeUntilItsUsesRunOut) {
  Rng().seed(165);
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  UserController::instance()->userLevel = 2;
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);
  Resource* stump = nullptr;
  for (Resource* r : All<Resource>())
    if (!stump && r->sid == "600" && App::instance()->IsResourceOpen(r) && !r->IsBlocked()) stump = r;
  ASSERT_TRUE(stump);
  const int coins = stock->GetMaterialCount(Stock::COINS);
  const int energy = stock->GetMaterialCount(kEnergy);
  auto* cutter = dynamic_cast<WorkerUnit*>(BuyAndPlace("165", stump->replace()->positionInGrid + eng::Vec2{-2, 1}));
  ASSERT_TRUE(cutter) << "the shop sells the woodcutter";
  RunFrames(3);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins - 120) << "paid by the release";
  EXPECT_FALSE(cutter->replace()->fromShop);
  EXPECT_EQ(cutter->unitLevel, 3) << "the uses its entry gives";
  EXPECT_TRUE(cutter->isCollector && cutter->isTempCollector);
  FurryCollect* collect = cutter->GetComponent<FurryCollect>();
  ASSERT_TRUE(collect);

  // Lifted and carried onto the stump: the free job window counting its uses.
  cutter->GetComponent<Walk>()->StopWalk();
  BringIntoView(stump);
  RunFrames(2);
  eng::Vec2 finger = VisiblePointOf(cutter);
  Down(finger);
  RunSeconds(0.6);
  ASSERT_TRUE(collect->isCatch) << "a bought collector lifts once it stands";
  finger = CarryFeetOnto(collect, finger, stump);
  Up(finger);
  RunSeconds(0.6);
  FurryWorkWindow* window = JobWindow();
  ASSERT_TRUE(Shown(window)) << "its own kind: the job window";
  EXPECT_TRUE(window->collectorFurryVariant && window->tempFurryVariant);
  EXPECT_TRUE(window->tempFurryCapacityLabel->gameObject()->activeSelf());
  EXPECT_EQ(window->tempFurryCapacityLabel->text(), window_services::Text("flash:1466589126218") + "3");
  EXPECT_TRUE(window->costLabel->text().empty()) << "it works for nothing";
  const int kicks = stump->capacity;
  TapWidget(window->takeButtonLabel->gameObject());
  ASSERT_FALSE(Shown(window));
  EXPECT_EQ(stock->GetMaterialCount(kEnergy), energy) << "nothing paid for the job";
  EXPECT_TRUE(stump->IsBlocked());

  ASSERT_TRUE(RunUntil([&] { return cutter->needCollect; }, 200)) << "the job ends";
  BringIntoView(cutter);
  Tap(VisiblePointOf(cutter));
  ASSERT_TRUE(RunUntil([&] { return !cutter->needCollect; }, 3)) << "a tap collects";
  EXPECT_EQ(cutter->unitLevel, 2) << "a use gone";
  EXPECT_EQ(stump->capacity, kicks - 1);
}

}  // namespace
}  // namespace sky::test
