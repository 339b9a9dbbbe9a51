/*
 * Gathers energy in a heap that is worked out from one timestamp, `crafted`, and runs the
 * construction of the building that does it. After loading, everything passes through Go: phase
 * "0" in formulaId[0] counts a construction down, other phases derive the heap and the seconds to
 * the next step. Go starts the Check routine, which ticks once a second and ends in Construct or
 * in Product, and Product starts Check again. Collect sets the state back and, on a producing
 * level, returns to Go through RefreshData. The free functions take a plain Unit, so they hold no
 * Mining state.
 */
#include "workers/mining.h"

#include <boost/json/value.hpp>

#include <algorithm>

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
#include "production/material_sample.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/mining_window.h"
#include "workers/payout_cycle.h"

namespace sky {
namespace json = boost::json;

namespace {

// Shared by all Mining buildings: the first Start registers the notification type and the later
// ones skip it.
bool miningPushRegistered = false;
bool miningResetHooked = false;

// A whole number of a level entry (the values are kept as text); 0 when missing or not a number.
int miningLevelInt(const json::value* entry, const char* key) {
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  if (!v) return 0;
  if (v->is_string()) return static_cast<int>(eng::json::parseInt64(eng::json::asString(*v)).value_or(0));
  return eng::json::asInt(*v);
}

// The construction bubble under UNIT, or null.
ConstructConfirm* miningSite(const Unit& unit) {
  return unit.gameObject()->GetComponentInChildren<ConstructConfirm>(true);
}

}  // namespace

MaterialSample* PutUpReadyBubble(Unit* unit, float bubbleY, int sid, int count) {
  eng::GameObject* go = farm::MaterialBubble(unit->gameObject());
  go->setLocalPosition({0, bubbleY, 0});
  go->setLocalEulerAngles({0, 0, 0});
  MaterialSample* ready = go->GetComponentInChildren<MaterialSample>(true);
  if (!ready) ready = go->AddComponent<MaterialSample>();
  ready->count = count;
  ready->sid = sid;
  if (auto* look = go->GetComponent<SpriteRenderer>()) {
    const MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* picture = m ? m->GetSprite(sid) : nullptr;
    // Without a picture the item number itself, as text, becomes the sprite name.
    look->sprite = picture ? picture->WorldName() : std::to_string(sid);
  }
  unit->SortBubble(go);
  return ready;
}

void BeginTimedConstruction(Unit* unit, float bubbleY, int& constructTime, int& productTime, int& startTime,
                            int& finishTime) {
  // An upgrade drops the waiting ready bubble: what it holds is not paid.
  if (MaterialSample* ready = ReadyBubbleOf(*unit, true)) eng::DestroyImmediate(ready->gameObject());
  productTime = 0;
  // `upgrade` is the moment the construction ends, 0 when none is paid. With upgrade 1000 and the
  // clock at 940, 60 seconds are left.
  finishTime = unit->upgrade;
  const int left = unit->upgrade - Unit::Now();
  if (left < 1) {
    constructTime = 0;
  } else {
    unit->cantClick = true;
    constructTime = left;
    TakeLevelWorkers(unit, unit->Devel(), unit->unitLevel);
  }
  const json::value* devel = unit->Devel();
  // LevelEntry counts from 0, so the index unitLevel means the entry of the next level, the one
  // being built. An upgrade ending at 1000 with "t" 300 started at 700; a missing "t" makes start
  // and finish equal.
  startTime = finishTime - miningLevelInt(LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unit->unitLevel), "t");
  // A bubble already standing, hidden or not, is kept, so running this branch again puts up no
  // second one.
  if (unit->upgrade != 0 && !miningSite(*unit)) CreateConstructBubble(unit, bubbleY, startTime, finishTime);
}

bool Mining::AddToPushManagerTriggerMining() { return miningPushRegistered; }
void Mining::SetAddToPushManagerTriggerMining(bool v) {
  // The reset handler clears only the registration flag, not this one, so it is hooked a single
  // time however often the flag is set.
  if (!miningResetHooked) {
    miningResetHooked = true;
    eng::Engine::RegisterStaticReset([] { miningPushRegistered = false; });
  }
  miningPushRegistered = v;
}

void Mining::NectarIsFull() {
  PushManager::AddPush("NectarIsFull", {Locale::e_("flash:1455530224529"), Locale::e_("flash:1455533252668"), 0,
                                        {PushTypeComparerAlghoritm::MAX, PushTypeCheckComparer::Null}, "Mining"});
}

void Mining::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void Mining::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

const json::value* Mining::LevelReq(int level) const {
  const json::value* devel = Devel();
  return LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, level - 1);
}

bool Mining::LevelMines(int level) const {
  const json::value* req = LevelReq(level);
  return miningLevelInt(req, "tm") > 0 && miningLevelInt(req, "cm") > 0;
}

// (h + 30) x 0.009 above the ground the unit stands on: just over its top.
float Mining::BubbleY() const { return (spriteHeight() + 0.3f) * 0.9f; }

void Mining::SetLevel() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

// Walks the direct children in order and returns the first sample found in or below one. Without
// INACTIVE, a child that is switched off is skipped with all it holds.
MaterialSample* ReadyBubbleOf(const Unit& unit, bool inactive) {
  for (eng::GameObject* child : unit.gameObject()->children()) {
    if (!inactive && !child->activeSelf()) continue;
    if (auto* b = child->GetComponentInChildren<MaterialSample>(inactive)) return b;
  }
  return nullptr;
}

MaterialSample* Mining::ReadyBubble(bool inactive) const { return ReadyBubbleOf(*this, inactive); }

void Mining::Start() {
  // A second call must do nothing, or the event handlers below would be subscribed twice.
  if (started_) return;
  started_ = true;
  if (!AddToPushManagerTriggerMining()) {
    NectarIsFull();
    SetAddToPushManagerTriggerMining(true);
  }
  helpFromQuest = false;
  data = App::GetJsonData("storage");
  attachedFurry.clear();
  const json::value* devel = Devel();
  if (const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr) {
    // The first level with a non-zero "c" is the first producing one: capacities 0, 0, 50 give 3.
    // The walk ends at the first null entry, and openProductLevel keeps its value when no level
    // has a capacity.
    for (int level = 1; const json::value* entry = LevelEntry(req, level - 1); ++level)
      if (miningLevelInt(entry, "c") != 0) {
        openProductLevel = level;
        break;
      }
  }
  const Replace* rep = replace();
  // A building coming from the shop takes over no saved state and does not wait for the load
  // event; it only listens for clock corrections.
  if (rep && rep->fromShop) {
    if (formulaId.empty()) formulaId.push_back("");
    syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  } else {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    crafted = initializationData.crafted;
    formulaId = initializationData.formulaId.value_or(std::vector<std::string>{});
    // On a friend's island a producing building gets the visitor's bonus instead of mining: no
    // load handler is added, so Go does not run from here.
    if (FriendWorld() && unitLevel >= openProductLevel) {
      CreateFriendBonus();
    } else {
      if (formulaId.empty()) formulaId.push_back("");
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
    }
  }
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  // The highest level is read from the last key of "obj". Boost.JSON keeps the keys in insertion
  // order, so the configuration must list the levels ascending: "1", "2", "3" give 3. The empty
  // check keeps end() - 1 valid.
  if (const json::object* o = obj ? obj->if_object() : nullptr; o && !o->empty())
    maxLevel = static_cast<int>(eng::json::parseInt64(std::string_view((o->end() - 1)->key())).value_or(0));
  ReadNameAndType();
  if (!animator) animator = GetComponent<eng::Animator>();
  SetLevel();
}

void Mining::StartWorkOnAllUnitsLoad() {
  // Runs once per load: the handler takes itself off before Go starts the timers.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Go(upgrade, crafted, formulaId.empty() ? std::string() : formulaId[0]);
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Mining::OnDestroy() {
  Unit::OnDestroy();
  // Both handlers capture `this`, so they must be gone before the building is.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

void Mining::Go(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = fId;
  const int now = Now();
  if (fId == "0") {
    StopCoroutine("Check");
    minedItems = 0;
    BeginTimedConstruction(this, BubbleY(), constructTime, productTime, startTime, finishTime);
  } else {
    // Below the producing level nothing is started, saved or registered for notifications here.
    if (unitLevel < openProductLevel) return;
    const json::value* req = LevelReq(unitLevel);
    itemBuildTime = miningLevelInt(req, "tm");
    itemsPerTime = miningLevelInt(req, "cm");
    capacity = miningLevelInt(req, "c");
    if (itemBuildTime == 0) return;
    if (itemsPerTime == 0) {
      // The heap and its step times divide by it.
      eng::log::error("Mining " + eng::log::cut(sid) + ": level " + std::to_string(unitLevel) +
                      " mines every \"tm\" seconds but adds no \"cm\"; it does not mine");
      itemBuildTime = 0;
      return;
    }
    startTime = finishTime = crafted;
    // A start ahead of the clock counts as now: no negative heap.
    const int steps = std::max(0, now - crafted) / itemBuildTime;
    // With crafted 1000, now 1250, "tm" 60 and "cm" 5 there are 4 whole steps. Capacity 50 gives a
    // heap of 20 and 50 seconds to the next step, due at 1300. Capacity 15 cuts the heap to 15,
    // and productTime becomes 1060 + 180 - 1250 = -10, which tells Check that no step is counting.
    minedItems = std::min(capacity, steps * itemsPerTime);
    productTime = itemBuildTime + crafted + (minedItems / itemsPerTime) * itemBuildTime - now;
    productSid = std::to_string(kProduct);
    if (minedItems >= 1 && !ReadyBubble(true)) CreateItem();
  }
  // The old countdown is stopped first; two of them would take two seconds off per second.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
  DeleteFromManager();
  AddToPushManager();
}

eng::Routine Mining::Check() {
  if (upgrade != 0) {
    HideNotification();
    cantClick = true;
    needCollect = false;
    // constructTime is read anew each lap, so a correction by RefreshTime takes effect in the
    // middle of the count. A construction that ended while the game was closed has 0 left and goes
    // straight on to Construct.
    while (constructTime >= 1) {
      co_await eng::Wait(1);
      --constructTime;
    }
    Construct();
    co_return;
  }
  if (constructTime > 0) co_return;
  // Reached after phase "0" with nothing paid: the building stands below its producing level and
  // shows its notification.
  if (unitLevel < openProductLevel) {
    CreateNotification(type, "", false);
    co_return;
  }
  if (productTime < 1) co_return;
  for (;;) {
    co_await eng::Wait(1);
    if (--productTime < 1) {
      Product();
      // Product has already started a fresh Check, so this one must end here.
      co_return;
    }
  }
}

void Mining::Construct() { ConstructionOver(this); }

void Mining::Product() {
  needCollect = true;
  // Must be set before Check starts, which would return at once on a productTime below 1.
  productTime = itemBuildTime;
  minedItems = std::min(capacity, minedItems + itemsPerTime);
  StartCoroutine(Check(), "Check");
  RefreshItem();
}

void Mining::RefreshItem() {
  // A visible bubble gets the new count. A hidden one is left as it is, count included, and only
  // stops a second from being made.
  if (MaterialSample* heap = ReadyBubble(false))
    heap->count = minedItems;
  else if (!ReadyBubble(true))
    CreateItem();
}

eng::GameObject* Mining::CreateItem() {
  needCollect = true;
  MaterialSample* heap = PutUpReadyBubble(this, BubbleY(), kProduct, minedItems);
  heap->Initialization(startTime, finishTime);
  return heap->gameObject();
}

void Mining::Collect(bool isConstruct) {
  if (isConstruct) {
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "reward", sid, 0.5);
    if (unitLevel < openProductLevel) CreateNotification(type, "", false);
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
  }
  const int now = Now();
  int t = now;
  const MaterialSample* heap = ReadyBubble(false);
  // Whatever the bubble still holds is kept by dating the start back: 20 items at 5 per 60 seconds
  // are 4 steps, so t lies 240 seconds before now.
  if (heap && heap->count > 0 && itemsPerTime > 0)
    t = now - (heap->count / itemsPerTime) * itemBuildTime;
  else
    needCollect = false;
  if (formulaId.empty()) formulaId.push_back("");
  if (productTime < 1) {
    // On a producing level this phase does not last: RefreshData below calls Go with "1", which
    // writes formulaId and `crafted` again.
    formulaId[0] = "0";
    t = 0;
  } else {
    formulaId[0] = "1";
  }
  upgrade = 0;
  crafted = t;
  SetLevel();
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Ready")) a->ResetTrigger("Ready");
  // A visit changes nothing in the save, so it stops before mining is restarted and the unit
  // stored.
  if (FriendWorld()) return;
  if (unitLevel >= openProductLevel) RefreshData();
  SaveUnit();
}

void Mining::RefreshData() {
  // The level may have just risen, so its values are read before the heap is turned into time; the
  // division below already uses the new ones.
  const json::value* req = LevelReq(unitLevel);
  itemBuildTime = miningLevelInt(req, "tm");
  itemsPerTime = miningLevelInt(req, "cm");
  capacity = miningLevelInt(req, "c");
  int start = Now();
  if (const MaterialSample* heap = ReadyBubble(false); heap && heap->count > 0 && itemsPerTime > 0)
    start -= (heap->count / itemsPerTime) * itemBuildTime;
  StopCoroutine("Check");
  Go(0, start, "1");
}

void Mining::EndCycle() {
  const int now = Now();
  if (constructTime < 1) {
    if (unitLevel < openProductLevel || itemBuildTime < 1 || itemsPerTime < 1) {
      eng::log::warning("Mining " + eng::log::cut(sid) + ": nothing to finish");
      return;
    }
    // Gives the running step at once. Product also restarts Check, so the stop has to come after
    // it, and only then is productTime cleared.
    Product();
    StopCoroutine("Check");
    productTime = 0;
    // The heap counts from this moment; the start is kept that far back so a reload finds the
    // same heap instead of an empty one.
    crafted = now - (minedItems / itemsPerTime) * itemBuildTime;
    if (MaterialSample* heap = ReadyBubble(true)) heap->CompleteProduct();
  } else {
    payout::EndConstructionNow(*this, now);
  }
  SaveUnit();
}

void Mining::RefreshTime() {
  if (FriendWorld() || formulaId.empty()) return;
  const int now = Now();
  if (formulaId[0] == "0") {
    // Only the remaining seconds are corrected; the running Check counts on from the new value.
    constructTime = std::max(0, upgrade - now);
    return;
  }
  if (unitLevel == 0 || itemBuildTime == 0 || itemsPerTime == 0) return;
  startTime = finishTime = crafted;
  // Steps are counted here without the capacity, which limits only minedItems further down. With
  // crafted 1000, now 1250, "tm" 60 and "cm" 5, productTime is 50 whatever the capacity.
  const int a = (std::max(0, now - crafted) / itemBuildTime) * itemsPerTime;
  productTime = itemBuildTime + crafted + (a / itemsPerTime) * itemBuildTime - now;
  productSid = std::to_string(kProduct);
  minedItems = a;
  if (a >= 1) {
    minedItems = std::min(a, capacity);
    RefreshItem();
  }
}

int Mining::CalculateTime(const std::string&) {
  // Whole steps still missing. Capacity 50 with 20 in the heap at 5 per step gives 6, so with
  // crafted 1000 and "tm" 60 the heap is full at 1000 + (4 + 6) x 60 = 1600.
  const int n = itemsPerTime > 0 ? (capacity - minedItems) / itemsPerTime : 0;
  if (n > 0) return crafted + (minedItems / itemsPerTime + n) * itemBuildTime;
  return Now();
}

// ---- Windows and taps ----

Window* Mining::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  // cantClick with no mining step counting means a construction is running.
  if (cantClick && productTime < 1) return wm->speedWindow();
  if (unitLevel < openProductLevel) return nullptr;
  return wm->miningWindow();
}

void Mining::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const auto nothing = [im] {
    if (im) im->SwitchInterface(true);
  };
  // Opens only when no other window is open and the picked object holds a Mining; otherwise the
  // interface is switched back on.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<Mining>()) return nothing();
  const auto cameraOff = [app, im] {
    if (app) app->EnableDisableCamera(true, false, false);
    if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  };
  if (cantClick && productTime < 1) {
    if (!OpenConstructionSpeedUp(this, startTime, finishTime)) nothing();
    return;
  }
  if (unitLevel < openProductLevel) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  // Only with its window there: the camera is not left off over nothing.
  MiningWindow* w = ShowUnitWindow<MiningWindow>("MiningWindow");
  if (!w) return nothing();
  cameraOff();
  w->Initialization(helpFromQuest);
  // The help mark serves one opening and is then cleared.
  helpFromQuest = false;
}

bool OpenConstructionSpeedUp(Unit* unit, int startTime, int finishTime) {
  Window* w = unit->ShowUnitWindow("SpeedWindow");
  if (!w) return false;
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  // The scene's window may be of another class; it then gets the times through the general
  // Initialization, as 64-bit values.
  if (auto* speed = dynamic_cast<SpeedWindow*>(w))
    speed->Initialization(startTime, finishTime, false);
  else
    w->Initialization(static_cast<std::int64_t>(startTime), static_cast<std::int64_t>(finishTime));
  return true;
}

bool TapAsVisitorOrOnBubble(Unit& unit) {
  // Asked before the bubble, so a visitor's tap never reaches the owner's bubble.
  if (Unit::FriendWorld()) {
    unit.GuestClicked();
    return true;
  }
  Cloud* bubble = WaitingBubbleOf(unit);
  if (bubble) bubble->MouseUp();
  return bubble != nullptr;
}

Cloud* WaitingBubbleOf(const Unit& unit) {
  // needCollect guards both bubbles: while it is false, a construction bubble still counting down
  // does not take the tap.
  if (!unit.needCollect) return nullptr;
  if (MaterialSample* ready = ReadyBubbleOf(unit, false)) return ready;
  return miningSite(unit);
}

void Mining::Clicked() {
  if (!TapAsVisitorOrOnBubble(*this)) Unit::Clicked();
}

void Mining::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  // Set before the taps, so that a window they open finds the mark.
  helpFromQuest = true;
  if (Cloud* bubble = WaitingBubbleOf(*this)) bubble->MouseUp();
  Clicked();
}

void Mining::AfterPurchase() {
  if (unitLevel < openProductLevel) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

eng::Routine Mining::help_cor(std::optional<OnHelpParameter>) {
  co_await eng::NextFrame();
  if (Cloud* bubble = WaitingBubbleOf(*this)) bubble->MouseUp();
  // OpenWindow gives up while another window is open, so the quest window is closed before the
  // tap.
  if (WindowManager* wm = WindowManager::instance())
    if (QuestWindow* quests = wm->questWIndow(); quests && quests->isShown()) quests->CloseWindow();
  helpFromQuest = true;
  Clicked();
}

IUnit* Mining::FindUnit(const std::vector<std::string>& sids, bool needCollect_, const std::string&) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  const std::vector<F> built{F::UNIT_LVL_NOT_ZERO};
  std::vector<App::findUnitArg> steps;
  // The order of preference: with needCollect_ the units to be collected come first, otherwise the
  // free ones do, and unfinished ones are considered too. Each step also demands a level above
  // zero.
  const std::vector<F> order = needCollect_ ? std::vector<F>{F::COLLECTED, F::BUSY, F::FREE, F::BLOCKED}
                                            : std::vector<F>{F::FREE, F::COLLECTED, F::BUSY, F::UNFINISHED, F::BLOCKED};
  for (F step : order) steps.push_back({step, built, {}});
  return app->ChooseUnitBySids(sids, steps, "");
}

void Mining::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  // Start overwrites this as soon as a "req" entry has a capacity, so the field's own value counts
  // only when none has.
  v.Field("openProductLevel", openProductLevel);
}

}  // namespace sky
