// The item help's search for wheat on the home island grown to 2,000 units, 20 of them fields: the
// producer index, the look for open map resources, the unit search among the placed units and the
// chosen field's own help (its camera glide and its planting window). Target on this machine:
// median under 1 ms.
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <string>

#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "core/app.h"
#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/store.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "ui/window_manager.h"
#include "units/unit_data.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace {

namespace json = boost::json;
constexpr int kUnits = 2000;
constexpr int kFields = 20;
constexpr int kSide = 110;  // the grown island's lattice leaves the last rows free for the fields
constexpr int kNow = 1700000000;

// The grown island without fields: the fields come from their template, placed afterwards.
std::string world() {
  json::value doc = eng::json::parse(bench::GrownHomeIsland(kUnits - kFields, kSide, kNow)).value_or(json::object());
  for (auto& kv : doc.at("81").at("units").as_object()) {
    json::object& unit = kv.value().as_object();
    if (unit.at("sid").as_string() != "160") continue;
    unit["sid"] = "2603";
    unit["formulaId"] = json::array();
    unit["crafted"] = 0;
  }
  return eng::json::serialize(doc);
}

class Fixture {
 public:
  Fixture() {
    bench::PrepareGameScenes("StartIsland", kSide);
    eng::Prefs::SetString("User", bench::DefaultUserAtLevel(10));
    eng::Prefs::SetString("UserCurrendWorld", world());
    eng::Prefs::DeleteKey("CurrentSceneChanges");
    sky::UnixTime::instance()->serverTime = kNow;
    if (!bench::LoadUntilUnitsPlaced("81", 30)) return;
    eng::Engine::RunSeconds(1);
    // Without the game server no bundle comes: the fields are placed from their template file.
    const auto node = eng::json::parse(
        bench::ReadFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/bundles/farm/templates/160.json"));
    eng::GameObject* home = eng::FindObject("StartIsland");
    sky::Island* island = home ? home->GetComponent<sky::Island>() : nullptr;
    if (!node || !island) return;
    for (int i = 0; i < kFields; ++i) {
      eng::GameObject* go = eng::Instantiate(*node, home);
      sky::UnitPool::Instance()->RegistrateLoadUnits(1);
      island->PlaceOnIsland(go, sky::UnitData("160", 5000 + i, 2 * i, kSide - 4, 1, 1, 0, 0, {}, 0, "StartIsland"));
    }
    eng::Engine::RunFrames(2);
    if (sky::WindowManager* wm = sky::WindowManager::instance()) wm->CloseAllWindows();
    loaded = true;
  }
  ~Fixture() { eng::Engine::Reset(true); }
  bool loaded = false;
};

void BM_ItemDoubleHelp(benchmark::State& state) {
  Fixture f;
  if (!f.loaded) state.SkipWithError("the island or its fields never loaded");
  int shown = 0;
  for (auto _ : state) {
    sky::Helper::ItemDoubleHelp("10");
    sky::App* app = sky::App::instance();
    shown += app && app->pickedUnit ? 1 : 0;
    state.PauseTiming();
    if (app) app->pickedUnit.reset();
    if (sky::WindowManager* wm = sky::WindowManager::instance()) wm->CloseAllWindows();  // the field's window
    state.ResumeTiming();
  }
  // 1 when every search led to a field.
  state.counters["shown"] = double(shown) / double(state.iterations());
  state.counters["units"] = double(sky::UnitPool::Instance()->Units().size());
}

}  // namespace

BENCHMARK(BM_ItemDoubleHelp)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
