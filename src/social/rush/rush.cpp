/*
 * Decides what a tap on the building leads to: a message that the event is closed, the guest's tap
 * in a friend's world, a message that the level is too low, or the base class's normal tap. Start
 * copies the configuration record once and subscribes to the server-time sync; OnDestroy takes the
 * subscription back. OpenWindow hands the copied record to the rush window, and the help getters
 * read their pages from the same copy.
 */
#include "social/rush/rush.h"

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "save/user_controller.h"
#include "social/rush/rush_window.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

void Rush::Start() {
  // A second subscription would overwrite syncToken_, and OnDestroy could then take back only the
  // later one.
  if (started_) return;
  started_ = true;
  formulaId.emplace_back();
  if (const json::value* entry = StorageEntry()) {
    data = *entry;
  } else {
    eng::log::error("Rush " + eng::log::cut(sid) + ": no configuration record");
    // On an empty object the lookups find nothing, so there is no level limit and the help pages
    // come back as empty strings.
    data = json::object();
  }
  ReadNameAndType();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Rush::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  // The base tear-down too: the registry and the arrow must not keep a destroyed building.
  Unit::OnDestroy();
}

void Rush::RefreshTime() {
  if (FriendWorld()) return;
  // Positive while the finish lies ahead: crafted 1000 at time 940 gives 60 seconds, and at 1010
  // it gives -10.
  productTime = crafted - Now();
}

void Rush::ShowMessage(const std::string& title, const std::string& text) const {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialization(title, text, "", false, "");
}

void Rush::Clicked() {
  // The order of the tests counts: the closed entry answers the same in a friend's world, and
  // guests never reach the level test.
  if (sid == kClosedSid) {
    ShowMessage(window_services::Text(unitName), window_services::Text(kClosedText));
    return;
  }
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  const json::value* start = eng::json::find(data, "start");
  const UserController* uc = UserController::instance();
  if (start && uc && uc->userLevel < eng::json::asInt(*start)) {
    ShowMessage(window_services::Text(kLowLevelTitle), window_services::Text(kLowLevelText));
    return;
  }
  // Set before the base class handles the tap; the chest panel later finds this building through
  // pickedUnit and runs its quest report on it.
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  Unit::Clicked();
}

void Rush::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  Clicked();
}

Window* Rush::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<RushWindow>(RushWindow::kTemplateName) : nullptr;
}

void Rush::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  RushWindow* w = wm ? wm->GetTyped<RushWindow>(RushWindow::kTemplateName) : nullptr;
  if (!w) {
    eng::log::error("Rush " + eng::log::cut(sid) + ": the scene has no rush window");
    return;
  }
  if (App* app = App::instance()) app->EnableDisableCamera(true, true, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  unitWindow = w->gameObject();
  // The list of open windows takes the window only if it is not open yet, so opening again adds no
  // second entry.
  if (!wm->IsOpen(w->gameObject())) wm->openWindows.emplace_back(w->gameObject());
  w->gameObject()->SetActive(true);
  w->Initialization(static_cast<int>(eng::json::parseInt64(sid).value_or(0)), data);
}

std::string Rush::HelpField(int i, const char* key) const {
  const json::value* page = eng::json::path(data, {"help", std::to_string(i)});
  return page ? eng::json::getString(*page, key) : std::string();
}

std::string Rush::GetHelpTextByIndex(int i) const { return HelpField(i, "text"); }

std::string Rush::GetHelpSpriteNameByIndex(int i) const { return HelpField(i, "BSView"); }

}  // namespace sky
