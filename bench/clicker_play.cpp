// The tap game's play window on the new player's home island "81" (its scene, HUD, configuration
// and templates). BM_ClickerPlayFrame/150/10: one frame while 150 crumbs fall and 10 bursts sparkle
// (/0/0: the window alone) (the
// update and the offscreen drawing at 720x1280), target median under 8 ms. BM_ClickerTap: one
// tap's handling (the count, the pieces, the bounce, a crumb and a burst), target median under
// 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "engine/audio/sound.h"
#include "engine/device.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_windows.h"
#include "minigames/new_clicker.h"
#include "units/unit_pool.h"
#include "ui/window_manager.h"

namespace {

constexpr int kNow = 1700000000;

// The home island as a new player finds it, with the cake's play window open; its play, or null.
sky::NewClicker* OpenCake() {
  bench::StartNewPlayersHomeIsland(kNow);
  sky::WindowManager* wm = sky::WindowManager::instance();
  sky::ClickerManager* clicker = sky::ClickerManager::instance();
  if (!clicker || !wm) return nullptr;
  clicker->ChoiseClickerBySid(0);
  eng::Engine::RunSeconds(0.7);
  auto* play = wm->GetTyped<sky::ClickerSystemWindow>("ClickerSystemWindow");
  sky::NewClicker* game = play ? play->GetComponent<sky::NewClicker>() : nullptr;
  if (!game || !game->keks) return nullptr;
  game->needClick = 1 << 30;  // no level ends while the taps are measured
  return game;
}

int Crumbs(const sky::NewClicker* game) {
  return game->anchor ? static_cast<int>(game->anchor->children().size()) : 0;
}

void BM_ClickerPlayFrame(benchmark::State& state) {
  sky::NewClicker* game = OpenCake();
  if (!game) {
    state.SkipWithError("no play window on the home island");
    return;
  }
  eng::ui::Frame::SetAutoBuild(false);
  int crumbs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // 150 crumbs a second old (their bursts gone), then 10 fresh taps: 160 crumbs, 10 bursts.
    eng::Engine::RunSeconds(2.6);
    for (int i = 0; i < state.range(0); ++i) game->WasClicked();
    eng::Engine::RunSeconds(0.6);
    for (int i = 0; i < state.range(1); ++i) game->WasClicked();
    eng::Engine::RunFrames(1);
    crumbs = Crumbs(game);
    state.ResumeTiming();
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
  }
  if (crumbs < state.range(0)) state.SkipWithError("fewer crumbs fell than were asked for");
  state.counters["crumbs"] = crumbs;
  eng::Engine::Reset(true);
}
BENCHMARK(BM_ClickerPlayFrame)->Args({150, 10})->Args({0, 0})->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ClickerTap(benchmark::State& state) {
  sky::NewClicker* game = OpenCake();
  if (!game) {
    state.SkipWithError("no play window on the home island");
    return;
  }
  int taps = 0;
  for (auto _ : state) {
    game->WasClicked();
    if (++taps % 100 == 0) {
      // The crumbs and bursts of the last taps go, as they do in play.
      state.PauseTiming();
      eng::Engine::RunSeconds(2.6);
      state.ResumeTiming();
    }
  }
  state.counters["taps"] = game->currClick;
  eng::Engine::Reset(true);
}
BENCHMARK(BM_ClickerTap)->Unit(benchmark::kMicrosecond)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
