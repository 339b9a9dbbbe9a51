// Restoring an island of 2,000 units (scene start to the all-units-loaded signal) and one frame of
// that island (update and offscreen drawing at 720x1280: its ground tiles, its units' pictures and
// its clouds). Targets on this machine: a restore under 100 ms, a frame under 8 ms (medians).
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/bench_game.h"
#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "save/user_controller.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/island_ground.h"

namespace {

namespace json = boost::json;
constexpr int kUnits = 2000;
constexpr int kSide = 100;  // cells of the island's map on each side

std::string config() {
  json::object storage;
  for (int sid = 2; sid < 10; ++sid) storage[std::to_string(sid)] = json::object{{"type", "Coins"}};
  for (int sid = 100; sid < 140; ++sid) storage[std::to_string(sid)] = json::object{{"type", "Decor"}};
  for (int sid = 140; sid < 160; ++sid)
    storage[std::to_string(sid)] = json::object{{"type", "Building"}, {"area", json::object{{"w", "2"}, {"h", "2"}}}};
  return eng::json::serialize(json::object{{"storage", storage}, {"crafting", json::object()},
                                           {"levels", json::array{json::object{{"experience", 0}}}}, {"ach", json::object()}});
}

// Units on a lattice: every other 2 x 2 block holds a building, the rest decor, all in the open zone.
std::string world() {
  json::object units;
  int id = 0;
  for (int x = 0; x + 2 < kSide && id < kUnits; x += 2)
    for (int z = 0; z + 2 < kSide && id < kUnits; z += 2) {
      ++id;
      const bool building = (x / 2 + z / 2) % 2 == 0;
      units[std::to_string(id)] =
          bench::UnitRecord(id, std::to_string(building ? 140 + id % 20 : 100 + id % 40), x, z, "BenchIsland");
    }
  return bench::WorldText("bench", json::object{{"1", "BenchIsland"}}, std::move(units));
}

class Fixture {
 public:
  Fixture() {
    bench::ResetGame("BenchIsland", kSide);
    eng::Resources::AddText("dataJSON/game", config());
    sky::Lang::SetTable({}, "en");
    worldText_ = world();
    eng::SceneManager::Register("bench", [](eng::Scene&) {
      auto* cam = eng::GameObject::Create("Main Camera");
      cam->setTag("MainCamera");
      cam->setPosition({0, -12, -10});
      cam->AddComponent<eng::Camera>()->orthographicSize = 12;
      eng::GameObject::Create("App")->AddComponent<sky::App>();
      auto* island = eng::GameObject::Create("BenchIsland");
      island->AddComponent<sky::Island>()->zoneManager.zoneStructure.push_back({"1", "1", {}});
      island->AddComponent<sky::IslandGround>();
      eng::GameObject::Create("UserController")->AddComponent<sky::UserController>();
    });
  }
  ~Fixture() { eng::Engine::Reset(true); }

  // Loads the island and runs frames until every unit is placed; false when the signal never came.
  bool Restore() {
    eng::Prefs::SetString("UserCurrendWorld", worldText_);
    eng::Prefs::DeleteKey("CurrentSceneChanges");
    return bench::LoadUntilUnitsPlaced("bench", 20);
  }

 private:
  std::string worldText_;
};

void BM_RestoreIsland(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!f.Restore()) state.SkipWithError("the units never all loaded");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_IslandFrame(benchmark::State& state) {
  Fixture f;
  if (!f.Restore()) state.SkipWithError("the units never all loaded");
  eng::ui::Frame::SetAutoBuild(false);
  for (auto _ : state) {
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
  }
}

void BM_IslandUpdateOnly(benchmark::State& state) {
  Fixture f;
  if (!f.Restore()) state.SkipWithError("the units never all loaded");
  eng::ui::Frame::SetAutoBuild(false);
  for (auto _ : state) eng::Engine::RunFrames(1);
}

void BM_IslandBuildOnly(benchmark::State& state) {
  Fixture f;
  if (!f.Restore()) state.SkipWithError("the units never all loaded");
  eng::ui::Frame::SetAutoBuild(false);
  for (auto _ : state) eng::ui::Frame::Build(720, 1280);
}

}  // namespace

BENCHMARK(BM_IslandUpdateOnly)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_IslandBuildOnly)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RestoreIsland)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
