#pragma once
// Freezers: ice creatures that tint every unit of a square around them blue and lock it (FROZEN),
// so that a tap on such a unit only shows a notice. A golden walker carrying an UnFreezer kicks them
// away when the player puts it down near them: each one kicked frees its units, pays its loot table
// and leaves. A scene's FreezerSpawner places an island's freezers once. Frozen states are never
// saved: each load freezes again.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Island;
class Replace;

// The cells of the square of half side A around CELL that lie on ISLAND's grid, column by column.
// Cells beyond the grid's edge are left out (a freezer near the edge would index past it).
std::vector<eng::Vec2> SquareCells(const Island* island, eng::Vec2 cell, int a);

class Freezer : public Unit {
  SKY_COMPONENT(Freezer)
 public:
  static constexpr double kFreezeDelay = 0.1;
  static constexpr double kZoneOpenDelay = 0.5;
  static constexpr eng::Color kFrozenTint{126 / 255.f, 198 / 255.f, 228 / 255.f, 1.f};

  int freezeArea = 10;
  bool haveDisappearAnimation = false;
  eng::Handle<Replace> replaceComponent;
  eng::Handle<eng::Animator> animator;
  std::map<int, eng::Handle<Replace>> catchedUnitsReplace;  // by Replace.id

  // ---- Unit ----
  void OpenWindow() override;
  void Unblock(const std::string& zoneId) override;
  virtual void CatchChange(bool catched);

  void ReadAndFreezeUnits();
  void FreezeUnits();
  void UnFreezeUnits();
  void GetTreasure();
  void Help();
  // The notice a tap on a frozen unit shows.
  static void ShowWindow();
  bool leaving() const { return leaving_; }

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine DeleteUnit();
  bool leaving_ = false;
};

// What an un-freezer tells the unit it sits on when its task is done.
class IfreezerHandler {
 public:
  virtual ~IfreezerHandler() = default;
  virtual void OnUnfreeze() = 0;
};

// On a golden walker: finds the freezers around it when it is put down and kicks them away. The
// unit's level counts the freezers kicked; its payouts wait until kickAwayCount are gone.
class UnFreezer : public eng::Component {
  SKY_COMPONENT(UnFreezer)
 public:
  static constexpr double kKickDelay = 1;

  int kickAwayCount = 3;
  int searchArea = 10;
  // Taken at the first use.
  mutable eng::Handle<Replace> replaceComponent;
  mutable eng::Handle<Unit> thisUnit;
  std::map<int, eng::Handle<Freezer>> catchedFreezers;  // by Replace.id
  int searches = 0;  // how often the search ran

  void FindFreezer();
  void KickAway();
  void CheckQuest();
  // The task is not done yet: the unit's level is below the count.
  bool CanKill() const;
  // One freezer kicked away: the unit's level goes up, and the last one tells the player and hands
  // the unit over to its handler. The caller saves the unit.
  void DrivenAway();

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  Unit* TheUnit() const;
};

// Places an island's freezers once ("freezersSpawned"), after every saved unit exists and only
// where no freezer stands yet: the scene's sids first, then random picks of the growing list.
class FreezerSpawner : public eng::Component {
  SKY_COMPONENT(FreezerSpawner)
 public:
  static constexpr const char* kSpawnedKey = "freezersSpawned";

  eng::Handle<Island> IslandToSpawn;  // unset in the scene: the scene's island
  int needSpawnCount = 9;
  std::vector<std::string> freezerSids;
  std::vector<eng::Vec2> positionsToSpawn;
  int index = 0;
  std::vector<std::string> freezersList;
  // Uniform draw from 0 to N - 1 for the random picks (the spawners' own; the game's seeded
  // sequence stays as the strolls and pictures expect it).
  std::function<int(int)> random;

  void SpawnAllFreezers();
  std::string GetRandomFreezerSid();
  void SpawnFreezer(const std::string& sid);

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  std::uint64_t loadToken_ = 0;
};

}  // namespace sky
