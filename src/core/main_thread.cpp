#include "core/main_thread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/singleton.h"

namespace sky {

namespace {

struct Queues {
  std::mutex callsLock;
  std::deque<MainThread::CallInfo> calls;
  std::mutex functionsLock;
  std::deque<MainThread::Func> functions;
};

// Never destroyed: workers of the HTTP layer may still queue while the process ends.
Queues& queues() {
  static Queues* q = [] {
    auto* made = new Queues;
    // Calls left from a previous engine run would call into objects that are gone.
    eng::Engine::RegisterStaticReset([made] {
      std::deque<MainThread::CallInfo> calls;
      std::deque<MainThread::Func> functions;
      {
        std::lock_guard lock(made->callsLock);
        calls.swap(made->calls);
      }
      {
        std::lock_guard lock(made->functionsLock);
        functions.swap(made->functions);
      }
    });
    return made;
  }();
  return *q;
}

// A failing callback is reported and the ones behind it still run.
template <class Fn>
void runGuarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    eng::log::error(std::string("MainThread: a queued call failed: ") + e.what());
  } catch (...) {
    eng::log::error("MainThread: a queued call failed");
  }
}

}  // namespace

void MainThread::CallInfo::Execute() const {
  if (func) func(parameter);
}

void MainThread::Call(Function func, std::any parameter) {
  auto& q = queues();
  std::lock_guard lock(q.callsLock);
  q.calls.push_back(CallInfo{std::move(func), std::move(parameter)});
}

void MainThread::Call(Func func) {
  auto& q = queues();
  std::lock_guard lock(q.functionsLock);
  q.functions.push_back(std::move(func));
}

MainThread* MainThread::EnsureStarted() {
  queues();
  MainThread* m = eng::SceneInstance<MainThread>::Get();
  if (m && m->started_) return m;
  if (!m) {
    auto* go = eng::GameObject::Create("MainThread");
    m = go->AddComponent<MainThread>();
    eng::SceneInstance<MainThread>::Set(m);
  }
  m->Init();
  return m;
}

void MainThread::Init() {
  if (started_) return;
  started_ = true;
  gameObject()->DontDestroyOnLoad();
  // The queues are not emptied here: a call already queued is never dropped before it runs.
  StartCoroutine(Executer(), "Executer");
}

void MainThread::RunPass() {
  auto& q = queues();
  // Whole batches are taken under one lock, so workers seldom wait on the main thread; calls
  // queued while a batch runs form the next batch of the same pass.
  std::deque<CallInfo> calls;
  for (;;) {
    {
      std::lock_guard lock(q.callsLock);
      if (q.calls.empty()) break;
      calls.swap(q.calls);
    }
    for (; !calls.empty(); calls.pop_front()) runGuarded([&] { calls.front().Execute(); });
  }
  std::deque<Func> functions;
  for (;;) {
    {
      std::lock_guard lock(q.functionsLock);
      if (q.functions.empty()) break;
      functions.swap(q.functions);
    }
    for (; !functions.empty(); functions.pop_front())
      runGuarded([&] {
        if (functions.front()) functions.front()();
      });
  }
}

std::size_t MainThread::PendingCalls() {
  auto& q = queues();
  std::size_t n = 0;
  {
    std::lock_guard lock(q.callsLock);
    n += q.calls.size();
  }
  std::lock_guard lock(q.functionsLock);
  return n + q.functions.size();
}

eng::Routine MainThread::Executer() {
  for (;;) {
    // Real time, so replies are still handed over while the game's time scale is 0.
    co_await eng::WaitRealtime(0.01);
    RunPass();
  }
}

}  // namespace sky
