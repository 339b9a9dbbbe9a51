#pragma once
// Stand-in for the local notifications until their subsystem lands; that issue completes this class.
#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"

namespace sky {

class PushManager {
 public:
  // Clears the number on the application's icon.
  static void ResetAppBadgeIcon() { eng::Platform::Notifications().SetBadgeNumber(0); }
};

}  // namespace sky
