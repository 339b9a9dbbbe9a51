// The quest boss and its chain: levels fought with workers to its death, its windows, a reload during
// and after a level, and the chain spawner's choice of the next sid.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "creature_fixture.h"
#include "support/golden.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "minigames/qboss.h"
#include "production/speed_window.h"
#include "quests/daily_quest_sample.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/spawn_manager.h"
#include "workers/worker_unit.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// A stand-in for a unit the spawner counts: only its sid matters to the rule.
struct Counted : ISpawnable {
  // The sid is fixed at creation. The rule keeps plain pointers to such units, so one has to live
  // as long as the rule uses it.
  explicit Counted(int s) : sid(s) {}
  int sid;
  void AddToSpawner() override {}
  void Remove() override {}
  int GetSid() override { return sid; }
  void SpawnInit() override {}
};

class QBosses : public CreatureTest {
 protected:
  // The home island at level 3 with its zone open, two free workers and the chain's rule.
  void Start(int level = 3) {
    // The scene has to be loaded before the rest, as the workers, the zone and the spawn manager
    // are added to it.
    LoadAtLevel(level);
    WorldManager::instance()->zonesData.Set("0", "Island1");
    for (int i = 0; i < 2; ++i)
      uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    manager = eng::GameObject::Create("SpawnManager")->AddComponent<SpawnManager>();
    SpawnManagerDataAsset asset;
    // One live boss at a time, so the next sid is due only after the current boss is gone. The
    // start level equals this helper's default level, which makes the chain open at once.
    SpawnManagerDataAsset::ConcreteSpawnerData chain;
    chain.sidsToSpawn = {2381, 2382, 2383};
    chain.worldsToSpawn = {"81"};
    chain.maxCountToSpawn = 1;
    chain.startLevel = 3;
    // The type decides which rule class is built, and Rule() depends on getting a QBossSpawner.
    chain.spawnerType = SpawnManagerDataAsset::SpawnerType::qBoss;
    asset.spawners.push_back(chain);
    manager->LoadRules(asset);
    RunFrames(1);
  }
  // Start loads a single rule, so the front one is the chain. The cast gives null for a rule of
  // another class.
  QBossSpawner* Rule() const { return dynamic_cast<QBossSpawner*>(manager->spawners.front().get()); }
  // Puts a boss on the island by hand. The upgrade argument is the time at which the running level
  // finishes, in seconds, or 0 while the boss waits.
  QBoss* Place(const std::string& sid, int level = 0, int upgrade = 0, eng::Vec2 cell = {8, 8}) {
    eng::GameObject* copy = templates->InstantiateUnit(sid);
    QBoss* boss = copy->GetComponentInChildren<QBoss>();
    Replace* rep = copy->GetComponentInChildren<Replace>();
    // The data is filled in before a frame runs, so the boss comes up with this level and finish
    // time.
    boss->initializationData = UnitData(sid, 0, int(cell.x), int(cell.y), 1, level, upgrade, 0, {"0"}, 0, "");
    rep->fromShop = false;
    rep->unitIsland = island;
    rep->positionInGrid = cell;
    copy->SetParent(island->gameObject());
    const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
    copy->setLocalPosition({local.x, local.y, 0});
    // The size is set to match the 2 by 2 cells that are occupied next, so bosses placed in one
    // test need cells at least two apart.
    boss->setLengthXwidth({2, 2});
    OccupyCells(island, cell, {2, 2}, boss);
    // Enters the boss in the save, where the tests later look it up by its id; then two frames let
    // it start.
    uc->BuyUnit(copy);
    RunFrames(2);
    return boss;
  }
  static int Now() { return static_cast<int>(UnixTime::instance()->GetNowTime()); }
  static int Reports(const std::string& event) {
    int n = 0;
    // Only boss 2381 is counted, so reports of the chain's later bosses leave the number alone.
    for (const QuestManager::Reported& r : QuestManager::instance()->reported)
      n += r.controller == "qboss" && r.event == event && r.fId == "2381";
    return n;
  }
  // Inactive children are searched as well, so a hidden bubble is found too.
  static ConstructConfirm* Bubble(QBoss* b) { return b->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
  bool Shown(const char* name) const {
    Window* w = wm->GetWindow(name);
    return w && w->isShown();
  }
  void CloseAll() {
    // The windows are switched off directly; one that was never made or is not shown is passed
    // over.
    for (const char* name : {"ConstructWindow", "SpeedWindow"})
      if (Window* w = wm->GetWindow(name); w && w->isShown()) w->gameObject()->SetActive(false);
    app->EnableDisableCamera(false);
    RunFrames(2);
  }
  // The construction window's start of the boss's current level.
  static void StartLevel(QBoss* b) {
    // Levels are keyed from 1 while unitLevel counts those already won, so a boss at 0 starts
    // level "1". Go takes the moment of the finish and not a length, hence the current time is
    // added.
    const json::value* t = eng::json::path(*b->StorageEntry(), {"devel", "req", std::to_string(b->unitLevel + 1), "t"});
    b->Go(Now() + eng::json::asInt(*t), 0, "0");
  }
  SpawnManager* manager = nullptr;
};

TEST_F(QBosses, ThreeLevelsFoughtToItsDeathAndTheChainAsksForTheNext) {
  Start();
  QBoss* boss = Place("2381");
  // The raw pointer dangles once the death is over, so the later checks go through this handle.
  const eng::Handle<QBoss> alive(boss);
  EXPECT_EQ(boss->maxLevel, 3);
  EXPECT_EQ(boss->type, "qboss");
  ASSERT_EQ(Rule()->spawnedUnits.size(), 1u) << "it counts itself";
  EXPECT_EQ(Rule()->currentUnitSpawnSid, 2381);
  ASSERT_TRUE(boss->material) << "the star mark while it waits";
  EXPECT_NE(boss->material->GetComponentInChildren<SpriteRenderer>(true)->sprite.find(QBoss::kMarkSprite), std::string::npos);
  // Kept for the look into the save after the boss is gone.
  const int bossId = boss->replace()->id;

  // Level 1 by its time, levels 2 and 3 sped up.
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    const int coins = stock->GetMaterialCount(Stock::COINS);
    StartLevel(boss);
    EXPECT_TRUE(boss->cantClick);
    EXPECT_EQ(boss->attachedFurry.size(), 1u) << "the level's worker (\"164\")";
    ASSERT_TRUE(Bubble(boss));
    if (level == 1) {
      // This wait has to outlast the first level's own duration, so a longer level 1 in the
      // configuration would fail here.
      RunSeconds(10.5);
    } else {
      // Ending the cycle sets the time left to 0 at once, while the ready state is looked for two
      // frames later.
      boss->EndCycle();
      EXPECT_EQ(boss->constructTime, 0);
      RunFrames(2);
    }
    EXPECT_TRUE(boss->needCollect);
    EXPECT_FALSE(boss->cantClick);
    EXPECT_TRUE(boss->attachedFurry.empty()) << "the workers are freed";
    boss->Clicked();  // the tap goes to the ready bubble
    // The level is won by the tap that collects it and not by its time running out. The finish
    // time is back at 0, so the boss waits again.
    EXPECT_EQ(boss->unitLevel, level);
    EXPECT_EQ(boss->upgrade, 0);
    EXPECT_GT(stock->GetMaterialCount(Stock::COINS), coins) << "the level's reward and treasure";
    if (level < 3) {
      EXPECT_FALSE(boss->dying());
      EXPECT_TRUE(boss->material) << "the mark is back";
      // Stops the test if the entry is missing, since the next line reads through the pointer.
      ASSERT_TRUE(uc->unitData.Find(std::to_string(bossId)));
      EXPECT_EQ(uc->unitData.Find(std::to_string(bossId))->level, level) << "its level is saved";
    }
  }
  EXPECT_EQ(Reports("reward"), 3);
  EXPECT_EQ(Reports("upgrade"), 1) << "at the last level only";
  EXPECT_DOUBLE_EQ(QuestManager::instance()->reported.back().delay, 0.5);
  EXPECT_TRUE(boss->dying()) << "the last level starts its death";
  EXPECT_FALSE(boss->material);
  // The waits stand at 2.3 and 2.6 s, on either side of the 2.4 seconds.
  RunSeconds(2.3);
  EXPECT_TRUE(alive) << "it dies for 2.4 s";
  RunSeconds(0.3);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(bossId))) << "gone from the save";
  // The dead boss must have left the rule's list by now. With a limit of 1 it would otherwise hold
  // back the next sid.
  RunSeconds(0.5);
  const std::vector<QBoss*> next = eng::FindObjectsOfType<QBoss>();
  ASSERT_EQ(next.size(), 1u) << "the next of the chain is asked for at once";
  EXPECT_EQ(next.front()->sid, "2382");
  EXPECT_EQ(Rule()->currentUnitSpawnSid, 2382);
  EXPECT_EQ(Rule()->spawnedUnits.size(), 1u);
}

TEST_F(QBosses, ATapOpensTheWindowOfTheBossesState) {
  Start();
  QBoss* boss = Place("2382");
  // OpenWindow is called without a tap here, so the pick that a tap would have made is set by
  // hand.
  app->pickedUnit = eng::Handle<eng::GameObject>(boss->gameObject());  // the tap's pick
  // Waiting: the construction window (the tap's camera glide ends in OpenWindow).
  boss->OpenWindow();
  EXPECT_TRUE(Shown("ConstructWindow"));
  EXPECT_FALSE(Shown("SpeedWindow"));
  CloseAll();
  // A level runs: the speed-up window with the level's start and finish.
  StartLevel(boss);
  boss->OpenWindow();
  auto* speed = dynamic_cast<SpeedWindowSimple*>(wm->GetWindow("SpeedWindow"));
  ASSERT_TRUE(speed && speed->isShown());
  EXPECT_FALSE(Shown("ConstructWindow"));
  EXPECT_EQ(speed->finishTime, boss->finishTime);
  // Boss 2382 fights its first level for 30 seconds, so the start lies 30 before the finish.
  EXPECT_EQ(speed->startTime, boss->finishTime - 30) << "it shows and prices the running level";
  CloseAll();
  // The time is up and the bubble untapped: the boss's own window stays shut.
  boss->RefreshTime();
  // A finish time of now leaves no time to run, yet it is not 0, so the boss neither waits nor
  // fights. Neither window may open.
  boss->upgrade = Now();
  boss->OpenWindow();
  EXPECT_FALSE(Shown("SpeedWindow"));
  EXPECT_FALSE(Shown("ConstructWindow"));
}

// The star mark takes the boss's tap: a frozen boss's mark tells why first and goes on to the boss,
// as a tap on the frozen boss does; under a closed zone's clouds the mark takes no tap.
TEST_F(QBosses, ATapOnTheStarMarkIsATapOnTheBoss) {
  // The two results are independent: the notice tells about the freezer, and the window is the
  // boss's own.
  struct Case {
    const char* what;
    IReplace::BlockState state;
    bool notice, window;
  };
  // A frozen boss gives both, the notice and then the window. A boss in a closed zone gives
  // neither, because its mark ignores the tap.
  const Case cases[] = {
      {"waiting", IReplace::BlockState::FREE, false, true},
      {"frozen", IReplace::BlockState::FROZEN, true, true},
      {"in a closed zone", IReplace::BlockState::BLOCKED, false, false},
  };
  Start();
  QBoss* boss = Place("2381");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(boss->material);
    auto* mark = boss->material->GetComponentInChildren<DailyQuestSample>(true);
    ASSERT_TRUE(mark);
    // Set anew in each round on the same boss, so no state carries over from the case before.
    boss->replace()->blockState = c.state;
    mark->MouseUp();
    RunSeconds(1.5);  // the tap's camera glide ends in the window
    SimpleWindow* notice = wm->simpleWindow();
    EXPECT_EQ(notice && notice->isShown(), c.notice) << "the freezer's notice";
    EXPECT_EQ(Shown("ConstructWindow"), c.window);
    // The notice is hidden here because CloseAll does not cover it; left open it would be counted
    // in the next case.
    if (notice && notice->isShown()) notice->gameObject()->SetActive(false);
    CloseAll();
  }
}

// The save holds the moment of the finish, so time goes on while the island is not loaded. A
// finish 40 seconds in the past makes the level ready within a few frames.
TEST_F(QBosses, AReloadTakesTheCountdownFromTheSave) {
  Start();
  struct Case {
    const char* name;
    int leftAtLoad;  // seconds of the running level left when the island loads
    bool readyAtOnce;
  };
  const Case cases[] = {{"running", 12, false}, {"ended while away", -40, true}};
  int x = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One level is already won, so the level that runs is the second. The columns 3 and 8 keep the
    // two bosses apart.
    QBoss* boss = Place("2383", 1, Now() + c.leftAtLoad, {float(x), 12});
    x += 5;
    ASSERT_TRUE(Bubble(boss)) << "the progress bubble comes back";
    EXPECT_EQ(boss->unitLevel, 1);
    RunFrames(3);
    EXPECT_EQ(boss->needCollect, c.readyAtOnce);
    if (!c.readyAtOnce) {
      // One second of tolerance, as the clock may tick between placing the boss and this check.
      EXPECT_NEAR(boss->constructTime, c.leftAtLoad, 1);
      // The start is worked back from the finish: with 12 of 90 seconds left, it lies 78 seconds
      // in the past.
      EXPECT_EQ(boss->startTime, boss->finishTime - 90) << "level 2 lasts 90 s";
      RunSeconds(c.leftAtLoad + 0.5);
      EXPECT_TRUE(boss->needCollect);
    }
  }
}

TEST_F(QBosses, AFriendsFoughtBossTakesNoneOfTheVisitorsWorkers) {
  Start();
  // Raised before the boss is placed, because a boss with a running level takes its workers as it
  // comes up.
  app->isFriendWorld = true;
  QBoss* boss = Place("2381", 0, Now() + 8);
  EXPECT_TRUE(boss->cantClick) << "its level runs";
  EXPECT_TRUE(boss->attachedFurry.empty());
  // Both workers made by Start are still free.
  EXPECT_EQ(uc->freeFurry.size(), 2u);
  app->isFriendWorld = false;
}

TEST_F(QBosses, TheChainSpawnerNamesTheNextSid) {
  Start();
  struct Case {
    const char* name;
    std::vector<int> sids;
    int current;
    int live;
    int level;
    // No value means the rule has no quest condition at all. An empty list is a separate case and
    // lets the chain spawn too, while a list with ids needs one of them open.
    std::optional<std::vector<std::string>> quests;
    bool questOpen;
    int expected;
  };
  // An answer of 0 means nothing to spawn. With 2381 at places 0 and 2 the last one counts, so the
  // next is 2383 at place 3; taking the first would give 2382 and lead round in a circle.
  const Case cases[] = {
      {"none registered yet: the first", {2381, 2382, 2383}, 0, 0, 3, std::nullopt, false, 2381},
      {"after the first", {2381, 2382, 2383}, 2381, 0, 3, std::nullopt, false, 2382},
      {"after the last: no more", {2381, 2382, 2383}, 2383, 0, 3, std::nullopt, false, 0},
      {"a sid not in the list", {2381, 2382, 2383}, 2999, 0, 3, std::nullopt, false, 0},
      {"a sid twice: its last place counts", {2381, 2382, 2381, 2383}, 2381, 0, 3, std::nullopt, false, 2383},
      {"maxCount reached by a live boss", {2381, 2382, 2383}, 2381, 1, 3, std::nullopt, false, 0},
      {"below the start level", {2381, 2382, 2383}, 0, 0, 2, std::nullopt, false, 0},
      {"an empty quest list: spawns", {2381, 2382, 2383}, 0, 0, 3, std::vector<std::string>{}, false, 2381},
      {"its quest closed", {2381, 2382, 2383}, 0, 0, 3, std::vector<std::string>{"9041"}, false, 0},
      {"its quest open", {2381, 2382, 2383}, 0, 0, 3, std::vector<std::string>{"9041"}, true, 2381},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own rule, apart from the manager's, so the current sid and the list of
    // live units start fresh.
    QBossSpawner rule(c.sids, false, 1, 3, {"81"}, c.quests, false);
    rule.currentUnitSpawnSid = c.current;
    Counted live(2381);
    if (c.live) rule.spawnedUnits.push_back(&live);
    uc->userLevel = c.level;
    // Cleared in each round, so a quest opened by one case can't satisfy another.
    QuestManager::instance()->openQuests.Clear();
    if (c.questOpen) QuestManager::instance()->openQuests.Set("9041", QuestItemData{});
    EXPECT_EQ(rule.GetSidToSpawn(), c.expected);
  }
  QuestManager::instance()->openQuests.Clear();
  {
    QBossSpawner rule({2381, 2382, 2383}, false, 1, 3, {"81"}, std::nullopt, false);
    // Level 5 is past the start level of 3, so the tutorial alone can be what stops the rule.
    // Phase -1 means that none is running.
    uc->userLevel = 5;
    uc->tutorialPhase = 21;
    EXPECT_EQ(rule.GetSidToSpawn(), 0) << "not during the tutorial";
    uc->tutorialPhase = -1;
    EXPECT_EQ(rule.GetSidToSpawn(), 2381);
  }
  // A base rule with the same entry spawns nothing without a quest; and a quest boss registering
  // moves the chain on even when its sid is not the rule's.
  SpawnerBase base({2381, 2382, 2383}, false, 1, 3, {"81"}, std::nullopt, false);
  // The level is back at the start level, so the 0 from the base rule is not due to a player level
  // that is too low.
  uc->userLevel = 3;
  EXPECT_EQ(base.GetSidToSpawn(), 0);
  QBossSpawner rule({2381, 2382, 2383}, false, 1, 3, {"81"}, std::nullopt, false);
  Counted stranger(2999);
  // The stranger does not count against the limit, but its sid becomes the current one. As 2999 is
  // not in the list, the chain would name nothing after it.
  rule.AddUnitToList(&stranger);
  EXPECT_TRUE(rule.spawnedUnits.empty());
  EXPECT_EQ(rule.currentUnitSpawnSid, 2999);
}

TEST_F(QBosses, TheSpawnManagerPlacesTheFirstBossOfTheChain) {
  Start();
  manager->StartSpawn();
  // Looks every tenth of a second, at most 50 times, and stops as soon as a boss stands.
  for (int i = 0; i < 50 && eng::FindObjectsOfType<QBoss>().empty(); ++i) RunSeconds(0.1);
  ASSERT_FALSE(eng::FindObjectsOfType<QBoss>().empty()) << "the chain's first boss within 5 s";
  QBoss* boss = eng::FindObjectsOfType<QBoss>().front();
  EXPECT_EQ(boss->sid, "2381");
  EXPECT_EQ(boss->lengthXwidth(), (eng::Vec2{2, 2}));
  // Three more seconds give the manager time to place a second boss, which the limit of 1 must
  // prevent.
  RunSeconds(3);
  EXPECT_EQ(eng::FindObjectsOfType<QBoss>().size(), 1u) << "maxCount 1";
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(QBosses, StoredPictureOfTheBossWithItsMarkAndItsBubbles) {
  Start();
  // Set before the first boss is placed, because a waiting boss puts up its mark as it starts.
  templates->questSample = "Templates/QuestSample";  // the home island's mark
  Place("2383", 0, 0, {5, 11});  // waits under its mark
  QBoss* fought = Place("2381", 0, 0, {8, 8});
  // Placed with one level won, so StartLevel runs its second level and EndCycle then brings it to
  // the ready bubble.
  QBoss* ready = Place("2382", 1, 0, {11, 9});
  StartLevel(fought);
  StartLevel(ready);
  ready->EndCycle();
  RunSeconds(3);
  // The camera is centred halfway between the two fought bosses and a little higher, to leave room
  // for the bubbles above them.
  const eng::Vec3 mid = (fought->gameObject()->position() + ready->gameObject()->position()) * 0.5f;
  cam->gameObject()->setPosition({mid.x, mid.y + 0.6f, cam->gameObject()->position().z});
  RunFrames(3);
  ExpectFrameMatchesGolden("quest_boss_mark_and_bubbles", 720, 1280);
}

}  // namespace
}  // namespace sky::test
