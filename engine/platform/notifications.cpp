/*
 * Keeps scheduled notifications in a vector sorted by id, at most one per id; a rejected Schedule
 * is still passed to Record and leaves the list unchanged.
 */
#include "engine/platform/notifications.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace eng::platform {

void LocalNotifications::Schedule(const LocalNotification& n) {
  Record("Schedule", {std::to_string(n.id), n.title, n.body, n.shortBody,
                      std::to_string(n.delaySeconds), std::to_string(n.vibrationPattern)});
  // A negative or endless delay would fire at once or never; neither is what was meant.
  if (!std::isfinite(n.delaySeconds) || n.delaySeconds < 0) {
    log::warning("Notification " + std::to_string(n.id) + " not scheduled: bad delay " +
                 std::to_string(n.delaySeconds));
    return;
  }
  // Finds the entry with this id or the place for it: with 1 and 3 scheduled, 2 goes in before 3,
  // and 3 is overwritten in place.
  auto it = std::lower_bound(scheduled_.begin(), scheduled_.end(), n.id,
                             [](const LocalNotification& a, int id) { return a.id < id; });
  if (it != scheduled_.end() && it->id == n.id)
    *it = n;
  else
    scheduled_.insert(it, n);
}

void LocalNotifications::CancelAll() {
  Record("CancelAll");
  scheduled_.clear();
}

void LocalNotifications::SetBadgeNumber(int n) {
  Record("SetBadgeNumber", {std::to_string(n)});
  badge_ = std::max(0, n);
}

const LocalNotification* LocalNotifications::Find(int id) const {
  // The pointer goes into the vector, so a later Schedule or CancelAll can leave it dangling.
  for (const auto& n : scheduled_)
    if (n.id == id) return &n;
  return nullptr;
}

}  // namespace eng::platform
