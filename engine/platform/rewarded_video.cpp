/*
 * Plays scripted videos: Show fixes the result at the call and delivers it later, while showing_
 * counts videos from Show until their end.
 */
#include "engine/platform/rewarded_video.h"

namespace eng::platform {

void LocalRewardedVideo::Init(std::string_view gameId, bool testMode) {
  Record("Init", {std::string(gameId), testMode ? "test" : "live"});
  gameId_ = std::string(gameId);
  initialized_ = initOk_ && !gameId.empty();
}

bool LocalRewardedVideo::IsReady(std::string_view placement) const {
  if (!initialized_) return false;
  // A placement set by name overrides ready_; an empty or unlisted name falls back to it.
  if (auto it = placementReady_.find(placement); !placement.empty() && it != placementReady_.end()) return it->second;
  return ready_;
}

void LocalRewardedVideo::Show(std::string_view placement, std::function<void(AdResult)> done) {
  Record("Show", {std::string(placement)});
  const bool plays = IsReady(placement);
  const AdResult r = plays ? result_ : AdResult::Failed;
  if (!plays) {
    if (done) Later([r, done = std::move(done)] { done(r); });
    return;
  }
  ++shown_;
  ++showing_;
  auto end = [this, r, done = std::move(done)] {
    // Lowered before DONE, so IsShowing no longer counts this video inside the callback.
    --showing_;
    if (done) done(r);
  };
  if (showSeconds_ > 0)
    LaterAfter(showSeconds_, std::move(end));
  else
    Later(std::move(end));
}

}  // namespace eng::platform
