// The full profile push of the home island "81" grown to 2,000 units, with the valley "112" and the
// cove "1310" stored beside it, on the game's own scene: building the push record and writing it
// (the JSON text, then the signed form body the transport posts), all on the main thread; the
// sending itself runs on the transport's worker threads. Also each part alone. Target: the whole
// push, median under 8 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "bench/support/bench_game.h"
#include "bench/support/bench_scenes.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "units/unit_pool.h"

namespace {

namespace json = boost::json;
constexpr int kUnits = 2000;
constexpr int kSide = 100;
constexpr int kNow = 1700000000;

// The built-in documents of the two other worlds, as the store keeps all worlds.
std::string otherWorlds() {
  json::object worlds;
  for (const std::string scene : {"112", "1310"}) {
    const json::value doc =
        json::parse(bench::ReadFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/Worlds" / (scene + ".json")));
    worlds[scene] = doc.at(scene);
  }
  return eng::json::serialize(json::object{{"worlds", std::move(worlds)}});
}

// The island running, past the friends manager's start (so the record carries the friends and the
// social members); ends the engine when it goes.
class Island {
 public:
  Island() {
    bench::PrepareGameScenes("StartIsland", kSide);
    eng::Prefs::SetString("User", bench::DefaultUserAtLevel(10));
    eng::Prefs::SetString("UserCurrendWorld", bench::GrownHomeIsland(kUnits, kSide, kNow));
    eng::Prefs::SetString("AllWorlds", otherWorlds());
    sky::UnixTime::instance()->serverTime = kNow;
    const bool loaded = bench::LoadUntilUnitsPlaced("81", 30);
    eng::Engine::RunSeconds(1);
    sn = loaded ? sky::SocialNetworking::instance() : nullptr;
  }
  ~Island() {
    sky::WebRequestPost::Shutdown();
    eng::Engine::Reset(true);
  }
  sky::RequestFields Push() const {
    return {{"ctr", "sync"}, {"act", "push"}, {"uID", sn->uId}, {"data", sn->BuildPushRecord()}};
  }
  static std::string Body(const sky::RequestFields& fields) {
    return sky::WebRequestPost::BuildBody(fields, sky::GameSettings::Get().signingSalt,
                                          sky::WebRequestPost::LocalPid(), 1);
  }

  sky::SocialNetworking* sn = nullptr;
};

void BM_ProfilePush(benchmark::State& state) {
  Island island;
  if (!island.sn) return state.SkipWithError("the island did not load");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string body = Island::Body(island.Push());
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
  state.counters["body_KB"] = static_cast<double>(bytes) / 1024.0;
}

// The record alone (its JSON text).
void BM_ProfilePushRecord(benchmark::State& state) {
  Island island;
  if (!island.sn) return state.SkipWithError("the island did not load");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string record = island.sn->BuildPushRecord();
    bytes = record.size();
    benchmark::DoNotOptimize(record.data());
  }
  state.counters["record_KB"] = static_cast<double>(bytes) / 1024.0;
}

// The signed form body of a record built once.
void BM_ProfilePushBody(benchmark::State& state) {
  Island island;
  if (!island.sn) return state.SkipWithError("the island did not load");
  const sky::RequestFields fields = island.Push();
  for (auto _ : state) {
    const std::string body = Island::Body(fields);
    benchmark::DoNotOptimize(body.data());
  }
}

}  // namespace

BENCHMARK(BM_ProfilePush)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfilePushRecord)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfilePushBody)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
