// One kick of the harvest basket's held kick button on the home island "81" grown to 2,000 units:
// the piece of wheat taken, the bonus rolled and added, the unit's record stored, the bonus icons
// made and the level bar redrawn (the window's strategy Kick). Target: median under 0.5 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "kick_buildings/single_floors.h"
#include "kick_buildings/single_floors_window.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace {

constexpr int kUnits = 2000;
constexpr int kSide = 100;
constexpr int kNow = 1767225600 + 100;  // within the basket's event

// The grown island with the basket placed beside its units and its window open; the window, or null.
sky::SingleFloorsWindow* OpenBasketOnGrownIsland() {
  bench::PrepareGameScenes("StartIsland", kSide);
  eng::Prefs::SetString("User", bench::DefaultUserAtLevel(10));
  eng::Prefs::SetString("UserCurrendWorld", bench::GrownHomeIsland(kUnits, kSide, kNow));
  eng::Prefs::DeleteKey("CurrentSceneChanges");
  sky::UnixTime::instance()->serverTime = kNow;
  if (!bench::LoadUntilUnitsPlaced("81", 60)) return nullptr;
  eng::Engine::RunSeconds(2);
  bench::HideServerNotices();
  // Without the game server no bundle comes; the basket is placed from its template file.
  std::ifstream tpl(std::filesystem::path(SKY_SOURCE_DIR) / "assets/bundles/buildings/templates/3175.json");
  const auto node = eng::json::parse(std::string(std::istreambuf_iterator<char>(tpl), {}));
  eng::GameObject* home = eng::FindObject("StartIsland");
  sky::Island* island = home ? home->GetComponent<sky::Island>() : nullptr;
  if (!node || !island) return nullptr;
  eng::GameObject* go = eng::Instantiate(*node, home);
  sky::UnitPool::Instance()->RegistrateLoadUnits(1);
  island->PlaceOnIsland(go, sky::UnitData("3175", 9000, 96, 96, 1, 0, 0, 0, {"0", "0", "0"}, 0, "StartIsland"));
  eng::Engine::RunFrames(2);
  auto* basket = go->GetComponentInChildren<sky::SingleFloors>();
  if (!basket) return nullptr;
  basket->ShowWindow();
  eng::Engine::RunSeconds(0.6);
  auto* w = sky::WindowManager::instance()->GetTyped<sky::SingleFloorsWindow>(sky::SingleFloorsWindow::kTemplateName);
  return w && w->isShown() && w->sf_strategy ? w : nullptr;
}

void BM_BasketHeldKick(benchmark::State& state) {
  sky::SingleFloorsWindow* w = OpenBasketOnGrownIsland();
  if (!w) {
    state.SkipWithError("no basket window on the grown island");
    return;
  }
  sky::Stock* stock = sky::Stock::instance();
  sky::SingleFloors* basket = w->curUnit.get();
  const int before = basket->capacity;
  for (auto _ : state) {
    state.PauseTiming();
    stock->Add(10, 1, false);
    state.ResumeTiming();
    w->sf_strategy->Kick();
    state.PauseTiming();
    // The icons of the last kick go, so every kick makes its own among as many.
    for (sky::CollectedItem* icon : eng::FindObjectsOfType<sky::CollectedItem>(true)) eng::Destroy(icon->gameObject());
    eng::Engine::RunFrames(1);
    state.ResumeTiming();
  }
  state.counters["kicks"] = static_cast<double>(basket->capacity - before);
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
  eng::Engine::Reset(true);
}
BENCHMARK(BM_BasketHeldKick)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
