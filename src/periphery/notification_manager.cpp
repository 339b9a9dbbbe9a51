/*
 * Counts down to two timed prompts, one for login and one for rating, and opens them when the
 * screen is free. Start reads from the save which prompts are wanted and launches Tick, which
 * lowers both timers, has the connection checked shortly before a prompt is due and then calls the
 * open methods. These restart their timer and test the remaining conditions, among them the last
 * connection result and a quest in the strip.
 */
#include "periphery/notification_manager.h"

#include <boost/json.hpp>

#include "core/network_manager.h"
#include "core/settings.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "periphery/login_notice_window.h"
#include "periphery/rate_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "ui/hud_strip_items.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {
constexpr double kTickSeconds = 1.0;
constexpr double kLookAgainSeconds = 0.5;

bool hudHidden() {
  const InterfaceManager* hud = InterfaceManager::instance();
  return hud && hud->isHide;
}
}  // namespace

// A missing key counts as on, so a new player gets the prompts. A present one must be the text
// "yes"; other texts and other types mean off.
bool PromptFlagOn(const boost::json::object& user, const char* key) {
  const boost::json::value* v = user.if_contains(key);
  if (!v) return true;
  const boost::json::string* text = v->if_string();
  return text && *text == "yes";
}

NotificationManager* NotificationManager::instance() { return eng::SceneInstance<NotificationManager>::Get(); }

void NotificationManager::RefreshTimeFB() { timeForFBWindow = float(GameSettings::Get().loginPromptSeconds); }
void NotificationManager::RefreshTimeRate() { timeForRateWindow = float(GameSettings::Get().ratePromptSeconds); }

// Looks through the quest items in the top panel; without a panel or grid the answer is false,
// which holds the prompts back.
bool NotificationManager::QuestInStrip(const std::string& qId) {
  const TopPanel* top = TopPanel::instance();
  if (!top || !top->questsGrid) return false;
  for (eng::GameObject* child : top->questsGrid->gameObject()->children())
    if (const auto* item = child ? child->GetComponent<QuestScrollItem>() : nullptr; item && item->QuestId == qId)
      return true;
  return false;
}

void NotificationManager::Start() {
  const UserController* uc = UserController::instance();
  if (uc) {
    const boost::json::object& user = uc->savedUserDocument();
    showFB = PromptFlagOn(user, kFBSaveKey);
    showRate = PromptFlagOn(user, kRateSaveKey);
    readSave_ = true;
  } else {
    eng::log::error("NotificationManager: no player state; the timed prompts stay off");
  }
  RefreshTimeFB();
  RefreshTimeRate();
  // The timers are filled before this, so the first countdown runs its full length. With both
  // prompts off the loop is not started.
  if (showFB || showRate) StartCoroutine(Tick(), "Tick");
}

eng::Routine NotificationManager::Tick() {
  while (enabled()) {
    co_await eng::Wait(kTickSeconds);
    timeForRateWindow -= 1;
    timeForFBWindow -= 1;
    // Fifteen seconds before a prompt the connection is looked at once.
    const auto nearing = [](float t) { return t > 14 && t < 16; };
    // A timer of 60 reaches 15 after 45 rounds and starts the check. The range also catches
    // fractional times: 15.5 and 14.5 both match, and checking_ prevents a second check while the
    // first still runs.
    if ((nearing(timeForRateWindow) || nearing(timeForFBWindow)) && !checking_)
      StartCoroutine(CheckInternetConnection(), "CheckInternetConnection");
    while (!NoWindowOpen()) co_await eng::Wait(kLookAgainSeconds);
    while (hudHidden()) co_await eng::Wait(kLookAgainSeconds);
    // Reached only after the waits above, during which the timers stand still: time spent in a
    // window or with the HUD hidden does not count.
    if (ShowFBWindow()) OpenFBWindow();
    if (ShowRateWindow()) OpenRateWindow();
  }
}

eng::Routine NotificationManager::CheckInternetConnection() {
  NetworkManager* net = NetworkManager::instance();
  if (!net) {
    internetConnected = false;
    co_return;
  }
  // Set before the wait so that Tick sees the check running, and cleared only after the result is
  // stored.
  checking_ = true;
  co_await net->CheckInternet();
  internetConnected = net->IsInternetConnected();
  checking_ = false;
}

void NotificationManager::OpenFBWindow() {
  // Restarting the timer comes first, so a prompt refused below waits a full period instead of
  // being tried again each second.
  RefreshTimeFB();
  if (!internetConnected || !showFB || !QuestInStrip(kLoginQuest)) return;
  if (const SocialNetworking* social = SocialNetworking::instance(); social && social->IsLoggedToFB()) return;
  WindowManager* wm = WindowManager::instance();
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    // The window must be active before Initialization, which expects to be shown. The arguments
    // ask for the check box but no sparkles.
    notice->gameObject()->SetActive(true);
    notice->Initialization(true, false);
  }
}

void NotificationManager::OpenRateWindow() {
  RefreshTimeRate();
  if (!internetConnected || !showRate || !QuestInStrip(kRateQuest)) return;
  // A stored 1 under this key keeps the prompt closed even if the save still has it on.
  if (eng::Prefs::GetInt(kRateClickedKey, 0) == 1) return;
  WindowManager* wm = WindowManager::instance();
  if (RateWindow* rate = wm ? wm->rateWindow() : nullptr) {
    rate->gameObject()->SetActive(true);
    rate->Initialization(false, true);
  }
}

eng::Routine NotificationManager::CheckedOpenBank() {
  while (!NoWindowOpen()) co_await eng::Wait(kLookAgainSeconds);
  // Opens the bank at "Gems" once no window is open; unlike Tick, it does not wait for a hidden
  // HUD.
  OpenBankSpecial("Gems");
}

}  // namespace sky
