#pragma once
// Spawners keep an island stocked with units that come and go (map resources, boxes, single
// constructions). Each rule of the data asset "GameDataSO/Spawner/spawner" names its unit types,
// scenes, most live units, start level and the quests during which it works; SpawnManager counts
// the units of each rule and places a new one on a random free cell of an open zone when a rule has
// room: every second for each rule, and at once when one of its units goes.
#include <boost/json/fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "units/spawnable.h"

namespace sky {

class Island;
class Unit;

// The random source of the spawners: a uniform draw from 0 to N - 1. Tests put their own.
using SpawnRandom = std::function<int(int n)>;
// A uniform draw from 0 to N - 1 of the game's own engine (0 for N below 2).
int UniformDraw(int n);
// What every spawner does with a unit it puts on CELL of ISLAND: its pictures sorted over the
// cell's depth on the island's layer, and its footprint's cells taken (cells off the grid are
// skipped and logged as "Wrong position").
void SortSpritesOnIsland(eng::GameObject* root, Island* island, eng::Vec2 cell, Unit* unit);
void OccupyCells(Island* island, eng::Vec2 cell, eng::Vec2 size, Unit* unit);
// A scene's list of grid cells as the field NAME holds it: x and y after each other.
void VisitCells(eng::FieldVisitor& v, const char* name, std::vector<eng::Vec2>& cells);

class SpawnerBase {
 public:
  std::vector<int> sidsToSpawn;
  std::vector<ISpawnable*> spawnedUnits;
  bool canSpawnEquals = false;
  int maxCount = 0;
  int startSpawnLevel = 0;
  std::vector<std::string> worldsToSpawn;
  std::optional<std::vector<std::string>> validQuestsID;
  bool isConsistentSpawner = false;

  SpawnerBase() = default;
  SpawnerBase(std::vector<int> sids, bool canEquals, int maxCount, int startLevel, std::vector<std::string> worlds,
              std::optional<std::vector<std::string>> quests, bool consistent);
  virtual ~SpawnerBase() = default;

  virtual void AddUnitToList(ISpawnable* unit);
  virtual void RemoveUnitFromList(ISpawnable* unit);
  // The type to place now, or 0 for nothing.
  virtual int GetSidToSpawn();
  bool IsContainsUnit(int sid) const;

  // Injected by the manager; a default engine is used when unset.
  SpawnRandom random;

 protected:
  int Draw(int n);
};

// The rule of a chain of quest bosses: one after another in the order of its sids, the next one
// once the last registered boss is gone. It needs no open quest when it names none, never draws at
// random and ignores canSpawnEquals.
class QBossSpawner : public SpawnerBase {
 public:
  using SpawnerBase::SpawnerBase;
  // The sid of the quest boss that registered last; 0 until one does (each island load starts anew).
  int currentUnitSpawnSid = 0;

  void AddUnitToList(ISpawnable* unit) override;
  int GetSidToSpawn() override;
  // The sid after the last registered one (the first when none registered); 0 after the last.
  int GetNextUnitToSpawn() const;
};

// The data asset: the spawn rules in order.
struct SpawnManagerDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/Spawner/spawner";
  enum class SpawnerType { standart = 1, qBoss = 2 };
  struct ConcreteSpawnerData {
    std::vector<int> sidsToSpawn;
    std::vector<std::string> worldsToSpawn;
    bool isCanSpawnEquals = false;
    int maxCountToSpawn = 0;
    int startLevel = 0;
    std::optional<std::vector<std::string>> validQuestsID;
    bool isConsistentSpawner = false;
    SpawnerType spawnerType = SpawnerType::standart;
  };
  std::vector<ConcreteSpawnerData> spawners;

  // Rebuilds the list from a configuration document holding an object "spawner" (entries whose
  // "enabled" is "0" are skipped); false (logged) when the document has no such object.
  bool UpdateData(const boost::json::value& config);
  // One configuration entry as a record, values read from their text.
  static ConcreteSpawnerData GetSpawner(const boost::json::value& entry);
  // The asset's own form, and back.
  boost::json::value ToJson() const;
  static SpawnManagerDataAsset FromJson(const boost::json::value& v);
  // The built-in asset; empty (logged) when it is missing or broken.
  static SpawnManagerDataAsset Load();
};

class SpawnManager : public eng::Component {
  SKY_COMPONENT(SpawnManager)
 public:
  std::vector<std::unique_ptr<SpawnerBase>> spawners;
  std::vector<int> trySpawnSids;
  // Uniform draw from 0 to N - 1 for rules, island order and cells.
  SpawnRandom random;

  static SpawnManager* instance();

  void AddUnitToList(ISpawnable* unit);
  void RemoveUnitFromList(ISpawnable* unit);
  void TrySpawnUnit(SpawnerBase* spawner);
  // The template of SID has loaded (or failed to).
  void SpawnUnit(const std::string& sid);
  // Creates and places one unit of SID on ISLAND at CELL.
  eng::GameObject* SpawnUnit(const std::string& sid, Island* island, eng::Vec2 cell, eng::Vec2 size);
  SpawnerBase* GetSpawnerByUnitSid(int sid);
  // Whether the footprint SIZE at (X, Y) lies inside ISLAND's grid, on no wall, and the cell's zone
  // is open in the world.
  static bool IsFreeCell(Island* island, int x, int y, eng::Vec2 size);

  // Builds the rules from ASSET (the creation does it from the built-in asset).
  void LoadRules(const SpawnManagerDataAsset& asset);
  void StartSpawn();

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine CheckSpawners();
  eng::Routine SpawnUnitCoro(std::string sid);
  int Draw(int n);
  std::uint64_t loadToken_ = 0;
};

// ConcreteSpawner: puts a fixed list of units on fixed cells once per scene, the first time the
// scene is played.
class ConcreteSpawner : public eng::Component {
  SKY_COMPONENT(ConcreteSpawner)
 public:
  std::vector<eng::Handle<Island>> IslandToSpawn;
  std::vector<std::string> unitsSids;
  std::vector<eng::Vec2> positionsToSpawn;
  std::vector<int> unitsStates;  // BlockState values

  void SpawnAll();
  void SpawnConcrete(const std::string& sid);
  int FindSidsInd(const std::string& sid) const;
  std::string Key() const;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  std::uint64_t loadToken_ = 0;
};

}  // namespace sky
