#pragma once
// The timed prompts of an island scene: after 300 seconds of play with no window open and the HUD
// shown the login prompt may come up (the player not logged in, the login quest in the HUD's quest
// strip), after 600 seconds the rate prompt (the rate quest in the strip, the store page never
// visited from it). A connectivity check runs 15 seconds before either; every attempt restarts its
// countdown. The prompts' don't-show-again boxes switch them off for good, saved with the player.
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class NotificationManager : public eng::Component {
  SKY_COMPONENT(NotificationManager)

 public:
  static constexpr const char* kLoginQuest = "805";
  static constexpr const char* kRateQuest = "806";
  static constexpr const char* kRateClickedKey = "clickRateButton?";
  static constexpr const char* kFBSaveKey = "showFBWind";
  static constexpr const char* kRateSaveKey = "showRateWind";

  // The scene's manager, found on first use and then kept (null when the scene has none).
  static NotificationManager* instance();

  float timeForFBWindow = 300;
  float timeForRateWindow = 600;
  bool showFB = false;
  bool showRate = false;
  bool internetConnected = false;

  // "yes" or "no".
  std::string GetFBShow() const { return showFB ? "yes" : "no"; }
  std::string GetRateShow() const { return showRate ? "yes" : "no"; }
  // Whether the flags were read from the save (before that a save keeps the saved ones).
  bool HasReadSave() const { return readSave_; }
  // Whether a connectivity check is under way.
  bool IsCheckingConnection() const { return checking_; }

  void RefreshTimeFB();
  void RefreshTimeRate();
  bool ShowFBWindow() const { return timeForFBWindow <= 0; }
  bool ShowRateWindow() const { return timeForRateWindow <= 0; }

  // Whether the HUD's quest strip shows quest QID.
  static bool QuestInStrip(const std::string& qId);

  void Start() override;

  // Nothing starts it: opens the special bank on its gems once no window is open.
  eng::Routine CheckedOpenBank();

 private:
  eng::Routine Tick();
  eng::Routine CheckInternetConnection();
  void OpenFBWindow();
  void OpenRateWindow();
  bool readSave_ = false;
  bool checking_ = false;
};

// A saved prompt flag: missing counts as "yes", any other value than "yes" as "no".
bool PromptFlagOn(const boost::json::object& user, const char* key);

}  // namespace sky
