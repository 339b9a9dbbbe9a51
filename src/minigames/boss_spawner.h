#pragma once
// Bosses on the home island "81": from level 4 a boss spawner keeps up to two of the invaders 2368,
// 2367, 2369 and 2370 alive, a random one neither alive nor cooling down every 5 s, on a random cell
// of an opened zone. A boss that dies cools down for 5 s; the cooldowns are "boss" of "User"
// ({"bossColdawnEndTime": {"<sid>": <server second>}}; null when no spawner started in the run).
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/spawn_manager.h"

namespace sky {

class Island;

struct BossSaveData {
  std::map<int, int> bossColdawnEndTime;  // boss sid -> the server second its cooldown ends

  boost::json::value ToJson() const;
  // The map from "bossColdawnEndTime" of MEMBER, as far as it reads.
  static BossSaveData FromJson(const boost::json::value* member);
};

class BossSpawner : public eng::Component {
  SKY_COMPONENT(BossSpawner)

 public:
  static constexpr const char* kHomeScene = "81";
  static constexpr int kMaxAlive = 2;
  static constexpr int kCooldown = 5;
  static constexpr double kTick = 5;
  static constexpr int kPlaceTries = 200;
  static constexpr int kStartAbove = 3;  // the player's level

  // The cooldowns of the run; none until a spawner initialised once.
  static std::optional<BossSaveData>& data();
  // "boss" as the save writes it.
  static std::optional<boost::json::value> saveData();

  std::vector<int> sidsToSpawn;
  std::vector<eng::Handle<Island>> islandsToSpawn;  // none in the scene: every island of the scene
  std::vector<int> spawnUnits;                      // the bosses alive or requested
  int timeToRespawn = 0;
  std::string worldSpawnName;
  int maxUnitsToSpawn = 0;
  int startLevel = 0;
  // Uniform draw from 0 to N - 1 for the boss, the island and the cell.
  SpawnRandom random;

  void Inialization();
  void CheckTutorialPhase();
  void LoadSave();
  void SpawnUnits();
  void FillPass();
  std::vector<int> GetCanSpawnSids();
  void SpawnConcreteUnit(const std::string& sid);
  eng::Vec2 CheckIsland(Island* island, int sizeX, int sizeY);
  void SomeUnitDead(int sid);
  bool IsCanSpawnUnits() const { return spawnUnits.empty(); }
  void LoadIslandsToList();
  bool running() const { return running_; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Tick();
  int Draw(int n);
  void Adopt(class Invader* invader);
  std::uint64_t loadToken_ = 0;
  std::uint64_t levelToken_ = 0;
  bool running_ = false;
};

}  // namespace sky
