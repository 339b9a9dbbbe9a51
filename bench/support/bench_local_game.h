#pragma once
// The game as it starts for a player, for the benchmarks that run it whole: the built-in assets
// through the game's own start, silent sound, logs off, and the local game server (serving the
// built bundles) for the whole run, with the bundles cached in a folder of the run's own.
// SKY_SOURCE_DIR names the source tree.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "core/asset_bundle_cache.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "engine/engine.h"
#include "engine/log.h"
// The local game server's process helpers, compiled into the benchmark program that includes this
// (their test library brings GoogleTest).
#include "support/devserver_process.cpp"

namespace bench {

constexpr const char* kBundlesPath = "/resources/AssetBundles/Android/Ravive42/";

inline std::filesystem::path buildDir() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path(); }

// The local game server, serving the built bundles, for the whole run.
inline testsupport::DevServerProcess* server() {
  static testsupport::DevServerProcess* s = [] {
    ::setenv("SKY_DEVSERVER", (buildDir() / "devserver" / "sky_devserver").c_str(), 0);
    auto* p = new testsupport::DevServerProcess;
    if (!p->start({"--bundles", (buildDir() / "bundles").string(), "--bundles-path", kBundlesPath, "--lifetime", "900"})) {
      std::fprintf(stderr, "the local game server did not start: %s\n", p->error().c_str());
      return static_cast<testsupport::DevServerProcess*>(nullptr);
    }
    return p;
  }();
  return s;
}

inline bool prepared() {
  static const bool ok = [] {
    eng::log::setLevel(eng::log::Level::Off);
    sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
    sky::app::StartOptions start;
    start.assets = (std::filesystem::path(SKY_SOURCE_DIR) / "assets").string();
    if (sky::app::Prepare(start, sky::app::kStartScene, false, "") >= 0 || !server()) return false;
    sky::GameSettings s = sky::GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = server()->url("/");
    s.bundleServerUrl = server()->url(kBundlesPath);
    sky::GameSettings::Set(s);
    // The bundles come into a cache of this run's own, removed when it ends.
    static const struct Cache {
      std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sky-bench-game-" + std::to_string(::getpid()));
      ~Cache() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      }
    } cache;
    std::filesystem::create_directories(cache.dir);
    sky::BundleCache::instance().setFolder(cache.dir);
    return true;
  }();
  return ok;
}

// The benchmarks' main: runs them, then closes the scenes before the statics they listen to go, as
// the game's own exit does.
inline int RunThenCloseScenes(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sky::app::Stop();
  eng::Engine::Reset(true);
  return 0;
}

}  // namespace bench
