// 1,000 signed game requests through the game's own transport (WebRequestPost) against the local
// game server on loopback, from one client. Reports requests per second, what sending costs the
// main thread, and the main thread's time per frame while the replies come in: the dispatcher
// handing each reply to its callback, and the frame's other routines. The log is off, so what is
// measured is the game's work and not the console's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/devserver_process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRequests = 1000;

testsupport::DevServerProcess& server() { return testsupport::sharedDevServer(); }

void BM_ThousandGameRequests(benchmark::State& state) {
  eng::log::setLevel(eng::log::Level::Off);
  const std::string url = server().url("/");
  double sendSeconds = 0, wallSeconds = 0, frameSum = 0;
  std::vector<double> frameTimes;
  int failures = 0;

  for (auto _ : state) {
    eng::Engine::Reset(true);
    sky::GameSettings settings;
    settings.serverUrl = settings.statisticsUrl = url;
    sky::GameSettings::Set(settings);

    int replies = 0;
    auto callback = sky::WebRequestPost::OnResult([&](const sky::WebRequestPost::WebRequestCallBackResult& r) {
      ++replies;
      if (r.ResultString == "Error" || r.ResultString.empty()) ++failures;
    });
    const sky::RequestFields fields = {{"ctr", "user"}, {"act", "time"}, {"uID", "bench-device-0001"}};

    const auto start = Clock::now();
    std::vector<sky::WebRequestResultPtr> handles;
    handles.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i)
      handles.push_back(sky::WebRequestPost::StartSocketWebRequest(fields, sky::WebRequestPost::RouteType::NULL_,
                                                                   callback));
    sendSeconds += std::chrono::duration<double>(Clock::now() - start).count();

    // Frames of the game loop until every callback has run; a little real time between frames
    // lets the workers move. Only the frame itself is timed.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (replies < kRequests && Clock::now() < deadline) {
      const auto frameStart = Clock::now();
      eng::Engine::Step(1.0 / 60);
      const double frame = std::chrono::duration<double>(Clock::now() - frameStart).count();
      frameTimes.push_back(frame);
      frameSum += frame;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (replies < kRequests) state.SkipWithError("replies missing after 60 s");
  }
  eng::Engine::Reset(true);

  std::sort(frameTimes.begin(), frameTimes.end());
  const double runs = static_cast<double>(state.iterations());
  auto percentile = [&](double p) {
    if (frameTimes.empty()) return 0.0;
    return frameTimes[std::min(frameTimes.size() - 1, static_cast<std::size_t>(p * frameTimes.size()))];
  };
  state.counters["requests_per_s"] = runs * kRequests / wallSeconds;
  state.counters["send_us_per_request"] = sendSeconds / (runs * kRequests) * 1e6;
  state.counters["frames"] = static_cast<double>(frameTimes.size());
  state.counters["frame_ms_mean"] = frameTimes.empty() ? 0 : frameSum / static_cast<double>(frameTimes.size()) * 1e3;
  state.counters["frame_ms_p99"] = percentile(0.99) * 1e3;
  state.counters["frame_ms_max"] = frameTimes.empty() ? 0 : frameTimes.back() * 1e3;
  state.counters["failures"] = failures;
}
BENCHMARK(BM_ThousandGameRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The main thread's share of one reply alone: a dispatcher pass over replies queued as the
// workers queue them (a reply text of the time request's size, a callback that reads it).
void BM_DispatchReplies(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string reply = R"({"data":{"__time":1700000000,"version":{"android":"1.0.0","critical":"0"}}})";
  std::size_t seen = 0;
  auto callback = sky::WebRequestPost::OnResult(
      [&](const sky::WebRequestPost::WebRequestCallBackResult& r) { seen += r.ResultString.size(); });
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < n; ++i) sky::MainThread::Call(callback, sky::WebRequestPost::WebRequestCallBackResult{i, reply});
    state.ResumeTiming();
    sky::MainThread::RunPass();
  }
  benchmark::DoNotOptimize(seen);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DispatchReplies)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
