#include "engine/platform/rewarded_video.h"

namespace eng::platform {

void LocalRewardedVideo::Init(std::string_view gameId, bool testMode) {
  Record("Init", {std::string(gameId), testMode ? "test" : "live"});
  gameId_ = std::string(gameId);
  initialized_ = initOk_ && !gameId.empty();
}

bool LocalRewardedVideo::IsReady(std::string_view) const { return initialized_ && ready_; }

void LocalRewardedVideo::Show(std::string_view placement, std::function<void(AdResult)> done) {
  Record("Show", {std::string(placement)});
  const bool plays = IsReady(placement);
  const AdResult r = plays ? result_ : AdResult::Failed;
  if (plays) ++shown_;
  if (done) Later([r, done = std::move(done)] { done(r); });
}

}  // namespace eng::platform
