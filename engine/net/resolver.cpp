/*
 * Resolves a host name with a time limit by running the blocking getaddrinfo on a detached thread.
 * Caller and thread share one state object through a shared_ptr, so a look-up that outlasts its
 * caller still has somewhere to write. The caller sleeps on the state's condition variable until
 * the result is published or the timeout passes. The addresses are freed unread: just success or
 * an error text comes back.
 */
#include "engine/net/detail/resolver.h"

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "engine/net/http.h"

namespace eng::net {
namespace detail {
namespace {

// Look-ups left running after their caller gave up stay bounded: a dead resolver must not pile up threads.
constexpr int kMaxLookupsInFlight = 8;
std::atomic<int> g_inFlight{0};

void finishLookup(ResolveState& state, bool ok, std::string error) {
  {
    std::lock_guard lock(state.mutex);
    state.done = true;
    state.ok = ok;
    state.error = std::move(error);
  }
  state.changed.notify_all();
}

}  // namespace

std::shared_ptr<ResolveState> startResolve(const std::string& host) {
  auto state = std::make_shared<ResolveState>();
  if (host.empty()) {
    finishLookup(*state, false, "empty host name");
    return state;
  }
  // fetch_add returns the count before this call: with 8 running, the ninth sees 8, gives its
  // place back and fails.
  if (g_inFlight.fetch_add(1) >= kMaxLookupsInFlight) {
    g_inFlight.fetch_sub(1);
    finishLookup(*state, false, "too many name look-ups in flight");
    return state;
  }
  try {
    std::thread([state, host] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* list = nullptr;
      int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
      if (list) freeaddrinfo(list);
      // The place is freed before the result is published, so a woken caller can start another
      // look-up at once.
      g_inFlight.fetch_sub(1);
      if (rc == 0)
        finishLookup(*state, true, {});
      else
        finishLookup(*state, false, gai_strerror(rc));
    }).detach();
  } catch (const std::exception& e) {
    g_inFlight.fetch_sub(1);
    finishLookup(*state, false, std::string("cannot start a look-up: ") + e.what());
  }
  return state;
}

}  // namespace detail

bool resolveHost(const std::string& host, std::chrono::milliseconds timeout, std::string* error) {
  auto state = detail::startResolve(host);
  std::unique_lock lock(state->mutex);
  // The predicate also covers a result published before the wait began, as for an empty host.
  if (!state->changed.wait_for(lock, timeout, [&] { return state->done; })) {
    if (error) *error = "name look-up timed out after " + std::to_string(timeout.count()) + " ms";
    return false;
  }
  if (!state->ok && error) *error = state->error;
  return state->ok;
}

}  // namespace eng::net
