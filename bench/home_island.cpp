// The home island "81" of the game (its scene, HUD, configuration and unit templates) grown to
// 2,000 units on a 100 x 100 map, every timer running and half the units showing their bubbles:
// fields growing and ripe, hens and cows fed and ready, apple trees watered and ripe, bakeries
// producing and done, boxes, stumps, rocks and benches. Measured: the scene start to its first
// drawn frame; one frame (update and offscreen drawing at 720x1280); the resident memory of the
// process (the headless game) once the island runs. Targets: start under 300 ms, frame under
// 8 ms (medians), memory under 200 MB.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "engine/audio/sound.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "save/user_controller.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island_mark_asset.h"

namespace {

namespace json = boost::json;
constexpr int kUnits = 2000;
constexpr int kSide = 100;
constexpr int kNow = 1700000000;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The small kinds on a lattice of 2 x 2 blocks over the first 66 rows, the bakeries (3 x 3) on the
// rest. Even ids run a timer, odd ones are done and show their bubble.
std::string world() {
  json::object units;
  int id = 0;
  auto state = [](int n, int duration) { return n % 2 == 0 ? kNow + duration : kNow - 1; };
  static const char* kSmall[] = {"160", "301", "400", "600", "601", "500", "2603", "300"};
  for (int z = 0; z + 2 <= 66 && id < kUnits; z += 2)
    for (int x = 0; x + 2 <= kSide && id < kUnits; x += 2) {
      ++id;
      const std::string sid = kSmall[id % 8];
      json::object r;
      if (sid == "160")
        r = bench::UnitRecord(id, sid, x, z, "StartIsland", json::array{"100"}, state(id, 3600), 0);
      else if (sid == "301" || sid == "300")
        r = bench::UnitRecord(id, sid, x, z, "StartIsland", json::array{"1"}, state(id, 3600), 10);
      else if (sid == "400")
        r = bench::UnitRecord(id, sid, x, z, "StartIsland", json::array{"1"}, state(id, 3600), 6);
      else if (sid == "600" || sid == "601")
        r = bench::UnitRecord(id, sid, x, z, "StartIsland", json::array(), 0, 3);
      else
        r = bench::UnitRecord(id, sid, x, z, "StartIsland", json::array(), 0, 0);
      units[std::to_string(id)] = std::move(r);
    }
  for (int z = 66; z + 3 <= kSide && id < kUnits; z += 3)
    for (int x = 0; x + 3 <= kSide && id < kUnits; x += 3) {
      ++id;
      units[std::to_string(id)] = bench::UnitRecord(id, "200", x, z, "StartIsland", json::array{"1000"}, state(id, 3600), 1);
    }
  return bench::WorldText("81", json::object{{"1", "StartIsland"}, {"2", "StartIsland"}}, std::move(units));
}

class Fixture {
 public:
  Fixture() {
    bench::ResetGame("StartIsland", kSide);
    sky::Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
    sky::NetworkManager::SetQuickCheckOverride([] { return true; });
    eng::Device::SetScreenSize(720, 1280);
    sky::app::RegisterScenes();
    world_ = world();
    json::value user = json::parse(readFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/DefaultSaveData/Save.json"));
    user.as_object()["levels"] = 10;
    user_ = eng::json::serialize(user);
  }
  ~Fixture() { eng::Engine::Reset(true); }

  // Loads the island and steps until every unit stands and one frame is drawn; false when the
  // units never all loaded.
  bool Start() {
    eng::Prefs::SetString("User", user_);
    eng::Prefs::SetString("UserCurrendWorld", world_);
    eng::Prefs::DeleteKey("CurrentSceneChanges");
    sky::UnixTime::instance()->serverTime = kNow;
    bool loaded = false;
    const auto token = sky::UnitPool::OnAllUnitsLoad().Add([&] { loaded = true; });
    sky::UnitPool::Instance()->RefreshUnitsCount();
    eng::SceneManager::LoadScene("81");
    for (int frame = 0; frame < 30 && !loaded; ++frame) eng::Engine::RunFrames(1);
    sky::UnitPool::OnAllUnitsLoad().Remove(token);
    eng::ui::Frame::Render(720, 1280);
    return loaded;
  }
  // The notices of a game without its server are put away: the island's own frame is measured.
  static void HideNotices() {
    if (sky::WindowManager* wm = sky::WindowManager::instance())
      for (const char* notice : {"NoInternetWindow", "WaitToLoadWindow"})
        if (sky::Window* w = wm->GetWindow(notice)) w->gameObject()->SetActive(false);
  }

 private:
  std::string world_, user_;
};

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

void BM_HomeIslandStart(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!f.Start()) state.SkipWithError("the units never all loaded");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
}

void BM_HomeIslandFrame(benchmark::State& state) {
  Fixture f;
  if (!f.Start()) state.SkipWithError("the units never all loaded");
  eng::Engine::RunSeconds(2);
  Fixture::HideNotices();
  eng::ui::Frame::SetAutoBuild(false);
  for (auto _ : state) {
    eng::Engine::RunFrames(1);
    eng::ui::Frame::Render(720, 1280);
  }
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
  // The headless game on this island: resident now and at its peak.
  state.counters["rss_MB"] = static_cast<double>(statusKb("VmRSS:")) / 1024.0;
  state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM:")) / 1024.0;
}

}  // namespace

BENCHMARK(BM_HomeIslandStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HomeIslandFrame)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
