// A writer process is killed with SIGKILL at random moments while it saves in a loop; every
// time, the store it leaves must hold exactly one whole committed save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/store.h"
#include "support/scratch.h"

namespace {

using eng::SqliteStore;
using eng::StoreOpenReport;
using eng::StoreValue;

constexpr int kKeys = 5;

std::string bigText(int iteration) {
  const std::string unit = std::to_string(iteration) + "|";
  std::string s;
  while (s.size() < 64 * 1024) s += unit;
  return s;
}

// Saves forever: each save writes the same iteration number under every key. Every 7th save
// starts with DeleteAll, so a save that wipes the store must be whole as well.
[[noreturn]] void writeForever(const std::string& path) {
  auto s = SqliteStore::Open(path);
  if (!s) _exit(2);
  int i = 0;
  if (auto v = s->Get("iter"); v && std::holds_alternative<int>(*v)) i = std::get<int>(*v);
  for (;;) {
    ++i;
    if (i % 7 == 0) s->DeleteAll();
    s->Set("iter", i);
    for (int k = 0; k < kKeys; ++k) s->Set("k" + std::to_string(k), i);
    s->Set("text", bigText(i));
    s->Set("f", static_cast<float>(i));
    if (!s->Save()) _exit(3);
  }
}

// The iteration the store holds (0 when nothing was saved yet), after checking it is whole.
int checkWhole(const std::string& path) {
  StoreOpenReport report;
  auto s = SqliteStore::Open(path, &report);
  EXPECT_TRUE(s);
  if (!s) return -1;
  EXPECT_TRUE(report.outcome == StoreOpenReport::Outcome::Opened ||
              report.outcome == StoreOpenReport::Outcome::Created)
      << report.message;
  const auto iter = s->Get("iter");
  if (!iter) {
    EXPECT_TRUE(s->Keys().empty()) << "keys without an iteration";
    return 0;
  }
  const int i = std::get<int>(*iter);
  for (int k = 0; k < kKeys; ++k) EXPECT_EQ(s->Get("k" + std::to_string(k)), StoreValue(i)) << k;
  EXPECT_TRUE(s->Get("text") == StoreValue(bigText(i))) << "the text is not of iteration " << i;
  EXPECT_EQ(s->Get("f"), StoreValue(static_cast<float>(i)));
  EXPECT_EQ(s->Keys().size(), static_cast<size_t>(kKeys + 3));
  return i;
}

TEST(StoreCrash, KilledWriterAlwaysLeavesOneWholeSave) {
  sky::test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(500, 60000);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int last = 0;
  int runs = 0;
  for (; runs < 30 && std::chrono::steady_clock::now() < deadline; ++runs) {
    SCOPED_TRACE("run " + std::to_string(runs));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writeForever(path);

    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    const int now = checkWhole(path);
    if (HasFailure()) return;
    EXPECT_GE(now, last) << "a committed save went missing";
    last = now;
  }
  EXPECT_GE(runs, 10);
  EXPECT_GT(last, 0) << "the writer never completed a save";
}

}  // namespace
