#pragma once
// The rewarded-video advertising service. The result of Show arrives from Platform::Flush().
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/call_log.h"

namespace eng::platform {

enum class AdResult { Finished, Skipped, Failed };

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // Whether this platform has the service at all.
  virtual bool IsSupported() const = 0;
  virtual void Init(std::string_view gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  // Shows a video; a video that is not ready reports Failed.
  virtual void Show(std::string_view placement, std::function<void(AdResult)> done) = 0;
  // A video is on screen now.
  virtual bool IsShowing() const = 0;
};

// The local stand-in: ready or not, and each shown video ends as scripted (watched by default),
// at the next flush or, with SetShowSeconds, that many real seconds after it started.
class LocalRewardedVideo final : public RewardedVideo, public StandIn {
 public:
  bool IsSupported() const override { return supported_; }
  void Init(std::string_view gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement, std::function<void(AdResult)> done) override;
  bool IsShowing() const override { return showing_ > 0; }

  void SetSupported(bool on) { supported_ = on; }
  void SetShowSeconds(double seconds) { showSeconds_ = seconds; }
  void SetInitSucceeds(bool ok) { initOk_ = ok; }
  void SetReady(bool ready) { ready_ = ready; }
  // A named placement ready or not, apart from the default one.
  void SetPlacementReady(const std::string& placement, bool ready) { placementReady_[placement] = ready; }
  void SetNextResult(AdResult r) { result_ = r; }
  int Shown() const { return shown_; }  // videos that actually played
  const std::string& GameId() const { return gameId_; }

 private:
  bool supported_ = true, initOk_ = true, initialized_ = false, ready_ = true;
  double showSeconds_ = 0;
  std::map<std::string, bool, std::less<>> placementReady_;
  int showing_ = 0;
  AdResult result_ = AdResult::Finished;
  int shown_ = 0;
  std::string gameId_;
};

}  // namespace eng::platform
