#pragma once
// The games service: sign-in and achievement reports. Callbacks arrive from Platform::Flush().
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/call_log.h"

namespace eng::platform {

struct Achievement {
  std::string id;
  bool unlocked = false;
  double progress = 0;  // percent
};

class GamesService {
 public:
  virtual ~GamesService() = default;
  virtual void SignIn(std::function<void(bool signedIn)> done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  // What the service knows of an achievement; nullopt for an id it does not know.
  virtual std::optional<Achievement> GetAchievement(std::string_view id) const = 0;
  // Progress in percent; 100 unlocks. DONE (may be empty) tells whether it was taken.
  virtual void ReportProgress(std::string_view id, double percent,
                              std::function<void(bool ok)> done) = 0;
  // The platform's availability answer for the service's host (0: available).
  virtual int PlayServicesAvailability() const = 0;
};

class LocalGamesService final : public GamesService, public StandIn {
 public:
  void SignIn(std::function<void(bool)> done) override;
  void SignOut() override;
  bool IsSignedIn() const override { return signedIn_; }
  std::optional<Achievement> GetAchievement(std::string_view id) const override;
  void ReportProgress(std::string_view id, double percent, std::function<void(bool)> done) override;
  int PlayServicesAvailability() const override { return availability_; }

  // No host service is installed here unless a test says so (1: missing).
  void SetPlayServicesAvailability(int answer) { availability_ = answer; }
  void SetSignInSucceeds(bool ok) { signInOk_ = ok; }
  void SetSignedIn(bool on) { signedIn_ = on; }
  // Achievements the service knows.
  void AddAchievement(std::string id, bool unlocked = false);

 private:
  bool signInOk_ = true, signedIn_ = false;
  int availability_ = 1;
  std::map<std::string, Achievement, std::less<>> achievements_;
};

}  // namespace eng::platform
