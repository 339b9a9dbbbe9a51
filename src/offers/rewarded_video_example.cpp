/*
 * Keeps asking the platform's advertising service to initialise until a video is ready, then plays
 * one on request and reports the outcome to the caller. Start refuses an empty game id or an
 * unsupported platform before it launches the StartShow routine. ShowAds and HandleShowResult
 * share callBackMethod, so one callback is held at a time, from the request to the platform's
 * answer.
 */
#include "offers/rewarded_video_example.h"

#include <string>

#include "core/settings.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/rewarded_video.h"
#include "engine/templates.h"
#include "engine/time.h"

namespace sky {

RewardedVideoExample::RewardedVideoExample() : androidGameId(GameSettings::Get().adsGameId) {}

void RewardedVideoExample::VisitFields(eng::FieldVisitor& v) {
  v.Field("androidGameId", androidGameId);
  v.Field("iosGameId", iosGameId);
  v.Field("enableTestMode", enableTestMode);
  v.Field("videoType", videoType);
}

void RewardedVideoExample::Start() {
  eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (androidGameId.empty()) {
    eng::log::error("RewardedVideoExample: no game id");
    return;
  }
  if (!ads.IsSupported()) {
    eng::log::warning("RewardedVideoExample: the platform has no rewarded-video service");
    return;
  }
  if (ads.IsInitialized()) {
    eng::log::info("RewardedVideoExample: the advertising service is already initialised");
    return;
  }
  eng::log::info("RewardedVideoExample: game id " + androidGameId + ", test mode " +
                 (enableTestMode ? "enabled" : "disabled"));
  StartCoroutine(StartShow(androidGameId), "StartShow");
}

eng::Routine RewardedVideoExample::StartShow(std::string gameId) {
  for (;;) {
    eng::platform::RewardedVideo& ads = eng::Platform::Ads();
    // Tested before Init, so a service that is ready already ends the routine without another Init
    // call.
    if (ads.IsInitialized() && ads.IsReady("")) co_return;
    ads.Init(gameId, enableTestMode);
    eng::log::info(std::string("Return Initialized is ") + (ads.IsInitialized() ? "True" : "False") + " IsReady " +
                   (ads.IsReady("") ? "True" : "False"));
    co_await eng::Wait(kInitEvery);
  }
}

bool RewardedVideoExample::IsReady(std::string_view type) const { return eng::Platform::Ads().IsReady(type); }

void RewardedVideoExample::ShowAds(std::string_view type, CallBackMethod method) {
  eng::platform::RewardedVideo& ads = eng::Platform::Ads();
  if (!ads.IsInitialized() || !IsReady(type)) return;
  // Stored before Show, so an answer given from inside Show already finds it. A request refused
  // above leaves the earlier callback in place and never calls the new one.
  callBackMethod = std::move(method);
  // The handle is captured instead of this: an answer that comes after the component is destroyed
  // gets null and is dropped.
  eng::Handle<RewardedVideoExample> self(this);
  ads.Show(type, [self](eng::platform::AdResult r) {
    if (RewardedVideoExample* e = self.get()) e->HandleShowResult(r);
  });
  eng::log::info(std::string("RewardedVideoExample: supported ") + (ads.IsSupported() ? "True" : "False") +
                 ", showing " + (ads.IsShowing() ? "True" : "False"));
}

void RewardedVideoExample::HandleShowResult(eng::platform::AdResult result) {
  // Taken out and cleared before it is called, so a callback may call ShowAds again without its
  // new callback being wiped here.
  CallBackMethod method = std::move(callBackMethod);
  callBackMethod = nullptr;
  switch (result) {
    case eng::platform::AdResult::Finished:
      eng::log::info("RewardedVideoExample: the video was watched to the end");
      if (method) method(true);
      break;
    case eng::platform::AdResult::Skipped:
    case eng::platform::AdResult::Failed:
      eng::log::info(std::string("RewardedVideoExample: the video was ") +
                     (result == eng::platform::AdResult::Skipped ? "skipped" : "not shown"));
      if (method) method(false);
      break;
  }
}

eng::Routine RewardedVideoExample::WaitForAd() {
  // The scale found here is put back at the end, not a fixed 1, so a game that was slowed before
  // the video stays slowed.
  const float scale = eng::Time::timeScale();
  eng::Time::setTimeScale(0);
  while (eng::Platform::Ads().IsShowing()) co_await eng::NextFrame();
  eng::Time::setTimeScale(scale);
}

}  // namespace sky
