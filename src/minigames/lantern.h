#pragma once
// Lanterns: small units flying across the home island's sky in a loop. A tap collects one (a kind
// may cost materials first): it pays its loot table, tells the quests and rolls the event drop, then
// flies again. The spawner keeps a small population alive, split evenly among the kinds that are
// active (a kind bound to quests flies only while one of them is open), and rebalances it after
// every collect and every flight's end. Nothing of it is saved.
//
// A lantern's collider sits apart from its picture and carries no sorting of its own: drawn over
// the island, it still leaves a tap to any unit or bubble it passes in front of.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/unit.h"

namespace sky {

class QuestManager;
struct QuestEventArgs;
class SpriteRenderer;

class Lantern : public Unit {
  SKY_COMPONENT(Lantern)

 public:
  using lanternCollected = eng::Event<Lantern*>;

  std::string treasure;
  bool isDiagonal = false;
  float speed = 0;
  float delay = 0;
  eng::Handle<eng::GameObject> parent;  // the root object that flies
  const boost::json::value* unitInfo = nullptr;
  eng::Handle<SpriteRenderer> spriteRenderer;
  std::map<int, int> needToTap;
  std::string needSid;
  bool needYFlip = false;
  eng::Handle<eng::GameObject> particle;  // a trail that follows the direction, may be absent

  // Raised when a lantern is collected and when a flight ends.
  static lanternCollected& LanternCollected();

  // The pack kinds: short of their cost, a tap offers the purchase window.
  static bool IsPackKind(const std::string& sid);
  static constexpr double kReportDelay = 0.5;
  static constexpr double kPackWindowDelay = 0.7;
  static constexpr float kParticleHeight = 0.4f;

  void Initialization(float speed, float delay);
  void StartMove(eng::Vec3 from, eng::Vec3 to);
  // The tween's end of a flight.
  void Respawn();
  // A new flight from now.
  void CheckRespawn();
  // Where the last flight was headed, and whether it goes right.
  eng::Vec3 from() const { return from_; }
  eng::Vec3 to() const { return to_; }
  bool movesRight() const { return to_.x > from_.x; }

  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void PrepareToMove();
  void ReadRequire();
  eng::Routine DelayOpenPackWindow();
  eng::Vec3 from_, to_;
  bool started_ = false;
};

class LanternSpawner : public eng::Component {
  SKY_COMPONENT(LanternSpawner)

 public:
  static constexpr const char* kLeftToSpawnKey = "lanternsLeftToSpawn";
  static constexpr double kStartDelay = 1;
  static constexpr double kQuestDelay = 5;

  std::vector<std::string> templates;  // resource paths; a template's name is its item id
  int poolSize = 3;
  float lanternSpeed = 1;
  int lanternDelay = 2;
  std::vector<std::string> lanternToSpawn;  // the active kinds' templates, in the order of templates
  // Lanterns alive per kind, in the order the kinds were first counted.
  std::vector<std::pair<std::string, int>> countSpawnedBySid;
  float lanternZPos = -2;
  eng::Handle<eng::GameObject> leftZoneTopLeftPointGO, leftZoneBottomRightPointGO, rightZoneTopLeftPointGO,
      rightZoneBottomRightPointGO;
  eng::Vec3 leftZoneTopLeftPoint, leftZoneBottomRightPoint, rightZoneTopLeftPoint, rightZoneBottomRightPoint;
  float yShifting = 5;
  std::vector<eng::Handle<Lantern>> lanternPool;

  static LanternSpawner* instance();

  // The lanterns of one kind among N active kinds of a pool of POOLSIZE (0 with none active).
  static int Quota(int poolSize, int activeKinds);
  int Quota() const { return Quota(poolSize, int(lanternToSpawn.size())); }
  // Whether a kind with this "storage" entry flies while these quests are open.
  static bool KindActive(const boost::json::value* entry, const QuestManager* quests);
  int CountOf(const std::string& sid) const;

  // The lanterns' own draws: a stream of their own, so that their flights never shift the island's
  // other random looks (strolls, scenery); seeded the same at every start, so pictures repeat.
  static constexpr std::uint32_t kSeed = 2835;
  float Uniform(float a, float b) const;
  int Coin() const;

  eng::Vec3 GetPositionToSpawn() const;
  eng::Vec3 GetPostionToMove(eng::Vec3 currentPosition) const;

  void OnLanternCollected(Lantern* unit);
  void OnQuestSmth(QuestManager* sender, const QuestEventArgs& args);
  void UpdateLantern(double time);
  void OnTerritoryLoad(const std::string& territorySid);

  // Reads the corners and the active kinds, spawns and subscribes (the start's delayed step).
  void DelaySpawn();
  bool spawning() const { return subscribed_; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void GetLanternToSpawn();
  void SpawnLanterns();
  Lantern* SpawnOne(const std::string& templatePath);
  void Retire(Lantern* lantern);
  eng::Routine DelaySpawnRoutine();
  eng::Routine UpdateLanternRoutine(double time);
  void Unsubscribe();
  eng::EventToken collectedToken_ = 0, territoryToken_ = 0, completeToken_ = 0, addToken_ = 0;
  bool subscribed_ = false;
  int routines_ = 0;
  mutable std::mt19937 rng_{kSeed};
};

}  // namespace sky
