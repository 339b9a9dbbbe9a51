// The orders panel of the player market on the new player's home island "81" (its scene, HUD,
// configuration and window template): the "users" completion laying out 60 other players' boats
// (20 pages of three), each with three slots of goods read against the stock. Target: median
// under 20 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "bench/support/bench_scenes.h"
#include "core/app.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "trade/tradeshop_window.h"
#include "ui/window_manager.h"

namespace {

namespace json = boost::json;

constexpr int kNow = 1700000000;
constexpr int kOrders = 60;

// The first goods of the built-in configuration: what the boats ask for.
std::vector<std::string> Goods() {
  std::vector<std::string> out;
  if (const json::value* storage = sky::App::GetJsonData("storage"); storage && storage->is_object())
    for (const auto& [sid, entry] : storage->as_object())
      if (entry.is_object() && entry.as_object().contains("mtype") && out.size() < 6) out.emplace_back(sid);
  return out;
}

std::string Reply(const std::vector<std::string>& goods) {
  json::object slots;
  for (int i = 0; i < kOrders; ++i) {
    json::array items;
    for (int k = 0; k < 3; ++k) {
      if ((i + k) % 7 == 6) {
        items.emplace_back(nullptr);
        continue;
      }
      const std::string& sid = goods[(i + k) % goods.size()];
      items.emplace_back(json::object{{"sid", sid}, {"count", 1 + (i + k) % 9}, {"cost", 10 + i}, {"sold", (i + k) % 5 == 0}});
    }
    slots["dev-" + std::to_string(i)] = json::object{
        {"photo", ""}, {"level", std::to_string(3 + i % 40)}, {"aka", i % 4 ? "Player " + std::to_string(i) : ""},
        {"items", std::move(items)}};
  }
  return json::serialize(json::object{{"data", json::object{{"slots", std::move(slots)}}}});
}

void BM_TradeshopOrdersLayout(benchmark::State& state) {
  bench::StartNewPlayersHomeIsland(kNow);
  sky::WindowManager* wm = sky::WindowManager::instance();
  sky::TradeshopWindow* w = wm ? wm->GetTyped<sky::TradeshopWindow>(sky::TradeshopWindow::kTemplateName) : nullptr;
  const std::vector<std::string> goods = Goods();
  if (!w || goods.empty()) {
    state.SkipWithError("no market window or no goods in the configuration");
    return;
  }
  w->gameObject()->SetActive(true);
  eng::Engine::RunFrames(1);
  const std::string reply = Reply(goods);
  std::size_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::RunFrames(1);  // the last pages go
    state.ResumeTiming();
    w->ShowOrdersDataPost_RequestComplete(reply, {});
    pages = w->pages.containersTransform.size();
  }
  if (pages != kOrders / 3) state.SkipWithError("the orders did not fill twenty pages");
  state.counters["pages"] = static_cast<double>(pages);
  eng::Engine::Reset(true);
}
BENCHMARK(BM_TradeshopOrdersLayout)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
