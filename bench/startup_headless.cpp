// The headless start as a whole process, launch to exit, stopping at the island scene's first frame: the local game server
// (with the built bundles) runs beside it, the store is fresh, the bundle cache is warm after the
// first run. Once on the built-in configuration and once on a generated configuration of about
// 5 MB (the built-in one with 6,000 more items and 3,000 more recipes). The second must stay under
// 110 ms (the built-in one under 60 ms).
#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#ifndef SKY_BINARY_DIR
#define SKY_BINARY_DIR ""  // found from this program's own path instead
#endif
#include "support/devserver_process.cpp"

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

fs::path buildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

fs::path scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("sky-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(d / "data");
    return d;
  }();
  return dir;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of the built-in assets whose configuration carries generated items and recipes.
fs::path bigAssets() {
  static const fs::path dir = [] {
    const fs::path source = fs::path(SKY_SOURCE_DIR) / "assets";
    const fs::path out = scratch() / "assets-5mb";
    fs::copy(source, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    json::value doc = json::parse(readFile(source / "dataJSON" / "game.json"));
    json::object& storage = doc.as_object()["storage"].as_object();
    json::object& crafting = doc.as_object()["crafting"].is_object() ? doc.as_object()["crafting"].as_object()
                                                                       : (doc.as_object()["crafting"] = json::object()).as_object();
    for (int i = 1; i <= 6000; ++i) {
      const std::string id = std::to_string(900000 + i);
      json::object devel, levels;
      for (int l = 1; l <= 11; ++l) levels[std::to_string(l)] = json::object{{"164", std::to_string(l * 60)}};
      devel["obj"] = levels;
      devel["req"] = levels;
      devel["rew"] = levels;
      storage[id] = json::object{{"type", "Decor"},
                                 {"title", "storage:" + id + ":title"},
                                 {"description", "storage:" + id + ":description"},
                                 {"visible", "0"},
                                 {"enabled", "1"},
                                 {"market", "3"},
                                 {"order", id},
                                 {"level", std::to_string(1 + i % 40)},
                                 {"price", json::object{{"3", std::to_string(10 * i)}}},
                                 {"preview", "preview_" + id},
                                 {"view", "view_" + id},
                                 {"devel", std::move(devel)},
                                 {"help", json::array{"storage:" + id + ":help", "hint_picture"}}};
    }
    for (int i = 1; i <= 3000; ++i) {
      const std::string id = std::to_string(900000 + i);
      crafting[id] = json::object{{"out", std::to_string(900000 + 1 + i % 6000)},
                                  {"count", "1"},
                                  {"time", std::to_string(60 * (1 + i % 30))},
                                  {"items", json::object{{std::to_string(900000 + 1 + (i * 7) % 6000), "2"}}}};
    }
    std::ofstream(out / "dataJSON" / "game.json") << json::serialize(doc);
    return out;
  }();
  return dir;
}

testsupport::DevServerProcess& server() {
  static testsupport::DevServerProcess* s = [] {
    ::setenv("SKY_DEVSERVER", (buildDir() / "devserver" / "sky_devserver").c_str(), 1);
    auto* p = new testsupport::DevServerProcess;
    const std::string bundles = (buildDir() / "bundles").string();
    if (!p->start({"--bundles", bundles, "--bundles-path", "/resources/AssetBundles/Android/Ravive42/", "--lifetime", "600"}))
      std::fprintf(stderr, "the local game server did not start: %s\n", p->error().c_str());
    return p;
  }();
  return *s;
}

struct StartTimes {
  double toIsland = -1;  // launch to the island's first frame (negative: it never came)
  double toExit = -1;    // launch to the process's end
};

// One whole start, launch to exit.
StartTimes runStart(const fs::path& assets) {
  const std::string url = server().url("/");
  const std::string cmd = "XDG_DATA_HOME='" + (scratch() / "data").string() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                          (buildDir() / "app" / "sky_headless").string() + "' --start --seconds 0 --timeout 20" +
                          " --loader-shot '' --island-shot '' --assets '" + assets.string() + "'" + " --set serverUrl=" + url +
                          " --set statisticsUrl=" + url + " --set publicPageUrl=" + url + " --set bundleServerUrl=" +
                          server().url("/resources/AssetBundles/Android/Ravive42/") + " --set quickCheckHost=127.0.0.1 2>&1";
  const auto start = std::chrono::steady_clock::now();
  auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  StartTimes t;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return t;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    if (t.toIsland < 0 && std::string_view(line).find("The island scene") != std::string_view::npos) t.toIsland = since();
  }
  ::pclose(pipe);
  t.toExit = since();
  return t;
}

void Start(benchmark::State& state, const fs::path& assets) {
  if (!server().running()) {
    state.SkipWithError("no local game server");
    return;
  }
  runStart(assets);  // warms the bundle cache and the page cache
  double toIsland = 0, exitGap = 0;
  for (auto _ : state) {
    const StartTimes t = runStart(assets);
    if (t.toIsland < 0) {
      state.SkipWithError("the start did not reach the island");
      return;
    }
    // The whole process: with --seconds 0 the island's first frame is its last one.
    state.SetIterationTime(t.toExit);
    toIsland += t.toIsland;
    exitGap += t.toExit - t.toIsland;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["to_island_ms"] = 1000 * toIsland / n;
  state.counters["exit_after_last_frame_ms"] = 1000 * exitGap / n;
}

void BM_StartupBuiltInConfig(benchmark::State& state) { Start(state, fs::path(SKY_SOURCE_DIR) / "assets"); }
void BM_StartupGenerated5MBConfig(benchmark::State& state) {
  state.counters["config_bytes"] = static_cast<double>(fs::file_size(bigAssets() / "dataJSON" / "game.json"));
  Start(state, bigAssets());
}

// Floor: the same program started only to list its scenes and exit: loading its libraries, its
// static set-up and its teardown, with no game run.
void BM_FloorListScenes(benchmark::State& state) {
  const std::string cmd = "'" + (buildDir() / "app" / "sky_headless").string() + "' --list-scenes > /dev/null 2>&1";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the headless runner did not list its scenes");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

BENCHMARK(BM_FloorListScenes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupBuiltInConfig)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupGenerated5MBConfig)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  server().stop();
  std::error_code ec;
  fs::remove_all(scratch(), ec);
  return 0;
}
