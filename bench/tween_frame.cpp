// Frame cost of 1,000 objects tweening: moves with ping-pong loops, scales and punches, plus a
// stream of short tweens started and finished every frame, as a busy island does.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace {

std::vector<eng::GameObject*> MakeObjects(int count) {
  std::vector<eng::GameObject*> out;
  auto* root = eng::GameObject::Create("Root");
  for (int i = 0; i < count; ++i) out.push_back(eng::GameObject::Create("Obj" + std::to_string(i), root));
  return out;
}

void BM_TweenFrame(benchmark::State& state) {
  eng::Engine::Reset(true);
  auto objects = MakeObjects(static_cast<int>(state.range(0)));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto* go = objects[i];
    float f = static_cast<float>(i % 17);
    eng::Tweens::MoveTo(go, {f, f * 0.5f, 0}, 1.5f).ease(eng::Ease::InOutSine).loops(-1, eng::LoopType::PingPong);
    eng::Tweens::ScaleTo(go, {1.2f, 1.2f, 1}, 1).loops(-1, eng::LoopType::PingPong).name("SellElement");
    if (i % 4 == 0) eng::Tweens::PunchRotation(go, {0, 0, 10}, 2).ease(eng::Ease::InOutElastic).loops(-1);
  }
  eng::Engine::RunFrames(2);
  for (auto _ : state) eng::Engine::Step(1.0 / 60.0);
  state.counters["tweens"] = static_cast<double>(eng::Tweens::ActiveCount());
  eng::Engine::Reset(true);
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every frame 50 objects start a 0.1 s move and 50 queries ask whether an object is tweening.
void BM_TweenChurn(benchmark::State& state) {
  eng::Engine::Reset(true);
  auto objects = MakeObjects(static_cast<int>(state.range(0)));
  for (auto* go : objects) eng::Tweens::RotateBy(go, {0, 0, 360}, 4).loops(-1);
  std::size_t next = 0;
  int busy = 0;
  for (auto _ : state) {
    for (int k = 0; k < 50; ++k, ++next) {
      auto* go = objects[next % objects.size()];
      eng::Tweens::MoveBy(go, {0, 0.1f, 0}, 0.1f).onComplete([&busy] { ++busy; });
      busy += eng::Tweens::IsTweening(objects[(next * 7) % objects.size()]) ? 1 : 0;
    }
    eng::Engine::Step(1.0 / 60.0);
  }
  benchmark::DoNotOptimize(busy);
  eng::Engine::Reset(true);
}
BENCHMARK(BM_TweenChurn)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
