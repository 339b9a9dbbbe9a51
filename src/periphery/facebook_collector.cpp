/*
 * Forwards game events to the social network as app events. Initialize hooks handlers to the
 * game's signals; the milestone handlers go through logEvent, while the pause handler activates
 * the application on resume. The destructor takes the handlers off again, using this object as
 * their owner key.
 */
#include "periphery/facebook_collector.h"

#include "core/unix_time.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "tutorial/tutorial_manager.h"

namespace sky {
namespace {

// One app event with its value to sum and the player's level beside the parameters.
void logEvent(const char* name, double valueToSum, eng::platform::KeyValues params = {}) {
  const UserController* uc = UserController::instance();
  // The parameters are taken by value so that the level can be added here; it is 0 while there is
  // no user.
  params.emplace_back("current_level", std::to_string(uc ? uc->userLevel : 0));
  eng::Platform::Social().LogAppEvent(name, valueToSum, params);
}

}  // namespace

FacebookCollector::~FacebookCollector() {
  // Without a subscription there is nothing to remove. Otherwise removal is essential, as the
  // pause handler holds a pointer to this object.
  if (!subscribed_) return;
  UserController::OnLevelGet().RemoveOwner(this);
  TutorialManager::TutorialComplete().RemoveOwner(this);
  SocialNetworking::OnFirstFBConnect().RemoveOwner(this);
  Stock::OnHardSpend().RemoveOwner(this);
  UnixTime::OnPauseChanged().RemoveOwner(this);
}

// May be called repeatedly: the handlers are added once, but collecting is switched on again by
// each call.
void FacebookCollector::Initialize() {
  if (!subscribed_) {
    subscribed_ = true;
    UserController::OnLevelGet().Add(eng::HandlerKey{this, "LevelAchieved"}, [] { logEvent(kLevelAchieved, 1); });
    TutorialManager::TutorialComplete().Add(eng::HandlerKey{this, "TutorialComplete"},
                                            [] { logEvent(kTutorialCompletion, 1); });
    SocialNetworking::OnFirstFBConnect().Add(eng::HandlerKey{this, "CompleteRegistration"},
                                             [] { logEvent(kCompleteRegistration, 1); });
    // Spending 25 gems logs a value of 25 with "count" set to "25".
    Stock::OnHardSpend().Add(eng::HandlerKey{this, "SpentCredits"}, [](int gems) {
      logEvent(kSpentCredits, gems, {{"count", std::to_string(gems)}});
    });
    UnixTime::OnPauseChanged().Add(eng::HandlerKey{this, "OnPause"}, [this](bool paused) { OnPause(paused); });
  }
  needCollect = true;
}

void FacebookCollector::FBstat_UnlockedAchievement(const std::string& achId) {
  logEvent(kAchievementUnlocked, 1, {{"achId", achId}});
}

// Only a resume with needCollect set does anything; StopCollect therefore ends the activation, not
// the milestone events.
void FacebookCollector::OnPause(bool paused) {
  if (paused || !needCollect) return;
  eng::platform::SocialNetwork& social = eng::Platform::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // Activation has to wait for the service to be ready, so it moves into the callback, which
  // captures nothing and does not depend on this collector.
  social.Init([] { eng::Platform::Social().ActivateApp(); });
}

}  // namespace sky
