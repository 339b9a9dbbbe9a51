#pragma once
// Internal: a name look-up on its own short-lived thread, so that a hanging resolver cannot hold
// the caller past its time-out. The thread owns a share of the state and ends by itself.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace eng::net::detail {

struct ResolveState {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  bool ok = false;
  std::string error;
};

// Never null. The state may already be done (an empty host, too many look-ups in flight).
std::shared_ptr<ResolveState> startResolve(const std::string& host);

}  // namespace eng::net::detail
