// 2,000 buildings with running recipes: the frame in which every timer steps its second, and an
// ordinary frame between the steps; the same second of golden decor, of mining buildings, of
// tribute houses and of money houses.
#include <benchmark/benchmark.h>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "save/user_controller.h"
#include "units/building.h"
#include "workers/golden.h"
#include "workers/mining.h"
#include "workers/moneyhouse.h"
#include "workers/tribute.h"

namespace {

constexpr const char* kConfig = R"({
  "storage": {"503": {"type": "Golden", "title": "Golden statue", "time": "100000", "shake": "gold"},
              "220": {"type": "Mining", "title": "Spring",
      "devel": {"obj": {"1": {"3": "10"}}, "req": [{"t": 60, "tm": "100000", "cm": "1", "c": "10"}]}},
              "3300": {"type": "Tributehouse", "title": "Castle",
      "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}},
      "form": {"req": [{"t": "100000", "tr": "gold"}]}},
              "3320": {"type": "Moneyhouse", "title": "Money house",
      "devel": {"open": {"1": ["50"]}, "obj": {"1": {"3": 10}}, "req": {"1": {"t": 60, "tm": "100000"}}}},
              "200": {"type": "Building", "title": "Bakery",
      "devel": {"obj": {"1": {"3": "10"}}, "req": [{"t": "60"}], "rew": [{"4": "5"}], "craft": {"1": ["1001"]}}}},
  "crafting": {"1001": {"out": "300", "count": "1", "time": "100000", "items": {}}}
})";

// Places COUNT producing buildings; every timer runs in step with the others (the worst frame).
void Setup(int count) {
  eng::Engine::Reset(true);
  eng::Resources::AddText("dataJSON/game", kConfig);
  sky::App::ResetGameJson();
  sky::App::SerializeJSON();
  sky::UnixTime::instance()->serverTime = 1700000000;
  auto* root = eng::GameObject::Create("Units");
  for (int i = 0; i < count; ++i) {
    auto* go = eng::GameObject::Create("200(Clone)", root);
    go->AddComponent<sky::SpriteRenderer>()->sprite = "bakery";
    auto* b = go->AddComponent<sky::Building>();
    b->sid = "200";
    b->initializationData.level = 1;
    b->initializationData.formulaId = std::vector<std::string>{"0"};
    go->AddComponent<sky::Replace>();
  }
  eng::Engine::RunFrames(2);
  for (auto* b : eng::FindObjectsOfType<sky::Building>()) b->Go(0, 1700000000, "1001");
}

void BM_TimerSecondStep(benchmark::State& state) {
  Setup(static_cast<int>(state.range(0)));
  constexpr double frame = 1.0 / 60.0;
  // The timers' seconds end in the middle of the timed frame.
  eng::Engine::Step(frame / 2);
  sky::Building* probe = eng::FindObjectsOfType<sky::Building>().front();
  const int before = probe->productTime;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Step(1.0 - frame);  // up to just before the next second
    state.ResumeTiming();
    eng::Engine::Step(frame);  // the frame in which every timer counts its second
  }
  state.counters["secondsPerStep"] =
      static_cast<double>(before - probe->productTime) / static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(state.range(0));
  eng::Engine::Reset(true);
}
BENCHMARK(BM_TimerSecondStep)->Arg(2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameBetweenSteps(benchmark::State& state) {
  Setup(static_cast<int>(state.range(0)));
  for (auto _ : state) eng::Engine::Step(1.0 / 60.0);  // one in 60 also steps the timers
  state.counters["units"] = static_cast<double>(state.range(0));
  eng::Engine::Reset(true);
}
BENCHMARK(BM_FrameBetweenSteps)->Arg(2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Times the frame in which every unit of KIND counts its second (the units in step, the worst
// frame); PROBE's countdown tells the seconds a step took.
template <class Kind>
void TimeSecondsOf(benchmark::State& state) {
  constexpr double frame = 1.0 / 60.0;
  eng::Engine::Step(frame / 2);
  Kind* probe = eng::FindObjectsOfType<Kind>().front();
  const int before = probe->productTime;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Step(1.0 - frame);
    state.ResumeTiming();
    eng::Engine::Step(frame);
  }
  state.counters["secondsPerStep"] =
      static_cast<double>(before - probe->productTime) / static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(state.range(0));
  eng::Engine::Reset(true);
}

// A fresh engine on the bench's configuration, its clock at 1,700,000,000.
eng::GameObject* FreshUnits() {
  eng::Engine::Reset(true);
  eng::Resources::AddText("dataJSON/game", kConfig);
  sky::App::ResetGameJson();
  sky::App::SerializeJSON();
  sky::UnixTime::instance()->serverTime = 1700000000;
  return eng::GameObject::Create("Units");
}

// 2,000 golden decor, their payout cycles all counting down together: the frame of their second.
void BM_GoldenSecondStep(benchmark::State& state) {
  eng::GameObject* root = FreshUnits();
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = eng::GameObject::Create("503(Clone)", root);
    go->AddComponent<sky::SpriteRenderer>()->sprite = "unit_503";
    auto* g = go->AddComponent<sky::Golden>();
    g->sid = "503";
    g->initializationData.crafted = 1700000000 + 100000;
    go->AddComponent<sky::Replace>();
  }
  eng::Engine::RunFrames(2);
  TimeSecondsOf<sky::Golden>(state);
}
BENCHMARK(BM_GoldenSecondStep)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// 2,000 mining buildings restored mining, their steps all counting down together: the frame of
// their second.
void BM_MiningSecondStep(benchmark::State& state) {
  eng::GameObject* root = FreshUnits();
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = eng::GameObject::Create("220(Clone)", root);
    go->AddComponent<sky::SpriteRenderer>()->sprite = "unit_220";
    auto* m = go->AddComponent<sky::Mining>();
    m->sid = "220";
    m->initializationData.level = 1;
    m->initializationData.crafted = 1700000000;
    m->initializationData.formulaId = std::vector<std::string>{"1"};
    go->AddComponent<sky::Replace>();
  }
  eng::Engine::RunFrames(2);
  sky::UserController::InvokedOnAllUnitsLoad().Invoke();
  TimeSecondsOf<sky::Mining>(state);
}
BENCHMARK(BM_MiningSecondStep)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// 2,000 tribute houses restored at their last level in their payout cycle, all counting down
// together: the frame of their second.
void BM_TributeSecondStep(benchmark::State& state) {
  eng::GameObject* root = FreshUnits();
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = eng::GameObject::Create("3300(Clone)", root);
    go->AddComponent<sky::SpriteRenderer>()->sprite = "tribute_castle";
    auto* t = go->AddComponent<sky::Tribute>();
    t->sid = "3300";
    t->initializationData.level = 1;
    t->initializationData.crafted = 1700000000 + 100000;
    t->initializationData.formulaId = std::vector<std::string>{"1"};
    go->AddComponent<sky::Replace>();
  }
  eng::Engine::RunFrames(2);
  sky::UserController::InvokedOnAllUnitsLoad().Invoke();
  TimeSecondsOf<sky::Tribute>(state);
}
BENCHMARK(BM_TributeSecondStep)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

// 2,000 money houses restored in their cycle, all counting down together: the frame of their second.
void BM_MoneyhouseSecondStep(benchmark::State& state) {
  eng::GameObject* root = FreshUnits();
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = eng::GameObject::Create("3320(Clone)", root);
    go->AddComponent<sky::SpriteRenderer>()->sprite = "moneyhouse";
    auto* m = go->AddComponent<sky::Moneyhouse>();
    m->sid = "3320";
    m->initializationData.level = 1;
    m->initializationData.crafted = 1700000000 + 100000;
    m->initializationData.formulaId = std::vector<std::string>{"1"};
    go->AddComponent<sky::Replace>();
  }
  eng::Engine::RunFrames(2);
  sky::UserController::InvokedOnAllUnitsLoad().Invoke();
  TimeSecondsOf<sky::Moneyhouse>(state);
}
BENCHMARK(BM_MoneyhouseSecondStep)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
