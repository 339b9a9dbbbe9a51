// The lighthouse window's stage: its 512 x 512 picture loaded and six kick rows and two rewards made
// from their templates (StageInitialization), the frame that draws them, and the clearing before the
// next stage. Target: median under 15 ms.
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/support/bench_kick_windows.h"
#include "core/material_sprite_manager.h"
#include "engine/engine.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/hfloors.h"
#include "kick_buildings/hfloors_window.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"

namespace {

namespace json = boost::json;
namespace fs = std::filesystem;
// Used both to build the configuration and to check the result, so changing it keeps the two in
// step.
constexpr int kRows = 6;
constexpr const char* kLighthouse = "991";

// Serializes the smallest game configuration the window needs: the materials, one building with
// its two stages, and the experience levels. Ids named inside the stage must also be keys of
// storage: "5" prices each good, and "3" and "4" are the two rewards.
std::string config() {
  json::object storage;
  for (const char* c : {"2", "3", "4", "5"}) storage[c] = json::object{{"type", "Material"}, {"mtype", "3"}};
  json::array rows;
  for (int r = 0; r < kRows; ++r) {
    const std::string m = std::to_string(10 + r);
    storage[m] = json::object{{"type", "Material"}, {"mtype", "0"}, {"title", "Good " + m},
                              {"price", json::object{{"5", "3"}}}};
    // The order runs against the array: r = 0 gets id "10" and order 6, r = 5 gets id "15" and
    // order 1. With r % 3 == 2, rows 2 and 5 (ids "12" and "15") carry buy "1", the other four
    // "0".
    rows.push_back(json::object{{"material", m}, {"count", "2"}, {"kicks", "10"}, {"buy", r % 3 == 2 ? "1" : "0"},
                                {"bonus", ""}, {"order", std::to_string(kRows - r)}, {"limit", ""}});
  }
  json::object stage{{"count", "100"}, {"icon", "HFloors/lighthouse/1"}, {"locale", json::array{"stage"}},
                     {"type", json::object{{"kicks", rows}}},
                     {"bonus", json::object{{"1", json::object{{"items", json::object{{"3", "50"}}}}},
                                            {"2", json::object{{"items", json::object{{"4", "5"}}}}}}}};
  storage[kLighthouse] = json::object{{"type", "HFloors"}, {"title", "Lighthouse"}, {"isTimer", "0"},
                                      {"mtower", json::object{{"1", stage}, {"2", stage}}}, {"burst", "1"},
                                      {"chestview", "hfloors_chest"}};
  json::array experience{json::object{{"experience", 0}}, json::object{{"experience", 1000000000}}};
  return eng::json::serialize(json::object{{"storage", storage}, {"levels", experience}});
}

// Holds one engine run with the building and its window. Both pointers are borrowed from engine
// objects, so they must not be used after the reset in the destructor.
class Scene {
 public:
  Scene() {
    eng::log::setLevel(eng::log::Level::Error);
    // The engine and resources are reset first, and both roots are set before the scene loads,
    // because loading reads from them.
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(fs::path(SKY_SOURCE_DIR) / "assets");
    // The stage picture as the build renders it (512 x 512).
    eng::Resources::AddRoot(fs::path(SKY_BINARY_DIR) / "art");
    bench::LoadKickWindowScene(config(), "HFloorsWindow");
    auto* unit = eng::GameObject::Create("Lighthouse");
    lighthouse = unit->AddComponent<sky::HFloors>();
    lighthouse->sid = kLighthouse;
    lighthouse->initializationData.formulaId = std::vector<std::string>{"0", "0"};
    eng::Engine::RunFrames(1);
    window = sky::WindowManager::instance()->GetTyped<sky::HFloorsWindow>(sky::HFloorsWindow::kTemplateName);
    // window stays null here, and the benchmark tests it before measuring.
    if (!window) return;
    window->gameObject()->SetActive(true);
    window->Initialization(lighthouse);
    eng::Engine::RunFrames(1);
  }
  ~Scene() { eng::Engine::Reset(true); }

  sky::HFloors* lighthouse = nullptr;
  sky::HFloorsWindow* window = nullptr;
};

void BM_LighthouseStageInitialization(benchmark::State& state) {
  Scene scene;
  if (!scene.window) {
    state.SkipWithError("no lighthouse window");
    return;
  }
  // rows keeps the count of the last iteration only, while pictured turns false on the first miss
  // and stays so.
  std::size_t rows = 0;
  bool pictured = true;
  for (auto _ : state) {
    scene.window->StageInitialization();
    eng::Engine::RunFrames(1);  // drawn once
    // The checks, the clearing and the frame after it run with the clock stopped, so the time
    // covers just the stage's making and its first frame.
    state.PauseTiming();
    rows = scene.window->kickItems.size();
    pictured = pictured && scene.window->stageSprite && scene.window->stageSprite->loaded();
    scene.window->ClearObjects();
    eng::Engine::RunFrames(1);
    state.ResumeTiming();
  }
  if (rows != kRows) state.SkipWithError("not every kick row made");
  if (!pictured) state.SkipWithError("the stage picture did not load");
  state.counters["rows"] = static_cast<double>(rows);
}
// Each repetition calls the function anew with its own Scene and times 20 stages, so the reported
// median is taken over five repetition averages, not over 100 single stages.
BENCHMARK(BM_LighthouseStageInitialization)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
