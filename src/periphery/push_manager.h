#pragma once
// Stand-in for the local notifications until the feature that owns it lands; that issue replaces
// this file.
#include <cstdint>
#include <set>
#include <string>

#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
#include "engine/singleton.h"

namespace sky {

class NotificationPushManager {
 public:
  static NotificationPushManager* instance() { return &eng::Lazy<NotificationPushManager>::Get(); }
  bool EnablePushes = false;
};

struct PushArgs;

class PushManager {
 public:
  // Schedules the prime-time notification DELAY milliseconds from now; nothing is scheduled yet.
  static void PrimeTimeStartPushMessage(std::int64_t /*delay*/) {}
  // Clears the number on the application's icon.
  static void ResetAppBadgeIcon() { eng::Platform::Notifications().SetBadgeNumber(0); }
  // Registers a notification kind; defined below.
  static bool AddPush(const std::string& kind, const PushArgs& args);
};

}  // namespace sky

#include <set>
#include <string>

namespace eng {
class GameObject;
}

namespace sky {

// What the local notifications read of a unit whose finish time they announce.
class IPushUnit {
 public:
  virtual ~IPushUnit() = default;
  virtual bool AddToPushManagerTrigger() const = 0;
  virtual void SetAddToPushManagerTrigger(bool v) = 0;
  virtual void AddToPushManager() = 0;
  virtual void DeleteFromManager() = 0;
  virtual int CalculateTime(const std::string& pushType) = 0;
  virtual std::string GetUnitType() = 0;
};

// Stand-in: the notification kinds registered this run.
struct PushArgs {
  std::string body, shortBody;
  int delay = 0;
  std::string unitType;
};
struct PushKinds {
  std::set<std::string> kinds;
};
// False when KIND was registered before.
inline bool PushManager::AddPush(const std::string& kind, const PushArgs&) { return eng::Lazy<PushKinds>::Get().kinds.insert(kind).second; }

// Stand-in: the units whose finish times feed the notifications.
class UnitPushManager {
 public:
  static UnitPushManager* instance() { return &eng::Lazy<UnitPushManager>::Get(); }
  void AddUnit(const void* unit) { units.insert(unit); }
  void DeleteUnit(const void* unit) { units.erase(unit); }
  std::set<const void*> units;
};

}  // namespace sky
