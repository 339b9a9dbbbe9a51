// Frame cost with 10,000 objects, each running a one-second routine and a per-frame update.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace {

struct Busy : eng::Component {
  int frames = 0;
  int seconds = 0;
  void Start() override { StartCoroutine(EverySecond()); }
  void Update() override { ++frames; }
  eng::Routine EverySecond() {
    for (;;) {
      co_await eng::Wait(1.0);
      ++seconds;
    }
  }
};

void BM_Frame10kObjects(benchmark::State& state) {
  eng::Engine::Reset(true);
  const int count = static_cast<int>(state.range(0));
  auto* root = eng::GameObject::Create("Root");
  for (int i = 0; i < count; ++i) eng::GameObject::Create("Obj" + std::to_string(i), root)->AddComponent<Busy>();
  eng::Engine::RunFrames(2);
  for (auto _ : state) eng::Engine::Step(1.0 / 60.0);
  state.counters["objects"] = count;
  eng::Engine::Reset(true);
}
BENCHMARK(BM_Frame10kObjects)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
