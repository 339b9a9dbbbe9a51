/*
 * Runs a unit that is built once, from the first tap to its finished state. Start restores the
 * level and the end time and, outside a friend's world, hands the end time to Go, which starts the
 * Check countdown. Check ends in Construct, which marks the unit as waiting to be collected, and
 * Collect then sets the built level, switches walking on and may start Destroy. The flags
 * cantClick and needCollect steer what a tap does before the unit is built and hold back the
 * materials notice. That notice is worked out again after stock updates until the collect.
 */
#include "units/single.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <random>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "ui/cloud.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/single_window.h"
#include "units/spawn_manager.h"
#include "workers/walk.h"
#include "world/island.h"
#include "world/travel_window.h"

namespace sky {
namespace json = boost::json;
using window_services::Text;

namespace {
using items::kWorkersSid;

void cameraOff() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
}

SimpleWindow* shownMessageWindow() {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (w) w->gameObject()->SetActive(true);
  return w;
}
}  // namespace

void Single::SetLevelParameter(int level) {
  // The parameter is looked up first, so an animator without "Level" is left alone.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", level);
}

bool Single::WalksWhenBuilt() const {
  const json::value* entry = StorageEntry();
  return entry && eng::json::getString(*entry, "isWalk") == "1";
}

void Single::SwitchWalkOn() {
  Walk* walk = GetComponent<Walk>();
  if (!walk) return;
  walk->SetEnabled(true);
  if (!WalksWhenBuilt()) return;
  // The stroll is centred on the grid position held at this moment.
  if (Replace* rep = replace()) walk->walkCenter = rep->positionInGrid;
  // Start and Collect can both lead here, so the old loop is stopped first to keep a single one
  // running.
  StopCoroutine("StartWalk");
  StartCoroutine(StartWalk(), "StartWalk");
}

void Single::Start() {
  // A second call would add another formula slot and subscribe to the events again.
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  if (!animator) animator = GetComponent<eng::Animator>();
  Replace* rep = replace();
  // A unit just coming from the shop keeps its present level and starts no construction. In a
  // friend's world the stored level is taken over, but Go is skipped, so no countdown or save
  // starts from here.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    if (!FriendWorld()) Go(upgrade, 0, "0");
  }
  startAnimation();
  if (unitLevel == SINGLE_BUILDED) {
    if (Walk* walk = GetComponent<Walk>()) {
      // The walker is switched off first and comes back on only for kinds that stroll.
      walk->SetEnabled(false);
      if (WalksWhenBuilt()) SwitchWalkOn();
    }
  } else {
    stockToken_ = Stock::OnUpdate().Add([this] { CreateBuildingNotification(); });
  }
  ReadNameAndType();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  CreateBuildingNotification();
  AddToSpawner();
}

void Single::startAnimation() { SetLevelParameter(unitLevel); }

bool Single::CanDestroy2200() const {
  if (sid != "2200") return true;
  if (QuestManager::IsQuestOpen("1897")) return true;
  return needCollect;
}

void Single::ChooseLevel() {
  const json::value* devel = Devel();
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  UserController* uc = UserController::instance();
  const int level = uc ? uc->userLevel : 0;
  for (int i = 0;; ++i) {
    const json::value* entry = LevelEntry(req, i);
    if (!entry) break;
    const json::value* from = eng::json::find(*entry, "lfrom");
    const json::value* to = eng::json::find(*entry, "lto");
    // The loop does not stop at a match, so with ranges 1 to 5 and 5 to 9 a player at level 5 gets
    // index 1. When no range fits, unitLevel keeps its value.
    if (from && to && eng::json::asInt(*from) <= level && level <= eng::json::asInt(*to)) unitLevel = i;
  }
}

void Single::Clicked() {
  // Guests leave before the quest action, so visiting a friend does not report a click for the
  // player.
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "one_click", sid, 0.5);
  if (!CanDestroy2200()) return;
  WindowManager* wm = WindowManager::instance();
  if (unitLevel != SINGLE_BUILDED) {
    ChooseLevel();
    // A finished construction shows its message and goes no further; one still running ignores the
    // tap at the cantClick test below.
    if (needCollect) {
      cameraOff();
      if (SimpleWindow* w = shownMessageWindow()) {
        const char* message = sid == "2200"   ? "flash:1382952380334"
                              : sid == "2316" ? "flash:1490181976959"
                                              : "flash:1513154847849";
        w->InitializationForSingle(Text("flash:1382952380260"), Text(message), gameObject(), "top_fur");
      }
      return;
    }
    if (cantClick) return;
    cameraOff();
    if (auto* w = ShowUnitWindow<SingleWindow>("SingleWindow")) {
      if (const json::value* devel = Devel()) w->Initialization(*devel);
    }
    return;
  }
  if (sid == "2210") {
    UserController* uc = UserController::instance();
    // The way to the travel window opens from port level 1; below that the tap does nothing more.
    if (!uc || uc->portLevel < 1) return;
    TravelWindow* travel = wm ? wm->GetTyped<TravelWindow>("TravelWindow") : nullptr;
    if (!travel) return;
    travel->gameObject()->SetActive(true);
    for (TerritoryItem* t : travel->territories)
      if (t && t->sid == "2199") {
        t->Highlight(true);
        break;
      }
    return;
  }
  cameraOff();
  SimpleWindow* w = shownMessageWindow();
  if (!w) return;
  if (sid == "2316")
    w->Initialization("", Text("flash:1490183141143"), sid, false, "");
  else if (sid == "2536")
    w->Initialization("", Text("flash:1505145176066"), sid, false, "");
  else
    w->Initialization(Text("flash:1382952380260"), Text("flash:1513154847849"), "top_fur", false, "");
}

void Single::OnHelp(const OnHelpParameter* param) { HelpByTap(param); }

void Single::Go(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  // Slot 0 holds the current formula. The list may still be empty if Go runs before Start, hence
  // the push.
  if (formulaId.empty()) formulaId.push_back(fId); else formulaId[0] = fId;
  finishTime = upgrade;
  const int now = Now();
  if (upgrade - now > 0) cantClick = true;
  // A built unit has no level 99 in "req": its start stays as it was.
  const json::value* devel = Devel();
  if (const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel))
    if (const json::value* t = eng::json::find(*req, "t")) startTime = upgrade - eng::json::asInt(*t);
  // The upgrade value is the absolute end time in seconds. With now at 1000, upgrade at 1600 and a
  // level time of 900, startTime is 700 and constructTime 600. An end time already past gives a
  // negative value, and Check then finishes at once.
  constructTime = upgrade - now;
  // Zero stands for no construction, so no bubble is made.
  if (upgrade != 0) {
    CreateConstructBubble(this, spriteHeight() * 0.9f + notificationPositionOffset.y, startTime, finishTime);
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) {
      eng::GameObject* bubble = cc->gameObject();
      const eng::Vec3 p = bubble->localPosition();
      // Only the sideways offset is applied here; the height was already part of the bubble's
      // creation above.
      bubble->setLocalPosition({notificationPositionOffset.x, p.y, 0});
    }
  }
  // Two countdowns would both decrement constructTime and finish early, so the previous one is
  // stopped first.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine Single::Check() {
  // Both conditions are needed: an expired construction also has constructTime below 1, but its
  // nonzero upgrade lets it go on to Construct.
  if (constructTime < 1 && upgrade == 0) co_return;
  HideNotification();
  // The field itself is counted down, so a RefreshTime during the wait lengthens or shortens the
  // running countdown.
  while (constructTime >= 1) {
    co_await eng::Wait(1);
    --constructTime;
  }
  Construct();
}

void Single::Construct() {
  // Taps are let through again, but the level stays as it was until Collect makes the unit built.
  cantClick = false;
  needCollect = true;
  SaveUnit();
}

void Single::EndCycle() {
  Construct();
  EndConstructionNow(this, constructTime);
}

void Single::RefreshTime() {
  if (FriendWorld()) return;
  // Working from the absolute end time removes the drift that one-second waits build up.
  constructTime = upgrade - Now();
}

void Single::Collect(bool isConstruct) {
  if (isConstruct) {
    if (QuestManager* q = QuestManager::instance()) {
      q->CheckAction(type, "reward", sid, 0.5);
      q->CheckAction(type, "kostulrewardotgd", sid, 0.5);
    }
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
  }
  needCollect = false;
  if (formulaId.empty()) formulaId.push_back("0"); else formulaId[0] = "0";
  // With upgrade at zero, Go makes no bubble and Check returns without calling Construct again.
  upgrade = 0;
  crafted = 0;
  unitLevel = SINGLE_BUILDED;
  // A built unit needs no materials, so stock changes no longer concern it.
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  HideNotification();
  SetLevelParameter(SINGLE_BUILDED);
  SaveUnit();
  // Switched on even when it does not stroll: it then only plays its idle rests.
  if (Walk* walk = GetComponent<Walk>()) {
    walk->SetEnabled(true);
    if (WalksWhenBuilt()) SwitchWalkOn();
  }
  CheckDestroyOrNot();
}

void Single::CheckDestroyOrNot() {
  const json::value* entry = StorageEntry();
  const json::value* del = entry ? eng::json::find(*entry, "delete") : nullptr;
  // A missing "delete" or the text "0" keeps the unit; any other value removes it.
  if (del && eng::json::asString(*del) != "0") StartCoroutine(Destroy(), "Destroy");
}

eng::Routine Single::Destroy() {
  Replace* rep = replace();
  Replace::GenerateParticle(3, gameObject(), {}, 5, {});
  if (rep && rep->unitIsland) rep->unitIsland->CheckTreasureResource(rep->id);
  // The removal is recorded with the collect's save: a kill during the wait cannot leave a built
  // unit that was meant to go and never goes again.
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  co_await eng::Wait(2);
  // Fetched again because the component found before the two-second wait may be gone by now.
  rep = replace();
  if (rep) rep->FreeAfterDelete();
  eng::Destroy(rep ? rep->Root() : gameObject());
}

void Single::GetReward() {
  for (eng::GameObject* child : gameObject()->children())
    if (Cloud* c = child->GetComponent<Cloud>()) {
      c->MouseUp();
      return;
    }
}

void Single::CreateBuildingNotification() { Invoke("InvokeCreateIcon", 0.2, [this] { InvokeCreateIcon(); }); }

void Single::InvokeCreateIcon() {
  // The built level is 99, so a delayed call that arrives after the collect ends here.
  if (unitLevel > 98) return;
  if (needCollect || cantClick) {
    HideNotification();
    return;
  }
  const json::value* devel = Devel();
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  // The keys under "obj" are one above the level index: level 0 reads its materials from "1".
  const json::value* need = obj ? eng::json::find(*obj, std::to_string(unitLevel + 1)) : nullptr;
  const json::object* pairs = need ? need->if_object() : nullptr;
  if (!pairs) {
    // No materials for this level: the evaluation ends and no notice changes.
    eng::log::error("Single " + sid + ": no materials for level " + std::to_string(unitLevel));
    return;
  }
  bool enough = true;
  UserController* uc = UserController::instance();
  Stock* stock = Stock::instance();
  for (const auto& [item, count] : *pairs) {
    // Workers are counted by how many are free, other items by the stock. If 3 are needed and 2
    // are there, the first shortage settles the answer.
    const int have = item == kWorkersSid ? (uc ? static_cast<int>(uc->freeFurry.size()) : 0)
                                      : (stock ? stock->GetMaterialCount(eng::json::asInt(json::value(item))) : 0);
    if (have < eng::json::asInt(count)) {
      enough = false;
      break;
    }
  }
  // isEnoughMark remembers which notice was made last, so a new one appears only when the answer
  // changes. A unit that starts short gets its plain notice once through FrirstFrame, then
  // "enoughToBuild" when the goods suffice, and the plain one again if they are spent.
  if (isEnoughMark) {
    if (!enough) {
      CreateNotification(type, "", false);
      isEnoughMark = false;
    }
  } else if (enough) {
    CreateNotification("enoughToBuild", "", false);
    isEnoughMark = true;
  } else if (FrirstFrame) {
    CreateNotification(type, "", false);
    isEnoughMark = false;
    FrirstFrame = false;
  }
}

void Single::AfterPurchase() {
  Unit::AfterPurchase();
  SetLevelParameter(unitLevel);
}

eng::Routine Single::StartWalk() {
  static thread_local std::mt19937 gen{std::random_device{}()};
  for (;;) {
    // A fresh random pause of one to two seconds before each attempt keeps units from setting off
    // in step. The walker and placement are read after it, so the test uses their present state.
    co_await eng::Wait(std::uniform_real_distribution<double>(1.0, 2.0)(gen));
    Walk* walk = GetComponent<Walk>();
    Replace* rep = replace();
    if (walk && !walk->walkStoped && !walk->walk && !(rep && rep->fromShop)) walk->StartWalk();
  }
}

eng::Routine Single::CheckAnimation() {
  eng::Animator* a = animator.get();
  const auto& kids = gameObject()->children();
  if (a && !kids.empty() && !kids.front()->GetComponentInChildren<ConstructConfirm>(true))
    kids.front()->SetActive(unitLevel == SINGLE_BUILDED);
  co_return;
}

void Single::AddToSpawner() {
  // Prevents a double entry in the spawner's list. Without a manager the flag stays false, so a
  // later call can still register the unit.
  if (inSpawner_) return;
  if (SpawnManager* m = SpawnManager::instance()) {
    inSpawner_ = true;
    m->AddUnitToList(this);
  }
}

void Single::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
  inSpawner_ = false;
}

int Single::GetSid() { return eng::json::asInt(json::value(sid)); }

void Single::OnDestroy() {
  // The handlers capture this object, so they must be removed before it goes away.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  Stock::OnUpdate().Remove(stockToken_);
  if (inSpawner_) Remove();
  Unit::OnDestroy();
}

void Single::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("stage", stage);
}

}  // namespace sky
