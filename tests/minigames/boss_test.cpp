// Bosses: the home island's spawner (its start at level 4, two alive, the cooldowns and their save)
// and the walking boss.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <map>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "creature_fixture.h"
#include "engine/camera.h"
#include "support/golden.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/boss.h"
#include "minigames/boss_spawner.h"
#include "minigames/invader.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Each test loads an island through Start or LoadAtLevel, drives spawner, bosses and signals by
// hand, and reads the outcome from the scene, the spawner's list and the save. The cooldowns live
// in static data that outlives a scene, so the fixture clears them on both sides of a test.
class Bosses : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    // A cooldown left by an earlier test would block its sid here and change which bosses are
    // drawn.
    BossSpawner::data().reset();
  }
  void TearDown() override {
    BossSpawner::data().reset();
    CreatureTest::TearDown();
  }
  // The home island at LEVEL with its zone open, then the spawner's first frame and the signal
  // that every saved unit exists.
  void Start(int level, const std::function<void()>& before = {}, const json::object& members = {}) {
    LoadAtLevel(level, members);
    WorldManager::instance()->zonesData.Set("0", "Island1");
    // The hook runs once the island is loaded but before the spawner exists, so a boss placed in
    // it is already standing when the spawner looks for saved ones.
    if (before) before();
    spawner = eng::GameObject::Create("BossSpawner")->AddComponent<BossSpawner>();
    int next = 0;
    // Without scripted draws the numbers are 0, 7, 14 and so on, each modulo n: for n = 4 that is
    // 0, 3, 2, 1. The counter is the lambda's own copy, so each Start begins the same sequence
    // again.
    spawner->random = draws ? draws : SpawnRandom([next](int n) mutable { return (next++ * 7) % n; });
    RunFrames(1);
    UserController::InvokedOnAllUnitsLoad().Invoke();
    RunFrames(2);
  }
  static std::vector<int> Alive() {
    std::vector<int> out;
    // Dying bosses are left out although their objects still exist. The sort makes the result
    // independent of the order in which the scene lists them.
    for (Invader* i : eng::FindObjectsOfType<Invader>())
      if (!i->dying()) out.push_back(i->GetSid());
    std::sort(out.begin(), out.end());
    return out;
  }
  static int Now() { return static_cast<int>(UnixTime::instance()->GetNowTime()); }
  BossSpawner* spawner = nullptr;
  // Must be assigned before Start, which reads it once when it creates the spawner.
  SpawnRandom draws;  // the spawner's draws when set
};

TEST_F(Bosses, ALevelThreePlayerReachingLevelFourGetsTwoBossesAtOnce) {
  Start(3);
  EXPECT_FALSE(spawner->running());
  EXPECT_TRUE(Alive().empty());
  // A null save value means the spawner never got going; a running spawner with no cooldowns saves
  // an object with an empty map instead, as checked at the end of this test.
  EXPECT_EQ(BossSpawner::saveData(), json::value(nullptr)) << "no spawner initialised in the run";
  // The level is written straight into the controller, so the signal has to be fired by hand
  // afterwards for the spawner to hear of it.
  uc->userLevel = 4;
  UserController::OnLevelGet().Invoke();
  RunFrames(2);
  EXPECT_TRUE(spawner->running());
  const std::vector<int> alive = Alive();
  ASSERT_EQ(alive.size(), 2u);
  for (Invader* i : eng::FindObjectsOfType<Invader>()) {
    const Replace* rep = i->replace();
    EXPECT_EQ(i->lengthXwidth(), (eng::Vec2{2, 2})) << "the footprint from \"area\"";
    EXPECT_GE(rep->positionInGrid.x, 1);
    EXPECT_GE(rep->positionInGrid.y, 1);
    // The position is the lowest cell of a footprint two cells wide, so on an island of 20 cells
    // the largest x that still fits is 18.
    EXPECT_LE(rep->positionInGrid.x + 2, island->cells);
    EXPECT_NE(rep->id, 0) << "registered in the save";
  }
  EXPECT_EQ(BossSpawner::saveData(), json::parse(R"({"bossColdawnEndTime": {}})"));
}

TEST_F(Bosses, ADeadBossCoolsDownAndAnotherTakesItsPlaceAtTheNextPass) {
  Start(4);
  ASSERT_EQ(Alive().size(), 2u);
  RunSeconds(6);
  EXPECT_EQ(Alive().size(), 2u) << "two alive: no request";
  Invader* first = eng::FindObjectsOfType<Invader>().front();
  const int dead = first->GetSid();
  // Feeding uses up materials, so the stock gets ten of the first one the boss's model 1 asks for.
  // The requirement's key is text and has to be parsed into a sid first.
  stock->SetStockValue(eng::json::parseInt64(first->curModel.GetInvaderModel(1)->RequerementsForFeeding.front().first).value(), 10);
  first->Clicked();
  first->Complete();
  // Read before any frame runs, so the clock still shows the second of the death: a boss dying at
  // 1000 must have its cooldown end at exactly 1005.
  const int diedAt = Now();
  EXPECT_EQ(BossSpawner::data()->bossColdawnEndTime.at(dead), diedAt + 5);
  EXPECT_EQ(std::count(spawner->spawnUnits.begin(), spawner->spawnUnits.end(), dead), 0);
  // Long enough for one more pass of the spawner. The dead boss's slot is free, but its sid is
  // still blocked at that pass, so a different one has to fill it.
  RunSeconds(5.2);
  const std::vector<int> alive = Alive();
  ASSERT_EQ(alive.size(), 2u) << "another within 5 s";
  EXPECT_EQ(std::count(alive.begin(), alive.end(), dead), 0) << "not the one cooling down";
  const json::value saved = SavedUser().at("boss");
  EXPECT_EQ(saved.at("bossColdawnEndTime").at(std::to_string(dead)), diedAt + 5);
}

// The lists are compared in order as well as content, since a draw is an index into the candidates
// and a different order would pick a different boss.
TEST_F(Bosses, CandidatesAreNeitherAliveNorCoolingDown) {
  Start(4);
  struct Case {
    const char* name;
    std::vector<int> alive;
    std::map<int, int> endsFromNow;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"none alive", {}, {}, {2368, 2367, 2369, 2370}},
      {"two alive", {2368, 2369}, {}, {2367, 2370}},
      {"all four blocked", {2368, 2369}, {{2367, 3}, {2370, 1}}, {}},
      {"a cooldown ending now still blocks", {}, {{2367, 0}}, {2368, 2369, 2370}},
      {"an ended cooldown goes", {}, {{2367, -1}}, {2368, 2367, 2369, 2370}},
  };
  for (const Case& c : cases) {
    // The list is overwritten without placing any boss: the candidates are worked out from this
    // list and the cooldown map, not from what stands in the scene.
    spawner->spawnUnits = c.alive;
    BossSpawner::data()->bossColdawnEndTime.clear();
    // Ends are stored as absolute seconds. An offset of 0 gives an end equal to now, which still
    // blocks 2367, while -1 lies in the past and lets it back in.
    for (auto [sid, d] : c.endsFromNow) BossSpawner::data()->bossColdawnEndTime[sid] = Now() + d;
    EXPECT_EQ(spawner->GetCanSpawnSids(), c.expected) << c.name;
    // Asking for candidates also tidies the map: an entry whose end has passed is erased by the
    // call above.
    if (c.endsFromNow.count(2367) && c.endsFromNow.at(2367) < 0)
      EXPECT_FALSE(BossSpawner::data()->bossColdawnEndTime.count(2367)) << c.name;
  }
}

TEST_F(Bosses, ABossFromTheSaveIsAdoptedAndOneMoreIsRequested) {
  Start(4, [this] { PlaceInvader("2369", {5, 5}); });
  EXPECT_EQ(std::count(spawner->spawnUnits.begin(), spawner->spawnUnits.end(), 2369), 1);
  EXPECT_EQ(Alive().size(), 2u);
  Invader* adopted = nullptr;
  for (Invader* i : eng::FindObjectsOfType<Invader>())
    if (i->GetSid() == 2369) adopted = i;
  ASSERT_TRUE(adopted);
  // The signal is raised without a real death, so the cooldown can only come from the spawner
  // having subscribed to a boss it did not create.
  adopted->OnUnitDead.Invoke(2369);
  EXPECT_TRUE(BossSpawner::data()->bossColdawnEndTime.count(2369)) << "its death is heard";
}

TEST_F(Bosses, TheSavedCooldownsAreReadAndKeptInOtherScenes) {
  const int end = static_cast<int>(kClickerNow) + 60;
  json::object members;
  // The order of the keys matters: 2368 stands before the unreadable value of 2367 and is kept,
  // while 2369 comes after it and does not reach the map.
  members["boss"] = json::parse(R"({"bossColdawnEndTime": {"2368": )" + std::to_string(end) + R"(, "2367": "x", "2369": 5}})");
  Start(4, {}, members);
  // The map is read as far as it reads.
  EXPECT_EQ(BossSpawner::data()->bossColdawnEndTime.count(2368), 1u);
  EXPECT_EQ(BossSpawner::data()->bossColdawnEndTime.count(2369), 0u);
  EXPECT_EQ(std::count(spawner->spawnUnits.begin(), spawner->spawnUnits.end(), 2368), 0);

  // Another scene: no spawning, and the save still holds the run's cooldowns.
  eng::SceneManager::Register("112", [](eng::Scene&) {
    eng::GameObject::Create("BossSpawner")->AddComponent<BossSpawner>();
  });
  eng::SceneManager::LoadScene("112");
  RunFrames(2);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  EXPECT_FALSE(eng::FindObjectOfType<BossSpawner>()->running());
  // The new scene's spawner never runs, so this value comes from the static data that survived the
  // scene change. Without it, saving elsewhere would lose the cooldowns.
  EXPECT_EQ(BossSpawner::saveData()->at("bossColdawnEndTime").at("2368"), end);
}

TEST_F(Bosses, ABossWithoutAPlaceGoesAndItsSidIsFreeAgain) {
  Start(3);
  // Start has just opened a zone, so it is taken away again here. At level 3 nothing has spawned
  // yet, which makes the first attempt at level 4 the one that finds no place.
  WorldManager::instance()->zonesData.Clear();  // no opened zone anywhere
  uc->userLevel = 4;
  UserController::OnLevelGet().Invoke();
  RunFrames(2);
  EXPECT_TRUE(Alive().empty());
  EXPECT_TRUE(spawner->spawnUnits.empty()) << "a later pass tries again";
  WorldManager::instance()->zonesData.Set("0", "Island1");
  RunSeconds(5.1);
  EXPECT_EQ(Alive().size(), 2u);
}

// ---- the walking boss ----

TEST_F(Bosses, TheWalkingBossShowsItsHandAndItsActionPaysAndLeaves) {
  // The island is loaded without Start, so no spawner adds bosses of its own beside the placed
  // ones.
  LoadAtLevel(4);
  Boss* giant = PlaceBoss({8, 8});
  ASSERT_TRUE(giant);
  EXPECT_EQ(giant->formulaId.back(), "") << "an empty recipe is added at its first frame";
  giant->Clicked();
  EXPECT_EQ(hand->calledUnit.get(), giant->gameObject());
  EXPECT_EQ(hand->gameObject()->parent(), giant->gameObject()->parent());
  EXPECT_LE(hand->gameObject()->localPosition().x, 0) << "on the left of the boss";
  EXPECT_EQ(hand->needSid, 40) << "from \"require\"";
  EXPECT_EQ(hand->needCount, 2);

  struct Case {
    const char* name;
    const char* table;
    bool pays;
  };
  for (const Case& c : {Case{"its loot table", "walking_boss", true}, Case{"an unknown loot table", "nope", false}}) {
    SCOPED_TRACE(c.name);
    // The first case removes the giant from the island, so the second needs a fresh boss on other
    // cells.
    Boss* boss = c.pays ? giant : PlaceBoss({12, 8});
    // The id is taken now because the boss is destroyed by its action and must not be read
    // afterwards; the handle below can still be asked whether it is alive.
    const int id = boss->replace()->id;
    json::object& entry = App::jsonData().as_object()["storage"].as_object()["2371"].as_object();
    entry["treasure"] = c.table;
    boss->data = &App::jsonData().at("storage").at("2371");
    const int coins = stock->GetMaterialCount(Stock::COINS);
    const eng::Handle<Boss> kept(boss);
    boss->Action("Feed");
    RunFrames(2);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS) > coins, c.pays);
    EXPECT_FALSE(kept) << "gone from the island";
    EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(id))) << "and from the save";
  }
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(Bosses, StoredPictureOfTheHomeIslandWithTwoBosses) {
  // The bear at (6, 4), then the ogre at (4, 8).
  std::vector<int> queue{0, 5, 3, 0, 3, 7};
  draws = [queue](int) mutable {
    const int d = queue.empty() ? 0 : queue.front();
    if (!queue.empty()) queue.erase(queue.begin());
    return d;
  };
  Start(4);
  ASSERT_EQ(Alive().size(), 2u);
  eng::Vec3 mid{0, 0, 0};
  // Half of each position adds up to the midpoint only with exactly two bosses, which the
  // assertion above guarantees.
  for (Invader* i : eng::FindObjectsOfType<Invader>()) mid = mid + i->gameObject()->position() * 0.5f;
  cam->gameObject()->setPosition({mid.x, mid.y + 0.5f, cam->gameObject()->position().z});
  RunFrames(3);
  ExpectFrameMatchesGolden("home_island_two_bosses", 720, 1280);
}

}  // namespace
}  // namespace sky::test
