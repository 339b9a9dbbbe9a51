#pragma once
// The operating system's local notifications and the application badge.
#include <string>
#include <vector>

#include "engine/platform/call_log.h"

namespace eng::platform {

struct LocalNotification {
  int id = 0;
  std::string title, body, shortBody;
  double delaySeconds = 0;
  int vibrationPattern = 0;  // 0: the default
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // A notification with the id of a scheduled one replaces it.
  virtual void Schedule(const LocalNotification& n) = 0;
  // Cancels the scheduled ones and clears the shown ones.
  virtual void CancelAll() = 0;
  virtual void SetBadgeNumber(int n) = 0;
  virtual int BadgeNumber() const = 0;
};

// Keeps what is scheduled; nothing is ever shown.
class LocalNotifications final : public Notifications, public StandIn {
 public:
  void Schedule(const LocalNotification& n) override;
  void CancelAll() override;
  void SetBadgeNumber(int n) override;
  int BadgeNumber() const override { return badge_; }

  // Sorted by id.
  const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
  const LocalNotification* Find(int id) const;

 private:
  std::vector<LocalNotification> scheduled_;
  int badge_ = 0;
};

}  // namespace eng::platform
