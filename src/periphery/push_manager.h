#pragma once
// Stand-in for the local notifications until the feature that owns it lands; that issue replaces
// this file.
#include <cstdint>

#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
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
  // Clears the number on the application's icon.
  static void ResetAppBadgeIcon() { eng::Platform::Notifications().SetBadgeNumber(0); }
};

}  // namespace sky
