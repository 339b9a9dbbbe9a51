// Frame cost with 1,000 to 100,000 objects, each running a one-second routine and a per-frame
// update, beside its floor in the same run: a bare loop calling one std::function per object.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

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

void objectCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void perObject(benchmark::State& state, int count) {
  state.counters["objects"] = count;
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Frame(benchmark::State& state) {
  eng::Engine::Reset(true);
  const int count = static_cast<int>(state.range(0));
  auto* root = eng::GameObject::Create("Root");
  for (int i = 0; i < count; ++i) {
    eng::GameObject::Create("Obj" + std::to_string(i), root)->AddComponent<Busy>();
  }
  eng::Engine::RunFrames(2);
  for (auto _ : state) eng::Engine::Step(1.0 / 60.0);
  perObject(state, count);
  eng::Engine::Reset(true);
}
BENCHMARK(BM_Frame)
->Apply(objectCounts);

// The floor: one std::function call per object, each bumping a counter of its own object.
void BM_FloorFunctionCalls(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<int>> counters;
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < count; ++i) {
    counters.push_back(std::make_unique<int>(0));
    int* c = counters.back().get();
    calls.emplace_back([c] { ++*c; });
  }
  for (auto _ : state) {
    for (auto& f : calls) f();
    benchmark::ClobberMemory();
  }
  perObject(state, count);
}
BENCHMARK(BM_FloorFunctionCalls)
->Apply(objectCounts);

}  // namespace

BENCHMARK_MAIN();
