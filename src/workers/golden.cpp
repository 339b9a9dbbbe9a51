/*
 * Runs the payout cycle of two unit kinds, Golden and the strolling WalkenGolden. Start works out
 * the moment "crafted" and calls Go, which sets the cycle's bounds and starts a one-second
 * countdown; its end calls Product, which hangs the treasure bubble. Collect sets the next moment
 * and calls Go again. The steps shared by both kinds are the templates at the top, and the kinds
 * differ mainly in capacity, walking and waiting for a task.
 */
#include "workers/golden.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "farming/farm_rules.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "stock/bonus_item.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/territory_help_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/payout_bubble.h"
#include "workers/walk.h"

namespace sky {
namespace json = boost::json;

namespace {

// Shared by all units of a kind, so that a notification type is registered once rather than per
// unit; an engine reset clears them.
bool goldenPushRegistered = false;
bool walkenPushRegistered = false;
bool goldenResetHooked = false;

void hookGoldenReset() {
  if (goldenResetHooked) return;
  // This flag is not cleared by the reset, so the callback is registered a single time.
  goldenResetHooked = true;
  eng::Engine::RegisterStaticReset([] {
    goldenPushRegistered = false;
    walkenPushRegistered = false;
  });
}

constexpr int kBubbleSprite = 4;

// The payout bubble of a golden kind: a roll of TREASURE, its sprites ORDER above the unit's,
// showing the energy picture.
void putUpPayout(Unit& unit, const std::string& treasure, bool additional, int order) {
  Treasures* t = Treasures::instance();
  // A missing manager and a roll without result both become an empty map, which is logged; the
  // bubble is put up all the same.
  const std::map<int, int> roll = t ? t->Generate(treasure, additional).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (roll.empty()) eng::log::error("Golden " + unit.sid + ": the treasure \"" + treasure + "\" rolled nothing");
  payout::PutUp(unit, roll, order, std::to_string(kBubbleSprite));
}

// The tap on a golden unit of the player's own island: the waiting bubble takes it, else the base
// tap (whose click event opens the unit's window).
void goldenTap(Unit& unit) {
  // On a friend's island the tap counts as a guest's and never reaches the payout or the window.
  if (Unit::FriendWorld()) {
    unit.GuestClicked();
    return;
  }
  if (unit.needCollect)
    if (BonusItem* bubble = payout::HangingBubble(unit)) {
      bubble->MouseUp();
      return;
    }
  // The qualified call is needed: a plain Clicked() would go to the override, which calls this
  // function again without end.
  unit.Unit::Clicked();
}


// The start of a payout cycle that ends at CRAFTED: the countdown (1 s at least, so an overdue
// cycle pays a second later), the window's bounds, and the routine that counts it down.
template <class Kind>
void beginCycle(Kind& unit, int upgrade, int crafted, const std::string& fId) {
  unit.upgrade = upgrade;
  unit.crafted = crafted;
  if (unit.formulaId.empty()) unit.formulaId.push_back("");
  unit.formulaId[0] = fId;
  const int now = Unit::Now();
  unit.finishTime = crafted;
  unit.cantClick = true;
  // With crafted 90 s ahead this is 90; with crafted 0, as for a unit fresh from the shop, it is
  // 1.
  unit.productTime = crafted - now > 1 ? crafted - now : 1;
  // Counted back from the end by the entry's "time": an end at 1000 and a time of 600 give a start
  // at 400, even if the cycle is set up later.
  unit.startTime = unit.finishTime - payout::EntryInt(unit.data, "time");
}

template <class Kind>
eng::Routine countDown(Kind* unit) {
  if (unit->productTime < 1) co_return;
  for (;;) {
    co_await eng::Wait(1);
    // The field is read afresh each second, so a value written by RefreshTime during the wait is
    // picked up. If that value is zero or negative, the next tick pays out.
    if (--unit->productTime < 1) {
      unit->Product();
      co_return;
    }
  }
}

// The cycle is over: out of the notifications, and the payout bubble unless one already hangs.
template <class Kind>
void payoutReady(Kind& unit, bool additional, int order) {
  unit.DeleteFromManager();
  unit.needCollect = true;
  // Product can be called while a bubble is still up; stopping here keeps the treasure from being
  // rolled twice.
  if (payout::HangingBubble(unit)) return;
  if (unit.formulaId.empty()) unit.formulaId.push_back("");
  // "1" goes with a payout that waits, "0" with a running cycle.
  unit.formulaId[0] = "1";
  unit.treasure = payout::EntryText(unit.data, "shake");
  putUpPayout(unit, unit.treasure, additional, order);
}

}  // namespace

// ---- Golden ----

bool Golden::AddToPushManagerTriggerGolden() { return goldenPushRegistered; }
void Golden::SetAddToPushManagerTriggerGolden(bool v) {
  // The reset is hooked before the flag is first set, so no set flag escapes it.
  hookGoldenReset();
  goldenPushRegistered = v;
}

void Golden::GoldenDecorComplete() {
  PushManager::AddPush("GoldenDecorComplete",
                       {Locale::e_("flash:1455637051866"), Locale::e_("flash:1455637246280"), 0,
                        {PushTypeComparerAlghoritm::MIN, PushTypeCheckComparer::Null}, "Golden"});
}

void Golden::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void Golden::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

void Golden::Start() {
  // A repeated Start would add a second time subscription and overwrite the only token.
  if (started_) return;
  started_ = true;
  // WalkenGolden::Start uses the same flag, so whichever kind starts first registers this
  // notification for both.
  if (!AddToPushManagerTriggerGolden()) {
    GoldenDecorComplete();
    SetAddToPushManagerTriggerGolden(true);
  }
  formulaId.push_back("");
  data = StorageEntry();
  ReadNameAndType();
  const Replace* rep = replace();
  // A bought unit has no saved moment; 0 counts as overdue, so its first payout comes after a
  // second.
  crafted = rep && rep->fromShop ? 0 : initializationData.crafted;
  // On a friend's island no cycle runs; the unit gets the guest bonus instead.
  if (FriendWorld())
    CreateFriendBonus();
  else
    Go(0, crafted, "0");
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Golden::OnDestroy() {
  Unit::OnDestroy();
  DeleteFromManager();
  // The lambda holds this, so the subscription must end with the unit.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
}

void Golden::Go(int upgrade_, int crafted_, const std::string& fId) {
  AddToPushManager();
  beginCycle(*this, upgrade_, crafted_, fId);
  // Two countdowns on one unit would both decrement productTime and halve the wait, so the old one
  // stops first.
  StopCoroutine("Check");
  StartCoroutine(countDown(this), "Check");
  SaveUnit();
}

void Golden::Product() { payoutReady(*this, needAdditional, 3); }

void Golden::Collect(bool) {
  needCollect = false;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = "0";
  // Counted from the moment of collecting, so time spent under a waiting bubble is not made up:
  // collecting at 1000 with a time of 300 pays at 1300.
  crafted = Now() + payout::EntryInt(data, "time");
  Go(0, crafted, "0");
  SaveUnit();
}

void Golden::EndCycle() {
  Product();
  // A countdown left running would call Product once more on its next tick.
  StopCoroutine("Check");
  crafted = Now();
  productTime = 0;
  SaveUnit();
}

void Golden::RefreshTime() {
  if (FriendWorld()) return;
  // Corrects the per-second count against the synchronised clock. A moment already past gives zero
  // or less, which the countdown ends on its next tick.
  productTime = crafted - Now();
}

void Golden::Clicked() { goldenTap(*this); }

Window* Golden::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->speedWindowAnimalTree() : nullptr;
}

void Golden::OpenWindow() { farm::OpenSpeedWindowAnimalTree(*this, startTime, finishTime); }

void Golden::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("needAdditional", needAdditional);
}

// ---- WalkenGolden ----

bool WalkenGolden::AddToPushManagerTrigger() const { return walkenPushRegistered; }
void WalkenGolden::SetAddToPushManagerTrigger(bool v) {
  hookGoldenReset();
  walkenPushRegistered = v;
}
void WalkenGolden::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void WalkenGolden::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

// A unit without an UnFreezer never waits. While one does, Go starts no cycle and OpenWindow shows
// the help window.
bool WalkenGolden::WaitsForTask() const {
  const UnFreezer* unfreezer = GetComponent<UnFreezer>();
  return unfreezer && unfreezer->CanKill();
}

void WalkenGolden::Start() {
  if (started_) return;
  started_ = true;
  if (!Golden::AddToPushManagerTriggerGolden()) {
    Golden::GoldenDecorComplete();
    Golden::SetAddToPushManagerTriggerGolden(true);
  }
  formulaId.push_back("");
  animator = GetComponent<eng::Animator>();
  data = StorageEntry();
  ReadNameAndType();
  canWalk = payout::EntryInt(data, "moveable") == 1;
  const Replace* rep = replace();
  const bool fromShop = rep && rep->fromShop;
  if (fromShop) {
    crafted = 0;
  } else {
    unitLevel = initializationData.level;
    crafted = initializationData.crafted;
  }
  if (Walk* walk = GetComponent<Walk>()) {
    // The centre of the strolls is the cell where the unit was placed, set before the walking
    // routine starts.
    if (rep) walk->walkCenter = rep->positionInGrid;
    if (canWalk) StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  }
  // True means that collecting uses nothing up: the entry has no "capacity", or it is 0.
  capacityZero = true;
  if (data && eng::json::find(*data, "capacity")) {
    capacity = fromShop ? payout::EntryInt(data, "capacity") : initializationData.capacity;
    // Judged by the entry and not by the unit's own count, so a limited unit that has reached 0
    // still counts as limited.
    capacityZero = payout::EntryInt(data, "capacity") == 0;
  }
  if (!FriendWorld()) Go(0, crafted, "0");
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void WalkenGolden::OnDestroy() {
  Unit::OnDestroy();
  DeleteFromManager();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
}

void WalkenGolden::Go(int upgrade_, int crafted_, const std::string& fId) {
  // Checked before anything changes, so a used-up or waiting unit gets neither a notification nor
  // a countdown.
  if (UsedUp() || WaitsForTask()) return;
  AddToPushManager();
  beginCycle(*this, upgrade_, crafted_, fId);
  SaveUnit();
  StopCoroutine("Check");
  StartCoroutine(countDown(this), "Check");
}

void WalkenGolden::Product() { payoutReady(*this, false, 2); }

void WalkenGolden::Collect(bool) {
  needCollect = false;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = "0";
  crafted = Now() + payout::EntryInt(data, "time");
  if (!capacityZero) {
    // Each collecting takes one use: 2, 1, 0, and it stays at 0.
    capacity = capacity > 1 ? capacity - 1 : 0;
    SaveUnit();
  }
  Go(0, crafted, "0");
  SaveUnit();
}

void WalkenGolden::EndCycle() {
  // Cleared before the bubble goes up; the countdown is stopped afterwards so that it cannot pay
  // again.
  productTime = 0;
  Product();
  StopCoroutine("Check");
  crafted = Now();
  SaveUnit();
}

void WalkenGolden::RefreshTime() { productTime = crafted - Now(); }

void WalkenGolden::Clicked() { goldenTap(*this); }

void WalkenGolden::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  // After the base handling, help has the same effect as a tap.
  Clicked();
}

Window* WalkenGolden::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->speedWindowAnimalTree() : nullptr;
}

void WalkenGolden::OpenWindow() {
  if (UsedUp()) return;
  // Such a unit has no running cycle to speed up, so the territory help opens in place of the
  // speed window.
  if (WaitsForTask()) {
    if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
    WindowManager* wm = WindowManager::instance();
    if (TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr) {
      help->gameObject()->SetActive(true);
      help->Init("");
    }
    return;
  }
  farm::OpenSpeedWindowAnimalTree(*this, startTime, finishTime);
}

void WalkenGolden::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("canWalk", canWalk);
}

}  // namespace sky
