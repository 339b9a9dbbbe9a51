// The ship window over a stock of 3,000 items of which 300 may be loaded: its first opening (the
// 300 stock entries made, and the frame in which they take their pictures) and a reopening (the
// entries kept and brought up to date). Targets: median under 30 ms and under 5 ms.
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <string>

#include "bench/support/bench_stock.h"
#include "core/material_sprite_manager.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "stock/stock.h"
#include "trade/ship_window.h"
#include "trade/trade_manager.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"

namespace {

namespace json = boost::json;
constexpr int kItems = 3000;
constexpr int kLoadable = 300;
constexpr int kFirst = 10000;

std::string config() {
  json::object storage;
  for (const char* c : {"2", "3", "4", "5"}) storage[c] = json::object{{"type", "Material"}, {"mtype", "3"}};
  // Every tenth item a material; the others decor kept in store.
  for (int i = 0; i < kItems; ++i) {
    json::object item{{"title", "Item " + std::to_string(i)}, {"order", i}};
    if (i % (kItems / kLoadable) == 0) {
      item["type"] = "Material";
      item["mtype"] = "0";
    } else {
      item["type"] = "Decor";
    }
    storage[std::to_string(kFirst + i)] = std::move(item);
  }
  json::array levels{json::object{{"experience", 0}}, json::object{{"experience", 1000000000}}};
  return eng::json::serialize(json::object{{"storage", storage}, {"levels", levels}});
}

class Scene {
 public:
  Scene() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(std::filesystem::path(SKY_SOURCE_DIR) / "assets");
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    eng::Resources::AddText("dataJSON/game", config());
    sky::RegisterWidgetKitComponents();
    sky::RegisterWindowComponents();
    sky::RegisterTradeComponents();
    stock = bench::LoadBareStockScene();
    for (int i = 0; i < kItems; ++i) stock->SetStockValue(kFirst + i, 5);
    stock->limit = 1000000;
    stock->shipLimit = 25;
    // The item pictures' tables, which the game's scenes always hold.
    eng::GameObject::Create("MaterialSpriteManager")->AddComponent<sky::MaterialSpriteManager>();
    auto* root = eng::ui::Root::Create();
    eng::GameObject::Create("InterfaceManager")->AddComponent<sky::InterfaceManager>();
    auto* go = eng::GameObject::Create("WindowManager");
    go->SetActive(false);
    auto* wm = go->AddComponent<sky::WindowManager>();
    wm->rootToParent = root->gameObject();
    wm->windowsPrefabs = {"SimpleWindow", "ShipWindow", "ShipReplaceWindow"};
    go->SetActive(true);
    eng::Engine::RunFrames(1);
    window = wm->shipWindow();
  }
  ~Scene() { eng::Engine::Reset(true); }

  void Open() {
    window->gameObject()->SetActive(true);
    window->Initialization(false);
    eng::Engine::RunFrames(1);  // the new entries take their pictures
  }
  void Close() {
    window->gameObject()->SetActive(false);
    eng::Engine::RunFrames(1);
  }
  // The entries go, so that the next opening makes them again.
  void Forget() {
    for (auto& [sid, go] : window->stockSidAndGo)
      if (go) eng::Destroy(go.get());
    window->stockSidAndGo.clear();
    eng::Engine::RunFrames(1);
  }

  sky::Stock* stock = nullptr;
  sky::ShipWindow* window = nullptr;
};

void BM_ShipWindowFirstOpening(benchmark::State& state) {
  Scene scene;
  if (!scene.window) {
    state.SkipWithError("no ship window");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    scene.Close();
    scene.Forget();
    state.ResumeTiming();
    scene.Open();
  }
  if (scene.window->stockSidAndGo.size() != kLoadable) state.SkipWithError("not 300 entries");
  state.counters["entries"] = static_cast<double>(scene.window->stockSidAndGo.size());
}
BENCHMARK(BM_ShipWindowFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShipWindowReopening(benchmark::State& state) {
  Scene scene;
  if (!scene.window) {
    state.SkipWithError("no ship window");
    return;
  }
  scene.Open();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Close();
    // Some counts changed since the last opening.
    for (int i = 0; i < kItems; i += 97) scene.stock->SetStockValue(kFirst + i, 5 + (++round % 3));
    state.ResumeTiming();
    scene.Open();
  }
  if (scene.window->stockSidAndGo.size() != kLoadable) state.SkipWithError("not 300 entries");
}
BENCHMARK(BM_ShipWindowReopening)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
