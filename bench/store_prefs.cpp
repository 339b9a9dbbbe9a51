// Reads through the prefs facade, and the cost of one save of a typical set of changes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store.h"

namespace {

void BM_PrefsGetString(benchmark::State& state) {
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  for (int i = 0; i < 1000; ++i) eng::Prefs::SetString("key" + std::to_string(i), "value");
  eng::Prefs::Save();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetString("key500"));
  eng::Prefs::Use(nullptr);
}
BENCHMARK(BM_PrefsGetString);

// A save as the game makes one: the "User" document, an island document and a few counters.
void BM_SqliteSave(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "sky-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  auto store = eng::SqliteStore::Open(dir + "/prefs.db");
  const std::string user(static_cast<size_t>(state.range(0)), 'u');
  const std::string world(static_cast<size_t>(state.range(0)) * 4, 'w');
  int n = 0;
  for (auto _ : state) {
    store->Set("User", user);
    store->Set("CurrentSceneChanges", world);
    for (int k = 0; k < 10; ++k) store->Set("counter" + std::to_string(k), ++n);
    if (!store->Save()) state.SkipWithError("save failed");
  }
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteSave)->Arg(16 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
