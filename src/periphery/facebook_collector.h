#pragma once
// Player milestones as the social network's app events: a level reached, the tutorial completed,
// the first login, gems spent and an achievement unlocked, each with its value to sum and the
// player's level. On every resume it tells the service that the application is active.
#include <string>

#include "periphery/statistics_collector.h"

namespace sky {

class FacebookCollector final : public IStatisticCollector {
 public:
  // Whether the application is activated on resume.
  bool needCollect = false;

  ~FacebookCollector() override;
  void Initialize() override;
  void StartCollect() override { needCollect = true; }
  void StopCollect() override { needCollect = false; }

  // Nothing reports achievements here yet.
  void FBstat_UnlockedAchievement(const std::string& achId);

  static constexpr const char* kLevelAchieved = "fb_mobile_level_achieved";
  static constexpr const char* kTutorialCompletion = "fb_mobile_tutorial_completion";
  static constexpr const char* kCompleteRegistration = "fb_mobile_complete_registration";
  static constexpr const char* kSpentCredits = "fb_mobile_spent_credits";
  static constexpr const char* kAchievementUnlocked = "fb_mobile_achievement_unlocked";

 private:
  void OnPause(bool paused);
  bool subscribed_ = false;
};

}  // namespace sky
