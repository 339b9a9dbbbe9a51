#pragma once
// Stand-in for the event island's manager until the seasonal events land; their issue replaces this
// file. It holds the event island's time window (Unix seconds, server clock; none by default).
#include <cstdint>

#include "core/unix_time.h"
#include "engine/singleton.h"

namespace sky {

class EventIslandManager {
 public:
  static EventIslandManager* instance() { return &eng::Lazy<EventIslandManager>::Get(); }
  // Whether the event island is open now: start < now < end.
  bool IsActive() const {
    const UnixTime* clock = UnixTime::instance();
    const std::int64_t now = clock ? clock->GetNowTime() : 0;
    return startEventTime < now && now < endEventTime;
  }
  std::int64_t startEventTime = 0;
  std::int64_t endEventTime = 0;
};

}  // namespace sky
