// The full profile push of the home island "81" grown to 2,000 units, with the valley "112" and the
// cove "1310" stored beside it, on the game's own scene: building the push record and writing it
// (the JSON text, then the signed form body the transport posts), all on the main thread. The
// sending itself runs on the transport's worker threads. Target: median under 8 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/audio/sound.h"
#include "engine/device.h"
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

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The built-in documents of the two other worlds, as the store keeps all worlds.
std::string otherWorlds() {
  json::object worlds;
  for (const char* scene : {"112", "1310"}) {
    const json::value doc = json::parse(readFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/Worlds" /
                                                 (std::string(scene) + ".json")));
    worlds[scene] = doc.at(scene);
  }
  return eng::json::serialize(json::object{{"worlds", std::move(worlds)}});
}

sky::SocialNetworking* startIsland() {
  bench::ResetGame("StartIsland", kSide);
  sky::Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
  sky::NetworkManager::SetQuickCheckOverride([] { return true; });
  eng::Device::SetScreenSize(720, 1280);
  sky::app::RegisterScenes();
  json::value user = json::parse(readFile(std::filesystem::path(SKY_SOURCE_DIR) / "assets/DefaultSaveData/Save.json"));
  user.as_object()["levels"] = 10;
  eng::Prefs::SetString("User", eng::json::serialize(user));
  eng::Prefs::SetString("UserCurrendWorld", bench::GrownHomeIsland(kUnits, kSide, kNow));
  eng::Prefs::SetString("AllWorlds", otherWorlds());
  sky::UnixTime::instance()->serverTime = kNow;
  bool loaded = false;
  const auto token = sky::UnitPool::OnAllUnitsLoad().Add([&] { loaded = true; });
  sky::UnitPool::Instance()->RefreshUnitsCount();
  eng::SceneManager::LoadScene("81");
  for (int frame = 0; frame < 30 && !loaded; ++frame) eng::Engine::RunFrames(1);
  sky::UnitPool::OnAllUnitsLoad().Remove(token);
  // Past the friends manager's start, so the record carries the friends and the social members.
  eng::Engine::RunSeconds(1);
  return loaded ? sky::SocialNetworking::instance() : nullptr;
}

// Both parts, one after the other: the full push as the main thread makes it.
void BM_ProfilePush(benchmark::State& state) {
  sky::SocialNetworking* sn = startIsland();
  if (!sn) {
    state.SkipWithError("the island did not load");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    sky::RequestFields fields{{"ctr", "sync"}, {"act", "push"}, {"uID", sn->uId}, {"data", sn->BuildPushRecord()}};
    const std::string body =
        sky::WebRequestPost::BuildBody(fields, sky::GameSettings::Get().signingSalt, sky::WebRequestPost::LocalPid(), 1);
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.counters["units"] = static_cast<double>(sky::UnitPool::Instance()->Units().size());
  state.counters["body_KB"] = static_cast<double>(bytes) / 1024.0;
  sky::WebRequestPost::Shutdown();
  eng::Engine::Reset(true);
}

// The record alone (its JSON text).
void BM_ProfilePushRecord(benchmark::State& state) {
  sky::SocialNetworking* sn = startIsland();
  if (!sn) {
    state.SkipWithError("the island did not load");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string record = sn->BuildPushRecord();
    bytes = record.size();
    benchmark::DoNotOptimize(record.data());
  }
  state.counters["record_KB"] = static_cast<double>(bytes) / 1024.0;
  sky::WebRequestPost::Shutdown();
  eng::Engine::Reset(true);
}

// The signed form body of a record built once.
void BM_ProfilePushBody(benchmark::State& state) {
  sky::SocialNetworking* sn = startIsland();
  if (!sn) {
    state.SkipWithError("the island did not load");
    return;
  }
  const sky::RequestFields fields{{"ctr", "sync"}, {"act", "push"}, {"uID", sn->uId}, {"data", sn->BuildPushRecord()}};
  for (auto _ : state) {
    const std::string body =
        sky::WebRequestPost::BuildBody(fields, sky::GameSettings::Get().signingSalt, sky::WebRequestPost::LocalPid(), 1);
    benchmark::DoNotOptimize(body.data());
  }
  sky::WebRequestPost::Shutdown();
  eng::Engine::Reset(true);
}

}  // namespace

BENCHMARK(BM_ProfilePush)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfilePushRecord)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfilePushBody)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
