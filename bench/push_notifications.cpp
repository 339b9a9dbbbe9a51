// The local notifications' share of an island restore: 2,000 units (half of them fields, half
// animals, their timers running) register their pushes as a restore registers them, each
// registration recomputing every push type's due time; and one recomputation over the 2,000
// registered units. Targets: the registrations together with the island's restore (README:
// `bench_island_restore`) under 100 ms; the recomputation under 1 ms (medians).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/bench_game.h"
#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "periphery/notification_push_manager.h"
#include "periphery/push_manager.h"
#include "units/unit.h"

namespace {

constexpr int kUnits = 2000;
constexpr int kNow = 1700000000;

// A unit's push part as the fields and animals have it: the finish time of its production.
class BenchPushUnit : public eng::Component, public sky::IPushUnit {
  SKY_COMPONENT(BenchPushUnit)

 public:
  std::string unitType;
  int crafted = 0;
  bool AddToPushManagerTrigger() const override { return true; }
  void SetAddToPushManagerTrigger(bool) override {}
  void AddToPushManager() override { sky::UnitPushManager::instance()->AddUnit(gameObject()); }
  void DeleteFromManager() override { sky::UnitPushManager::instance()->DeleteUnit(gameObject()); }
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return unitType; }
};

class Fixture {
 public:
  Fixture() {
    bench::ResetGame("BenchIsland", 10);
    eng::SceneManager::Register("81", [](eng::Scene&) {});
    eng::SceneManager::LoadScene("81");
    eng::Engine::RunFrames(1);
    sky::UnixTime::instance()->serverTime = kNow;
    sky::NotificationPushManager::Create();
    // The templates the fields and the animals register.
    sky::PushManager::AddPush("HarvestComplete", {"harvest", "h", 0, sky::kFarmPushComparer, "FieldTile"});
    sky::PushManager::AddPush("AllAnimalsCompleteProduct", {"animals", "a", 0, sky::kFarmPushComparer, "Animal"});
    for (int i = 0; i < kUnits; ++i) {
      auto* go = eng::GameObject::Create("unit");
      go->AddComponent<sky::Unit>();
      auto* p = go->AddComponent<BenchPushUnit>();
      p->unitType = i % 2 ? "Animal" : "FieldTile";
      p->crafted = kNow + 60 + i;
      units.push_back(p);
    }
  }
  ~Fixture() { eng::Engine::Reset(true); }
  void RegisterAll() {
    for (BenchPushUnit* u : units) u->AddToPushManager();
  }
  void UnregisterAll() {
    for (BenchPushUnit* u : units) u->DeleteFromManager();
  }

  std::vector<BenchPushUnit*> units;
};

void BM_RegisterIslandPushes(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.RegisterAll();
    state.PauseTiming();
    f.UnregisterAll();
    state.ResumeTiming();
  }
}

void BM_CalculateAll(benchmark::State& state) {
  Fixture f;
  f.RegisterAll();
  sky::NotificationPushManager* planner = sky::NotificationPushManager::instance();
  for (auto _ : state) planner->CalculateAll();
  state.counters["harvest_due_s"] = sky::UnitPushManager::instance()->timeCrafted.GetTime("HarvestComplete") - kNow;
}

}  // namespace

BENCHMARK(BM_RegisterIslandPushes)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CalculateAll)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
