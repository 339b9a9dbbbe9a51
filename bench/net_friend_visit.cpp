// A visit to a friend whose home island "81" holds 2,000 units, against the local game server, on
// the game's own scenes, configuration and windows. Measured: the friend's-save request and its
// answer step (the save parsed and kept for the visit), then, after the loading window's fixed wait,
// the frames until the friend's island has every unit on it. The wait's 1.5 s of game time is left
// out, as the travel benchmark leaves out the loading window's fly-in. Target: a median under 300 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <chrono>
#include <string>
#include <thread>

#include "app/scenes.h"
#include "bench/support/bench_game.h"
#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/web_request_post.h"
#include "engine/audio/sound.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/social_networking.h"
#include "support/devserver_process.h"
#include "units/unit_pool.h"
#include "world/travel_window.h"
#include "world/world_manager.h"

namespace {

namespace json = boost::json;
using Clock = std::chrono::steady_clock;
constexpr int kUnits = 2000;
constexpr int kSide = 100;
constexpr const char* kFriend = "fb-bench-friend";

// The friend's home island: 2,000 decor units on a lattice of a 100 x 100 map.
json::value FriendWorld() {
  json::object units;
  int id = 0;
  for (int x = 1; x < kSide - 1 && id < kUnits; x += 2)
    for (int z = 1; z < kSide - 1 && id < kUnits; z += 2) {
      ++id;
      units[std::to_string(id)] = bench::UnitRecord(id, std::to_string(500 + id % 3), x, z, "StartIsland");
    }
  return json::parse(bench::WorldText("81", json::object{{"1", "StartIsland"}, {"2", "StartIsland"}}, std::move(units)));
}

bool RunUntil(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    eng::Engine::RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

class Fixture {
 public:
  Fixture() {
    bench::ResetGame("StartIsland", kSide);
    sky::SoundManager::UseBackend(eng::audio::Backend::Silent);
    sky::NetworkManager::SetQuickCheckOverride([] { return true; });
    sky::Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    if (!server_.start({})) return;
    sky::GameSettings s = sky::GameSettings::Get();
    s.serverUrl = s.statisticsUrl = s.publicPageUrl = server_.url("/");
    sky::GameSettings::Set(s);
    sky::app::RegisterScenes();
    eng::Prefs::SetString("UserCurrendWorld", sky::WorldManager::ReadNewWorld("81"));
    eng::SceneManager::LoadScene("81");
    eng::Engine::RunSeconds(3);
    // The friend's profile, pushed from the friend's device under the friend's social id.
    json::object data{{"user", json::object{{"uID", "bench-friend-phone"}, {"fk", kFriend}, {"level", 30}}},
                      {"worlds", FriendWorld()}};
    auto push = sky::WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", "bench-friend-phone"}, {"data", json::serialize(data)}},
        sky::WebRequestPost::RouteType::NULL_);
    ok_ = RunUntil([&] { return push->finish(); }, 20000) && sky::SocialNetworking::instance();
  }
  ~Fixture() {
    sky::NetworkManager::SetQuickCheckOverride({});
    sky::WebRequestPost::Shutdown();
    server_.stop();
    eng::Engine::Reset(true);
  }
  bool ok() const { return ok_; }
  int friendUnits() const { return friendUnits_; }

  // The visit; the measured seconds, or a negative value on failure.
  double Visit() {
    if (sky::UserController* uc = sky::UserController::instance()) uc->tutorialPhase = -1;
    sky::SocialNetworking::NamedArgs h{{"friendId", std::string(kFriend)}, {"worldId", std::string("81")}};
    auto t0 = Clock::now();
    sky::SocialNetworking::instance()->LoadFriendDataWebRequest(h);
    if (!RunUntil([] { return sky::FriendData::instance()->isFriendIsland(); }, 20000)) return -1;
    double work = std::chrono::duration<double>(Clock::now() - t0).count();
    eng::Engine::RunSeconds(1.45);  // the travel's fixed wait
    t0 = Clock::now();
    if (!RunUntil([] {
          const sky::App* app = sky::App::instance();
          return app && app->isFriendWorld && int(sky::UnitPool::Instance()->Units().size()) >= kUnits;
        }, 400))
      return -1;
    work += std::chrono::duration<double>(Clock::now() - t0).count();
    friendUnits_ = int(sky::UnitPool::Instance()->Units().size());
    // Home again, unmeasured.
    sky::TravelStart start;
    start.forgetFriend = true;
    if (!sky::TravelWindow::StartTravel("81", start)) return -1;
    eng::Engine::RunSeconds(5);
    return work;
  }

 private:
  testsupport::DevServerProcess server_;
  bool ok_ = false;
  int friendUnits_ = 0;
};

void BM_VisitAFriendsLargeIsland(benchmark::State& state) {
  Fixture f;
  if (!f.ok()) {
    state.SkipWithError("the local server or the home island did not start");
    return;
  }
  for (auto _ : state) {
    const double seconds = f.Visit();
    if (seconds < 0) {
      state.SkipWithError("the visit did not arrive on the friend's island with every unit");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["friend_units"] = double(f.friendUnits());
}

}  // namespace

BENCHMARK(BM_VisitAFriendsLargeIsland)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
