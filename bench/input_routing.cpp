// Routing one press on an island of 2,000 units: the ray cast into the layer "Unit" and the choice
// of the front-most hit.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "input/camera_control.h"
#include "input/raycast_to_unit.h"

namespace {

void BM_RoutePress(benchmark::State& state) {
  eng::Engine::Reset(true);
  eng::Device::SetScreenSize(1080, 1920);
  sky::RegisterCameraControlComponents();
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->setLocalPosition({0, 0, -6});
  camGo->AddComponent<eng::Camera>();
  camGo->AddComponent<sky::RaycastToUnit>();
  const int unitLayer = eng::LayerMask::NameToLayer("Unit");
  const int count = static_cast<int>(state.range(0));
  auto* island = eng::GameObject::Create("StartIsland");
  // Units on the island grid's diamond, overlapping their neighbours as the art does.
  for (int i = 0; i < count; ++i) {
    const int x = i % 45, y = i / 45;
    auto* go = eng::GameObject::Create(std::to_string(i) + "(Clone)", island);
    go->setLocalPosition({(y - x) * -0.220875f, (x + y) * -0.121125f + 5, 0});
    go->setLayer(unitLayer);
    go->AddComponent<eng::BoxCollider>()->size = {0.9f, 0.9f, 0.2f};
    go->AddComponent<eng::SortingGroup>()->order = 20 * (x + y);
  }
  eng::Engine::RunFrames(1);
  const eng::Vec2 press{540, 960};
  std::size_t hits = 0;
  for (auto _ : state) {
    auto list = sky::RaycastToUnit::UnitHits(press);
    benchmark::DoNotOptimize(sky::RaycastToUnit::ChooseHit(list));
    hits = list.size();
  }
  state.counters["units"] = count;
  state.counters["hits"] = static_cast<double>(hits);
  eng::Engine::Reset(true);
  eng::Device::Reset();
}
BENCHMARK(BM_RoutePress)->Arg(2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
