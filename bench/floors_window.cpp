// The floors tower's window over a tower of ten levels, each with its own 350 x 350 picture (and the
// base under them): an opening loads the eleven pictures and lays the window out, and its closing
// gives them back. Target: opening median under 30 ms; after every closing no picture is held.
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
#include "kick_buildings/bfloors_window.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"

namespace {

namespace json = boost::json;
namespace fs = std::filesystem;
constexpr int kLevels = 10;
// The same id names the storage entry, the picture folder and the tower's sid, and these must
// agree for the window to find its levels and pictures.
constexpr const char* kTower = "990";

std::string config() {
  json::object storage;
  for (const char* c : {"2", "3", "4", "5"}) storage[c] = json::object{{"type", "Material"}, {"mtype", "3"}};
  for (const char* m : {"10", "11", "12"})
    storage[m] = json::object{{"type", "Material"}, {"mtype", "0"}, {"title", "Good " + std::string(m)},
                              {"price", json::object{{"5", "3"}}}};
  json::object levels;
  for (int l = 1; l <= kLevels; ++l)
    levels[std::to_string(l)] = json::object{{"cCount", std::to_string(30 * l)}, {"treasure", ""}, {"eTreasure", ""},
                                             {"skip", json::object{{"5", "10"}}}};
  // The three reqMat arrays run in parallel: position 0 means material "10", count "1" and kick
  // "5". They must keep equal lengths.
  storage[kTower] = json::object{
      {"type", "BFloors"}, {"title", "Tower"}, {"levels", levels},
      {"reqMat", json::object{{"res", json::array{"10", "11", "12"}}, {"count", json::array{"1", "1", "1"}},
                              {"kick", json::array{"5", "10", "15"}}}},
      {"fTreasure", ""}, {"time", "600"}};
  json::array experience{json::object{{"experience", 0}}, json::object{{"experience", 1000000000}}};
  return eng::json::serialize(json::object{{"storage", storage}, {"levels", experience}});
}

// The tower's pictures as the build leaves them: the shipped tower's own rendered art (its four
// stories and its base, 350 x 350 each) copied into one folder of ten levels beside the assets.
fs::path WritePictures() {
  const fs::path art = fs::path(SKY_BINARY_DIR) / "art/BigSprites/BFloors/2870";
  // The process id in the folder name keeps runs going on at the same time apart.
  const fs::path root = fs::temp_directory_path() / ("bench_floors_window_" + std::to_string(::getpid()));
  const fs::path folder = root / "BigSprites/BFloors" / kTower;
  fs::create_directories(folder);
  for (int a = 0; a <= kLevels; ++a) {
    const std::string name = a == 0 ? std::string("base") : std::to_string(a);
    // Four stories serve ten levels in turn: level 5 takes picture (5 - 1) % 4 + 1 = 1 and level
    // 10 takes picture 2. A missing source picture makes copy_file throw.
    const std::string from = a == 0 ? std::string("base") : std::to_string((a - 1) % 4 + 1);
    fs::copy_file(art / (from + ".png"), folder / (name + ".png"), fs::copy_options::overwrite_existing);
  }
  // Returns the root, not the tower's folder, because picture names begin at "BigSprites/".
  return root;
}

class Scene {
 public:
  // Both resource roots are set before the window scene is loaded, and the tower gets its sid,
  // level and capacity before the first frame runs.
  Scene() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(fs::path(SKY_SOURCE_DIR) / "assets");
    pictures = WritePictures();
    eng::Resources::AddRoot(pictures);
    bench::LoadKickWindowScene(config(), "BFloorsWindow");
    auto* unit = eng::GameObject::Create("Tower");
    tower = unit->AddComponent<sky::BFloors>();
    tower->sid = kTower;
    tower->initializationData.level = kLevels / 2;
    // Gives 30 * 5 - 10 = 140, ten short of the "150" that the configuration sets as level 5's
    // cCount.
    tower->initializationData.capacity = 30 * (kLevels / 2) - 10;
    eng::Engine::RunFrames(1);
    window = sky::WindowManager::instance()->GetTyped<sky::BFloorsWindow>("BFloorsWindow");
  }
  // The engine is reset before its picture files go. The error_code form of remove_all reports
  // failure without throwing, which a destructor must not do.
  ~Scene() {
    eng::Engine::Reset(true);
    std::error_code ec;
    fs::remove_all(pictures, ec);
  }

  void Open() {
    window->gameObject()->SetActive(true);
    window->Initialization(tower);
    eng::Engine::RunFrames(1);  // drawn once
  }
  // The frame after CloseWindow belongs to the closing; AnyHeld is asked only once it has run.
  void Close() {
    window->CloseWindow();
    eng::Engine::RunFrames(1);
  }
  // Whether any of the tower's pictures is still held.
  bool AnyHeld() const {
    // Asks for eleven names, the base and levels 1 to 10, spelled relative to the root and without
    // ".png".
    for (int a = 0; a <= kLevels; ++a)
      if (eng::ui::Frame::textures().hasPicture(std::string("BigSprites/BFloors/") + kTower + "/" +
                                                (a == 0 ? std::string("base") : std::to_string(a))))
        return true;
    return false;
  }

  fs::path pictures;
  // Both pointers belong to the engine's objects and are not deleted here. The window stays null
  // when the scene has none, so callers check it first.
  sky::BFloors* tower = nullptr;
  sky::BFloorsWindow* window = nullptr;
};

void BM_FloorsWindowOpening(benchmark::State& state) {
  Scene scene;
  if (!scene.window) {
    state.SkipWithError("no floors window");
    return;
  }
  std::size_t shown = 0;
  int heldAfterClose = 0;
  for (auto _ : state) {
    scene.Open();
    state.PauseTiming();
    // Only Open is timed. The loaded pictures are counted before Close gives them back; shown
    // starts again in each pass and so describes the last one, while heldAfterClose adds up over
    // all passes.
    shown = 0;
    for (const eng::ui::Texture* t : scene.window->itemSprites)
      if (t->loaded()) ++shown;
    scene.Close();
    if (scene.AnyHeld()) ++heldAfterClose;
    state.ResumeTiming();
  }
  // itemSprites is expected to show one picture per level, so the count is compared with ten,
  // without the base.
  if (shown != kLevels) state.SkipWithError("not every level picture shown");
  if (heldAfterClose) state.SkipWithError("pictures held after the window closed");
  state.counters["pictures"] = static_cast<double>(shown);
  state.counters["held_after_close"] = heldAfterClose;
}
// Each repetition builds a new Scene and averages 20 openings; the median is taken over the five
// averages.
BENCHMARK(BM_FloorsWindowOpening)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
