// A stock addition that ten achievements listen to, with 150 achievements configured: the add, the
// report and a recount of every achievement for each one that counts it. Target on this machine:
// median under 20 µs (the add alone is about 0.26 µs, bench_stock_counts).
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <string>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "progression/achivement_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "bench/support/bench_stock.h"

namespace {

namespace json = boost::json;
constexpr int kAchievements = 150;
constexpr int kListening = 10;
constexpr int kItem = 10;

// Every achievement counts stock additions; the first ten target kItem, the others items of their
// own. Their needs lie far ahead, as most of a player's do.
json::object achievements(json::array& index) {
  json::object ach;
  for (int i = 1; i <= kAchievements; ++i) {
    const int target = i <= kListening ? kItem : 1000 + i;
    json::array missions;
    for (int stage = 1; stage <= 3; ++stage)
      missions.push_back(json::object{{"need", std::to_string(stage * 100000000)},
                                      {"target", json::array{std::to_string(target)}},
                                      {"bonus", json::object{{"3", "10"}}}});
    ach[std::to_string(i)] = json::object{{"missions", missions}, {"level", i == 1 ? "2" : ""}, {"google", ""}};
    index.push_back(i);
  }
  return ach;
}

class Scene {
 public:
  Scene() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(std::filesystem::path(SKY_SOURCE_DIR) / "assets");
    json::array index;
    json::object storage{{"3", json::object{{"type", "Material"}, {"mtype", "3"}}},
                         {"4", json::object{{"type", "Material"}, {"mtype", "3"}}},
                         {std::to_string(kItem), json::object{{"type", "Material"}, {"mtype", "0"}}}};
    json::array levels{json::object{{"experience", 0}}, json::object{{"experience", 1000000000}}};
    ach = achievements(index);
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(json::object{{"storage", storage}, {"levels", levels}}));
    eng::Resources::AddText(sky::AchivementManager::kIndexResource,
                            eng::json::serialize(json::object{{"stock", json::object{{"add", index}}}}));
    stock = bench::LoadBareStockScene();
    sky::AchivementManager::instance()->LoadAchivements(&ach, nullptr);
  }
  ~Scene() { eng::Engine::Reset(true); }

  static void Drain() { eng::Engine::RunSeconds(2.0); }

  json::value ach;
  sky::Stock* stock = nullptr;
};

void BM_AddListenedItem(benchmark::State& state) {
  Scene scene;
  int i = 0;
  for (auto _ : state) {
    scene.stock->Add(kItem, 1, false);
    if (++i % 4096 == 0) {
      state.PauseTiming();
      Scene::Drain();
      state.ResumeTiming();
    }
  }
  state.counters["count"] = double(sky::AchivementManager::instance()->Find(1)->count);
}
BENCHMARK(BM_AddListenedItem)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
