// Adding and taking goods in a stock of 3,000 items, as every collect and purchase does. Target on
// this machine: Add and Take of one item, and AddAll of 20, each under 2 µs (median).
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "bench/support/bench_stock.h"

namespace {

namespace json = boost::json;
constexpr int kItems = 3000;
constexpr int kFirst = 10000;

std::string config() {
  json::object storage;
  for (const char* c : {"2", "3", "4", "5"}) storage[c] = json::object{{"type", "Material"}, {"mtype", "3"}};
  for (int i = 0; i < kItems; ++i)
    storage[std::to_string(kFirst + i)] =
        json::object{{"type", i % 3 ? "Material" : "Decor"}, {"mtype", "0"}, {"visible", "1"}, {"enabled", "1"}};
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
    eng::Resources::AddText("dataJSON/game", config());
    stock = bench::LoadBareStockScene();
    for (int i = 0; i < kItems; ++i) stock->SetStockValue(kFirst + i, 5);
  }
  ~Scene() { eng::Engine::Reset(true); }

  // The delayed quest reports of the adds run out as the game's frames go by.
  static void Drain() { eng::Engine::RunSeconds(2.0); }

  sky::Stock* stock = nullptr;
};

void BM_AddOne(benchmark::State& state) {
  Scene scene;
  int i = 0;
  for (auto _ : state) {
    scene.stock->Add(kFirst + (i++ * 7) % kItems, 1, false);
    if (i % 4096 == 0) {
      state.PauseTiming();
      Scene::Drain();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_AddOne);

void BM_TakeOne(benchmark::State& state) {
  Scene scene;
  // Counts large enough that no take empties an item: the stock stays at 3,000 items.
  for (int i = 0; i < kItems; ++i) scene.stock->SetStockValue(kFirst + i, 1'000'000'000);
  int i = 0;
  for (auto _ : state) scene.stock->Take(kFirst + (i++ * 7) % kItems, 1);
}
BENCHMARK(BM_TakeOne);

void BM_AddAll20(benchmark::State& state) {
  Scene scene;
  std::map<int, int> goods;
  for (int k = 0; k < 20; ++k) goods[kFirst + k * 149] = 1;
  int i = 0;
  for (auto _ : state) {
    scene.stock->AddAll(goods);
    if (++i % 256 == 0) {
      state.PauseTiming();
      Scene::Drain();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_AddAll20);

}  // namespace

BENCHMARK_MAIN();
