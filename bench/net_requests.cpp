// 1,000 signed game requests from one client against the local game server on loopback.
// Reports requests per second and what the main thread pays: the cost of signing and posting one
// request, and its time per frame while the replies come in (queued by the workers, drained by the
// main thread the way the game's dispatcher does it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/defaults.h"
#include "engine/net/form.h"
#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace {

using Clock = std::chrono::steady_clock;

testsupport::DevServerProcess& server() { return testsupport::sharedDevServer(); }

// What the game's transport does on the main thread for one request: the JSON of the fields,
// the signature over salt + values + pid, the encoded body.
std::string buildBody(int index, long long pid) {
  const std::string uid = "bench-device-0001";
  std::string json = "{\"ctr\":\"user\",\"act\":\"time\",\"uID\":\"" + uid + "\"}";
  std::string crc = eng::net::md5Hex(std::string(eng::net::kDefaultSigningSalt) + "user" + "time" + uid +
                                     std::to_string(pid));
  return "data=" + eng::net::percentEncode(json) + "&crc=" + crc + "&pid=" + std::to_string(pid) +
         "&index=" + std::to_string(index);
}

// The hand-over from workers to the main thread.
struct CompletionQueue {
  std::mutex mutex;
  std::deque<eng::net::HttpResult> items;
  void push(eng::net::HttpResult r) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(r));
  }
  std::size_t drain(int& failures) {
    std::deque<eng::net::HttpResult> taken;
    {
      std::lock_guard lock(mutex);
      taken.swap(items);
    }
    for (const auto& r : taken)
      if (!r.ok || r.text.empty()) ++failures;
    return taken.size();
  }
};

void BM_ThousandSignedRequests(benchmark::State& state) {
  constexpr int kRequests = 1000;
  const std::string url = server().url("/");
  eng::net::HttpClient client;
  double sendSeconds = 0, worstFrame = 0, frameSum = 0, wallSeconds = 0;
  long frames = 0;
  int failures = 0;

  for (auto _ : state) {
    CompletionQueue queue;
    auto start = Clock::now();
    long long pid = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    for (int i = 1; i <= kRequests; ++i)
      client.post(url, buildBody(i, pid), eng::net::kFormContentType,
                  [&queue](eng::net::HttpResult r) { queue.push(std::move(r)); });
    sendSeconds += std::chrono::duration<double>(Clock::now() - start).count();

    // Frames of about 1 ms until every reply is in; only the main thread's own work is timed.
    std::size_t received = 0;
    auto deadline = Clock::now() + std::chrono::seconds(60);
    while (received < static_cast<std::size_t>(kRequests) && Clock::now() < deadline) {
      auto frameStart = Clock::now();
      received += queue.drain(failures);
      double frame = std::chrono::duration<double>(Clock::now() - frameStart).count();
      worstFrame = std::max(worstFrame, frame);
      frameSum += frame;
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (received < static_cast<std::size_t>(kRequests)) state.SkipWithError("replies missing after 60 s");
  }

  double runs = static_cast<double>(state.iterations());
  state.counters["requests_per_s"] = runs * kRequests / wallSeconds;
  state.counters["send_us_per_request"] = sendSeconds / (runs * kRequests) * 1e6;
  state.counters["frame_ms_mean"] = frames ? frameSum / static_cast<double>(frames) * 1e3 : 0;
  state.counters["frame_ms_max"] = worstFrame * 1e3;
  state.counters["failures"] = failures;
}
BENCHMARK(BM_ThousandSignedRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The main thread's part alone: sign and queue one request (the worker does the rest).
void BM_SignAndPostOne(benchmark::State& state) {
  const std::string url = server().url("/");
  eng::net::HttpClient client;
  int i = 0;
  for (auto _ : state) client.post(url, buildBody(++i, 1700000000), eng::net::kFormContentType, nullptr);
  // Outside the timed loop: let the replies in before the client goes.
  while (client.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
BENCHMARK(BM_SignAndPostOne)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
