/*
 * Keeps one service of each kind and the pending callbacks in a single static object that the
 * Platform functions share. A callback goes straight into the queue or, with a due time, into the
 * timed list; Flush first moves the due ones to the back of the queue, then runs the queue from
 * the front. The mutex covers the two lists but not the service slots, so the accessors and Use
 * belong on one thread.
 */
#include "engine/platform/platform.h"

#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/log.h"
#include "engine/platform/games_service.h"
#include "engine/platform/notifications.h"
#include "engine/platform/purchases.h"
#include "engine/platform/rewarded_video.h"
#include "engine/platform/social.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibration.h"
#include "engine/time.h"

namespace eng {
namespace {

// A default weak_ptr counts as expired, just like one whose owner is gone, so the owned flag is
// what lets callbacks from Post run without an owner.
struct Queued {
  std::function<void()> fn;
  std::weak_ptr<int> owner;
  bool owned = false;
};

// Members are destroyed in reverse order, so the callback lists go before the services that their
// callbacks may refer to.
struct Services {
  std::unique_ptr<platform::SocialNetwork> social = std::make_unique<platform::LocalSocialNetwork>();
  std::unique_ptr<platform::RewardedVideo> ads = std::make_unique<platform::LocalRewardedVideo>();
  std::unique_ptr<platform::GamesService> games = std::make_unique<platform::LocalGamesService>();
  std::unique_ptr<platform::Purchases> store = std::make_unique<platform::LocalPurchases>();
  std::unique_ptr<platform::Notifications> notifications =
      std::make_unique<platform::LocalNotifications>();
  std::unique_ptr<platform::UrlOpener> url = std::make_unique<platform::LocalUrlOpener>();
  std::unique_ptr<platform::Vibration> vibrator = std::make_unique<platform::LocalVibration>();

  std::mutex queueMutex;
  std::deque<Queued> queue;
  // Callbacks waiting for their real time (Time::unscaledTime) before they join the queue.
  std::deque<std::pair<double, Queued>> timed;
};

Services& services() {
  static Services s;
  return s;
}

// The new service is built before the assignment destroys the old one; references and pointers
// obtained earlier for this slot dangle afterwards.
template <class Base, class Local>
void install(std::unique_ptr<Base>& slot, std::unique_ptr<Base> s) {
  slot = s ? std::move(s) : std::make_unique<Local>();
}

// Enough for chains of answers; a callback that keeps queueing itself cannot hang a frame.
constexpr size_t kMaxRunsPerFlush = 10000;

}  // namespace

platform::SocialNetwork& Platform::Social() { return *services().social; }
platform::RewardedVideo& Platform::Ads() { return *services().ads; }
platform::GamesService& Platform::Games() { return *services().games; }
platform::Purchases& Platform::Store() { return *services().store; }
platform::Notifications& Platform::Notifications() { return *services().notifications; }
platform::UrlOpener& Platform::Url() { return *services().url; }
platform::Vibration& Platform::Vibrator() { return *services().vibrator; }

void Platform::Use(std::unique_ptr<platform::SocialNetwork> s) {
  install<platform::SocialNetwork, platform::LocalSocialNetwork>(services().social, std::move(s));
}
void Platform::Use(std::unique_ptr<platform::RewardedVideo> s) {
  install<platform::RewardedVideo, platform::LocalRewardedVideo>(services().ads, std::move(s));
}
void Platform::Use(std::unique_ptr<platform::GamesService> s) {
  install<platform::GamesService, platform::LocalGamesService>(services().games, std::move(s));
}
void Platform::Use(std::unique_ptr<platform::Purchases> s) {
  install<platform::Purchases, platform::LocalPurchases>(services().store, std::move(s));
}
void Platform::Use(std::unique_ptr<platform::Notifications> s) {
  install<platform::Notifications, platform::LocalNotifications>(services().notifications,
                                                                 std::move(s));
}
void Platform::Use(std::unique_ptr<platform::UrlOpener> s) {
  install<platform::UrlOpener, platform::LocalUrlOpener>(services().url, std::move(s));
}
void Platform::Use(std::unique_ptr<platform::Vibration> s) {
  install<platform::Vibration, platform::LocalVibration>(services().vibrator, std::move(s));
}

platform::LocalSocialNetwork* Platform::LocalSocial() {
  return dynamic_cast<platform::LocalSocialNetwork*>(services().social.get());
}
platform::LocalRewardedVideo* Platform::LocalAds() {
  return dynamic_cast<platform::LocalRewardedVideo*>(services().ads.get());
}
platform::LocalGamesService* Platform::LocalGames() {
  return dynamic_cast<platform::LocalGamesService*>(services().games.get());
}
platform::LocalPurchases* Platform::LocalStore() {
  return dynamic_cast<platform::LocalPurchases*>(services().store.get());
}
platform::LocalNotifications* Platform::LocalNotifications() {
  return dynamic_cast<platform::LocalNotifications*>(services().notifications.get());
}
platform::LocalUrlOpener* Platform::LocalUrl() {
  return dynamic_cast<platform::LocalUrlOpener*>(services().url.get());
}
platform::LocalVibration* Platform::LocalVibrator() {
  return dynamic_cast<platform::LocalVibration*>(services().vibrator.get());
}

void Platform::Post(std::function<void()> fn) {
  auto& s = services();
  std::lock_guard lock(s.queueMutex);
  s.queue.push_back({std::move(fn), {}, false});
}

void Platform::PostFor(const std::shared_ptr<int>& owner, std::function<void()> fn) {
  auto& s = services();
  std::lock_guard lock(s.queueMutex);
  s.queue.push_back({std::move(fn), owner, true});
}

void Platform::PostAfter(const std::shared_ptr<int>& owner, double seconds, std::function<void()> fn) {
  auto& s = services();
  std::lock_guard lock(s.queueMutex);
  // The due time is fixed at the call: 2.5 seconds asked at 10.0 gives 12.5, and the first Flush
  // that reads 12.5 or more takes it.
  s.timed.push_back({Time::unscaledTime() + seconds, {std::move(fn), owner, true}});
}

size_t Platform::Flush() {
  auto& s = services();
  size_t ran = 0;
  {
    // The timed list is scanned once, before anything runs, so a PostAfter made by a callback
    // waits for a later Flush even with zero seconds. Due callbacks keep the order they were
    // posted in: ones due at 5 and 3, posted in that order, run in that order at 6.
    const double now = Time::unscaledTime();
    std::lock_guard lock(s.queueMutex);
    for (auto it = s.timed.begin(); it != s.timed.end();) {
      if (it->first <= now) {
        s.queue.push_back(std::move(it->second));
        it = s.timed.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The bound counts runs, not skipped callbacks; what is left stays queued for the next Flush.
  while (ran < kMaxRunsPerFlush) {
    Queued q;
    {
      // The lock is held only to take one entry. Post locks the same non-recursive mutex, so a
      // callback that queues another would deadlock if it ran under the lock.
      std::lock_guard lock(s.queueMutex);
      if (s.queue.empty()) break;
      q = std::move(s.queue.front());
      s.queue.pop_front();
    }
    // Checked right before the run, so an owner destroyed by an earlier callback in this Flush
    // counts too.
    if (q.owned && q.owner.expired()) continue;
    ++ran;
    try {
      if (q.fn) q.fn();
    } catch (const std::exception& e) {
      log::error(std::string("Platform callback failed: ") + e.what());
    } catch (...) {
      log::error("Platform callback failed with an unknown error");
    }
  }
  return ran;
}

// Leaves out timed callbacks, even due ones, until a Flush moves them, and includes ones whose
// owner is gone.
size_t Platform::Pending() {
  auto& s = services();
  std::lock_guard lock(s.queueMutex);
  return s.queue.size();
}

void Platform::Reset() {
  auto& s = services();
  {
    // The lists are emptied before the services are replaced, so callbacks queued earlier do not
    // run against services that are gone.
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
    s.timed.clear();
  }
  // The typed null picks the overload; a bare nullptr would be ambiguous.
  Use(std::unique_ptr<platform::SocialNetwork>());
  Use(std::unique_ptr<platform::RewardedVideo>());
  Use(std::unique_ptr<platform::GamesService>());
  Use(std::unique_ptr<platform::Purchases>());
  Use(std::unique_ptr<platform::Notifications>());
  Use(std::unique_ptr<platform::UrlOpener>());
  Use(std::unique_ptr<platform::Vibration>());
}

}  // namespace eng
