#include "engine/platform/games_service.h"

#include <algorithm>
#include <cmath>

namespace eng::platform {

void LocalGamesService::SignIn(std::function<void(bool)> done) {
  Record("SignIn");
  // The outcome is fixed at the time of the call; a later SetSignInSucceeds affects only later
  // requests. A failed attempt leaves an existing sign-in alone.
  const bool ok = signInOk_;
  Later([this, ok, done = std::move(done)] {
    signedIn_ = signedIn_ || ok;
    if (done) done(ok);
  });
}

void LocalGamesService::SignOut() {
  Record("SignOut");
  signedIn_ = false;
}

void LocalGamesService::AddAchievement(std::string id, bool unlocked) {
  Achievement a{id, unlocked, unlocked ? 100.0 : 0.0};
  achievements_.insert_or_assign(std::move(id), std::move(a));
}

std::optional<Achievement> LocalGamesService::GetAchievement(std::string_view id) const {
  auto it = achievements_.find(id);
  if (it == achievements_.end()) return std::nullopt;
  return it->second;
}

void LocalGamesService::ReportProgress(std::string_view id, double percent,
                                       std::function<void(bool)> done) {
  Record("ReportProgress", {std::string(id), std::to_string(percent)});
  bool ok = false;
  auto it = achievements_.find(id);
  if (signedIn_ && it != achievements_.end() && std::isfinite(percent)) {
    ok = true;
    // Progress never falls: reporting 40 after 70 keeps 70, and 150 counts as 100. State changes
    // at once; only the answer waits.
    it->second.progress = std::max(it->second.progress, std::clamp(percent, 0.0, 100.0));
    if (it->second.progress >= 100.0) it->second.unlocked = true;
  }
  if (done) Later([ok, done = std::move(done)] { done(ok); });
}

}  // namespace eng::platform
