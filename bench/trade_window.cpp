// The order window of the trading post on the new player's home island "81" (its scene, HUD,
// configuration and templates): the frame in which a tap opens it with nine cards (the window's
// opening, the nine cards drawn from their orders and the stock, one update and the offscreen
// drawing at 720x1280). Target: median under 8 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "engine/audio/sound.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui/frame.h"
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "trade/trade_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace {

constexpr int kNow = 1700000000;

// The home island started as a new player finds it; its trading post, or null.
sky::Trade* StartIsland() {
  bench::StartNewPlayersHomeIsland(kNow);
  // Without the game server no bundle comes; the trading post is placed from its template file.
  std::ifstream tpl(std::filesystem::path(SKY_SOURCE_DIR) / "assets/bundles/buildings/templates/179.json");
  const auto node = eng::json::parse(std::string(std::istreambuf_iterator<char>(tpl), {}));
  eng::GameObject* home = eng::FindObject("StartIsland");
  sky::Island* island = home ? home->GetComponent<sky::Island>() : nullptr;
  if (!node || !island) return nullptr;
  eng::GameObject* go = eng::Instantiate(*node, home);
  sky::UnitPool::Instance()->RegistrateLoadUnits(1);
  island->PlaceOnIsland(go, sky::UnitData("179", 900, 27, 20, 1, 1, 0, 0, {"0"}, 0, "StartIsland"));
  eng::Engine::RunFrames(2);
  return go->GetComponentInChildren<sky::Trade>();
}

void BM_TradeWindowOpenFrame(benchmark::State& state) {
  sky::Trade* post = StartIsland();
  if (!post || !sky::TradeManager::instance() || sky::TradeManager::instance()->Count() != 9) {
    state.SkipWithError("no trading post with a full board on the island");
    return;
  }
  eng::ui::Frame::SetAutoBuild(false);
  std::size_t cards = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (post->tradeWindow) post->tradeWindow->gameObject()->SetActive(false);  // the cards go
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
    state.ResumeTiming();
    post->Clicked();
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
    cards = post->tradeWindow ? post->tradeWindow->tradeItems.size() : 0;
  }
  if (cards != 9) state.SkipWithError("the window did not show nine cards");
  state.counters["cards"] = static_cast<double>(cards);
  eng::Engine::Reset(true);
}
BENCHMARK(BM_TradeWindowOpenFrame)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
