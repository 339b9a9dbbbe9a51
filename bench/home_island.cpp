// The home island "81" of the game (its scene, HUD, configuration and unit templates) grown to
// 2,000 units on a 100 x 100 map, every timer running and half the units showing their bubbles:
// fields growing and ripe, hens and cows fed and ready, apple trees watered and ripe, bakeries
// producing and done, boxes, stumps, rocks and benches, with its scenery running (a sun ray, sparks,
// the stream, the weathervane and the turning stones). Measured: the scene start to its first
// drawn frame; one frame (update and offscreen drawing at 720x1280); the resident memory of the
// process (the headless game) once the island runs. Targets: start under 300 ms, frame under
// 8 ms (medians), memory under 200 MB.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "engine/audio/sound.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "save/user_controller.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "input/replace.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "workers/walk.h"
#include "world/island.h"
#include "periphery/scene_effects.h"
#include "world/island_mark_asset.h"

namespace {

namespace json = boost::json;
constexpr int kUnits = 2000;
constexpr int kSide = 100;
constexpr int kNow = 1700000000;

class Fixture {
 public:
  Fixture() {
    bench::PrepareGameScenes("StartIsland", kSide);
    world_ = bench::GrownHomeIsland(kUnits, kSide, kNow);
    user_ = bench::DefaultUserAtLevel(10);
  }
  ~Fixture() { eng::Engine::Reset(true); }

  // Loads the island and steps until every unit stands and one frame is drawn; false when the
  // units never all loaded.
  bool Start() {
    eng::Prefs::SetString("User", user_);
    eng::Prefs::SetString("UserCurrendWorld", world_);
    eng::Prefs::DeleteKey("CurrentSceneChanges");
    sky::UnixTime::instance()->serverTime = kNow;
    const bool loaded = bench::LoadUntilUnitsPlaced("81", 30);
    eng::ui::Frame::Render(720, 1280);
    return loaded;
  }
  // The notices of a game without its server are put away: the island's own frame is measured.
  static void HideNotices() { bench::HideServerNotices(); }

 private:
  std::string world_, user_;
};

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

void BM_HomeIslandStart(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!f.Start()) state.SkipWithError("the units never all loaded");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
}

void BM_HomeIslandFrame(benchmark::State& state) {
  Fixture f;
  if (!f.Start()) state.SkipWithError("the units never all loaded");
  eng::Engine::RunSeconds(2);
  // The scenery all running: a sun ray plays (after its wait of 10 to 60 s), sparks sit at a resource.
  const auto* ray = eng::FindObjectOfType<sky::FXSunRay>();
  auto rayPlays = [&] { return ray && ray->particle && ray->particle->isPlaying(); };
  for (int i = 0; i < 61 * 60 && !rayPlays(); ++i) eng::Engine::RunFrames(1);
  Fixture::HideNotices();
  eng::ui::Frame::SetAutoBuild(false);
  for (auto _ : state) {
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
  }
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
  state.counters["ray"] = rayPlays() ? 1 : 0;
  // The headless game on this island: resident now and at its peak.
  state.counters["rss_MB"] = static_cast<double>(statusKb("VmRSS:")) / 1024.0;
  state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM:")) / 1024.0;
}

// The same frame with 200 of the island's animals walking their strolls all the time (each sets out
// again in the frame it arrives, as a busy stroll routine would have it).
void BM_HomeIslandFrameWalking(benchmark::State& state) {
  Fixture f;
  if (!f.Start()) state.SkipWithError("the units never all loaded");
  eng::Engine::RunSeconds(2);
  Fixture::HideNotices();
  eng::ui::Frame::SetAutoBuild(false);
  // The grown island spreads over zones a player has not opened, where nobody strolls: every zone
  // counts as open here.
  if (sky::Island* island = eng::FindObjectOfType<sky::Island>()) {
    for (int x = 0; x < island->cells; ++x)
      for (int y = 0; y < island->rows; ++y) {
        const std::string zone = island->GetUnitMapId({float(x), float(y)});
        if (std::find(island->openZones.begin(), island->openZones.end(), zone) == island->openZones.end())
          island->openZones.push_back(zone);
      }
    island->PathGridChanged();
  }
  // The hens and cows walk (their templates carry the walk).
  std::vector<sky::Walk*> walkers;
  for (sky::Unit* u : eng::FindObjectsOfType<sky::Unit>())
    if (walkers.size() < 200 && (u->sid == "300" || u->sid == "301")) {
      sky::Walk* w = u->GetComponent<sky::Walk>();
      if (!w) w = u->gameObject()->AddComponent<sky::Walk>();
      if (sky::Replace* r = u->replace()) w->walkCenter = r->positionInGrid;
      walkers.push_back(w);
    }
  eng::Engine::RunFrames(1);
  for (auto _ : state) {
    for (sky::Walk* w : walkers)
      if (!w->walk) w->StartWalk();
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
  }
  int walking = 0;
  for (sky::Walk* w : walkers) walking += w->walk;
  state.counters["walking"] = walking;
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
}

}  // namespace

BENCHMARK(BM_HomeIslandStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HomeIslandFrame)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HomeIslandFrameWalking)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
