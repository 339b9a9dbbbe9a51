/*
 * Runs a HUD button's click by looking up the name of its object in a table of actions. A second
 * path opens the invitations window behind connection checks: it shows the wait window, polls
 * until the server is heard, subscribes to the end of the friends' reading, and lets that event
 * close the wait window and open the invitations. neighborsToken_ is non-zero only while that
 * subscription is held, which is how a repeated request and the teardown know about it.
 */
#include "ui/button_manager.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/app.h"
#include "core/network_manager.h"
#include "events/calendar_window_controller.h"
#include "input/camera_control.h"
#include "periphery/settings_window.h"
#include "shop/shop_window.h"
#include "units/storehouse.h"
#include "units/unit.h"
#include "world/travel_window.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "offers/purchase_window.h"
#include "offers/rewarded_video_manager.h"
#include "save/user_controller.h"
#include "social/invites_window.h"
#include "stock/material_search.h"
#include "social/social_networking.h"
#include "ui/interface_manager.h"
#include "ui/no_internet_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// The bank stays shut while the app is in replaceMode; with no App at all it opens.
void openBank(const char* page) {
  const App* app = App::instance();
  if (app && app->replaceMode) return;
  OpenBankSpecial(page);
}

void openNoInternetWindow() {
  if (WindowManager* wm = WindowManager::instance())
    if (NoInternetWindow* w = wm->noInternetWindow()) w->gameObject()->SetActive(true);
}

void closeWaitWindow() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

// Whether the profile sync has heard the game server in this scene.
bool serverConnected() {
  const SocialNetworking* social = SocialNetworking::instance();
  return social && social->CheckConnection();
}

// Tries three cases in order. A portLevel above 0 opens the travel window even if no "Port" object
// is found. At level 0 an existing port is picked and clicked like a unit on the map, and without
// one the shop opens with item 789 highlighted.
void mapButton() {
  eng::GameObject* port = eng::FindObject("Port");
  const UserController* uc = UserController::instance();
  if (uc && uc->portLevel > 0) {
    TravelWindow::Open();
  } else if (port) {
    // Set before Clicked(), so that code reading pickedUnit during the click finds the port there.
    if (App* app = App::instance()) app->pickedUnit = port;
    if (Unit* unit = port->GetComponent<Unit>()) unit->Clicked();
  } else if (WindowManager* wm = WindowManager::instance()) {
    if (ShopWindow* shop = wm->shopWindow()) {
      shop->gameObject()->SetActive(true);
      shop->groupName = "14";
      shop->HighlightItem(789, 0);
    }
  }
}

}  // namespace

void ButtonManager::VisitFields(eng::FieldVisitor& v) { v.Field("needTween", needTween); }

void ButtonManager::Awake() {
  thisWindow = gameObject()->parent();
  // bound_ keeps a repeated Awake from adding the handler twice, which would run the action twice
  // for one click.
  if (auto* b = GetComponent<eng::ui::Button>(); b && !bound_) {
    bound_ = true;
    b->onClick.Add({this, "OnClick"}, [this] { OnClick(); });
  }
}

void ButtonManager::OnDestroy() {
  // The button may outlive the scene's profile sync at the scene's end.
  if (SocialNetworking* social = SocialNetworking::instance(); social && neighborsToken_)
    social->finishedReadNeighbors.Remove(neighborsToken_);
  neighborsToken_ = 0;
}

// The wait window opens before the check because StartLoadNeighbors goes on only while that window
// reports that it is waiting. When offline it is swapped for the no-internet window and no polling
// starts.
void ButtonManager::OpenAddFriendCheckedWebRequest() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(true);
  if (!NetworkManager::checkInternetQuick()) {
    closeWaitWindow();
    openNoInternetWindow();
    return;
  }
  StartCoroutine(WaitConnectionToserver(), "WaitConnectionToserver");
}

eng::Routine ButtonManager::WaitConnectionToserver() {
  // Tests first and waits afterwards, so an existing connection goes straight on. Otherwise it
  // asks twice a second, with no limit on the number of tries.
  while (!serverConnected()) {
    eng::log::debug("checkConnection is false");
    co_await eng::Wait(0.5);
  }
  StartLoadNeighbors();
}

void ButtonManager::StartLoadNeighbors() {
  const WaitToLoadWindow* wait = WaitToLoadWindow::instance();
  // If the wait window is gone or no longer waiting when the server answers, the request is
  // dropped and nothing pops up later. A non-zero token means a subscription is already held, so a
  // second request does not add another.
  if (!wait || !wait->IsWaiting() || neighborsToken_) return;
  SocialNetworking* social = SocialNetworking::instance();
  if (!social) return;
  neighborsToken_ = social->finishedReadNeighbors.Add(
      {this, "ReadNeighborsFinished"}, [this](SocialNetworking* sender) { ReadNeighborsFinished(sender); });
}

void ButtonManager::ReadNeighborsFinished(SocialNetworking* sender) {
  // Unsubscribing first makes this handler serve one event per request. Zeroing the token then
  // allows a later request to subscribe again.
  if (sender) sender->finishedReadNeighbors.Remove(neighborsToken_);
  neighborsToken_ = 0;
  closeWaitWindow();
  if (WindowManager* wm = WindowManager::instance())
    if (InvitesWindow* invites = wm->invitesWindow()) {
      invites->gameObject()->SetActive(true);
      invites->Initialization();
    }
}

eng::Routine ButtonManager::OpenAddFriendChecked() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(true);
  NetworkManager* network = NetworkManager::instance();
  if (network) co_await network->CheckInternet();
  // A missing NetworkManager is treated like being offline. The state is read only after
  // CheckInternet has been awaited, so it reflects that check.
  if (!network || !network->IsInternetConnected()) {
    closeWaitWindow();
    openNoInternetWindow();
    co_return;
  }
  while (!serverConnected()) co_await eng::Wait(0.5);
}

// Opens the window at once, without the connection checks of the other two openers.
void ButtonManager::Costul() {
  WindowManager* wm = WindowManager::instance();
  if (InvitesWindow* invites = wm ? wm->invitesWindow() : nullptr) {
    invites->gameObject()->SetActive(true);
    invites->Initialization();
  }
}

void ButtonManager::OnClick() {
  // Played before the lookup, so a button whose name is not in the table still makes the sound.
  PlaySound(Window::kCloseSound);
  using Action = std::function<void(ButtonManager&)>;
  // Built on the first click and shared by all buttons afterwards. The actions therefore take the
  // clicked button as a parameter; capturing this would tie every later click to the first button.
  static const std::map<std::string, Action, std::less<>> actions = {
      {"CalendarButton",
       [](ButtonManager&) {
         if (WindowManager* wm = WindowManager::instance())
           if (CalendarWindowController* calendar = wm->calendarWindow()) calendar->StartInit();
       }},
      {"SearchMaterialsButton",
       [](ButtonManager&) {
         if (WindowManager* wm = WindowManager::instance())
           if (MaterialSearchController* search = wm->materialSearchController()) search->StartInit();
       }},
      {"FurryBar",
       [](ButtonManager&) {
         SwitchCamera(true);
         PurchaseWindow::instance()->Initialization("furry", Text("flash:1382952379828"), "");
       }},
      {"ButtonAction",
       [](ButtonManager& b) {
         // Uses the parent stored in Awake, while the two hiding actions below read the parent at
         // the time of the click.
         if (Window* w = b.thisWindow ? b.thisWindow->GetComponent<Window>() : nullptr) w->Click();
         if (CameraControl* camera = CameraControl::instance()) camera->StopMove();
       }},
      {"ButtonHideWindow",
       [](ButtonManager& b) {
         // With needTween off this button does nothing. The search goes up from the parent, so the
         // window may be several levels above.
         if (!b.needTween) return;
         eng::GameObject* parent = b.gameObject()->parent();
         if (Window* w = parent ? parent->GetComponentInParent<Window>() : nullptr) w->HideWindow();
       }},
      {"ButtonOpenStockUpgrade",
       [](ButtonManager& b) {
         // Here needTween decides only whether the current window is hidden; the upgrade opens
         // either way. Only the direct parent is searched for a Window.
         if (b.needTween) {
           eng::GameObject* parent = b.gameObject()->parent();
           if (Window* w = parent ? parent->GetComponent<Window>() : nullptr) w->HideWindow();
         }
         eng::GameObject* stock = eng::FindObject("Stock");
         // Set before OpenUpgrade so the storehouse is already the picked unit. Without a "Stock"
         // object it becomes null and no upgrade opens, but the camera is still switched.
         if (App* app = App::instance()) app->pickedUnit = stock;
         if (Storehouse* storehouse = stock ? stock->GetComponent<Storehouse>() : nullptr) storehouse->OpenUpgrade();
         SwitchCamera(true);
       }},
      {"ButtonOpenAchivementsWindow",
       [](ButtonManager&) {
         if (NoWindowOpen()) OpenAchievementsWindow();
       }},
      {"ButtonOpenCollectionWindow",
       [](ButtonManager&) {
         if (NoWindowOpen()) OpenCollectionWindow();
       }},
      // Names a routine "LoadFriendData" that nothing defines; logged so the dead button is visible.
      {"ButtonToFriend", [](ButtonManager&) { eng::log::warning("ButtonToFriend: LoadFriendData is not there"); }},
      {"ButtonOpenShipWindow", [](ButtonManager&) { OpenShipWindow(); }},
      {"Coins", [](ButtonManager&) { openBank("Coins"); }},
      {"BonusMark", [](ButtonManager&) { openBank("Gems"); }},
      {"Gems", [](ButtonManager&) { openBank("Gems"); }},
      {"ButtonOpenInvitesWindow", [](ButtonManager& b) { b.Costul(); }},
      {"SwitchFriendPanel",
       [](ButtonManager&) {
         if (!NoWindowOpen()) return;
         if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchFriendPanel();
       }},
      {"HoneyBar",
       [](ButtonManager&) {
         SwitchCamera(true);
         PurchaseWindow::instance()->Initialization("Energy", Text("storage:2:title"), "");
       }},
      {"ButtonShowWindow",
       [](ButtonManager&) {
         if (!NoWindowOpen()) return;
         WindowManager* wm = WindowManager::instance();
         if (ShopWindow* shop = wm ? wm->shopWindow() : nullptr) shop->ShowWindow();
       }},
      {"SettingsButton",
       [](ButtonManager&) {
         WindowManager* wm = WindowManager::instance();
         if (SettingsWindow* settings = wm ? wm->settingsWindow() : nullptr) settings->OpenClosePanel();
       }},
      {"MapButton",
       [](ButtonManager&) {
         if (NoWindowOpen()) mapButton();
       }},
      {"AdsIcon",
       [](ButtonManager&) {
         if (RewardedVideoManager* ads = RewardedVideoManager::instance()) ads->ShowWindow();
       }},
  };
  // Names are matched exactly, including case. An object renamed in a template loses its action
  // without any message.
  auto it = actions.find(gameObject()->name());
  if (it != actions.end()) it->second(*this);
}

}  // namespace sky
