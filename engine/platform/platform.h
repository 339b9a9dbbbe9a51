#pragma once
// The current platform services, one of each kind: the local stand-ins unless replaced.
//
// Callbacks of the stand-ins are queued and run by Flush(), which the frame loop (or a test)
// calls on the main thread; a call never answers inside itself. A callback queued during a
// Flush runs in the same Flush. Main thread only, except Post/PostFor/Flush, which are locked.
#include <functional>
#include <memory>

namespace eng::platform {
class SocialNetwork;
class RewardedVideo;
class GamesService;
class Purchases;
class Notifications;
class UrlOpener;
class Vibration;
class LocalSocialNetwork;
class LocalRewardedVideo;
class LocalGamesService;
class LocalPurchases;
class LocalNotifications;
class LocalUrlOpener;
class LocalVibration;
}  // namespace eng::platform

namespace eng {

class Platform {
 public:
  static platform::SocialNetwork& Social();
  static platform::RewardedVideo& Ads();
  static platform::GamesService& Games();
  static platform::Purchases& Store();
  static platform::Notifications& Notifications();
  static platform::UrlOpener& Url();
  static platform::Vibration& Vibrator();

  // Installs a service; null puts a fresh stand-in back.
  static void Use(std::unique_ptr<platform::SocialNetwork> s);
  static void Use(std::unique_ptr<platform::RewardedVideo> s);
  static void Use(std::unique_ptr<platform::GamesService> s);
  static void Use(std::unique_ptr<platform::Purchases> s);
  static void Use(std::unique_ptr<platform::Notifications> s);
  static void Use(std::unique_ptr<platform::UrlOpener> s);
  static void Use(std::unique_ptr<platform::Vibration> s);

  // The stand-in of each kind, or null when another service is installed.
  static platform::LocalSocialNetwork* LocalSocial();
  static platform::LocalRewardedVideo* LocalAds();
  static platform::LocalGamesService* LocalGames();
  static platform::LocalPurchases* LocalStore();
  static platform::LocalNotifications* LocalNotifications();
  static platform::LocalUrlOpener* LocalUrl();
  static platform::LocalVibration* LocalVibrator();

  // Queues FN for the next Flush.
  static void Post(std::function<void()> fn);
  // The same, skipped when OWNER has been destroyed by then.
  static void PostFor(const std::shared_ptr<int>& owner, std::function<void()> fn);
  // As PostFor, for the first Flush once SECONDS of real time have passed.
  static void PostAfter(const std::shared_ptr<int>& owner, double seconds, std::function<void()> fn);
  // Runs the queued callbacks (and those they queue, up to a bound); returns how many ran.
  // A callback that throws is logged and the rest still run.
  static size_t Flush();
  static size_t Pending();

  // Fresh stand-ins of every kind and an empty queue.
  static void Reset();
};

}  // namespace eng
