// Spawners: the rules deciding what to place, the placement on free cells of open zones, the
// replacement of a removed unit and the once-per-scene fixed placer.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/replace.h"
#include "kinds_fixture.h"
#include "quests/quest_manager.h"
#include "units/box.h"
#include "units/resource.h"
#include "units/spawn_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

struct Fake : ISpawnable {
  explicit Fake(int s) : sid(s) {}
  int sid;
  void AddToSpawner() override {}
  void Remove() override {}
  int GetSid() override { return sid; }
  void SpawnInit() override {}
};

class SpawnRuleTest : public KindsTest {
 protected:
  // The base set-up and the island come first; the quest is opened last and holds for the tests of
  // the derived fixture too.
  void SetUp() override {
    KindsTest::SetUp();
    LoadIsland();
    // The cases' spawners work while quest "1" is open.
    QuestManager::instance()->openQuests.Set("1", QuestItemData());
  }
};

TEST_F(SpawnRuleTest, TheRuleOffersATypeOnlyInItsScenesLevelsQuestsAndLimits) {
  struct Case {
    const char* name;
    std::vector<int> sids;
    bool equals;
    int max;
    int level;
    std::vector<std::string> worlds;
    std::optional<std::vector<std::string>> quests;
    std::vector<int> alive;
    int draw;
    int expected;
  };
  const std::vector<std::string> here{"81"};
  // An expected 0 means that nothing may be placed. A missing quest list and an empty one both
  // refuse, so a rule needs at least one open quest from its list.
  const Case cases[] = {
      {"places", {600, 601}, true, 3, 1, here, {{"1"}}, {}, 1, 601},
      {"other scene", {600}, true, 3, 1, {"82"}, {{"1"}}, {}, 0, 0},
      {"level too low", {600}, true, 3, 2, here, {{"1"}}, {}, 0, 0},
      {"no quest list", {600}, true, 3, 1, here, std::nullopt, {}, 0, 0},
      {"empty quest list", {600}, true, 3, 1, here, std::vector<std::string>{}, {}, 0, 0},
      {"quest not open", {600}, true, 3, 1, here, {{"77"}}, {}, 0, 0},
      {"full", {600}, true, 3, 1, here, {{"1"}}, {600, 600, 600}, 0, 0},
      {"equals allowed", {600}, true, 3, 1, here, {{"1"}}, {600}, 0, 600},
      {"one of each alive", {600, 601}, false, 3, 1, here, {{"1"}}, {600, 601}, 0, 0},
      {"the other type", {600, 601}, false, 3, 1, here, {{"1"}}, {600}, 0, 601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnerBase rule(c.sids, c.equals, c.max, c.level, c.worlds, c.quests, false);
    std::vector<Fake> alive;
    // All units are built before the first address is handed out. Adding to the vector while the
    // rule already held pointers could move the units and leave those pointers dangling.
    for (int s : c.alive) alive.emplace_back(s);
    for (Fake& f : alive) rule.AddUnitToList(&f);
    const int draw = c.draw;
    // The fixed draw replaces chance. In the first case draw 1 picks the second type, 601. In the
    // last one draw 0 still gives 601, so the living 600 must be left out of the choice.
    rule.random = [draw](int) { return draw; };
    EXPECT_EQ(rule.GetSidToSpawn(), c.expected);
  }
}

TEST(SpawnerAsset, TheConverterFormSkipsDisabledEntriesAndReadsTexts) {
  const auto config = eng::json::parse(R"({"spawner": {
    "a": {"sidList": ["600", "601"], "worldList": ["81"], "canCompare": "1", "maxCount": "4", "sLvl": "2",
          "disappearAfter": ["1", "5"], "serialSpawn": "1", "spawnerType": "1", "enabled": "1"},
    "b": {"sidList": ["2603"], "worldList": ["81"], "canCompare": "0", "maxCount": "1", "sLvl": "1",
          "spawnerType": "2", "enabled": "0"},
    "c": {"sidList": ["2603"], "worldList": ["81", "82"], "canCompare": "0", "maxCount": "1", "sLvl": "1",
          "spawnerType": "2", "enabled": "1"}}})");
  SpawnManagerDataAsset asset;
  // These two checks stop the test on failure, because the indexing below needs both entries to
  // exist.
  ASSERT_TRUE(asset.UpdateData(*config));
  ASSERT_EQ(asset.spawners.size(), 2u);
  const auto& a = asset.spawners[0];
  // The type ids become numbers, while the quest ids below stay texts.
  EXPECT_EQ(a.sidsToSpawn, (std::vector<int>{600, 601}));
  EXPECT_TRUE(a.isCanSpawnEquals);
  EXPECT_EQ(a.maxCountToSpawn, 4);
  EXPECT_EQ(a.startLevel, 2);
  EXPECT_EQ(a.validQuestsID, (std::vector<std::string>{"1", "5"}));
  EXPECT_TRUE(a.isConsistentSpawner);
  // Entry "b" is disabled and takes no place, so index 1 is "c". Having no "disappearAfter" key,
  // it ends with no quest list at all, which is kept apart from an empty list.
  const auto& c = asset.spawners[1];
  EXPECT_FALSE(c.validQuestsID.has_value());
  EXPECT_EQ(c.spawnerType, SpawnManagerDataAsset::SpawnerType::qBoss);
  // The asset's own form reads back the same.
  const SpawnManagerDataAsset back = SpawnManagerDataAsset::FromJson(asset.ToJson());
  ASSERT_EQ(back.spawners.size(), 2u);
  EXPECT_EQ(back.spawners[0].validQuestsID, a.validQuestsID);
  EXPECT_FALSE(back.spawners[1].validQuestsID.has_value());
  EXPECT_EQ(back.spawners[1].worldsToSpawn, c.worldsToSpawn);
  // Input without a "spawner" key is reported by a false result.
  EXPECT_FALSE(SpawnManagerDataAsset().UpdateData(boost::json::object{}));
}

class SpawnManagerTest : public SpawnRuleTest {
 protected:
  void SetUp() override {
    SpawnRuleTest::SetUp();
    AddTemplate("600", "Resource");
    AddTemplate("2603", "Box");
    // This template carries no spawnable unit; it serves the test of a copy that has to be thrown
    // away.
    AddTemplate("999", "SpriteRenderer");
    manager = eng::GameObject::Create("SpawnManager")->AddComponent<SpawnManager>();
    // The manager's chance goes through the fixture's Draw, set here before a test starts the
    // spawning.
    manager->random = [this](int n) { return Draw(n); };
  }
  void Rules(const char* json) {
    SpawnManagerDataAsset asset;
    asset.UpdateData(*eng::json::parse(json));
    // Rules take the same path as real data, from the converter's form through the asset to the
    // manager. A disabled entry in the text would therefore not arrive.
    manager->LoadRules(asset);
  }
  std::vector<Resource*> Resources() {
    return eng::FindObjectsOfType<Resource>();
  }
  SpawnManager* manager = nullptr;
};

TEST_F(SpawnManagerTest, FillsTheIslandToItsLimitOnFreeCellsOnlyAndReplacesARemovedUnit) {
  Rules(R"({"spawner": {"r": {"sidList": ["600"], "worldList": ["81"], "canCompare": "1", "maxCount": "3",
            "sLvl": "1", "disappearAfter": ["1"], "spawnerType": "1", "enabled": "1"}}})");
  // Walls everywhere but cells (2, 2), (4, 5), (7, 1) and (6, 6).
  for (auto& n : island()->nodes) n.isWall = true;
  // Four cells are free for a limit of three, so the count below is held down by the rule and not
  // by a lack of room.
  for (auto [x, y] : {std::pair{2, 2}, {4, 5}, {7, 1}, {6, 6}}) island()->Node(x, y)->isWall = false;
  manager->StartSpawn();
  RunSeconds(60);
  std::vector<Resource*> placed = Resources();
  // The count must hold before the test goes on, as placed[0] is used further down.
  ASSERT_EQ(placed.size(), 3u);
  std::set<std::pair<int, int>> cells;
  for (Resource* r : placed) {
    const auto p = r->replace()->positionInGrid;
    cells.emplace(int(p.x), int(p.y));
    EXPECT_TRUE(island()->Node(int(p.x), int(p.y))->isWall);  // now taken
    EXPECT_EQ(r->capacity, 3);                                // the configured kicks
    EXPECT_EQ(SavedRecord(r->replace()->id).capacity, 3);
  }
  // A set drops duplicates, so a size of 3 proves that no two units share a cell.
  EXPECT_EQ(cells.size(), 3u);
  for (const auto& c : cells)
    EXPECT_TRUE((std::set<std::pair<int, int>>{{2, 2}, {4, 5}, {7, 1}, {6, 6}}).count(c));
  EXPECT_EQ(manager->spawners[0]->spawnedUnits.size(), 3u);

  // Kicking one to its end places a replacement on the cell left free.
  placed[0]->CheckCapacity(3);
  RunSeconds(5);
  EXPECT_EQ(Resources().size(), 3u);
  // The rule's own list is back at three as well: the removed unit has left it. Had it stayed, the
  // rule would count as full and place no replacement.
  EXPECT_EQ(manager->spawners[0]->spawnedUnits.size(), 3u);
}

TEST_F(SpawnManagerTest, NoFreeCellReleasesTheSidForALaterTry) {
  Rules(R"({"spawner": {"r": {"sidList": ["600"], "worldList": ["81"], "canCompare": "1", "maxCount": "1",
            "sLvl": "1", "disappearAfter": ["1"], "spawnerType": "1", "enabled": "1"}}})");
  // With every cell a wall there is nowhere to place the one allowed unit.
  for (auto& n : island()->nodes) n.isWall = true;
  manager->StartSpawn();
  RunSeconds(3);
  EXPECT_TRUE(Resources().empty());
  // One cell is freed while the spawner keeps running. The limit is 1, so a failed try still
  // counted as a placed unit would block this second chance for good.
  island()->Node(3, 3)->isWall = false;
  RunSeconds(10);
  EXPECT_EQ(Resources().size(), 1u);
}

TEST_F(SpawnManagerTest, AClosedZoneGetsNothing) {
  Rules(R"({"spawner": {"r": {"sidList": ["600"], "worldList": ["81"], "canCompare": "1", "maxCount": "1",
            "sLvl": "1", "disappearAfter": ["1"], "spawnerType": "1", "enabled": "1"}}})");
  // The zone is the one thing changed here; the walls stay as loaded, so the empty result comes
  // from the zone.
  for (auto& n : island()->nodes) n.zoneId = 2;
  manager->StartSpawn();
  RunSeconds(5);
  EXPECT_TRUE(Resources().empty());
}

TEST_F(SpawnManagerTest, ACopyWithoutASpawnableUnitIsDestroyedAndItsSidStaysTried) {
  Island* isl = island();
  // The children are counted beforehand because the island may already hold some. The copy may
  // still exist when the call returns null, so the count is compared after a frame.
  const std::size_t before = isl->gameObject()->children().size();
  EXPECT_EQ(manager->SpawnUnit("999", isl, {2, 2}, {1, 1}), nullptr);
  RunFrames(1);
  EXPECT_EQ(isl->gameObject()->children().size(), before);
  EXPECT_EQ(eng::FindObject("999"), nullptr);
}

TEST_F(SpawnManagerTest, OpenedBoxesOf2603AreReplacedAndOtherBoxesAreNotCounted) {
  Rules(R"({"spawner": {"b": {"sidList": ["2603"], "worldList": ["81"], "canCompare": "1", "maxCount": "1",
            "sLvl": "1", "disappearAfter": ["1"], "spawnerType": "1", "enabled": "1"}}})");
  manager->StartSpawn();
  RunSeconds(3);
  auto boxes = eng::FindObjectsOfType<Box>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(manager->spawners[0]->spawnedUnits.size(), 1u);
  // The click opens the box and sends it away. The old pointer must not be used after the run
  // below, which is why the list is fetched anew.
  boxes[0]->Clicked();
  RunSeconds(5);
  boxes = eng::FindObjectsOfType<Box>();
  ASSERT_EQ(boxes.size(), 1u);
  // The replacement arrives unopened, so the single box found is a new one and not the first one
  // left standing.
  EXPECT_TRUE(boxes[0]->needCollect);
  // A zone that opens after the first box has gone reaches only the units still standing (the
  // sanitizer suite catches a call into the one that went).
  island()->OpenIslandZone("2", false);
  RunFrames(1);
  EXPECT_EQ(eng::FindObjectsOfType<Box>().size(), 1u);
}

TEST_F(SpawnRuleTest, TheFixedPlacerPlacesItsListOncePerSceneAndNotWhereItsUnitsStand) {
  AddTemplate("600", "Resource");
  // The built-in home island holds resources already: such an island gets nothing.
  ASSERT_TRUE(std::any_of(uc_->unitData.begin(), uc_->unitData.end(),
                          [](const auto& kv) { return kv.second.SidKey() == "600"; }));
  // The first half covers the refusal: the saved units already include a 600, so asking for
  // another places nothing.
  auto* first = eng::GameObject::Create("ConcreteSpawner")->AddComponent<ConcreteSpawner>();
  first->unitsSids = {"600"};
  RunFrames(1);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  EXPECT_TRUE(eng::FindObjectsOfType<Resource>().empty());
  // The placer's mark for this scene is cleared and the unit records emptied just below. Otherwise
  // either could stop the second half from counting as a first visit.
  eng::Prefs::DeleteKey("ConcreteSpawner81");
  eng::Destroy(first->gameObject());
  uc_->unitData = {};
  // The lists run in parallel: entry 0 of each gives the island, the type, the cell and the state
  // of one unit, so they must stay equally long.
  auto make = [&] {
    auto* c = eng::GameObject::Create("ConcreteSpawner")->AddComponent<ConcreteSpawner>();
    c->IslandToSpawn = {eng::Handle<Island>(island())};
    c->unitsSids = {"600"};
    c->positionsToSpawn = {{4, 4}};
    c->unitsStates = {0};
    return c;
  };
  make();
  // The placer needs a frame to start before the event is raised, and the two frames after it
  // leave time for the placement.
  RunFrames(1);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  auto placed = eng::FindObjectsOfType<Resource>();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->replace()->positionInGrid, (eng::Vec2{4, 4}));
  EXPECT_EQ(eng::Prefs::GetInt("ConcreteSpawner81"), 1);
  // A second visit places nothing.
  make();
  RunFrames(1);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  EXPECT_EQ(eng::FindObjectsOfType<Resource>().size(), 1u);
}

}  // namespace
}  // namespace sky::test
