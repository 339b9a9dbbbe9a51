// The catcher's field in its play window on the new player's home island "81" (its scene, HUD,
// configuration and templates). BM_CatcherFieldFrame: one frame while 40 goods fall and the basket
// moves (the update and the offscreen drawing at 720x1280), target median under 8 ms;
// BM_CatcherFieldUpdate: the same frame's update alone, target under 0.5 ms. After the pool's first
// fill no good is made again (the counter "made" stays at 40).
#include <benchmark/benchmark.h>

#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "engine/engine.h"
#include "engine/ui/frame.h"
#include "minigames/catcher_field.h"
#include "minigames/catcher_mini_game.h"
#include "minigames/catcher_windows.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace {

constexpr int kNow = 1700000000;
constexpr int kGoods = 40;

// The first room playing with 40 goods falling slowly enough to stay on the field; its window.
sky::CatcherMiniGameWindow* OpenRoom() {
  bench::StartNewPlayersHomeIsland(kNow);
  sky::CatcherMiniGame* game = sky::CatcherMiniGame::instance();
  sky::Stock* stock = sky::Stock::instance();
  if (!game || !stock) return nullptr;
  stock->Add(3500, 1);
  game->isActiveNow = true;
  game->OpenGameWindow();
  eng::Engine::RunSeconds(0.7);
  auto* w = sky::WindowManager::instance()->GetTyped<sky::CatcherMiniGameWindow>("CatcherMiniGameWindow");
  if (!w || !w->spawner || !w->controller) return nullptr;
  w->spawner->maxCountToSpawn = kGoods;
  w->spawner->spawnPeriod = 0.02f;
  w->StartLevel();
  w->spawner->goodItemsProcent = 50;
  game->speedMulty = 0.05f;
  w->leftTime = 1 << 20;           // the room never runs out while it is measured
  game->data->rooms[0].needPointsCount = 1 << 20;
  eng::Engine::RunSeconds(1.5);
  return w;
}

int Falling(const sky::CatcherMiniGameWindow* w) {
  return static_cast<int>(w->spawner->goodFallingObjects.size() + w->spawner->badFallingObjects.size());
}

void Frame(benchmark::State& state, bool draw) {
  sky::CatcherMiniGameWindow* w = OpenRoom();
  if (!w) {
    state.SkipWithError("no catcher play window on the home island");
    return;
  }
  eng::ui::Frame::SetAutoBuild(false);
  const int made = w->spawner->created;
  int side = 1, falling = 0;
  for (auto _ : state) {
    w->controller->ButtonMove(side, true);
    if (w->controller->gameObject()->localPosition().x >= w->controller->maxRightPosition) side = -1;
    if (w->controller->gameObject()->localPosition().x <= w->controller->maxLeftPosition) side = 1;
    eng::Engine::RunFrames(1);
    if (draw) eng::ui::Frame::Render(720, 1280);
    falling = Falling(w);
  }
  if (falling < kGoods * 9 / 10) state.SkipWithError("fewer goods fell than were asked for");
  state.counters["falling"] = falling;
  state.counters["made"] = w->spawner->created;
  state.counters["madeWhileMeasured"] = w->spawner->created - made;
  eng::Engine::Reset(true);
}

void BM_CatcherFieldFrame(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_CatcherFieldFrame)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CatcherFieldUpdate(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_CatcherFieldUpdate)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
