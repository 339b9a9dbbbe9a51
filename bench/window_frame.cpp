// The game's home island "81" as a new player finds it, in a real window: the start runs from the
// loader against the local game server (its bundles, a fresh store), then the island frame by frame
// as the window's loop runs it: events, the frame step, drawing, at the target frame rate. The figure is the process's CPU time a frame, summed
// over all its threads (the game's, SDL's and the graphics driver's). Run it on a display, or under
// a virtual one:
//   xvfb-run -a -s "-screen 0 1280x1400x24" build/bench/bench_window_frame
// The argument is how the window draws: 0 "auto", SDL's renderer with textures (the default: the
// GPU; where OpenGL draws on the CPU, as Mesa's llvmpipe under Xvfb, SDL's software renderer), 1 the
// software renderer composing every frame (as the window did before), 2 SDL's own software renderer
// with textures, 3 SDL's OpenGL renderer with textures, whatever it runs on.
//   BM_WindowAtRest   the island left alone
//   BM_WindowPanning  a finger drags the island to and fro, every frame
//   BM_WindowOpen     the planting window open over the island, after its opening
// Counters: "drawn" the share of frames drawn, "drawn_ms" and "still_ms" the CPU of those drawn
// and of those that found nothing changed; of the last frame drawn, its "commands", those shown
// from the kept back ("kept"), the pixels drawn one by one ("area", in frames) and the "batches".
// Targets: at rest under 2 ms, frames where nothing moved under 0.5 ms, panning and a window open
// under 6 ms.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/scenes.h"
#include "bench/support/bench_local_game.h"
#include "bench/support/past_tutorial_user.h"
#include "core/asset_bundle_cache.h"
#include "core/asset_bundle_loader.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/gfx/window_renderer.h"
#include "engine/input/pointer.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "farming/field_tile.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr double kStep = 1.0 / 60;

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

using bench::prepared;
using bench::server;
namespace fs = std::filesystem;

// The window and the island in it, fresh for each run: the start from the loader on a fresh store,
// then the new player's farm.
class Island {
 public:
  explicit Island(benchmark::State& state) {
    if (!prepared()) {
      state.SkipWithError("the game could not start");
      return;
    }
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    eng::Prefs::SetString("User", bench::PastTutorialUserText());  // past the tutorial
    eng::Device::SetScreenSize(kWidth, kHeight);
    eng::gfx::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.logicalWidth = kWidth;
    o.logicalHeight = kHeight;
    o.vsync = false;
    static const char* kRenderers[] = {"auto", "frame", "software", "opengl"};
    o.renderer = kRenderers[std::clamp<std::int64_t>(state.range(0), 0, 3)];
    window_ = eng::gfx::WindowRenderer::open(eng::ui::Frame::textures(), eng::ui::Frame::fonts(), o);
    if (!window_) {
      state.SkipWithError("no window: run it on a display (xvfb-run -a ...)");
      return;
    }
    eng::SceneManager::LoadScene(sky::app::kStartScene);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(eng::SceneManager::ActiveSceneName() == "81" && sky::UserController::instance())) {
      if (std::chrono::steady_clock::now() > end) {
        state.SkipWithError("the island was not reached");
        window_.reset();
        return;
      }
      Frame();
    }
    Frames(180);  // the units stand, the server's replies come, the fade-in ends
    Reset();
    const std::string gl = window_->openGlDevice();
    state.SetLabel(window_->driverName() + (window_->drawsWithTextures() ? ", textures" : ", software frame") +
                   (gl.empty() ? "" : " (OpenGL: " + gl + ")"));
  }
  ~Island() {
    if (!window_) return;
    // Back to the loader, as a restored save goes: the next island's templates start empty.
    sky::AssetBundleLoader::ClearLoadedBundlesList();
    eng::SceneManager::LoadScene(sky::app::kStartScene);
    eng::Engine::RunFrames(2);
    window_.reset();
  }
  bool ok() const { return window_ != nullptr; }

  // One frame as the window's loop runs it, paced to the frame rate; its CPU time in ms, and
  // whether it drew.
  double Frame(bool* drew = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const double c0 = cpuMs();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    eng::Engine::Step(kStep);
    auto cams = eng::Camera::allCameras();
    window_->setClearColor(cams.empty() ? eng::Color{0, 0, 0, 1} : cams.front()->backgroundColor);
    const bool d = window_->present(eng::ui::Frame::drawList());
    const double c1 = cpuMs();
    if (drew) *drew = d;
    (d ? drawnMs_ : stillMs_) += c1 - c0;
    ++(d ? drawn_ : still_);
    std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(kStep)));
    return c1 - c0;
  }
  // What the last frame drew: its commands, how many of them came from the kept back of the
  // frame, and the pixels drawn one by one (in frames).
  void Count(benchmark::State& state) const {
    state.counters["drawn"] = double(drawn_) / std::max(1, drawn_ + still_);
    state.counters["drawn_ms"] = drawn_ ? drawnMs_ / drawn_ : 0;
    state.counters["still_ms"] = still_ ? stillMs_ / still_ : 0;
    if (const auto* st = window_->textureStats()) {
      state.counters["commands"] = double(st->commands);
      state.counters["kept"] = double(st->keptCommands);
      state.counters["area"] = st->drawnArea;
      state.counters["batches"] = double(st->batches);
    }
  }
  // Counts from here on.
  void Reset() {
    drawnMs_ = stillMs_ = 0;
    drawn_ = still_ = 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

 private:
  std::unique_ptr<eng::gfx::WindowRenderer> window_;
  double drawnMs_ = 0, stillMs_ = 0;
  int drawn_ = 0, still_ = 0;
};

void BM_WindowAtRest(benchmark::State& state) {
  Island island(state);
  if (!island.ok()) return;
  for (auto _ : state) state.SetIterationTime(island.Frame() / 1e3);
  island.Count(state);
}

void BM_WindowPanning(benchmark::State& state) {
  Island island(state);
  if (!island.ok()) return;
  eng::Vec2 at{360, 700};
  eng::Input::Push({0, eng::PointerPhase::Down, at});
  island.Frames(2);
  island.Reset();
  int i = 0;
  for (auto _ : state) {
    // To and fro, 4 pixels a frame, half a second each way.
    at.x += (i++ / 30) % 2 == 0 ? 4.0f : -4.0f;
    eng::Input::Push({0, eng::PointerPhase::Move, at});
    state.SetIterationTime(island.Frame() / 1e3);
  }
  island.Count(state);
  eng::Input::Push({0, eng::PointerPhase::Up, at});
  island.Frames(2);
}

void BM_WindowOpen(benchmark::State& state) {
  Island island(state);
  if (!island.ok()) return;
  // The free field nearest the middle of the screen, clear of the HUD.
  const eng::Camera* cam = eng::Camera::main();
  sky::FieldTile* field = nullptr;
  eng::Vec3 s;
  float best = 1e9f;
  for (sky::FieldTile* f : eng::FindObjectsOfType<sky::FieldTile>()) {
    if (!cam || !f->replace() || f->replace()->blockState != sky::IReplace::BlockState::FREE) continue;
    // The middle of its picture, where a player taps it.
    eng::Vec3 at = f->gameObject()->position();
    if (const sky::SpriteRenderer* pic = f->gameObject()->GetComponentInChildren<sky::SpriteRenderer>()) {
      const eng::Vec3 sc = pic->gameObject()->lossyScale();
      at = pic->gameObject()->position() + eng::Vec3{(pic->bounds.x + pic->bounds.width / 2) * sc.x,
                                                     (pic->bounds.y + pic->bounds.height / 2) * sc.y, 0};
    }
    const eng::Vec3 p = cam->WorldToScreenPoint(at);
    const float d = std::hypot(p.x - kWidth / 2.0f, p.y - kHeight / 2.0f);
    if (d < best) {
      best = d;
      field = f;
      s = p;
    }
  }
  if (!field) {
    state.SkipWithError("no field to tap");
    return;
  }
  eng::Input::Push({0, eng::PointerPhase::Down, {s.x, s.y}});
  island.Frames(2);
  eng::Input::Push({0, eng::PointerPhase::Up, {s.x, s.y}});
  island.Frames(90);  // the window pops in
  sky::Window* w = sky::WindowManager::instance()->GetWindow("ProductFieldWindow");
  if (!w || !w->gameObject()->activeSelf()) {
    state.SkipWithError("the planting window did not open");
    return;
  }
  island.Reset();
  for (auto _ : state) state.SetIterationTime(island.Frame() / 1e3);
  island.Count(state);
}

}  // namespace

BENCHMARK(BM_WindowAtRest)->DenseRange(0, 3)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPanning)->DenseRange(0, 3)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpen)->DenseRange(0, 3)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return bench::RunThenCloseScenes(argc, argv); }
