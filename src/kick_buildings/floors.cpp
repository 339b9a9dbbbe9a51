/*
 * Runs a kick tower through one counter, unitLevel: construction levels come first, then floors
 * that fill with kicks, then a last level that pays the main treasure, then the finished state.
 * Start restores level, upgrade and kick count from the saved data, and taps branch on that level
 * to the construction, speed-up, floors or completion window, or to a guest's kick window or
 * dialog. Timed work is handed to cycle, while GetReward pays a level and moves the counter on.
 * ConstructionLevels and FloorCount supply the bounds these branches compare against, so they must
 * agree with the saved level.
 */
#include "kick_buildings/floors.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <map>
#include <optional>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "kick_buildings/kick_tower_parts.h"
#include "kick_buildings/floors_window.h"
#include "kick_buildings/guest_dialog.h"
#include "kick_buildings/knock_window.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "social/social_networking.h"
#include "stock/bonus_item.h"
#include "stock/treasures.h"
#include "trade/server_messages.h"
#include "trade/speed_up_entry.h"
#include "ui/cloud.h"
#include "ui/hold_window.h"
#include "ui/simple_args.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;

void Floors::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("animator", animator);
}

int Floors::ConstructionLevels() const {
  const json::value* devel = Devel();
  return PerLevelCount(devel ? eng::json::find(*devel, "obj") : nullptr);
}

int Floors::FloorCount() const {
  const json::value* entry = StorageEntry();
  return PerLevelCount(entry ? eng::json::find(*entry, "tower") : nullptr);
}

// Gives 0 when the floor has no entry. As capacity < 0 then fails for a count of zero or more,
// such a floor counts as full and a guest gets the filled dialog.
int Floors::NeedKicks(int f) const {
  const json::value* entry = StorageEntry();
  const json::value* floor = LevelEntry(entry ? eng::json::find(*entry, "tower") : nullptr, f);
  return floor ? eng::json::getInt(*floor, "c") : 0;
}

json::value* Floors::OwnServerEntry() const { return ::sky::OwnServerEntry(*this); }

std::optional<int> Floors::ServerKicks() const { return ServerKickCount(*this, "Floors " + sid); }

// Keeps the larger count, so an older server value can't take kicks back: with capacity 7 and a
// server count of 5 it stays 7. No server count is treated as 0.
void Floors::TakeServerCount() { capacity = std::max(capacity, ServerKicks().value_or(0)); }

void Floors::Start() {
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  if (!animator) animator = GetComponent<eng::Animator>();
  if (eng::Animator* a = animator.get()) a->keepStateOnDisable = true;
  openProductLevel = ConstructionLevels();
  attachedFurry.clear();
  const int n = ConstructionLevels();
  const int t = FloorCount();
  Replace* rep = replace();
  // A unit just placed from the shop skips the restore and keeps the fields it already has.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    capacity = initializationData.capacity;
    // A record from another configuration must not read past "tower".
    if (unitLevel < 0 || unitLevel > n + t + 1) {
      // The top value n + t + 1 is the finished tower. With 2 construction levels and 3 floors, a
      // saved 9 becomes 6 and a saved -1 becomes 0.
      const int clamped = std::clamp(unitLevel, 0, n + t + 1);
      eng::log::warning("Floors " + sid + ": saved level " + std::to_string(unitLevel) + " is outside 0 to " +
                        std::to_string(n + t + 1) + "; " + std::to_string(clamped) + " is taken");
      unitLevel = clamped;
    }
    // In a friend's world no cycle is started. The server's count replaces capacity here even when
    // it is lower, and the kick notification appears only while the current floor still lacks
    // kicks.
    if (FriendWorld()) {
      if (unitLevel >= n && unitLevel < n + t) {
        if (std::optional<int> server = ServerKicks()) capacity = *server;
        if (capacity < NeedKicks(Floor())) CreateNotification("floors", "", false);
      }
    } else {
      Go(upgrade, crafted, "0");
    }
  }
  if (!FriendWorld()) readBackToken_ = OnEachReadBack([this] { SettleBoost(*this); });
  if (unitLevel < n) CreateNotification("", "", false);
  SetLevelLook();
  maxLevel = 0;
  if (const json::value* devel = Devel())
    if (const json::value* obj = eng::json::find(*devel, "obj"); obj && obj->is_object())
      for (const auto& entry : obj->as_object())
        if (std::optional<std::int64_t> key = eng::json::parseInt64(entry.key())) maxLevel = static_cast<int>(*key);
  ReadNameAndType();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// Both subscriptions hold callbacks that capture this, so they must go before the unit does. A
// zero syncToken_ means Start never subscribed.
void Floors::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  StopReadBacks(readBackToken_);
  Unit::OnDestroy();
}

void Floors::SetLevelLook() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void Floors::Go(int upgrade_, int crafted_, const std::string& fId) {
  if (FriendWorld()) return;
  cycle.Go(upgrade_, crafted_, fId);
}

void Floors::Construct() { cycle.Construct(); }

void Floors::EndCycle() { cycle.EndCycle(); }

void Floors::RefreshTime() { cycle.RefreshTime(); }

// The look is set from the current unitLevel before the cycle collects. Only a construction
// collect goes on to notify about the next level and push the record.
void Floors::Collect(bool isConstruct) {
  SetLevelLook();
  cycle.Collect(isConstruct);
  if (!isConstruct) return;
  if (unitLevel < ConstructionLevels()) CreateNotification("", "", false);
  PushRecord();
}

void Floors::AfterPurchase() {
  Unit::AfterPurchase();
  PushRecord();
}

void Floors::PushRecord() { PushTowerRecord(*this); }

Window* Floors::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return cantClick && unitLevel < ConstructionLevels() && wm ? wm->speedWindow() : nullptr;
}

// Levels up to n + t go the normal way through Unit::Clicked. With 2 construction levels and 3
// floors, level 6 is the first to show the completion message instead.
void Floors::Clicked() {
  if (TapAsGuestOrOnLevel(*this)) return;
  if (unitLevel < ConstructionLevels() + FloorCount() + 1) {
    Unit::Clicked();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text(kCompleteTitleKey), window_services::Text(kCompleteMessageKey), sid,
                         false, "");
}

void Floors::OpenWindow() {
  if (!window_services::NoWindowOpen()) return;
  App* app = App::instance();
  if (app) app->pickedUnit = gameObject();
  const int n = ConstructionLevels();
  if (cantClick && unitLevel < n) {
    OpenConstructionSpeedUp(*this, startTime(), finishTime());
    return;
  }
  if (unitLevel >= n) {
    // Stopping the earlier routine first keeps repeated taps from leaving several openings waiting
    // for the read-back.
    StopCoroutine("OpenChecked");
    StartCoroutine(server_messages::OpenAfterReadBack([this] { OpenFloorsWindow(); }), "OpenChecked");
    return;
  }
  if (app) app->EnableDisableCamera(true);
  OpenConstructWindow();
}

void Floors::OpenFloorsWindow() {
  // Set again because this runs after the read-back wait, during which another unit may have been
  // picked.
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  FloorsWindow* w = ShowUnitWindow<FloorsWindow>(kWindowName);
  if (!w) {
    eng::log::warning("Floors: the scene has no floors window");
    return;
  }
  w->Initialization(sid);
}

void Floors::GuestClicked() {
  const int n = ConstructionLevels();
  if (unitLevel < n) {
    createNotReadyWindow();
    return;
  }
  // The server's count is merged before the test below, so a guest isn't offered a kick on a floor
  // that others have already filled.
  TakeServerCount();
  const int f = Floor();
  if (f < FloorCount() && capacity < NeedKicks(f)) {
    WindowManager* wm = WindowManager::instance();
    KnockWindow* knock = wm ? wm->GetTyped<KnockWindow>(kKnockWindowName) : nullptr;
    // The window is looked up before pickedUnit and the camera are touched, so a missing one
    // leaves both as they were.
    if (!knock) {
      eng::log::warning("Floors: the scene has no guest kick window");
      return;
    }
    if (App* app = App::instance()) {
      app->pickedUnit = gameObject();
      app->EnableDisableCamera(true);
    }
    ShowUnitWindow<KnockWindow>(kKnockWindowName);
    knock->Initialization(static_cast<int>(eng::json::parseInt64(sid).value_or(0)), 0);
    return;
  }
  createFilledWindow();
}

void Floors::ShowDialog(const char* titleKey, const char* messageKey) { ShowGuestDialog(*this, titleKey, messageKey); }

void Floors::createFilledWindow() { ShowDialog(kFilledTitleKey, kFilledMessageKey); }

void Floors::createNotReadyWindow() { ShowDialog(kNotReadyTitleKey, kNotReadyMessageKey); }

void Floors::HoldWindow_CloseSimpleEvent(eng::GameObject*, const SimpleArgs&) { DropGuestDialogHandler(*this); }

void Floors::GetReward() {
  const int n = ConstructionLevels();
  const int t = FloorCount();
  // Level n + t is accepted, since the main treasure is paid there; n + t + 1 is refused because
  // nothing remains to pay.
  if (unitLevel < n || unitLevel > n + t) {
    eng::log::warning("Floors " + sid + ": level " + std::to_string(unitLevel) + " has no floor to pay");
    return;
  }
  SaveUnit();
  const json::value* entry = StorageEntry();
  // The treasure is chosen before unitLevel grows. With 2 construction levels and 3 floors, levels
  // 2 to 4 pay their floor's "t" and level 5 pays the entry's "treasure", after which the tower
  // stands at 6.
  if (unitLevel < n + t) {
    const json::value* floor = LevelEntry(entry ? eng::json::find(*entry, "tower") : nullptr, Floor());
    treasure = floor ? eng::json::getString(*floor, "t") : std::string();
  } else {
    treasure = entry ? eng::json::getString(*entry, "treasure") : std::string();
  }
  ++unitLevel;
  Treasures* treasures = Treasures::instance();
  // A missing Treasures instance or a failed roll becomes an empty map, so the level still
  // advances and only a log line tells of it.
  std::map<int, int> roll = treasures ? treasures->Generate(treasure, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (roll.empty()) eng::log::info("Floors " + sid + ": treasure \"" + treasure + "\" paid nothing");
  BonusItem* bonus = PutLevelBubble(*this, roll);
  // The friends listed were the kickers of the floor just grown.
  ClearServerGuests(*this);
  // With a bubble, the press is made at once in code; without one, Collect is called directly so
  // that the look and the cycle still follow the new level.
  if (bonus)
    bonus->MouseUp();
  else
    Collect(false);
}

}  // namespace sky
