#pragma once
// Timed routines as C++20 coroutines. A member function returning Routine may co_await:
//   Wait(seconds)        game seconds (scaled)
//   WaitRealtime(s)      unscaled seconds
//   NextFrame()          the next frame's routine phase
//   EndOfFrame()         this frame's end, after drawing
//   NextFixedStep()      after the next fixed step
//   Until(pred), While(pred)
//   another Routine      runs it as a child and resumes when it ends
// A routine belongs to a component (Component::StartCoroutine) and stops when its object is
// deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace eng {

class Component;
class Routine;

namespace detail {

enum class WaitKind : std::uint8_t { Running, GameTime, RealTime, Frame, EndOfFrame, FixedStep, Until, While };

struct RoutineState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::string name;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::Running;
  double until = 0;
  std::uint64_t frame = 0;
  std::function<bool()> pred;
  std::uint64_t lastResumeFrame = ~0ull;
  bool finished = false;
  bool stopped = false;
  bool running = false;
  bool queued = false;         // held by one of the scheduler's wait queues
  bool retired = false;        // ended; freed at the next sweep
  std::size_t slot = 0;        // index in the scheduler's table
  std::size_t ownerSlot = 0;   // index in its owner's list
};

double nowGame();
double nowReal();
std::uint64_t nowFrame();
void reportRoutineException(RoutineState* state);

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        // A stopped or failed routine does not hand control back to the routine awaiting it.
        if (p.state && p.state->stopped) return std::noop_coroutine();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { detail::reportRoutineException(state); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    auto h = h_;
    h_ = {};
    return h;
  }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    if (auto* s = parent.promise().state) {
      s->leaf = h_;
      s->wait = detail::WaitKind::Running;
    }
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
// Every awaitable records what the routine waits for; the scheduler resumes the leaf.
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    switch (kind) {
      case WaitKind::GameTime: s->until = nowGame() + amount; break;
      case WaitKind::RealTime: s->until = nowReal() + amount; break;
      default: break;
    }
    s->frame = nowFrame();
    s->pred = std::move(pred);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(double seconds) { return {detail::WaitKind::GameTime, seconds, {}}; }
inline detail::WaitAwaiter WaitRealtime(double seconds) { return {detail::WaitKind::RealTime, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::Frame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter NextFixedStep() { return {detail::WaitKind::FixedStep, 0, {}}; }
// g++ 12 destroys a lambda temporary inside a co_await expression twice. That is harmless for
// lambdas that capture only pointers and numbers, and corrupts memory for any that own something
// (a shared_ptr, a string, a function). So a predicate passed as a temporary must be trivially
// destructible; name an owning one first (auto ready = [p] {...}; co_await Until(ready);).
template <class F>
detail::WaitAwaiter Until(F&& pred) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                "a temporary predicate must capture only pointers and numbers; name it first");
  return {detail::WaitKind::Until, 0, std::function<bool()>(std::forward<F>(pred))};
}
template <class F>
detail::WaitAwaiter While(F&& pred) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                "a temporary predicate must capture only pointers and numbers; name it first");
  return {detail::WaitKind::While, 0, std::function<bool()>(std::forward<F>(pred))};
}

// Names a started routine; stop it with Component::StopCoroutine.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
