/*
 * Checks host look-ups through two entries that take the same host table: the blocking resolveHost
 * and HttpClient::checkHost, which reports through a callback on a worker thread. Both must answer
 * close to their timeout at the latest, and the callback must run exactly once, even when the
 * client is shut down right after the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "engine/net/http.h"

namespace {

using namespace std::chrono_literals;

struct HostCase {
  const char* host;
  bool resolves;
};

// Loopback names only: the check must work, and fail, without a network.
const HostCase kHosts[] = {
    {"localhost", true},
    {"127.0.0.1", true},
    {"nonexistent.invalid", false},
    {"", false},
};

constexpr auto kTimeout = 1500ms;

TEST(QuickCheck, BlockingLookUpAnswersWithinItsTimeout) {
  for (const auto& c : kHosts) {
    auto started = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(eng::net::resolveHost(c.host, kTimeout, &error), c.resolves) << c.host;
    EXPECT_LT(std::chrono::steady_clock::now() - started, kTimeout + 500ms) << c.host;
    if (!c.resolves) {
      EXPECT_FALSE(error.empty()) << c.host;
    }
  }
}

TEST(QuickCheck, AsynchronousLookUpCompletesOnceOnAWorker) {
  eng::net::HttpClient client;
  for (const auto& c : kHosts) {
    // Shared and captured by value, so the callback still has its state if the ASSERT below leaves
    // the test before it runs.
    auto promise = std::make_shared<std::promise<eng::net::HttpResult>>();
    auto future = promise->get_future();
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto caller = std::this_thread::get_id();
    auto onWorker = std::make_shared<std::atomic<bool>>(false);
    client.checkHost(c.host, kTimeout, [=](eng::net::HttpResult r) {
      *onWorker = std::this_thread::get_id() != caller;
      // A second set_value would throw, so only the first call sets the result and further ones
      // are just counted.
      if (calls->fetch_add(1) == 0) promise->set_value(std::move(r));
    });
    ASSERT_EQ(future.wait_for(kTimeout + 1s), std::future_status::ready) << c.host;
    EXPECT_EQ(future.get().ok, c.resolves) << c.host;
    EXPECT_TRUE(*onWorker);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(*calls, 1) << c.host;
  }
}

TEST(QuickCheck, PendingLookUpFailsAtShutdown) {
  eng::net::HttpClient client;
  std::atomic<int> calls{0};
  // A zero time-out still gives one answer, never none.
  client.checkHost("localhost", 0ms, [&](eng::net::HttpResult) { ++calls; });
  client.shutdown();
  // One answer is required whether the zero time-out or the shutdown ends the look-up.
  EXPECT_EQ(calls, 1);
}

}  // namespace
