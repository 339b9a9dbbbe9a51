#pragma once
// The hand-over from worker threads to the main thread. Workers queue a call with its argument;
// a routine on the "MainThread" object runs the queued calls in order, each outside the lock.
#include <any>
#include <cstddef>
#include <functional>

#include "engine/object.h"

namespace sky {

class MainThread : public eng::Component {
 public:
  using Function = std::function<void(const std::any& parameter)>;
  using Func = std::function<void()>;

  struct CallInfo {
    Function func;
    std::any parameter;
    void Execute() const;
  };

  // Any thread. Returns at once.
  static void Call(Function func, std::any parameter);
  static void Call(Func func);

  // The dispatcher, creating its object (kept across scene loads) on first use. Main thread.
  static MainThread* EnsureStarted();

  // Marks the object to survive scene loads and starts the routine. Called once, by EnsureStarted.
  void Init();

  // One pass: every queued call (those queued meanwhile included), then every queued Func.
  // The routine runs it every 0.01 seconds.
  static void RunPass();

  static std::size_t PendingCalls();

 private:
  eng::Routine Executer();
  bool started_ = false;
};

}  // namespace sky
