#pragma once
// A bare rewarded-video player: initialises the advertising service and plays a video with a
// callback, without limits, rewards or windows. No scene carries it; the game plays its videos
// through RewardedVideoManager.
#include <functional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::platform {
enum class AdResult;
}

namespace sky {

class RewardedVideoExample : public eng::Component {
  SKY_COMPONENT(RewardedVideoExample)

 public:
  static constexpr double kInitEvery = 0.5;
  using CallBackMethod = std::function<void(bool)>;

  RewardedVideoExample();

  std::string androidGameId;
  std::string iosGameId;
  bool enableTestMode = false;
  std::string videoType;
  CallBackMethod callBackMethod;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Unlike the manager's, this routine ends once the service is ready.
  eng::Routine StartShow(std::string gameId);
  // Unlike the manager, the readiness tested is that of the placement asked for.
  void ShowAds(std::string_view type, CallBackMethod method);
  bool IsReady(std::string_view type) const;
  void HandleShowResult(eng::platform::AdResult result);
  // Holds the game still while a video is on screen.
  eng::Routine WaitForAd();
};

}  // namespace sky
