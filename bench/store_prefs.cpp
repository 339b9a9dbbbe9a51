// Reads through the prefs facade, and the cost of one save of a typical set of changes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// ---- A save of the player's document beside island documents of 500 to 50,000 units ----

struct TempFolder {
  std::string path = (std::filesystem::temp_directory_path() / "sky-bench-XXXXXX").string();
  bool ok = mkdtemp(path.data()) != nullptr;
  ~TempFolder() {
    if (ok) std::filesystem::remove_all(path);
  }
};

// An island document of UNITS unit records, about as long as the game writes them.
std::string islandDocument(int units) {
  std::string doc = "{\"units\":{";
  for (int id = 1; id <= units; ++id) {
    if (id > 1) doc += ',';
    doc += "\"" + std::to_string(id) + "\":{\"sid\":\"" + std::to_string(100 + id % 300) + "\",\"id\":" +
           std::to_string(id) + ",\"x\":" + std::to_string(id % 97) + ",\"z\":" + std::to_string(id % 89) +
           ",\"rotation\":0,\"level\":1,\"upgrade\":0,\"crafted\":0,\"formulaId\":[],\"capacity\":0,"
           "\"islandName\":\"81\"}";
  }
  return doc + "}}";
}

constexpr std::size_t kUserBytes = 35 << 10;

void islandSizes(benchmark::internal::Benchmark* b) {
  // Every run goes to the JSON output (the slowest one counts), the console shows the aggregates.
  b->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
}

void fillIslands(eng::KeyValueStore& store, int units) {
  const std::string island = islandDocument(units);
  store.Set("AllWorlds", island);
  store.Set("UserCurrendWorld", island);
  store.Set("CurrentSceneChanges", std::string("{}"));
}

void BM_SaveUserBesideIslands(benchmark::State& state) {
  TempFolder dir;
  const int units = static_cast<int>(state.range(0));
  auto store = eng::SqliteStore::Open(dir.path + "/prefs.db");
  fillIslands(*store, units);
  store->Save();
  std::string user(kUserBytes, 'u');
  int n = 0;
  for (auto _ : state) {
    user[static_cast<std::size_t>(n) % user.size()] = static_cast<char>('a' + n % 26);
    store->Set("User", user);
    store->Set("saveCounter", ++n);
    if (!store->Save()) state.SkipWithError("save failed");
  }
  state.counters["units"] = units;
}
BENCHMARK(BM_SaveUserBesideIslands)->Apply(islandSizes);

// The floor: the same bytes in one bare SQLite transaction, same journal and sync settings.
void BM_FloorSqliteTransaction(benchmark::State& state) {
  TempFolder dir;
  const int units = static_cast<int>(state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open((dir.path + "/bare.db").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t(k TEXT PRIMARY KEY, v)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t(k, v) VALUES(?1, ?2)", -1, &put, nullptr);
  auto write = [&](const char* key, const std::string& value) {
    sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text64(put, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_step(put);
    sqlite3_reset(put);
  };
  const std::string island = islandDocument(units);
  write("AllWorlds", island);
  write("UserCurrendWorld", island);
  std::string user(kUserBytes, 'u');
  int n = 0;
  for (auto _ : state) {
    user[static_cast<std::size_t>(n) % user.size()] = static_cast<char>('a' + n % 26);
    ++n;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    write("User", user);
    write("saveCounter", std::to_string(n));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(put);
  sqlite3_close(db);
  state.counters["units"] = units;
}
BENCHMARK(BM_FloorSqliteTransaction)->Apply(islandSizes);

// A closed store file with the islands and the player's document; its path.
std::string writeStore(const TempFolder& dir, int units) {
  const std::string path = dir.path + "/prefs.db";
  auto store = eng::SqliteStore::Open(path);
  fillIslands(*store, units);
  store->Set("User", std::string(kUserBytes, 'u'));
  store->Save();
  return path;
}

// Opening the store after a clean end, beside its floor: reading every row of the same file.
void BM_OpenStore(benchmark::State& state) {
  TempFolder dir;
  const int units = static_cast<int>(state.range(0));
  const std::string path = writeStore(dir, units);
  for (auto _ : state) benchmark::DoNotOptimize(eng::SqliteStore::Open(path));
  state.counters["units"] = units;
}
BENCHMARK(BM_OpenStore)->Apply(islandSizes);

void BM_FloorReadAllRows(benchmark::State& state) {
  TempFolder dir;
  const int units = static_cast<int>(state.range(0));
  const std::string path = writeStore(dir, units);
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, 2));
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  state.counters["units"] = units;
}
BENCHMARK(BM_FloorReadAllRows)->Apply(islandSizes);

}  // namespace

BENCHMARK_MAIN();
