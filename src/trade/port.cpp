/*
 * Runs the port as a unit whose timed construction is handed to its ConstructionCycle.
 * StartRoutine restores the saved level and upgrade, resumes the cycle, and then subscribes to
 * clock syncs so that the times are refreshed. What a tap does depends on the state: a pending
 * bubble is collected, a running construction offers a speed-up, a built port opens the travel map
 * or the ship, and an unbuilt one opens the construction window. Collect and TearDown keep the
 * player's port level in step with the port.
 */
#include "trade/port.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "trade/ship_window.h"
#include "trade/speed_up_entry.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky {

void Port::Awake() {
  Unit::Awake();
  // Other features find the port by this name (the map button, the shop's help, the construction
  // window's hand-over to the ship).
  gameObject()->setName(kObjectName);
}

void Port::Start() {
  if (started_) return;
  started_ = true;
  StartCoroutine(StartRoutine(), "Start");
}

eng::Routine Port::StartRoutine() {
  formulaId.push_back("");
  attachedFurry.clear();
  Replace* rep = replace();
  if (rep)
    if (const SpriteRenderer* own = sprite()) rep->oldSortingLayerName = own->sortingLayerName;
  openProductLevel = 1;
  if (!animator) animator = GetComponent<eng::Animator>();
  // A port fresh from the shop has no saved state to restore, so it skips this block and keeps the
  // level it has.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    // At home the cycle resumes at any level; in a friend's world only for a port still at level
    // 0. A friend's port at level 1 or more gets the bonus instead.
    if (!FriendWorld() || unitLevel < 1) {
      SetLevelLook();
      co_await eng::NextFrame();
      Go(upgrade, 0, "0");
    } else {
      CreateFriendBonus();
    }
  }
  ReadNameAndType();
  // The last key that parses as a number is kept, so the levels have to be listed in rising order:
  // "1", "2", "3" give 3. Without "obj" it stays 0.
  maxLevel = 0;
  if (const boost::json::value* devel = Devel())
    if (const boost::json::value* obj = eng::json::find(*devel, "obj"); obj && obj->is_object())
      for (const auto& [key, value] : obj->as_object())
        if (auto n = eng::json::parseInt64(std::string(key))) maxLevel = static_cast<int>(*n);
  // Ports from the shop and built ones in a friend's world skipped the earlier call, so the look
  // is set here for them.
  SetLevelLook();
  // The callback captures this port, so the token is kept for TearDown to unsubscribe with.
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Port::SetLevelLook() {
  // An animator without a "Level" parameter is left alone.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void Port::TapBubble() {
  if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
}

void Port::Go(int upgrade_, int crafted_, const std::string& fId) { cycle.Go(upgrade_, crafted_, fId); }

void Port::Construct() { cycle.Construct(); }

void Port::EndCycle() { cycle.EndCycle(); }

void Port::Collect(bool isConstruct) {
  if (FriendWorld()) return;
  cycle.Collect(isConstruct);
  // Read after the cycle has collected, so the player state gets the level as the collection left
  // it.
  if (UserController* uc = UserController::instance()) uc->portLevel = unitLevel;
  SetLevelLook();
}

void Port::RefreshTime() { cycle.RefreshTime(); }

void Port::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (needCollect) {
    TapBubble();
    return;
  }
  Unit::Clicked();
}

void Port::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || !wm->openWindows.empty()) return;
  App* app = App::instance();
  // The port picks itself, so the windows opened below find it as the picked unit even when no tap
  // led here, as with a direct call.
  if (app) app->pickedUnit = gameObject();
  if (cantClick) {
    OpenConstructionSpeedUp(*this, startTime(), finishTime());
    return;
  }
  if (unitLevel > 0) {
    // The mark belongs to the store and not to one port, and nothing in this class clears it, so a
    // port bought again later leads straight to the ship.
    if (eng::Prefs::GetInt(kFirstClickKey) != 0) {
      if (ShipWindow* ship = wm->shipWindow()) {
        unitWindow = ship->gameObject();
        ship->gameObject()->SetActive(true);
        ship->Initialization(false);
      }
    } else {
      eng::Prefs::SetInt(kFirstClickKey, 1);
      TravelWindow::Open();
    }
    return;
  }
  if (app) app->EnableDisableCamera(true);
  OpenConstructWindow();
}

// The port counts the speed-up window as its own only while construction blocks it; otherwise
// there is none.
Window* Port::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return cantClick && wm ? wm->speedWindow() : nullptr;
}

void Port::OnHelp(const OnHelpParameter* param) {
  if (needCollect) TapBubble();
  Unit::OnHelp(param);
  Clicked();
}

void Port::AfterPurchase() {
  // Only a port not yet built announces itself.
  if (unitLevel < 1) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

void Port::TearDown() {
  if (tornDown_) return;
  // Only while the player state and the clock are still there: looking them up would make new ones
  // in a scene being torn down.
  if (eng::SceneInstance<UserController>::Exists()) {
    UserController::instance()->portLevel = 0;
    // A port removed while it is being built gives its workers back, as a building does.
    FreeFurry();
    attachedFurry.clear();
  }
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  // Zero means no subscription, so the token cannot be removed twice.
  syncToken_ = 0;
  Unit::TearDown();
}

}  // namespace sky
