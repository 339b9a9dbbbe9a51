// The dispatcher: calls queued from any thread run on the main thread, in queue order, in passes.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/main_thread.h"
#include "engine/scene.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

// Collects what the queued callbacks did in ran, so a test can compare one vector for both content
// and order.
class MainThreadDispatch : public CoreNetTest {
 protected:
  std::vector<std::string> ran;
  // The payload must be a std::string: any_cast throws on any other type, which is why callers
  // write std::string("A") and not a bare literal.
  MainThread::Function record() {
    return [this](const std::any& p) { ran.push_back(std::any_cast<std::string>(p)); };
  }
};

TEST_F(MainThreadDispatch, ItsObjectSurvivesSceneLoadsAndIsMadeOnce) {
  MainThread* first = MainThread::EnsureStarted();
  EXPECT_EQ(first->gameObject()->name(), "MainThread");
  EnterScene("81");
  EXPECT_EQ(MainThread::EnsureStarted(), first);
  // Two EnsureStarted calls with a scene load between them still leave one routine; a second one
  // would make passes run twice as often.
  EXPECT_EQ(first->RunningRoutines(), 1u);
}

TEST_F(MainThreadDispatch, ACallFromAWorkerRunsOnTheMainThreadAtTheNextPass) {
  MainThread::EnsureStarted();
  const auto main = std::this_thread::get_id();
  std::thread::id ranOn;
  int argument = 0;
  std::thread worker([&] {
    MainThread::Call([&](const std::any& p) {
      ranOn = std::this_thread::get_id();
      argument = std::any_cast<int>(p);
    }, 42);
  });
  // Joining first guarantees that the call is queued before the frame is stepped, and that reading
  // argument here does not race with the worker.
  worker.join();
  EXPECT_EQ(argument, 0);  // nothing runs inside Call
  eng::Engine::Step(0.02);
  EXPECT_EQ(argument, 42);
  EXPECT_EQ(ranOn, main);
}

TEST_F(MainThreadDispatch, OnePassRunsEverythingInQueueOrderCallsBeforeFunctions) {
  // Queued first but expected fifth: callbacks without an argument wait behind the calls that
  // carry one.
  MainThread::Call([this] { ran.push_back("func1"); });
  MainThread::Call(record(), std::string("A"));
  MainThread::Call(record(), std::string("B"));
  // Queued while the pass runs the ones before it: it runs in the same pass, behind C.
  MainThread::Call(
      [this](const std::any&) {
        // This callback queues D and func2 while the pass is under way; a pass working on a
        // snapshot of the queue would leave both for the next one.
        ran.push_back("C");
        MainThread::Call(record(), std::string("D"));
        MainThread::Call([this] { ran.push_back("func2"); });
      },
      {});
  MainThread::RunPass();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "D", "func1", "func2"}));
  EXPECT_EQ(MainThread::PendingCalls(), 0u);
}

TEST_F(MainThreadDispatch, AFailingCallIsReportedAndTheRestStillRun) {
  MainThread::Call([](const std::any&) { throw std::runtime_error("broken reply handler"); }, {});
  MainThread::Call(record(), std::string("after"));
  // The exception must not leave RunPass: it would fail the test here and "after" would not be
  // recorded.
  MainThread::RunPass();
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  EXPECT_TRUE(LoggedAny("broken reply handler"));
}

TEST_F(MainThreadDispatch, TheRoutinePassesAboutEveryHundredthOfASecond) {
  MainThread::EnsureStarted();
  MainThread::Call(record(), std::string("x"));
  // Steps add up: 0.005 s stays below the interval of about 0.01 s, and 0.005 + 0.006 = 0.011 s
  // passes it.
  eng::Engine::Step(0.005);
  EXPECT_TRUE(ran.empty());
  eng::Engine::Step(0.006);
  EXPECT_EQ(ran.size(), 1u);
}

}  // namespace
}  // namespace sky::test
