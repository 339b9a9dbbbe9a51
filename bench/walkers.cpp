// Walkers on an island of 100 x 100 open cells: a frame in which 1,000 of them walk their strolls
// (each sets out again as soon as it arrives, so all are always on their way), and one stroll's
// choice of a target with its path search (radius 5). Targets: the frame's walking under 1 ms, one
// stroll under 100 us (medians).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/bench_game.h"
#include "core/random.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "workers/walk.h"
#include "world/island.h"

namespace {

constexpr int kSide = 100;

sky::Island* MakeIsland() {
  bench::ResetGame("Island", kSide);
  sky::Rng().seed(1);
  auto* go = eng::GameObject::Create("Island");
  auto* island = go->AddComponent<sky::Island>();
  island->SetSize(kSide, kSide);
  for (auto& n : island->nodes) {
    n.zoneId = 1;
    n.isWall = false;
  }
  island->PathGridChanged();
  return island;
}

std::vector<sky::Walk*> MakeWalkers(sky::Island* island, int count) {
  std::vector<sky::Walk*> out;
  for (int i = 0; i < count; ++i) {
    const eng::Vec2 cell{float(3 + (i * 7) % (kSide - 6)), float(3 + (i * 13) % (kSide - 6))};
    auto* root = eng::GameObject::Create("Walker", island->gameObject());
    const eng::Vec2 at = sky::Island::ConvertToWorldDimention(cell);
    root->setLocalPosition({at.x, at.y, 0});
    auto* go = eng::GameObject::Create("Unit", root);
    go->AddComponent<sky::Unit>()->sid = "900";
    go->AddComponent<sky::SpriteRenderer>()->bounds = {-0.2f, -0.1f, 0.4f, 0.6f};
    auto* r = go->AddComponent<sky::Replace>();
    r->positionInGrid = cell;
    r->unitIsland = island;
    sky::Walk* walk = go->AddComponent<sky::Walk>();
    walk->walkCenter = cell;
    out.push_back(walk);
  }
  eng::Engine::RunFrames(1);
  return out;
}

void BM_WalkingFrame(benchmark::State& state) {
  sky::Island* island = MakeIsland();
  const std::vector<sky::Walk*> walkers = MakeWalkers(island, static_cast<int>(state.range(0)));
  for (sky::Walk* w : walkers) w->StartWalk();
  for (auto _ : state) {
    state.PauseTiming();
    for (sky::Walk* w : walkers)
      if (!w->walk) w->StartWalk();
    state.ResumeTiming();
    eng::Engine::Step(1.0 / 60.0);
  }
  int walking = 0;
  for (sky::Walk* w : walkers) walking += w->walk;
  state.counters["walking"] = walking;
  eng::Engine::Reset(true);
}
BENCHMARK(BM_WalkingFrame)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OneStroll(benchmark::State& state) {
  sky::Island* island = MakeIsland();
  sky::Walk* walk = MakeWalkers(island, 1000)[500];
  walk->radius = 5;
  for (auto _ : state) {
    walk->StartWalk();
    benchmark::DoNotOptimize(walk->path);
    walk->walk = false;
  }
  eng::Engine::Reset(true);
}
BENCHMARK(BM_OneStroll)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
