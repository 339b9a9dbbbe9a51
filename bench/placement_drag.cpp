// One drag frame of a lifted 3 x 3 unit over an island of 2,000 units: the pointer cast, the snap to
// the cell, the footprint test and tint, and the depth of the unit's sprites.
#include <benchmark/benchmark.h>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/store.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "world/island.h"

namespace {

using namespace sky;

Replace* MakeUnit(Island* island, eng::Vec2 cell, eng::Vec2 len) {
  auto* root = eng::GameObject::Create("100(Clone)", island->gameObject());
  const eng::Vec2 local = grid::CellToLocal(cell);
  root->setLocalPosition({local.x, local.y, 0});
  auto* go = eng::GameObject::Create("Unit", root);
  auto* unit = go->AddComponent<Unit>();
  unit->sid = "100";
  unit->setLengthXwidth(len);
  for (int i = 0; i < 3; ++i) {  // a unit's body and two parts
    auto* part = i == 0 ? go : eng::GameObject::Create("Part", go);
    auto* s = part->AddComponent<SpriteRenderer>();
    s->sprite = "100";
    s->order = i;
  }
  auto* r = go->AddComponent<Replace>();
  r->positionInGrid = cell;
  r->unitIsland = island;
  return r;
}

void BM_DragFrameOfALiftedUnit(benchmark::State& state) {
  eng::Engine::Reset(true);
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  for (const char* layer : {"World", "Ground", "Unit"}) eng::LayerMask::Add(layer);
  // The managers every island scene holds (a missing one is searched for on every call).
  eng::GameObject::Create("App")->AddComponent<App>();
  eng::GameObject::Create("UserController")->AddComponent<UserController>()->tutorialPhase = -1;
  eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->setLocalPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->orthographicSize = 12;
  auto* plane = eng::GameObject::Create("WorldPlane");
  plane->setLayer(eng::LayerMask::NameToLayer("World"));
  plane->AddComponent<eng::BoxCollider>()->size = {400, 400, 0.01f};
  auto* islandGo = eng::GameObject::Create("Island1");
  islandGo->setLocalPosition({0, 10, 0});
  islandGo->setLayer(eng::LayerMask::NameToLayer("Ground"));
  auto* ground = islandGo->AddComponent<eng::BoxCollider2D>();
  ground->size = {45, 25};
  ground->offset = {0, -12};
  auto* island = islandGo->AddComponent<Island>();
  island->SetSize(100, 100);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const int x = 10 + (i % 80), y = 40 + (i / 80) * 2;
    MakeUnit(island, {float(x), float(y)}, {1, 1});
    island->Node(x, y)->isWall = true;
  }
  Replace* lifted = MakeUnit(island, {10, 10}, {3, 3});
  eng::Engine::RunFrames(2);
  lifted->PickUnit();
  lifted->dragged = true;
  // Two finger points a few cells apart; each frame moves to the other one.
  const eng::Vec3 a = cam->WorldToScreenPoint(islandGo->position() + eng::Vec3{0, -4, 0});
  const eng::Vec3 b = cam->WorldToScreenPoint(islandGo->position() + eng::Vec3{1.2f, -5, 0});
  eng::Input::Push({0, eng::PointerPhase::Down, {a.x, a.y}});
  eng::Engine::Step(1.0 / 60.0);
  bool toB = true;
  int moves = 0;
  eng::Vec2 last = lifted->positionInGrid;
  for (auto _ : state) {
    const eng::Vec3 p = toB ? b : a;
    toB = !toB;
    eng::Input::Push({0, eng::PointerPhase::Move, {p.x, p.y}});
    eng::Input::BeginFrame();
    lifted->Update();  // the placement's own frame work, without the rest of the scene's frame
    if (!(lifted->positionInGrid == last)) ++moves;
    last = lifted->positionInGrid;
  }
  state.counters["movedFrames"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
  state.counters["units"] = count;
  state.counters["canPlace"] = lifted->canPlace ? 1 : 0;
  eng::Engine::Reset(true);
}
BENCHMARK(BM_DragFrameOfALiftedUnit)->Arg(2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
