// The local game server under load: 200 clients at once on loopback, each sending signed time
// requests, on fresh connections (one per request) and on kept-alive ones (reopened when the server
// closes them). Reports requests per second, the 99th percentile of one request and the fewest
// answers any client got: a starved client shows as 0. Bounded: 20 requests a client, 5 s each.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/defaults.h"
#include "support/devserver_process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 200;
constexpr int kRequestsEach = 20;
constexpr int kTimeoutMs = 5000;

// One connection speaking just enough HTTP/1.1 for the server's replies (always with a length).
class Connection {
 public:
  explicit Connection(int port) : port_(port) {}
  ~Connection() { close(); }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // One request and its whole reply; false on a failure or the time-out.
  bool exchange(const std::string& request, Clock::time_point deadline) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool reused = fd_ >= 0;
      if (!reused && !open()) return false;
      if (sendAll(request) && readReply(deadline)) return true;
      close();
      if (!reused) return false;  // a kept connection may have been closed by the server: once more
    }
    return false;
  }

 private:
  bool open() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  bool sendAll(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool readReply(Clock::time_point deadline) {
    std::string in;
    std::size_t headEnd = std::string::npos, want = 0;
    bool closeAfter = false;
    for (;;) {
      if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
        const std::size_t at = in.find("Content-Length: ");
        if (at == std::string::npos || at > headEnd) return false;
        want = headEnd + 4 + std::stoul(in.substr(at + 16));
        closeAfter = in.find("Connection: close") < headEnd;
      }
      if (headEnd != std::string::npos && in.size() >= want) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      char buf[8192];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return false;
      in.append(buf, static_cast<std::size_t>(n));
    }
    if (in.compare(0, 12, "HTTP/1.1 200") != 0) return false;
    if (closeAfter) close();
    return true;
  }

  int port_;
  int fd_ = -1;
};

std::string timeRequest(int client, int index, bool keepAlive) {
  const std::string body = testsupport::signedBody(
      {{"ctr", "user"}, {"act", "time"}, {"uID", "load-" + std::to_string(client)}}, eng::net::kDefaultSigningSalt, 1700000000,
      index + 1);
  return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         std::string(keepAlive ? "" : "Connection: close\r\n") + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Peers that open a request and send its head a byte at a time, never finishing it, for as long as
// they run; one the server drops (its request deadline) is opened again.
class SlowPeers {
 public:
  SlowPeers(int port, int count) : port_(port), fds_(static_cast<std::size_t>(count), -1) {
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowPeers() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }

 private:
  int Open() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  void Run() {
    const std::string head = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<std::size_t> sent(fds_.size(), 0);
    while (!stop_) {
      for (std::size_t i = 0; i < fds_.size(); ++i) {
        if (fds_[i] < 0) {
          fds_[i] = Open();
          sent[i] = 0;
        }
        const char byte = sent[i] < head.size() ? head[sent[i]] : 'a';
        if (fds_[i] >= 0 && ::send(fds_[i], &byte, 1, MSG_NOSIGNAL) != 1) {
          ::close(fds_[i]);
          fds_[i] = -1;
        }
        ++sent[i];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  int port_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void RunClients(benchmark::State& state, bool keepAlive, int slowPeers) {
  const int port = testsupport::sharedDevServer().port();
  std::unique_ptr<SlowPeers> slow;
  if (slowPeers > 0) {
    slow = std::make_unique<SlowPeers>(port, slowPeers);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every one has begun its head
  }
  std::vector<double> latencies;
  int fewest = kRequestsEach, failures = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> perClient(kClients);
    std::vector<int> answered(kClients, 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c)
      threads.emplace_back([&, c] {
        while (!go.load()) std::this_thread::yield();
        Connection conn(port);
        for (int i = 0; i < kRequestsEach; ++i) {
          const auto start = Clock::now();
          if (!keepAlive) conn.close();
          if (conn.exchange(timeRequest(c, i, keepAlive), start + std::chrono::milliseconds(kTimeoutMs))) {
            ++answered[c];
            perClient[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
          }
        }
      });
    const auto started = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    seconds += std::chrono::duration<double>(Clock::now() - started).count();
    for (int c = 0; c < kClients; ++c) {
      latencies.insert(latencies.end(), perClient[c].begin(), perClient[c].end());
      fewest = std::min(fewest, answered[c]);
      failures += kRequestsEach - answered[c];
    }
  }
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))];
  };
  state.counters["requests_per_s"] = seconds > 0 ? static_cast<double>(latencies.size()) / seconds : 0;
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  state.counters["fewest_answers_of_a_client"] = fewest;
  state.counters["failed"] = failures;
}
void BM_TwoHundredClients(benchmark::State& state) { RunClients(state, state.range(0) != 0, 0); }
BENCHMARK(BM_TwoHundredClients)->ArgName("kept_alive")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same clients while 300 peers trickle their heads.
void BM_TwoHundredClientsBesideSlowPeers(benchmark::State& state) { RunClients(state, state.range(0) != 0, 300); }
BENCHMARK(BM_TwoHundredClientsBesideSlowPeers)
    ->ArgName("kept_alive")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
