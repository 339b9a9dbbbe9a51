#include "engine/platform/call_log.h"

#include "engine/platform/platform.h"

namespace eng::platform {

void CallLog::Record(std::string name, std::vector<std::string> args) {
  calls_.push_back({std::move(name), std::move(args)});
}

size_t CallLog::Count(std::string_view name) const {
  size_t n = 0;
  for (const auto& c : calls_)
    if (c.name == name) ++n;
  return n;
}

const Call* CallLog::Last(std::string_view name) const {
  // Searches from the newest back. The pointer refers into calls_, so a later Record or ClearCalls
  // can invalidate it.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void StandIn::Later(std::function<void()> fn) { Platform::PostFor(alive_, std::move(fn)); }

void StandIn::LaterAfter(double seconds, std::function<void()> fn) {
  Platform::PostAfter(alive_, seconds, std::move(fn));
}

std::string JoinList(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // No separator before the first item; an empty list gives "".
    if (i) out += sep;
    out += items[i];
  }
  return out;
}

}  // namespace eng::platform
