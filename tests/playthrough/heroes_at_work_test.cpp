// Heroes at work on a new player's home island: a tap on a resource the heroes take sends the
// prince to kick it a second at a time under his bar; other taps hire a worker or offer one; the
// HUD's stop button shows while a hero works and stops them all.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app.h"
#include "core/random.h"
#include "engine/anim/animator.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/frame.h"
#include "input/change_spawn_pos_args.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/resource.h"
#include "units/resource_hand.h"
#include "units/unit_pool.h"
#include "workers/char_working.h"
#include "workers/furry_collect.h"
#include "workers/hero.h"
#include "workers/stop_characters_actions.h"
#include "workers/walk.h"
#include "workers/worker_controller.h"
#include "workers/worker_unit.h"
#include "workers/workers_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

class HeroesAtWork : public PlaythroughTest {
 protected:
  HeroesAtWork() { keepShots_ = true; }
  void SetUp() override {
    PlaythroughTest::SetUp();
    Rng().seed(64);  // the same strolls every run, for the picture
  }
  void TearDown() override {
    if (App* app = App::instance()) app->isFriendWorld = false;
    PlaythroughTest::TearDown();
  }
  static void Picture(const std::string& name) {
    const auto file = std::filesystem::path(SKY_BINARY_DIR) / "heroes_at_work" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  // The game started, the heroes loaded into the assignment table.
  void Start() {
    ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
    ASSERT_TRUE(RunUntil([] { return Manager() && Manager()->workersList.size() == 2; }, 15))
        << "both heroes work for the island";
    Stock::instance()->Add(Stock::FANTASY, 50, false);
  }
  static WorkersManager* Manager() { return eng::FindObjectOfType<WorkersManager>(); }
  static StopCharactersActions* StopButton() { return eng::FindObjectOfType<StopCharactersActions>(true); }
  static Hero* HeroOf(const char* sid) {
    for (Hero* h : All<Hero>())
      if (h->sid == sid) return h;
    return nullptr;
  }
  static CharWorking* Work(const char* sid) {
    Hero* h = HeroOf(sid);
    return h ? h->GetComponent<CharWorking>() : nullptr;
  }
  static Resource* ResourceOf(const std::string& sid) {
    for (Resource* r : All<Resource>())
      if (r->sid == sid) return r;
    return nullptr;
  }
  static std::string Badge() {
    auto* hand = eng::FindObjectOfType<ResourceHand>();
    return hand && hand->text ? hand->text->text : std::string("-");
  }
  // A tap on the resource as a player makes it (one tap, not a held finger).
  static void TapOn(Resource* r) {
    ASSERT_TRUE(BringIntoView(r));
    Tap(VisiblePointOf(r));
    RunSeconds(1.1);  // past the second in which a new press repeats the tap
  }
  // The tap event itself, as the resource raises it.
  static void Click(Resource* r) { UserController::instance()->InvokeClickResourceEvent(r); }
  static void TakeEveryWorker() {
    UserController* uc = UserController::instance();
    for (WorkerUnit* w : All<WorkerUnit>()) uc->TakeWorker(w);
  }
  static int Purchases() { return PurchaseWindow::instance()->opened; }
  static bool Beside(const Hero* hero, const Resource* r) {
    const eng::Vec2 h = hero->replace()->positionInGrid, at = r->replace()->positionInGrid;
    return h.x == at.x + 1 && h.y == at.y - 1;
  }
};

// The home island through the pointer stream: three taps on the old tree, three kicks under the
// prince's bar, the badge counting, the wood in the stock and the tree gone; the stop button shown
// while he works; then, every worker busy, a tap on a stump offers a new worker.
TEST_F(HeroesAtWork, ThePrinceKicksAResourceOfHisThreeTimesAndAnOrdinaryTapWithNoFreeWorkerOffersOne) {
  Start();
  Resource* tree = ResourceOf("602");
  Hero* prince = HeroOf(UserController::PRINCE);
  CharWorking* work = Work(UserController::PRINCE);
  ASSERT_TRUE(tree && prince && work);
  ASSERT_EQ(tree->take, "1");
  ASSERT_EQ(tree->capacity, 3);
  StopCharactersActions* stop = StopButton();
  ASSERT_TRUE(stop);
  EXPECT_FALSE(stop->Shown()) << "hidden until a hero works";
  const int wood = Held(50), energy = Held(Stock::FANTASY);
  eng::Handle<Resource> gone(tree);

  ASSERT_TRUE(BringIntoView(tree));
  const eng::Vec2 at = VisiblePointOf(tree);
  Tap(at);
  RunFrames(2);
  EXPECT_EQ(Badge(), "1/3");
  EXPECT_TRUE(work->IsWorking());
  EXPECT_TRUE(Beside(prince, tree)) << "he stands beside the tree";
  EXPECT_TRUE(stop->Shown());
  EXPECT_TRUE(prince->GetComponent<eng::Animator>()->GetBool("Timber")) << "he swings his axe";
  ASSERT_TRUE(work->progBar);
  EXPECT_TRUE(work->progBar->gameObject()->activeSelf()) << "under his bar";
  EXPECT_TRUE(prince->replace()->isStatic);
  // A press within the second repeats the tap 0.1 s later: two more presses, two more jobs.
  std::vector<std::string> badges{Badge()};
  for (int press = 0; press < 2; ++press) {
    Down(at);
    for (int frame = 0; frame < 20 && badges.size() < std::size_t(press + 2); ++frame) {
      RunFrames(1);
      if (Badge() != badges.back()) badges.push_back(Badge());
    }
    Up(at);
    RunFrames(1);
  }
  EXPECT_EQ(badges, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
  EXPECT_EQ(work->WorkingQueue().size(), 2u) << "queued behind the kick under way";
  // Mid-kick, before the first loot flies (the presses' sparks fly at random: no stored picture).
  RunUntil([&] { return work->progBar->Progress >= 0.6f; }, 1);
  Picture("prince_kicks_the_tree");

  ASSERT_TRUE(RunUntil([&] { return !work->IsWorking(); }, 10));
  EXPECT_FALSE(gone) << "three kicks clear the tree";
  EXPECT_GT(Held(50), wood) << "the wood is in the stock";
  EXPECT_EQ(Held(Stock::FANTASY), energy - 3) << "one energy a kick";
  RunFrames(2);
  EXPECT_FALSE(stop->Shown()) << "hidden once he stops";
  EXPECT_FALSE(prince->replace()->isStatic);
  EXPECT_FALSE(prince->GetComponent<Walk>()->walkStoped) << "he strolls on";
  TakeReward();
  TakeLevelUp();

  // Every worker busy: a stump offers a new one.
  TakeEveryWorker();
  Resource* stump = ResourceOf("600");
  ASSERT_TRUE(stump);
  const int offers = Purchases();
  TapOn(stump);
  EXPECT_EQ(Purchases(), offers + 1);
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "furry");
  EXPECT_FALSE(work->IsWorking()) << "a stump is not the prince's on his own island";
}

// Who answers a tap, by island and resource.
TEST_F(HeroesAtWork, ATapGoesToTheHeroOfItsKindOrToAFreeWorkerOrOffersOne) {
  Start();
  UserController* uc = UserController::instance();
  CharWorking* prince = Work(UserController::PRINCE);
  Resource* tree = ResourceOf("602");
  Resource* stump = ResourceOf("600");
  ASSERT_TRUE(prince && tree && stump);
  WorkerUnit* worker = WorkerController::Instance()->GetFreeFurry();
  ASSERT_TRUE(worker);
  FurryCollect* collect = worker->GetComponent<FurryCollect>();
  ASSERT_TRUE(collect) << "every worker carries its collecting component";
  struct Case {
    const char* what;
    const char* island;  // "home", "friend", "treasure"
    const char* target;  // "tree", "stump"
    const char* kind;    // its CollectCharSid
    bool handling, blocked, busy;
    bool heroWorks, workerAsked, offered;
  };
  const Case cases[] = {
      {"take 1: the prince", "home", "tree", "162", false, false, false, true, false, false},
      {"take 1 without its hero", "home", "tree", "999", false, false, false, false, false, false},
      {"ordinary: a free worker", "home", "stump", "162", false, false, false, false, true, false},
      {"ordinary, kicked", "home", "stump", "162", true, false, false, false, false, false},
      {"ordinary, held by a worker", "home", "stump", "162", false, true, false, false, false, false},
      {"ordinary, every worker busy", "home", "stump", "162", false, false, true, false, false, true},
      {"a friend's island: the hero", "friend", "stump", "162", false, false, false, true, false, false},
      {"the treasure island: the hero", "treasure", "stump", "162", false, false, false, true, false, false},
      {"the treasure island, held", "treasure", "stump", "162", false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Resource* r = std::string(c.target) == "tree" ? tree : stump;
    r->CollectCharSid = c.kind;
    r->IsHandling = c.handling;
    r->Block(c.blocked);
    App::instance()->isFriendWorld = std::string(c.island) == "friend";
    uc->isTreasureIsland = std::string(c.island) == "treasure";
    if (App::instance()->isFriendWorld) Stock::instance()->Add(285, 5, false);
    if (c.busy) TakeEveryWorker();
    collect->hitResource.resource.reset();
    const int offers = Purchases();
    Click(r);
    EXPECT_EQ(prince->IsWorking(), c.heroWorks);
    EXPECT_EQ(collect->hitResource.CatchedResource() == r, c.workerAsked);
    EXPECT_EQ(Purchases(), offers + (c.offered ? 1 : 0));
    // Back to an idle prince and a free worker.
    prince->StopAllWorkActions();
    RunFrames(2);
    r->IsHandling = false;
    r->Block(false);
    r->CollectCharSid = "162";
    App::instance()->isFriendWorld = false;
    uc->isTreasureIsland = 0;
    for (WorkerUnit* w : All<WorkerUnit>()) uc->FreeWorker(w);
  }
}

// The table is loaded at every load signal; later signals add no second dispatch, and with no hero
// one retry a second stays pending while a worker still answers taps.
TEST_F(HeroesAtWork, LoadSignalsAfterTheLoadKeepOneDispatchAndAnIslandWithoutHeroesRetriesEverySecond) {
  Start();
  UserController* uc = UserController::instance();
  WorkersManager* manager = Manager();
  CharWorking* prince = Work(UserController::PRINCE);
  Resource* tree = ResourceOf("602");
  ASSERT_TRUE(manager && prince && tree);
  for (int i = 0; i < 3; ++i) UnitPool::OnAllUnitsLoad().Invoke();
  EXPECT_EQ(manager->workersList.size(), 2u);
  Click(tree);
  EXPECT_TRUE(prince->IsWorking());
  EXPECT_TRUE(prince->WorkingQueue().empty()) << "one tap, one job";
  Click(tree);
  EXPECT_EQ(prince->WorkingQueue().size(), 1u);
  prince->StopAllWorkActions();

  // No hero: the load repeats each second, one chain however many signals come.
  const auto heroes = uc->heros;
  uc->heros.clear();
  auto retries = [&] {
    int n = 0;
    for (const std::string& line : LoggedLines()) n += line.find("Heroes not fount") != std::string::npos;
    return n;
  };
  const int before = retries();
  for (int i = 0; i < 4; ++i) UnitPool::OnAllUnitsLoad().Invoke();
  RunSeconds(3.05);
  const int seen = retries() - before;
  EXPECT_GE(seen, 4 + 2);
  EXPECT_LE(seen, 4 + 4) << "the signals start no chains of their own";
  EXPECT_TRUE(manager->workersList.empty());
  WorkerUnit* worker = WorkerController::Instance()->GetFreeFurry();
  ASSERT_TRUE(worker);
  FurryCollect* collect = worker->GetComponent<FurryCollect>();
  ASSERT_TRUE(collect) << "every worker carries its collecting component";
  Resource* stump = ResourceOf("600");
  Click(stump);
  EXPECT_EQ(collect->hitResource.CatchedResource(), stump) << "the worker job still opens";
  uc->heros = heroes;
  RunSeconds(1.1);
  EXPECT_EQ(manager->workersList.size(), 2u);
}

TEST_F(HeroesAtWork, TheCharacterForAResourceIsTheLeastBusyAppropriateOneAndATieGoesToTheFirstLoaded) {
  Start();
  WorkersManager* manager = Manager();
  CharWorking* prince = Work(UserController::PRINCE);
  CharWorking* princess = Work(UserController::PRINCESS);
  Resource* tree = ResourceOf("602");
  Resource* rock = ResourceOf("603");
  ASSERT_TRUE(manager && prince && princess && tree && rock);
  EXPECT_EQ(manager->priorTable.front().second.charWork.get(), prince) << "loaded in the registry's order";
  // Both may kick it for this check.
  princess->GetUnit()->sid = "162";
  struct Case {
    const char* what;
    int princeQueued, princessQueued;
    CharWorking* chosen;
  };
  for (const Case& c : {Case{"2 and 0 queued", 2, 0, princess}, Case{"0 and 2 queued", 0, 2, prince},
                        Case{"a tie", 1, 1, prince}, Case{"both idle", 0, 0, prince}}) {
    SCOPED_TRACE(c.what);
    prince->StopAllWorkActions();
    princess->StopAllWorkActions();
    // The first job runs at once; the others queue.
    for (int i = 0; i < c.princeQueued + (c.princeQueued > 0); ++i) prince->HandleResource(tree);
    for (int i = 0; i < c.princessQueued + (c.princessQueued > 0); ++i) princess->HandleResource(rock);
    EXPECT_EQ(int(prince->WorkingQueue().size()), c.princeQueued);
    EXPECT_EQ(int(princess->WorkingQueue().size()), c.princessQueued);
    EXPECT_EQ(manager->getChar4Work(tree), c.chosen);
    WorkersManager::WorkersSort sort;
    EXPECT_EQ(sort.Compare(prince, princess), c.princeQueued < c.princessQueued   ? -1
                                              : c.princessQueued < c.princeQueued ? 1
                                                                                  : 0);
  }
  princess->GetUnit()->sid = UserController::PRINCESS;
  prince->StopAllWorkActions();
  princess->StopAllWorkActions();
  EXPECT_EQ(manager->getChar4Work(tree), prince) << "only the prince may kick it";
  EXPECT_TRUE(manager->resourceWorker.empty());
}

TEST_F(HeroesAtWork, SurplusTapsAreSkippedOnceTheResourceIsGone) {
  Start();
  CharWorking* prince = Work(UserController::PRINCE);
  Resource* reeds = ResourceOf("604");
  ASSERT_TRUE(prince && reeds);
  ASSERT_EQ(reeds->capacity, 2);
  eng::Handle<Resource> gone(reeds);
  Hero* hero = HeroOf(UserController::PRINCE);
  std::vector<std::string> badges;
  int starts = 0;
  prince->WorkingEvent.Add([&](CharWorking*, const WorkingEventArgs& e) { starts += e.IsWorking; });
  for (int i = 0; i < 3; ++i) {
    Click(reeds);
    badges.push_back(Badge());
  }
  EXPECT_EQ(badges, (std::vector<std::string>{"1/2", "2/2", "2/2"}));
  EXPECT_EQ(prince->WorkingQueue().size(), 2u);
  EXPECT_TRUE(hero->GetComponent<eng::Animator>()->GetBool("Cut")) << "a sickle for the reeds";
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  EXPECT_FALSE(gone) << "two kicks clear them";
  EXPECT_EQ(starts, 2) << "the third job is skipped without a kick";
  EXPECT_FALSE(hero->GetComponent<eng::Animator>()->GetBool("Cut"));
}

// A resource taken away during the kick (by a worker's take of its last kicks) is not kicked: the
// job ends as one whose resource is gone and the next one runs.
TEST_F(HeroesAtWork, AResourceRemovedDuringTheKickIsNotKickedAndTheNextJobRuns) {
  Start();
  CharWorking* prince = Work(UserController::PRINCE);
  Resource* tree = ResourceOf("602");
  Resource* rock = ResourceOf("603");
  ASSERT_TRUE(prince && tree && rock);
  eng::Handle<Resource> gone(tree);
  Click(tree);
  Click(rock);
  RunSeconds(0.5);
  const int wood = Held(50), energy = Held(Stock::FANTASY);
  tree->CheckCapacity(tree->capacity);
  RunFrames(2);
  ASSERT_FALSE(gone);
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  EXPECT_EQ(Held(50), wood) << "no kick of a tree that is gone";
  EXPECT_EQ(Held(Stock::FANTASY), energy - 1) << "the rock's kick alone";
  EXPECT_EQ(rock->capacity, 2) << "the next job ran";
  EXPECT_FALSE(HeroOf(UserController::PRINCE)->replace()->isStatic);
}

TEST_F(HeroesAtWork, TheToolStaysUpBetweenKicksOfOneResourceAndIsPutDownBetweenTwo) {
  Start();
  CharWorking* prince = Work(UserController::PRINCE);
  eng::Animator* animator = HeroOf(UserController::PRINCE)->GetComponent<eng::Animator>();
  Resource* tree = ResourceOf("602");
  Resource* rock = ResourceOf("603");
  ASSERT_TRUE(prince && tree && rock);
  rock->collectInstrument = Resource::CollectInstrument::Axe;  // the same switch on both
  struct Case {
    const char* what;
    Resource* second;
    bool putDown;
  };
  for (const Case& c : {Case{"one resource", tree, false}, Case{"two resources", rock, true}}) {
    SCOPED_TRACE(c.what);
    Click(tree);
    Click(c.second);
    bool down = false;
    int jobs = 0;
    const eng::EventToken t = prince->WorkingEvent.Add([&](CharWorking*, const WorkingEventArgs& e) { jobs += e.IsWorking; });
    while (prince->IsWorking() && jobs < 1) {
      RunFrames(1);
      down = down || !animator->GetBool("Timber");
    }
    EXPECT_EQ(down, c.putDown);
    prince->WorkingEvent.Remove(t);
    ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
    EXPECT_FALSE(animator->GetBool("Timber"));
  }
}

TEST_F(HeroesAtWork, TheToolFollowsTheInstrument) {
  struct Case {
    int instrument;
    const char* animation;
  };
  for (const Case& c : {Case{0, "Mining"}, Case{1, "Timber"}, Case{2, "Cut"}, Case{3, "Gather"}, Case{7, ""}}) {
    SCOPED_TRACE(c.instrument);
    EXPECT_EQ(CharWorking::AnimationFor(c.instrument), c.animation);
  }
}

TEST_F(HeroesAtWork, OffItsHomeIslandAHeroGoesBackAfterEachKickAndAMoveChangesItsHome) {
  Start();
  CharWorking* prince = Work(UserController::PRINCE);
  Hero* hero = HeroOf(UserController::PRINCE);
  Resource* tree = ResourceOf("602");
  ASSERT_TRUE(prince && tree);
  Walk* walk = hero->GetComponent<Walk>();
  walk->walkStoped = true;
  ASSERT_TRUE(RunUntil([&] { return !walk->walk; }, 30));
  const eng::Vec2 home = hero->replace()->positionInGrid;

  // On its home island it stays beside the resource.
  Click(tree);
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  EXPECT_TRUE(Beside(hero, tree));

  // A move sets its home; off that home island it goes back after each kick.
  const eng::Vec2 elsewhere{home.x + 1, home.y};
  ChangeSpawnPosArgs moved;
  moved.positionInGridSpawn = elsewhere;
  moved.island = Home();
  hero->replace()->SpawnChangeEvent.Invoke(hero->replace(), moved);
  EXPECT_EQ(prince->tempPosition, elsewhere) << "a move sets its home cell";
  EXPECT_EQ(prince->nativeIsland.get(), Home());
  prince->nativeIsland.reset();  // as though it lived on another island
  Click(tree);
  RunFrames(2);
  EXPECT_TRUE(Beside(hero, tree)) << "beside the resource while it kicks";
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  EXPECT_EQ(hero->replace()->positionInGrid, elsewhere) << "and home again after";
}

TEST_F(HeroesAtWork, AStopCutsTheKickOffAndEnergyRunningOutDropsTheQueue) {
  Start();
  CharWorking* prince = Work(UserController::PRINCE);
  Hero* hero = HeroOf(UserController::PRINCE);
  Resource* tree = ResourceOf("602");
  ASSERT_TRUE(prince && tree);

  // A stop during a kick: nothing collected, the prince stays parked and static beside it.
  Click(tree);
  RunSeconds(0.5);
  StopCharactersActions* stop = StopButton();
  ASSERT_TRUE(stop && stop->Shown());
  Tap(ScreenOfWidget(stop->gameObject()));
  RunFrames(3);
  EXPECT_FALSE(stop->Shown());
  EXPECT_FALSE(prince->IsWorking());
  RunSeconds(2);
  EXPECT_EQ(tree->capacity, 3) << "the cut-off kick is not collected";
  EXPECT_TRUE(Beside(hero, tree));
  EXPECT_TRUE(hero->replace()->isStatic);
  EXPECT_TRUE(hero->GetComponent<Walk>()->walkStoped);
  EXPECT_TRUE(tree->IsHandling) << "kept until a later job on it ends";
  Click(tree);
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  EXPECT_EQ(tree->capacity, 2);
  EXPECT_FALSE(hero->replace()->isStatic);
  EXPECT_FALSE(tree->IsHandling);

  // One kick's energy left for three taps: the second job finds none and the rest are dropped.
  Stock* stock = Stock::instance();
  stock->Take(Stock::FANTASY, stock->GetMaterialCount(Stock::FANTASY));
  stock->Add(Stock::FANTASY, 1, false);
  for (int i = 0; i < 3; ++i) Click(tree);
  EXPECT_EQ(prince->WorkingQueue().size(), 2u);
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  EXPECT_EQ(tree->capacity, 1) << "one kick paid for";
  EXPECT_TRUE(prince->WorkingQueue().empty()) << "the rest dropped";
  EXPECT_TRUE(prince->resourceCapacity.empty());
  EXPECT_FALSE(tree->IsHandling);
}

// The stop button over two working heroes.
TEST_F(HeroesAtWork, TheStopButtonStaysWhileAnyHeroWorksAndStopsThemAll) {
  Start();
  CharWorking* prince = Work(UserController::PRINCE);
  CharWorking* princess = Work(UserController::PRINCESS);
  Resource* tree = ResourceOf("602");
  Resource* rock = ResourceOf("603");
  StopCharactersActions* stop = StopButton();
  ASSERT_TRUE(prince && princess && tree && rock && stop);
  EXPECT_EQ(stop->WorkingCharacters.size(), 2u);
  rock->CollectCharSid = UserController::PRINCESS;

  // One hero ends while the other works: the button stays.
  Click(tree);
  Click(rock);
  Click(rock);
  EXPECT_TRUE(stop->Shown());
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  RunFrames(2);
  EXPECT_TRUE(princess->IsWorking());
  EXPECT_TRUE(stop->Shown()) << "the princess still works";
  ASSERT_TRUE(RunUntil([&] { return !princess->IsWorking(); }, 10));
  RunFrames(2);
  EXPECT_FALSE(stop->Shown());

  // Ending and starting again within a frame keeps it.
  Click(tree);
  prince->SetIsWorking(false);
  prince->SetIsWorking(true);
  RunFrames(2);
  EXPECT_TRUE(stop->Shown());
  ASSERT_TRUE(RunUntil([&] { return !prince->IsWorking(); }, 10));
  RunFrames(2);

  // A tap with both working stops both; the next job shows it again.
  Click(tree);
  Click(rock);
  ASSERT_TRUE(stop->Shown());
  Tap(ScreenOfWidget(stop->gameObject()));
  RunFrames(3);
  EXPECT_FALSE(stop->Shown());
  EXPECT_FALSE(prince->IsWorking());
  EXPECT_FALSE(princess->IsWorking());
  Click(tree);
  EXPECT_TRUE(stop->Shown());
}

}  // namespace
}  // namespace sky::test
