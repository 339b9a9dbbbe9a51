/*
 * Runs buildings that are built level by level and pay out a treasure in a repeating timed cycle.
 * The templates at the top hold what Tribute and WalkenTribute share: Go enters a phase and starts
 * the Check countdown, Product hangs the payout bubble, and Collect restarts the cycle, which
 * leads back into Go. The phase lives in formulaId[0], while cantClick, needCollect and
 * productTime tell taps and windows what the unit is doing. TimerTribute adds an event's time span
 * to Tribute and swaps a building left unfinished at its end for another unit.
 */
#include "workers/tribute.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <optional>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "events/event_icon_manager.h"
#include "events/event_message_window.h"
#include "events/event_system_manager.h"
#include "farming/farm_rules.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/spawn_manager.h"
#include "workers/payout_bubble.h"
#include "workers/payout_cycle.h"
#include "workers/tribute_manager.h"
#include "workers/walk.h"
#include "world/island.h"
#include "world/open_zone_window.h"


namespace sky {
namespace json = boost::json;

namespace {

// The picture every payout bubble shows, whatever it holds.
constexpr int kPayoutPicture = 4;
// The scene whose houses collect only their own bubble.
constexpr const char* kOwnBubbleScene = "2662";

// The first form of ENTRY ("form"."req", a list or an object keyed "1"), or null.
const json::value* cycleEntry(const json::value* entry) {
  const json::value* form = entry ? eng::json::find(*entry, "form") : nullptr;
  return LevelEntry(form ? eng::json::find(*form, "req") : nullptr, 0);
}

// The last key of "devel"."obj" read as a number: the levels to build; 0 without any.
int levelsOf(const json::value* devel) {
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  const json::object* o = obj ? obj->if_object() : nullptr;
  if (!o || o->empty()) return 0;
  // Boost.JSON objects keep the order of insertion, so keys "1", "2", "3" give 3. The data must
  // list its highest level last; a last key that is no number gives 0.
  return static_cast<int>(eng::json::parseInt64(std::string_view((o->end() - 1)->key())).value_or(0));
}

ConstructConfirm* siteOf(const Unit& unit) { return unit.gameObject()->GetComponentInChildren<ConstructConfirm>(true); }

void setLevel(eng::Animator* a, int level) {
  if (a && a->HasParameter("Level")) a->SetInteger("Level", level);
}

// The first frame's part both kinds share: the saved record, the level count and the
// subscriptions. Kind::Pays tells whether the level pays.
template <class Kind>
void startCommon(Kind& unit, eng::EventToken& loadToken, eng::EventToken& syncToken) {
  // Code further on reads formulaId[0] directly, so the list must never be left empty. The saved
  // list below replaces this filler and gets one of its own when it is empty.
  unit.formulaId.push_back("");
  unit.helpFromQuest = false;
  unit.data = App::GetJsonData("storage");
  unit.attachedFurry.clear();
  unit.maxLevel = levelsOf(unit.Devel());
  unit.openProductLevel = unit.maxLevel;
  const Replace* rep = unit.replace();
  // Only a unit fresh from the shop skips the saved record; one without a Replace counts as saved.
  // On a friend's island the record is restored too, but no load subscription is taken, so
  // resumeOnLoad does not start its timers.
  if (!rep || !rep->fromShop) {
    unit.unitLevel = unit.initializationData.level;
    unit.upgrade = unit.initializationData.upgrade;
    unit.crafted = unit.initializationData.crafted;
    unit.formulaId = unit.initializationData.formulaId.value_or(std::vector<std::string>{});
    if (unit.formulaId.empty()) unit.formulaId.push_back("");
    if (!Unit::FriendWorld())
      loadToken = UserController::InvokedOnAllUnitsLoad().Add([&unit] { unit.StartWorkOnAllUnitsLoad(); });
  }
  unit.ReadNameAndType();
  if (!unit.animator) unit.animator = unit.template GetComponent<eng::Animator>();
  setLevel(unit.animator.get(), unit.unitLevel);
  syncToken = UnixTime::OnServerTimeSync().Add([&unit] { unit.RefreshTime(); });
}

template <class Kind>
void resumeOnLoad(Kind& unit, eng::EventToken& loadToken) {
  // One shot: the work is resumed at the first load signal, and the zeroed token marks the
  // subscription as gone.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken);
  loadToken = 0;
  if (unit.formulaId.empty()) unit.formulaId.push_back("0");
  // A house without levels to build pays from the start, also when nothing started its cycle yet.
  if (unit.maxLevel == 0 && unit.formulaId[0] != "1") {
    // With no saved crafted time, a load at 1000 and a cycle of 600 seconds, the first payout
    // falls due at 1600. A saved time is kept even when it has passed, and Go then shortens the
    // wait to one second.
    unit.Go(0, unit.crafted != 0 ? unit.crafted : Unit::Now() + unit.CycleSeconds(), "1");
    return;
  }
  // A unit that has levels to build but never began one still carries the filler "". Go treats
  // that as the payout phase and returns early as long as the unit does not pay, so the site stays
  // idle.
  unit.Go(unit.upgrade, unit.crafted, unit.formulaId[0]);
}

// Enters the construction phase ("0") or the payout phase (any other FID); the construction bubble
// hangs at local height BUBBLEY, OFFSETX to the side.
template <class Kind>
void goCommon(Kind& unit, int upgrade, int crafted, const std::string& fId, float offsetX, float bubbleY) {
  unit.upgrade = upgrade;
  unit.crafted = crafted;
  if (unit.formulaId.empty()) unit.formulaId.push_back("");
  unit.formulaId[0] = fId;
  const int now = Unit::Now();
  if (fId == "0") {
    // A countdown left from an earlier phase must not run on beside the one started below.
    unit.StopCoroutine("Check");
    unit.productTime = 0;
    // In this phase UPGRADE is the time the construction ends, not a level. With UPGRADE 5000, now
    // 4400 and a level that takes 900 seconds, 600 are left and the start works out as 4100.
    unit.finishTime = upgrade;
    const int left = std::max(0, upgrade - now);
    const json::value* devel = unit.Devel();
    // A construction that ran out while the game was closed has 0 left: it neither locks the unit
    // nor takes workers, but Check is still started for it.
    if (left >= 1) {
      unit.cantClick = true;
      TakeLevelWorkers(&unit, devel, unit.unitLevel);
    }
    const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unit.unitLevel);
    unit.startTime = unit.finishTime - payout::EntryInt(req, "t");
    unit.constructTime = left;
    // Go may run again for the same construction, so a bubble that already hangs is kept. An
    // UPGRADE of 0 means no construction was begun and none is hung.
    if (upgrade != 0 && !siteOf(unit)) {
      CreateConstructBubble(&unit, bubbleY, unit.startTime, unit.finishTime);
      if (ConstructConfirm* cc = siteOf(unit)) cc->gameObject()->setLocalPosition({offsetX, bubbleY, 0});
    }
  } else {
    // Leaves before both Check and SaveUnit, though upgrade, crafted and formulaId are already
    // changed; a caller that needs them stored saves by itself, as restartCycle does.
    if (!unit.Pays()) return;
    unit.cantClick = true;
    // The floor of 1 matters: productTime below 1 together with cantClick is how the window code
    // recognises a construction. With crafted 1600 and now 1000 it is 600; with crafted 900 it is
    // 1, not -100.
    unit.productTime = crafted - now > 1 ? crafted - now : 1;
    unit.startTime = crafted - unit.productTime;
    unit.finishTime = crafted;
  }
  unit.StartCoroutine(unit.Check(), "Check");
  unit.SaveUnit();
}

// The payout bubble with a roll of TREASURE, unless one already hangs.
template <class Kind>
void productCommon(Kind& unit, const std::string& treasure) {
  // Both flags are set before the early return, so a repeated call still leaves the unit
  // collectable while the bubble that hangs keeps its first roll.
  unit.cantClick = false;
  unit.needCollect = true;
  if (payout::HangingBubble(unit)) return;
  if (unit.formulaId.empty()) unit.formulaId.push_back("");
  unit.formulaId[0] = "1";
  Treasures* t = Treasures::instance();
  const std::map<int, int> roll = t ? t->Generate(treasure, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  // An empty roll is only logged. The bubble is put up all the same, with nothing in the roll.
  if (roll.empty()) eng::log::error("Tribute " + unit.sid + ": the treasure \"" + treasure + "\" rolled nothing");
  for (eng::GameObject* child : unit.gameObject()->children())
    if (const auto* r = child->template GetComponent<SpriteRenderer>(); r && r->sprite.empty())
      eng::log::warning("SPRITE IS NULL:" + child->name());
  payout::PutUp(unit, roll, 3, std::to_string(kPayoutPicture));
}

// Restarts the payout cycle from now (after a level's bubble or a payout was taken).
template <class Kind>
void restartCycle(Kind& unit) {
  unit.needCollect = false;
  setLevel(unit.animator.get(), unit.unitLevel);
  unit.crafted = Unit::Now() + unit.CycleSeconds();
  unit.Go(0, unit.crafted, "1");
  // Go saves only when the unit pays. While levels remain before the first payout it returns
  // early, and this call is what stores the cleared upgrade.
  unit.SaveUnit();
}

template <class Kind>
void refreshCommon(Kind& unit) {
  // Recomputes the seconds left from the stored end times, so a corrected clock leaves no drift. A
  // construction is one with an end time and nothing to collect; a payout keeps its floor of 1, so
  // crafted 1600 at 1700 still reads as a payout.
  const int now = Unit::Now();
  if (unit.upgrade != 0 && !unit.needCollect) {
    unit.constructTime = std::max(0, unit.upgrade - now);
  } else if (unit.cantClick && unit.productTime >= 1) {
    unit.productTime = std::max(1, unit.crafted - now);
  }
}

// Which window a tap opens: the construction's speed-up, none while levels remain to pay, or the
// payout's speed-up.
template <class Kind>
Window* windowOf(Kind& unit) {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  if (unit.cantClick && unit.productTime < 1) return wm->speedWindow();
  if (!unit.Pays()) return nullptr;
  return wm->speedWindowAnimalTree();
}

void cameraOffAndHudDown() {
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
}

// Opens the speed-up window NAME for the unit's running timer.
void openSpeedWindow(Unit& unit, const char* name, int start, int finish, bool shine) {
  cameraOffAndHudDown();
  Window* w = unit.ShowUnitWindow(name);
  // Only a SpeedWindow takes the shine flag; a window of another type gets just the two times,
  // widened to 64 bits.
  if (auto* speed = dynamic_cast<SpeedWindow*>(w))
    speed->Initialization(start, finish, shine);
  else if (w)
    w->Initialization(static_cast<std::int64_t>(start), static_cast<std::int64_t>(finish));
}

// The window of a tap, or false when none may open (another window is open, another kind picked).
template <class Kind>
bool openWindowCommon(Kind& unit) {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // The picked unit needs a component of the same kind, not to be this very unit. Each refusal
  // switches the interface back on, so a tap that opens nothing does not leave it off.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<Kind>()) {
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
    return false;
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("one_click", "find_tribute", unit.sid, 0.5);
  return true;
}

IUnit* findBuilt(const std::vector<std::string>& sids) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  std::vector<App::findUnitArg> steps;
  // One search step for each state, from free units to blocked ones, each asking for a level other
  // than zero.
  for (F step : {F::FREE, F::COLLECTED, F::BUSY, F::UNFINISHED, F::BLOCKED}) steps.push_back({step, {F::UNIT_LVL_NOT_ZERO}, {}});
  return app->ChooseUnitBySids(sids, steps, "");
}

// The local height of the construction bubble: nine tenths of the picture up.
float siteHeight(const Unit& unit) { return unit.spriteHeight() * 0.9f; }

template <class Kind>
Cloud* waitingBubbleOf(const Kind& unit) {
  // A construction bubble hangs during the building too, so needCollect decides whether it is
  // ready to be taken. A payout bubble goes before a construction one.
  if (!unit.needCollect) return nullptr;
  if (BonusItem* bonus = payout::HangingBubble(unit)) return bonus;
  return siteOf(unit);
}

}  // namespace

// ---- Tribute ----

int Tribute::CycleSeconds() const { return payout::EntryInt(cycleEntry(StorageEntry()), "t"); }
Cloud* Tribute::WaitingBubble() const { return waitingBubbleOf(*this); }

void Tribute::Start() {
  // A second call would double the subscriptions and the formulaId filler, and the tokens of the
  // first would be lost.
  if (started_) return;
  started_ = true;
  AddToSpawner();
  // Must come before the questions below: it restores the level that decides whether the unit
  // pays.
  startCommon(*this, loadToken_, syncToken_);
  if (FriendWorld() && FullyBuilt()) CreateFriendBonus();
  if (!Pays()) CreateNotification(type, "", false);
}

void Tribute::StartWorkOnAllUnitsLoad() { resumeOnLoad(*this, loadToken_); }

void Tribute::OnDestroy() {
  Remove();
  Unit::OnDestroy();
  // The lambdas behind both tokens hold a plain reference to this unit, so they have to be
  // detached when it goes. The load token is already 0 if the load signal came.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

void Tribute::Go(int upgrade_, int crafted_, const std::string& fId) {
  goCommon(*this, upgrade_, crafted_, fId, notificationPositionOffset.x, siteHeight(*this) + notificationPositionOffset.y);
}

eng::Routine Tribute::Check() {
  return payout::CountDown<Tribute>(this, [](const Tribute& t) { return t.Pays(); });
}

void Tribute::Construct() { ConstructionOver(this); }

std::string Tribute::PayoutTreasure() const { return payout::EntryText(cycleEntry(StorageEntry()), "tr"); }

void Tribute::Product() { productCommon(*this, PayoutTreasure()); }

void Tribute::Collect(bool isConstruct) {
  if (isConstruct) {
    if (QuestManager* q = QuestManager::instance()) {
      q->CheckAction(type, "reward", sid, 0.5);
      // A finished level reports a reward each time, but the upgrade only when it was the last
      // one.
      if (unitLevel == maxLevel) q->CheckAction(type, "upgrade", sid, 0.5);
    }
    if (!Pays())
      CreateNotification(type, "", false);
    else
      HideNotification();
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
  }
  // Runs for a finished level as well as a taken payout. If the unit does not pay yet, Go stops
  // short and the building waits for its next construction.
  restartCycle(*this);
  if (!isConstruct)
    if (EventSystemManager* events = EventSystemManager::instance()) events->CheckAction(this, 0, "");
}

void Tribute::EndCycle() { payout::EndCycleNow(*this); }

void Tribute::RefreshTime() {
  // The server time sync ends up here; a friend's units keep their timers as they stand.
  if (FriendWorld()) return;
  RefreshItem();
}

void Tribute::RefreshItem() { refreshCommon(*this); }

void Tribute::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("tributehouse", "one_click", sid, 0.5);
  if (Replace* rep = replace(); rep && rep->blockState == IReplace::BlockState::BLOCKED) {
    Island* island = rep->unitIsland.get();
    int zone = island ? island->GetUnitZoneId(rep->positionInGrid) : 0;
    // Zone 0 stands for no zone found at the unit's cell, so the nearest one is offered instead.
    if (zone == 0 && island) zone = island->zoneManager.GetNearestZoneSid();
    OpenZoneWindow::OpenFor(rep->Root(), zone);
    return;
  }
  TributeManager* manager = TributeManager::instance();
  if (needCollect) {
    // One tap asks the manager to collect from all tributes. In the one scene set apart, or
    // without a manager, just this unit's bubble is tapped. Either way the tap ends here and opens
    // no window.
    if (manager && eng::SceneManager::ActiveSceneName() != kOwnBubbleScene)
      manager->TryCollectAllTributes();
    else if (Cloud* bubble = WaitingBubble())
      bubble->MouseUp();
    return;
  }
  // The manager has a say only while levels remain; a fully built tribute always passes the tap on
  // to Unit.
  if (!manager || FullyBuilt() || manager->CanBuild(this)) Unit::Clicked();
}

Window* Tribute::GetWindow() { return windowOf(*this); }

void Tribute::OpenWindow() {
  if (!openWindowCommon(*this)) return;
  // Order matters: a construction under way also has levels left, so it has to be caught before
  // the FullyBuilt test would offer the construction window again.
  if (cantClick && productTime <= 0) {
    openSpeedWindow(*this, "SpeedWindow", startTime, finishTime, helpFromQuest);
    helpFromQuest = false;
  } else if (!FullyBuilt()) {
    Unit::OpenConstructWindow();
    if (App* app = App::instance()) app->EnableDisableCamera(true);
  } else {
    farm::OpenSpeedWindowAnimalTree(*this, startTime, finishTime);
  }
}

void Tribute::OnHelp(const OnHelpParameter* param) {
  if (Cloud* bubble = WaitingBubble()) bubble->MouseUp();
  Unit::OnHelp(param);
  // Raised before the tap, because OpenWindow hands the flag to the speed-up window as its shine.
  helpFromQuest = true;
  Clicked();
}

void Tribute::AfterPurchase() {
  // A unit from the shop still holds the filler "" from startCommon, so its first cycle starts
  // here. One whose formulaId[0] is already "1" has a cycle running, and it is not restarted.
  if (!FullyBuilt()) {
    CreateNotification(type, "", false);
  } else if (formulaId.empty() || formulaId[0] != "1") {
    // Nothing to build: the first cycle starts with the placing.
    Go(0, Now() + CycleSeconds(), "1");
  }
  Unit::AfterPurchase();
}

IUnit* Tribute::FindUnit(const std::vector<std::string>& sids, bool, const std::string&) { return findBuilt(sids); }

void Tribute::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void Tribute::Remove() {
  if (!eng::SceneInstance<SpawnManager>::Exists()) return;
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

// A sid that is no number gives 0.
int Tribute::GetSid() { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

#ifndef NDEBUG
void Tribute::UpdateMeshText() {
  eng::GameObject* label = nullptr;
  // An existing label is reused, so repeated calls do not pile up children. Levels are shown from
  // 1: unitLevel 0 reads "1".
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<TextMesh>()) label = child;
  if (!label) {
    label = eng::GameObject::Create("Text_Level", gameObject());
    label->setLocalPosition({0, 4, 0});
    label->AddComponent<TextMesh>();
  }
  auto* text = label->GetComponent<TextMesh>();
  text->text = std::to_string(unitLevel + 1);
  text->fontSize = 15;
  text->color = {1, 0, 0, 1};
}
#endif

void Tribute::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  // The enum passes through an int because the visitor may write to it; a number outside the
  // enum's range becomes NONE instead of an invalid value.
  int group = static_cast<int>(groupType);
  v.Field("groupType", group);
  groupType = group >= 0 && group <= static_cast<int>(GroupType::IGLOO) ? static_cast<GroupType>(group) : GroupType::NONE;
}

// ---- TimerTribute ----

int TimerTribute::GetEndTime() const {
  // The cached time is 0 until Start has run, so an earlier caller gets the end straight from the
  // storage entry.
  if (endEventTime != 0) return endEventTime;
  return payout::EntryInt(StorageEntry(), "tendAndroid");
}

void TimerTribute::GetEventEndTime() {
  const json::value* entry = StorageEntry();
  endEventTime = payout::EntryInt(entry, "tendAndroid");
  startEventTime = payout::EntryInt(entry, "tstartAndroid");
}

void TimerTribute::Start() {
  if (started_) return;
  Tribute::Start();
  // Tick and IsActive both compare against these times, so they are read before either is used.
  GetEventEndTime();
  if (unitLevel < maxLevel) StartCoroutine(Tick(), "Tick");
  if (!IsActive()) return;
  // The icon's callbacks may be called after this unit was replaced; the handle then turns empty,
  // where a plain this would dangle.
  const eng::Handle<TimerTribute> self(this);
  EventIconManager::instance()->Initialization(
      endEventTime, [self] { return self && self->IsActive(); },
      [self] {
        if (self) self->ClickToEventButton();
      });
}

bool TimerTribute::IsActive() const {
  if (FullyBuilt()) return false;
  const int now = Now();
  if (now < startEventTime) return false;
  // Both ends count: with a start of 1000 and an end of 2000 the event is active at 1000 and at
  // 2000, but not at 2001.
  return endEventTime >= now;
}

eng::Routine TimerTribute::Tick() {
  co_await eng::Wait(0.1);
  while (endEventTime >= Now()) co_await eng::Wait(1);
  // The swap waits while the Replace reports isUp, and replace() is asked anew each frame because
  // it may change across the wait.
  for (const Replace* rep = replace(); rep && rep->isUp; rep = replace()) co_await eng::NextFrame();
  // The last level may have been finished during the waits, and a completed building is kept.
  if (FullyBuilt()) co_return;
  DestroyThisUnit();
}

void TimerTribute::DestroyThisUnit() {
  const json::value* devel = Devel();
  const json::value* turnsTo = devel ? eng::json::find(*devel, "turnsTo") : nullptr;
  // The keys count from 1, so a building still at level 0 turns into the unit under "1".
  const std::string result = payout::EntryText(turnsTo, std::to_string(unitLevel + 1).c_str());
  Replace* rep = replace();
  // Island and cell are copied out before the deletion. The template may arrive after this object
  // is gone, which is why the callback holds a handle and values and calls a static method.
  const eng::Handle<Island> island(rep ? rep->unitIsland.get() : nullptr);
  const eng::Vec2 cell = rep ? rep->positionInGrid : eng::Vec2{0, 0};
  StopCoroutine("Tick");
  // The cells are freed before the replacement takes its own, so its cell stays blocked whether
  // its template was there at once or came later.
  if (rep) {
    rep->FreeAfterDelete();
    rep->DeleteUnit();
  } else {
    eng::Destroy(gameObject());
  }
  // By now the old unit is already deleted, so without a result its place stays empty.
  if (result.empty()) {
    eng::log::warning("Tribute " + sid + ": no \"turnsTo\" for level " + std::to_string(unitLevel));
    return;
  }
  if (TemplatesManager* tm = TemplatesManager::instance())
    tm->TryLoadUnit(result, [island, cell](const std::string& loaded) { SpawnResult(loaded, island.get(), cell); });
}

eng::GameObject* TimerTribute::SpawnResult(const std::string& sid, Island* island, eng::Vec2 cell) {
  TemplatesManager* tm = TemplatesManager::instance();
  if (!tm || !island || !tm->GetUnit(sid)) {
    eng::log::error("Tribute: the replacement " + sid + " cannot be placed");
    return nullptr;
  }
  eng::GameObject* copy = tm->InstantiateUnit(sid, island->gameObject());
  Unit* unit = copy ? copy->GetComponentInChildren<Unit>() : nullptr;
  Replace* rep = copy ? copy->GetComponentInChildren<Replace>() : nullptr;
  if (!unit || !rep) {
    eng::log::error("Tribute: the replacement " + sid + " is no unit");
    // The copy already hangs under the island, so a failed one must be destroyed or it would stay
    // there.
    if (copy) eng::Destroy(copy);
    return nullptr;
  }
  constexpr eng::Vec2 kFootprint{1, 1};
  // The replacement takes a single cell whatever size its template has; the same footprint is
  // passed to OccupyCells below.
  unit->setLengthXwidth(kFootprint);
  rep->fromShop = false;
  rep->positionInGrid = cell;
  rep->unitIsland = island;
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  copy->setLocalPosition({local.x, local.y, 0});
  OccupyCells(island, cell, kFootprint, unit);
  if (Island::GridNode* n = island->Node(int(cell.x), int(cell.y))) n->isWall = true;
  SortSpritesOnIsland(copy, island, cell, unit);
  // Comes last, when the unit has its cell, its island and its place in the drawing order.
  if (UserController* uc = UserController::instance()) uc->BuyUnit(unit->gameObject());
  return copy;
}

void TimerTribute::ClickToEventButton() {
  // The sid is copied so that the callback does not depend on this unit still existing.
  const std::string item = sid;
  EventMessageWindow::AnnounceOncePerUpdate(sid, endEventTime, [item] { Helper::ItemDoubleHelp(item); });
}

// ---- WalkenTribute ----

std::string WalkenTribute::GetTreasureByCurrentLevel() const {
  const json::value* devel = Devel();
  const json::value* treasures = devel ? eng::json::find(*devel, "treasure") : nullptr;
  // Level 0 has nothing built and gives an empty key. From there level N reads entry N-1, so level
  // 1 pays the first treasure in the list.
  if (!treasures || unitLevel < 1) return {};
  const json::value* entry = LevelEntry(treasures, unitLevel - 1);
  return entry && !entry->is_null() ? eng::json::asString(*entry) : std::string();
}

int WalkenTribute::CycleSeconds() const { return payout::EntryInt(cycleEntry(StorageEntry()), "t"); }
Cloud* WalkenTribute::WaitingBubble() const { return waitingBubbleOf(*this); }

void WalkenTribute::Start() {
  if (started_) return;
  started_ = true;
  startCommon(*this, loadToken_, syncToken_);
  // The storage entry overrides the value VisitFields loaded, and just an isWalk of exactly 1 lets
  // the unit walk.
  canWalk = payout::EntryInt(StorageEntry(), "isWalk") == 1;
  Replace* rep = replace();
  if (canWalk && rep) rep->isAnimal = true;
  // Asks Pays where Tribute asks FullyBuilt, since this kind can pay before its last level.
  if (FriendWorld() && Pays()) CreateFriendBonus();
  if (Walk* walk = GetComponent<Walk>()) {
    // The centre is set before the stroll starts, so the first walk is already measured from the
    // unit's own cell.
    if (rep) walk->walkCenter = rep->positionInGrid;
    if (canWalk) StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  }
  if (!Pays()) CreateNotification(type, "", false);
}

void WalkenTribute::StartWorkOnAllUnitsLoad() { resumeOnLoad(*this, loadToken_); }

void WalkenTribute::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

void WalkenTribute::Go(int upgrade_, int crafted_, const std::string& fId) {
  goCommon(*this, upgrade_, crafted_, fId, 0, siteHeight(*this));
}

eng::Routine WalkenTribute::Check() {
  return payout::CountDown<WalkenTribute>(this, [](const WalkenTribute& t) { return t.Pays(); });
}

void WalkenTribute::Construct() { ConstructionOver(this); }

// The treasure follows the level reached, where Tribute always rolls the one named in its first
// form.
void WalkenTribute::Product() { productCommon(*this, GetTreasureByCurrentLevel()); }

void WalkenTribute::Collect(bool isConstruct) {
  if (isConstruct) {
    // Levels below the last report nothing to the quests here, unlike in Tribute.
    if (unitLevel == maxLevel)
      if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "reward", sid, 0.5);
    if (!Pays())
      CreateNotification(type, "", false);
    else
      HideNotification();
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
  }
  restartCycle(*this);
}

void WalkenTribute::EndCycle() { payout::EndCycleNow(*this); }

void WalkenTribute::RefreshTime() {
  if (FriendWorld()) return;
  RefreshItem();
}

void WalkenTribute::RefreshItem() { refreshCommon(*this); }

void WalkenTribute::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  // Taps just its own bubble; the manager that collects from all tributes is not asked.
  if (Cloud* bubble = WaitingBubble()) {
    bubble->MouseUp();
    return;
  }
  Unit::Clicked();
}

Window* WalkenTribute::GetWindow() { return windowOf(*this); }

void WalkenTribute::OpenWindow() {
  if (!openWindowCommon(*this)) return;
  if (cantClick && productTime < 1) {
    openSpeedWindow(*this, "SpeedWindow", startTime, finishTime, helpFromQuest);
  } else if (!Pays()) {
    // Names Unit's version outright, so the call does not pass through the override below and its
    // log line.
    Unit::OpenConstructWindow();
    if (App* app = App::instance()) app->EnableDisableCamera(true);
    // Leaves helpFromQuest standing; the two speed-up cases have passed it on as the shine and
    // clear it at the end.
    return;
  } else {
    // Below the last level the window carries the upgrade button.
    openSpeedWindow(*this, "SpeedWindowAnimTree", startTime, finishTime, helpFromQuest);
  }
  helpFromQuest = false;
}

void WalkenTribute::OpenConstructWindow() {
  eng::log::error("OpenConstructWindow");
  Unit::OpenConstructWindow();
  if (App* app = App::instance()) app->EnableDisableCamera(true);
}

void WalkenTribute::OnHelp(const OnHelpParameter* param) {
  if (Cloud* bubble = WaitingBubble()) bubble->MouseUp();
  Unit::OnHelp(param);
  // Set ahead of Clicked so that a speed-up window opened by it gets the shine.
  helpFromQuest = true;
  Clicked();
}

void WalkenTribute::AfterPurchase() {
  // Starts no cycle here, unlike Tribute: a unit without levels to build gets its first one from
  // resumeOnLoad.
  if (!Pays()) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

IUnit* WalkenTribute::FindUnit(const std::vector<std::string>& sids, bool, const std::string&) { return findBuilt(sids); }

void WalkenTribute::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("canWalk", canWalk);
}

}  // namespace sky
