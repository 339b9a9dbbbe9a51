#pragma once
// Stand-in for the local notifications until the feature that owns it lands; that issue replaces
// this file.
#include <cstdint>

#include "engine/singleton.h"

namespace sky {

class NotificationPushManager {
 public:
  static NotificationPushManager* instance() { return &eng::Lazy<NotificationPushManager>::Get(); }
  bool EnablePushes = false;
};

class PushManager {
 public:
  // Schedules the prime-time notification DELAY milliseconds from now; nothing is scheduled yet.
  static void PrimeTimeStartPushMessage(std::int64_t /*delay*/) {}
};

}  // namespace sky
