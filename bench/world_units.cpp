// Loading a stored world of 2,000 to 20,000 units (the bound on a world's units), scene start to the
// all-units-loaded signal: the time per unit stays flat as the island grows (the load is linear). A
// stored world past the bound is refused before any unit is made: its time is the parse alone.
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <chrono>
#include <string>

#include "bench/support/bench_game.h"
#include "core/app.h"
#include "core/lang.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "world/island.h"
#include "world/world_manager.h"

namespace {

namespace json = boost::json;
constexpr int kSide = 300;  // cells of the island's map on each side: 22,500 blocks of 2 x 2

std::string config() {
  json::object storage;
  for (int sid = 2; sid < 10; ++sid) storage[std::to_string(sid)] = json::object{{"type", "Coins"}};
  for (int sid = 100; sid < 140; ++sid) storage[std::to_string(sid)] = json::object{{"type", "Decor"}};
  return eng::json::serialize(json::object{{"storage", storage}, {"crafting", json::object()},
                                           {"levels", json::array{json::object{{"experience", 0}}}}, {"ach", json::object()}});
}

// UNITS decor pieces, one to a 2 x 2 block (beyond the map's blocks they share cells).
std::string world(int unitCount) {
  json::object units;
  units.reserve(std::size_t(unitCount));
  for (int id = 1; id <= unitCount; ++id) {
    const int block = (id - 1) % ((kSide / 2) * (kSide / 2));
    units[std::to_string(id)] =
        bench::UnitRecord(id, std::to_string(100 + id % 40), (block % (kSide / 2)) * 2, (block / (kSide / 2)) * 2, "BenchIsland");
  }
  return bench::WorldText("bench", json::object{{"1", "BenchIsland"}}, std::move(units));
}

void registerScene() {
  bench::ResetGame("BenchIsland", kSide);
  eng::Resources::AddText("dataJSON/game", config());
  sky::Lang::SetTable({}, "en");
  eng::SceneManager::Register("bench", [](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<sky::App>();
    auto* island = eng::GameObject::Create("BenchIsland");
    island->AddComponent<sky::Island>()->zoneManager.zoneStructure.push_back({"1", "1", {}});
    eng::GameObject::Create("UserController")->AddComponent<sky::UserController>();
  });
}

void BM_LoadWorld(benchmark::State& state) {
  const int units = int(state.range(0));
  registerScene();
  const std::string text = world(units);
  for (auto _ : state) {
    eng::Prefs::SetString("UserCurrendWorld", text);
    eng::Prefs::DeleteKey("CurrentSceneChanges");
    const auto start = std::chrono::steady_clock::now();
    if (!bench::LoadUntilUnitsPlaced("bench", 20)) state.SkipWithError("the units never all loaded");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["us_per_unit"] = benchmark::Counter(double(units), benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
  eng::Engine::Reset(true);
}

// A stored world past the bound: the scene starts without its units and with saving off.
void BM_RefuseWorldOverTheBound(benchmark::State& state) {
  registerScene();
  const std::string text = world(int(sky::WorldManager::kMaxUnits) + 1);
  for (auto _ : state) {
    eng::Prefs::SetString("UserCurrendWorld", text);
    const auto start = std::chrono::steady_clock::now();
    eng::SceneManager::LoadScene("bench");
    eng::Engine::RunFrames(2);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const sky::UserController* uc = sky::UserController::instance();
    if (!uc || !uc->DontSave || uc->unitData.Count() != 0) state.SkipWithError("the world was not refused");
  }
  eng::Engine::Reset(true);
}

}  // namespace

BENCHMARK(BM_LoadWorld)->Arg(2000)->Arg(6000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RefuseWorldOverTheBound)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK_MAIN();
