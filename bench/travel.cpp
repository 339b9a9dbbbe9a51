// A travel from the home island "81" holding 2,000 units to the valley "112" and back, on the
// game's own scenes, configuration and windows. Measured is the work of the travel: the save that
// starts it (the island's 2,000 units folded into the stored worlds) and the frames from the end
// of the loading window's fly-in until the next island has all its units, both ways. The loading
// window's own seconds (its fly-in before the load and its fly-away after it) are left out.
// Target: under 300 ms for the round trip.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "units/unit_pool.h"
#include "world/island_mark_asset.h"
#include "world/travel_window.h"
#include "world/world_manager.h"

namespace {

namespace json = boost::json;
using Clock = std::chrono::steady_clock;
constexpr int kUnits = 2000;
constexpr int kSide = 100;

// The home island: a 100 x 100 map in zone 1 with 2,000 decor units on a lattice.
std::string HomeWorld() {
  json::object units;
  int id = 0;
  for (int x = 1; x < kSide - 1 && id < kUnits; x += 2)
    for (int z = 1; z < kSide - 1 && id < kUnits; z += 2) {
      ++id;
      units[std::to_string(id)] = bench::UnitRecord(id, std::to_string(500 + id % 3), x, z, "StartIsland");
    }
  return bench::WorldText("81", json::object{{"1", "StartIsland"}, {"2", "StartIsland"}}, std::move(units));
}

class Fixture {
 public:
  Fixture() {
    bench::ResetGame("StartIsland", kSide);
    sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
    sky::NetworkManager::SetQuickCheckOverride([] { return true; });
    sky::Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    sky::app::RegisterScenes();
    eng::Prefs::SetString("UserCurrendWorld", HomeWorld());
    eng::SceneManager::LoadScene("81");
    ok_ = WaitForUnits("81", kUnits, 40);
    valleyUnits_ = int(eng::json::parse(sky::WorldManager::ReadNewWorld("112"))->at("112").at("units").as_object().size());
    eng::Engine::RunSeconds(4);
  }
  ~Fixture() {
    sky::NetworkManager::SetQuickCheckOverride({});
    eng::Engine::Reset(true);
  }
  bool ok() const { return ok_; }

  // One way: the travel's start (its save) and, after the fly-in, the frames up to the next island
  // with every unit placed. Returns the measured seconds, or a negative value on failure.
  double Travel(const std::string& to, int units) {
    if (sky::UserController* uc = sky::UserController::instance()) {
      uc->tutorialPhase = -1;
      uc->userLevel = 10;
    }
    sky::TravelStart start;
    start.forgetFriend = to == "81";
    auto t0 = Clock::now();
    if (!sky::TravelWindow::StartTravel(to, start)) return -1;
    double work = std::chrono::duration<double>(Clock::now() - t0).count();
    eng::Engine::RunSeconds(1.45);  // the loading window flies in
    t0 = Clock::now();
    if (!WaitForUnits(to, units, 200)) return -1;
    work += std::chrono::duration<double>(Clock::now() - t0).count();
    eng::Engine::RunSeconds(3);  // it flies away and removes itself
    return work;
  }

  int valleyUnits() const { return valleyUnits_; }

 private:
  static bool WaitForUnits(const std::string& scene, int units, int frames) {
    for (int i = 0; i < frames; ++i) {
      eng::Engine::RunFrames(1);
      if (eng::SceneManager::ActiveSceneName() == scene && int(sky::UnitPool::Instance()->Units().size()) >= units)
        return true;
    }
    return false;
  }
  bool ok_ = false;
  int valleyUnits_ = 0;
};

void BM_TravelThereAndBack(benchmark::State& state) {
  Fixture f;
  if (!f.ok()) {
    state.SkipWithError("the home island never had its 2,000 units");
    return;
  }
  for (auto _ : state) {
    const double there = f.Travel("112", f.valleyUnits());
    const double back = there < 0 ? -1 : f.Travel("81", kUnits);
    if (there < 0 || back < 0) {
      state.SkipWithError("a travel did not arrive with every unit");
      return;
    }
    state.SetIterationTime(there + back);
  }
  state.counters["home_units"] = double(sky::UnitPool::Instance()->Units().size());
  state.counters["stored_worlds_kb"] = double(eng::Prefs::GetString("AllWorlds").size()) / 1024;
}

}  // namespace

BENCHMARK(BM_TravelThereAndBack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
