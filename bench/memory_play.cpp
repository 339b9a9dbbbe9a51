// Twenty minutes of scripted play, headless, as a new player starts: from the loader against the
// local game server (its bundles, a fresh store) onto the home island "81", then minute after
// minute the HUD's windows opened by their buttons and shut again (the shop, the awards, the
// collections, the stock, the map), and in the first minute and every fourth after it a travel to
// the valley "112" and home, so the first minute's figure holds everything the play loads once. The game steps at 60 frames a game second and the frame is drawn offscreen at 720x1280
// every tenth frame. Counters: the resident memory after the first minute and after the
// twentieth (MB), its growth over the first minute's figure (%), and the travels made.
// SKY_BENCH_TRACE=1 prints the resident memory after every minute. Target: growth under 10 %.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_local_game.h"
#include "bench/support/past_tutorial_user.h"
#include "core/asset_bundle_loader.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "save/user_controller.h"
#include "ui/button_manager.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kMinutes = 20;

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int frames = 0;
void RunSeconds(double seconds) {
  for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
    eng::Engine::Step(kStep);
    if (++frames % 10 == 0) eng::ui::Frame::Render(720, 1280);
  }
}

bool RunUntilIsland(const std::string& scene, double seconds) {
  for (double t = 0; t < seconds; t += 0.5) {
    if (eng::SceneManager::ActiveSceneName() == scene && sky::UserController::instance()) return true;
    RunSeconds(0.5);
  }
  return false;
}

// A HUD button pressed as its tap presses it; false when the HUD has no such button.
bool Press(const char* button) {
  eng::GameObject* go = eng::FindObject(button);
  sky::ButtonManager* b = go ? go->GetComponent<sky::ButtonManager>() : nullptr;
  if (!b) return false;
  b->OnClick();
  return true;
}

void CloseWindows() {
  if (sky::WindowManager* wm = sky::WindowManager::instance()) wm->CloseAllWindows();
}

bool Travel(const std::string& to) {
  sky::TravelStart start;
  start.forgetFriend = to == "81";
  if (!sky::TravelWindow::StartTravel(to, start)) return false;
  RunSeconds(1.5);  // the loading window flies in
  return RunUntilIsland(to, 60);
}

void BM_TwentyMinutesOfPlay(benchmark::State& state) {
  if (!bench::prepared()) {
    state.SkipWithError("the game could not start");
    return;
  }
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  eng::Prefs::SetString("User", bench::PastTutorialUserText());  // past the tutorial
  eng::Device::SetScreenSize(720, 1280);
  double first = 0, last = 0;
  int travels = 0;
  for (auto _ : state) {
    eng::SceneManager::LoadScene(sky::app::kStartScene);
    if (!RunUntilIsland("81", 120)) {
      state.SkipWithError("the island was not reached");
      return;
    }
    for (int minute = 1; minute <= kMinutes; ++minute) {
      double spent = 0;
      for (const char* button : {"ButtonShowWindow", "ButtonOpenAchivementsWindow", "ButtonOpenCollectionWindow",
                                 "ButtonOpenStockUpgrade", "MapButton"}) {
        if (!Press(button)) continue;
        RunSeconds(2);
        CloseWindows();
        RunSeconds(2);
        spent += 4;
      }
      if (minute % 4 == 1) {
        const int before = frames;
        if (!Travel("112") || (RunSeconds(10), !Travel("81"))) {
          state.SkipWithError("a travel did not arrive");
          return;
        }
        ++travels;
        spent += (frames - before) * kStep;
      }
      if (spent < 60) RunSeconds(60 - spent);
      if (minute == 1) first = residentMb();
      if (std::getenv("SKY_BENCH_TRACE")) std::fprintf(stderr, "minute %d: %.1f MB\n", minute, residentMb());
    }
    last = residentMb();
  }
  state.counters["rss_1min_mb"] = first;
  state.counters["rss_20min_mb"] = last;
  state.counters["growth_pct"] = first > 0 ? (last - first) / first * 100 : 0;
  state.counters["travels"] = travels;
  // Back to the loader, as a restored save goes, before the statics the scenes listen to go.
  sky::AssetBundleLoader::ClearLoadedBundlesList();
  eng::Engine::Reset(true);
}

}  // namespace

BENCHMARK(BM_TwentyMinutesOfPlay)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) { return bench::RunThenCloseScenes(argc, argv); }
