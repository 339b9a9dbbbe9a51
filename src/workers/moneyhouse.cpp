/*
 * Runs a building that alternates between a timed payout cycle and a bubble waiting to be tapped.
 * Go is the one entry for both construction and payout: it sets the times from the saved end
 * moments and starts the Check routine. Product puts up the bubble, and Collect takes the tap and
 * calls Go for the next cycle. The end moments upgrade and crafted are absolute, so the seconds
 * left can be worked out again after a load or a server time answer. cantClick marks a running
 * timer and needCollect a waiting payout; the windows and taps go by these.
 */
#include "workers/moneyhouse.h"

#include <boost/json/value.hpp>

#include <string>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/mining.h"
#include "workers/moneyhouse_window.h"
#include "workers/payout_cycle.h"

namespace sky {
namespace json = boost::json;

namespace {

// Null when there is no configuration, no such key, or a value that is not an object, so callers
// test one pointer.
const json::object* moneyhouseNode(const json::value* devel, const char* key) {
  const json::value* v = devel ? eng::json::find(*devel, key) : nullptr;
  return v ? v->if_object() : nullptr;
}

// Takes the first or last key in the order the object holds them, not the smallest or largest:
// keys "2", "3", "4" give 2, or 4 with LAST. An empty object or a key that is no number gives 0.
int moneyhouseFirstKey(const json::object* o, bool last) {
  if (!o || o->empty()) return 0;
  const std::string_view key = last ? (o->end() - 1)->key() : o->begin()->key();
  return static_cast<int>(eng::json::parseInt64(key).value_or(0));
}

}  // namespace

void Moneyhouse::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("openProductLevel", openProductLevel);
}

// The entry may be a list or a bare number: [50, 2] and 50 both give 50. A missing level or an
// empty list gives 0.
int Moneyhouse::IncomeOf(int level) const {
  const json::object* open = moneyhouseNode(Devel(), "open");
  const json::value* entry = open ? open->if_contains(std::to_string(level)) : nullptr;
  if (!entry) return 0;
  if (const json::array* list = entry->if_array()) return list->empty() ? 0 : eng::json::asInt(list->front());
  return eng::json::asInt(*entry);
}

int Moneyhouse::CycleOf(int level) const {
  const json::object* req = moneyhouseNode(Devel(), "req");
  const json::value* entry = req ? req->if_contains(std::to_string(level)) : nullptr;
  return entry ? eng::json::getInt(*entry, "tm") : 0;
}

// Just under the picture's top: h x 0.009 above the ground the unit stands on.
float Moneyhouse::BubbleY() const { return spriteHeight() * 0.9f; }

void Moneyhouse::SetLevel() {
  // An animator without a "Level" parameter is left alone.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void Moneyhouse::Start() {
  // A second run would subscribe to both events again and lose the first tokens, leaving callbacks
  // that OnDestroy could not remove.
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  helpFromQuest = false;
  data = App::GetJsonData("storage");
  attachedFurry.clear();
  maxLevel = 0;
  const json::value* devel = Devel();
  if (const json::object* open = moneyhouseNode(devel, "open")) {
    openProductLevel = moneyhouseFirstKey(open, false);
    // The highest level is the last key of "obj", so the configuration must list its levels in
    // ascending order. The windows offer the upgrade while unitLevel is below it.
    maxLevel = moneyhouseFirstKey(moneyhouseNode(devel, "obj"), true);
  } else {
    openProductLevel = 0;
  }
  const Replace* rep = replace();
  // A building fresh from the shop has no saved state to restore, so its timers are not started
  // here.
  if (!rep || !rep->fromShop) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    crafted = initializationData.crafted;
    formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
    if (formulaId.empty()) formulaId.push_back("");
    // On a friend's island a paying building gets the visitor's bonus instead of a cycle. In the
    // other cases the timers wait until all units are loaded.
    if (FriendWorld() && unitLevel >= openProductLevel)
      CreateFriendBonus();
    else
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
  }
  ReadNameAndType();
  if (!animator) animator = GetComponent<eng::Animator>();
  SetLevel();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// Works once: the subscription goes first, so a later load event cannot restart the timer from old
// values.
void Moneyhouse::StartWorkOnAllUnitsLoad() {
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Go(upgrade, crafted, formulaId.empty() ? std::string() : formulaId[0]);
}

void Moneyhouse::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

// fId "0" means construction, ending at upgrade_; any other value means a payout cycle, ending at
// crafted_. Below the first paying level the second case stores its arguments and returns, with no
// routine started and nothing saved.
void Moneyhouse::Go(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = fId;
  if (fId == "0") {
    StopCoroutine("Check");
    BeginTimedConstruction(this, BubbleY(), constructTime, productTime, startTime, finishTime);
  } else {
    if (unitLevel < openProductLevel) return;
    itemBuildTime = CycleOf(unitLevel);
    itemsPerTime = IncomeOf(unitLevel);
    cantClick = true;
    const int left = crafted - Now();
    // At least one second is left, so a cycle that ran out while the game was closed still pays
    // through the routine. With crafted 1000 at time 940 it is 60; with crafted 900 it is 1
    // instead of -40.
    productTime = left > 1 ? left : 1;
    // Counted back from the end, so after a load this is the moment of loading, not when the cycle
    // first began.
    startTime = crafted - productTime;
    finishTime = crafted;
    productSid = std::to_string(kProduct);
  }
  // The old routine is stopped first, otherwise two countdowns would run on the same productTime.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine Moneyhouse::Check() {
  // Go names the cycle's entry before it starts the routine: the list is never empty here.
  return payout::CountDown<Moneyhouse>(this, [](const Moneyhouse& m) { return m.unitLevel >= m.openProductLevel; });
}

// A bubble already waiting is kept and no second one is made. The income it carries is the one Go
// read when the cycle began.
void Moneyhouse::Product() {
  cantClick = false;
  needCollect = true;
  if (ReadyBubbleOf(*this, false)) return;
  PutUpReadyBubble(this, BubbleY(), kProduct, itemsPerTime)->CompleteProduct();
}

void Moneyhouse::Construct() { ConstructionOver(this); }

// Serves both the finished construction and the coins. Only the first reports to the quests and
// shows the construction particles; then both start a cycle.
void Moneyhouse::Collect(bool isConstruct) {
  if (isConstruct) {
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "reward", sid, 0.5);
    if (unitLevel < openProductLevel) CreateNotification(type, "", false);
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
  }
  needCollect = false;
  SetLevel();
  // The next payout comes one full cycle after the tap.
  crafted = Now() + CycleOf(unitLevel);
  Go(0, crafted, "1");
  // Go returns before its own save below the first paying level, so the cleared needCollect is
  // saved here.
  SaveUnit();
}

void Moneyhouse::EndCycle() {
  // Below the first paying level a running construction can still be finished early; only with
  // none running is the call turned down.
  if (constructTime < 1 && unitLevel < openProductLevel) {
    eng::log::warning("Moneyhouse " + eng::log::cut(sid) + ": no cycle to finish below its first paying level");
    return;
  }
  payout::EndCycleNow(*this);
}

void Moneyhouse::RefreshTime() {
  if (FriendWorld()) return;
  RefreshItem();
}

// Works out the seconds left from the stored end moment: upgrade 1000 at time 970 leaves 30.
// formulaId[0] tells which of the two timers is meant, as in Go.
void Moneyhouse::RefreshItem() {
  const int now = Now();
  if (!formulaId.empty() && formulaId[0] == "0")
    constructTime = upgrade - now;
  else
    productTime = crafted - now;  // no lower bound: a cycle due now pays at the routine's next step
}

// ---- Windows and taps ----

Window* Moneyhouse::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  // A running timer with no payout seconds left is read as construction, which has the speed
  // window. OpenWindow makes the same test.
  if (!wm || !(cantClick && productTime < 1)) return nullptr;
  return wm->speedWindow();
}

// A path that opens nothing must end in nothing(), which gives the interface back; otherwise the
// player would be left without it.
void Moneyhouse::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const auto nothing = [im] {
    if (im) im->SwitchInterface(true);
  };
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<Moneyhouse>()) return nothing();
  if (cantClick && productTime < 1) {
    if (!OpenConstructionSpeedUp(this, startTime, finishTime)) nothing();
    return;
  }
  if (unitLevel < openProductLevel) {
    OpenConstructWindow();
  } else {
    // Only with its window there: the camera is not left off over nothing.
    MoneyhouseWindow* w = ShowUnitWindow<MoneyhouseWindow>("MoneyhouseWindow");
    if (!w) return nothing();
    w->Initialization(itemsPerTime, 0, helpFromQuest);
    // The quest's request is used up by one opening, so the next ordinary tap shows no shine.
    helpFromQuest = false;
  }
  if (app) app->EnableDisableCamera(true);
}

void Moneyhouse::Clicked() {
  if (!TapAsVisitorOrOnBubble(*this)) Unit::Clicked();
}

// A waiting bubble is tapped first, so the payout does not stand in the way. The flag goes up
// before Clicked because OpenWindow hands it to the window as the shine.
void Moneyhouse::OnHelp(const OnHelpParameter* param) {
  if (Cloud* bubble = WaitingBubbleOf(*this)) bubble->MouseUp();
  Unit::OnHelp(param);
  helpFromQuest = true;
  Clicked();
}

void Moneyhouse::AfterPurchase() {
  if (unitLevel < openProductLevel) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

// Passes the states on in the order listed, each with the condition that the level is not zero.
// The flag and the target sid are ignored.
IUnit* Moneyhouse::FindUnit(const std::vector<std::string>& sids, bool, const std::string&) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  std::vector<App::findUnitArg> steps;
  for (F step : {F::FREE, F::COLLECTED, F::BUSY, F::UNFINISHED, F::BLOCKED})
    steps.push_back({step, {F::UNIT_LVL_NOT_ZERO}, {}});
  return app->ChooseUnitBySids(sids, steps, "");
}

}  // namespace sky
