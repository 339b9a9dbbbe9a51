// The friends strip with 1,000 friends, in a ring of five cells: BM_StripRecycleFrame is one frame's
// step of the strip in which the strip has moved a cell's width left, so its first cell is recycled
// to the end and refilled (target: median under 50 us); BM_StripFill is one UpdateFriendPanel with
// the 1,000 friends: the list rebuilt and sorted, the ring relabelled (target: under 2 ms, without
// creating a cell: the counter "cellsMade" stays 0).
#include <benchmark/benchmark.h>

#include <string>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "social/friends_panel.h"
#include "ui/ui_objects_pool.h"

namespace {

constexpr int kFriends = 1000;
constexpr float kWidth = 520;  // a ring of five

sky::FriendTable friends() {
  sky::FriendTable t;
  t.Set("1", sky::FacebookFriendData("Zozuda", "1", 50, "", ""));
  for (int i = 1; i < kFriends; ++i) {
    const std::string n = std::to_string(i);
    t.Set("f" + n, sky::FacebookFriendData("Friend " + n, "soc" + n, (i * 37) % 200, "", "uid" + n));
  }
  return t;
}

// The strip as the HUD holds it, built the way its first frame builds it.
sky::FriendsPanel* strip() {
  static sky::FriendsPanel* built = nullptr;
  if (built) return built;
  eng::log::setLevel(eng::log::Level::Error);
  eng::Engine::Reset(true);
  eng::ui::RegisterComponents();
  auto* root = eng::ui::Root::Create();
  auto* go = eng::GameObject::Create("Strip", root->gameObject());
  go->SetActive(false);
  auto* back = eng::GameObject::Create("Back", go)->AddComponent<eng::ui::Sprite>();
  back->setWidth(kWidth);
  back->setHeight(100);
  auto* scroll = eng::GameObject::Create("Scroll", go);
  auto* panel = scroll->AddComponent<eng::ui::Panel>();
  panel->clipping = eng::ui::Clipping::SoftClip;
  panel->clipSize = {kWidth, 100};
  auto* view = scroll->AddComponent<eng::ui::ScrollView>();
  view->restrictWithinPanel = false;
  auto* grid = eng::GameObject::Create("Grid", scroll)->AddComponent<eng::ui::Grid>();
  grid->gameObject()->setLocalPosition({-kWidth / 2 + 60, 0, 0});
  auto* area = eng::GameObject::Create("DragArea", go);
  area->AddComponent<eng::ui::Widget>()->setWidth(kWidth);
  auto* collider = area->AddComponent<eng::ui::WidgetCollider>();
  auto* templates = eng::GameObject::Create("Templates", go);
  templates->SetActive(false);
  auto* cellGo = eng::GameObject::Create("Cell", templates);
  cellGo->AddComponent<eng::ui::Widget>();
  auto* cell = cellGo->AddComponent<sky::FriendScrollItem>();
  cell->photo = eng::GameObject::Create("Photo", cellGo)->AddComponent<eng::ui::Texture>();
  cell->levelLabel = eng::GameObject::Create("Level", cellGo)->AddComponent<eng::ui::Label>();
  cell->freeBackSprite = eng::GameObject::Create("Free", cellGo);
  cell->tracks = eng::GameObject::Create("Tracks", cellGo);
  cell->disabledObjectsIfFree = {cell->photo->gameObject(), cell->levelLabel->gameObject()};
  auto* s = go->AddComponent<sky::FriendsPanel>();
  s->ScrollView = view;
  s->panelCollider = collider;
  s->background = back;
  s->friendGrid = grid;
  s->pool = go->AddComponent<sky::UIObjectsPool>();
  s->pool->pooledObject = cellGo;
  go->SetActive(true);
  eng::Engine::RunFrames(20);  // past the build's 0.1 s at the headless step
  for (int i = 0; i < 20 && !s->Built(); ++i) eng::Engine::RunFrames(10);
  s->UpdateFriendPanel(friends());
  eng::Engine::RunFrames(2);
  built = s;
  return s;
}

void BM_StripRecycleFrame(benchmark::State& state) {
  sky::FriendsPanel* s = strip();
  const sky::FriendTable all = friends();
  int recycled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (s->pickedSid >= kFriends) {
      s->UpdateFriendPanel(all);
      eng::Engine::RunFrames(2);
    }
    s->ScrollView->MoveRelative({-sky::FriendsPanel::kCellStep, 0});
    const int before = s->pickedSid;
    state.ResumeTiming();
    s->Update();
    state.PauseTiming();
    recycled += s->pickedSid - before;
    state.ResumeTiming();
  }
  state.counters["recycledPerFrame"] = double(recycled) / double(state.iterations());
}
BENCHMARK(BM_StripRecycleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StripFill(benchmark::State& state) {
  sky::FriendsPanel* s = strip();
  const sky::FriendTable all = friends();
  std::size_t cells = s->pool->pooledObjects.size();
  for (auto _ : state) {
    s->UpdateFriendPanel(all);
    state.PauseTiming();
    eng::Engine::RunFrames(1);  // the refill's scroll reset runs
    state.ResumeTiming();
  }
  state.counters["cellsMade"] = double(s->pool->pooledObjects.size() - cells);
  state.counters["ring"] = double(cells);
}
BENCHMARK(BM_StripFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
