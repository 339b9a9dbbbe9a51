/*
 * Runs a unit through timed levels: Go turns the finish time in `upgrade` into a countdown, Check
 * ticks it down once a second, and Construct passes the finished level to ConstructionOver.
 * `upgrade` also carries the state: 0 means that no level is under way, a time ahead of now a
 * running level, and a time already reached a level that is done. Collect(true) sets it back to 0
 * and pays the treasure. When unitLevel reaches maxLevel, CheckComplete starts the death routine,
 * whose dying_ flag then blocks the owner's taps, the windows and new marks.
 */
#include "minigames/qboss.h"

#include <boost/json.hpp>

#include <cmath>
#include <random>

#include "core/app.h"
#include "core/random.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "events/event_system_manager.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "production/speed_window.h"
#include "quests/daily_quest_sample.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/spawn_manager.h"
#include "workers/walk.h"

namespace sky {
namespace json = boost::json;

namespace {
// The mark's sparkle: a light blue haze behind the stars.
constexpr eng::Color kMarkParticles{0.f, 0.55f, 0.85f, 0.5f};

ConstructConfirm* bubbleOf(Unit* unit) { return unit->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
}  // namespace

void QBoss::Start() {
  // A repeated Start would subscribe to the time sync and join the spawn list a second time.
  if (started_) return;
  started_ = true;
  const json::value* storage = App::GetJsonData("storage");
  data = storage ? eng::json::find(*storage, sid) : nullptr;
  ReadNameAndType();
  capacity = initializationData.capacity;
  unitLevel = initializationData.level;
  upgrade = initializationData.upgrade;
  if (!animator) animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  const json::value* devel = Devel();
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  const json::object* levels = obj ? obj->if_object() : nullptr;
  // The number of entries in "obj" is the level that ends the boss: with 3 entries, levels 0, 1
  // and 2 can run and unitLevel 3 is the end. Without "obj" it is 0, so the first Go already leads
  // to the death routine.
  maxLevel = openProductLevel = levels ? static_cast<int>(levels->size())
                                       : (obj && obj->is_array() ? static_cast<int>(obj->as_array().size()) : 0);
  canWalk = false;
  const Replace* rep = replace();
  if (!(rep && rep->fromShop)) Go(upgrade, crafted, "");
  // The callback captures a bare `this`, so OnDestroy has to remove it by this token before the
  // object goes.
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  AddToSpawner();
  CreateQuestMark();
}

void QBoss::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  Unit::OnDestroy();
}

void QBoss::CheckComplete() {
  // Both Go and Collect come here; once DestroyUnit has set dying_, a further call starts no
  // second death.
  if (unitLevel >= maxLevel && !dying_) StartCoroutine(DestroyUnit(), "DestroyUnit");
}

void QBoss::Go(int upgrade_, int crafted_, const std::string&) {
  // Comes before any field is changed: a boss restored at its last level dies and starts no new
  // countdown.
  CheckComplete();
  if (unitLevel >= maxLevel) return;
  upgrade = upgrade_;
  crafted = crafted_;
  // An old countdown must stop first, or two routines would both lower constructTime and the level
  // would run at double speed.
  StopCoroutine("Check");
  if (MaterialSample* m = gameObject()->GetComponentInChildren<MaterialSample>(true)) eng::Destroy(m->gameObject());
  finishTime = upgrade;
  // With `upgrade` at 1000 and the clock at 940, 60 seconds are left. A finish time already past,
  // or the idle value 0, gives 0, and then no workers are taken.
  int left = upgrade - Now();
  if (left < 1) left = 0;
  const json::value* devel = Devel();
  if (left >= 1) {
    cantClick = true;
    // A friend's boss is shown as it stands: the visitor's own workers stay home.
    if (!FriendWorld()) TakeLevelWorkers(this, devel, unitLevel);
  }
  const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel);
  // The start is counted back from the finish: 1000 with a "t" of 300 gives 700. Without an entry
  // for the level both times are equal.
  startTime = finishTime - (req ? eng::json::getInt(*req, "t") : 0);
  constructTime = left;
  if (upgrade != 0) {
    // The last level's bubble may still be on its way out.
    if (ConstructConfirm* old = bubbleOf(this)) eng::DestroyImmediate(old->gameObject());
    CreateConstructBubble(this, spriteHeight() * 0.9f, startTime, finishTime);
    if (ConstructConfirm* cc = bubbleOf(this)) cc->gameObject()->setLocalEulerAngles({0, 0, 0});
  }
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

eng::Routine QBoss::Check() {
  // An idle boss has nothing to count. If the time ran out before Go was called, constructTime is
  // 0, the loop is skipped and Construct follows without a wait. RefreshTime may rewrite
  // constructTime between two ticks, and the loop simply goes on from the new value.
  if (upgrade == 0) co_return;
  HideNotification();
  while (constructTime >= 1) {
    co_await eng::Wait(1);
    --constructTime;
  }
  Construct();
}

void QBoss::Construct() { ConstructionOver(this); }

void QBoss::EndCycle() {
  // Only a level still counting can be cut short; for one whose time is up Check makes the call to
  // Construct itself.
  if (constructTime <= 0) return;
  Construct();
  StopCoroutine("Check");
  constructTime = 0;
  // Set to the present and not to 0, since 0 would read as idle and make OpenWindow offer the
  // construction window before the reward is collected.
  upgrade = Now();
  if (ConstructConfirm* cc = bubbleOf(this)) cc->CompleteProduct();
  SaveUnit();
}

void QBoss::RefreshTime() {
  if (FriendWorld()) return;
  // May turn negative after a clock correction; Check ends its loop for any value below 1.
  constructTime = upgrade - Now();
}

void QBoss::Collect(bool isConstruct) {
  if (isConstruct) {
    if (QuestManager* q = QuestManager::instance()) {
      q->CheckAction(type, "reward", sid, 0.5);
      if (unitLevel == maxLevel) q->CheckAction(type, "upgrade", sid, 0.5);
    }
    // Back to idle, so the next OpenWindow offers the construction window again.
    upgrade = 0;
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
    CollectTreasure();
  }
  needCollect = false;
  SaveUnit();
  if (!isConstruct)
    if (EventSystemManager* e = EventSystemManager::instance()) e->CheckAction(this, 0, "");
  CheckComplete();
  if (!material) CreateQuestMark();
}

void QBoss::CollectTreasure() {
  const json::value* entry = StorageEntry();
  // The id may carry quote marks of its own, so they are stripped from both ends: "abc" with its
  // quotes becomes plain abc. An id with nothing left pays nothing.
  std::string id = entry ? eng::json::getString(*entry, "treasure") : std::string();
  while (!id.empty() && id.front() == '"') id.erase(id.begin());
  while (!id.empty() && id.back() == '"') id.pop_back();
  if (id.empty()) return;
  Treasures* t = Treasures::instance();
  const std::optional<std::map<int, int>> drop = t ? t->Generate(id, false) : std::nullopt;
  if (!drop || drop->empty()) return;
  // The stock is credited directly; InstantiateBonus gets the same drop and the boss's position
  // afterwards.
  if (Stock* stock = Stock::instance()) stock->AddAll(*drop);
  t->InstantiateBonus(*drop, gameObject()->position(), true);
}

eng::Routine QBoss::DestroyUnit() {
  // Set before the wait, so that taps during the 2.4 seconds of dying are ignored. The spawn list
  // entry goes before the object does, and where a Replace exists its whole root is destroyed, not
  // just the boss.
  dying_ = true;
  DeleteQuestMark();
  if (eng::Animator* a = animator.get()) a->SetTrigger("Die");
  if (eng::Collider* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
  co_await eng::Wait(kDieSeconds);
  Remove();
  Replace* rep = replace();
  if (rep) rep->FreeAfterDelete();
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  eng::Destroy(rep ? rep->Root() : gameObject());
}

eng::Routine QBoss::StartWalk() {
  for (;;) {
    co_await eng::Wait(std::uniform_real_distribution<double>(10, 15)(Rng()));
    Walk* w = GetComponent<Walk>();
    const Replace* r = replace();
    if (w && !w->walkStoped && !w->walk && !(r && r->fromShop)) w->StartWalk();
  }
}

bool QBoss::TapReadyBubble() {
  if (!needCollect) return false;
  ConstructConfirm* cc = bubbleOf(this);
  if (!cc) return false;
  // The mark goes before the bubble gets the tap, which leaves `material` empty, the condition
  // under which Collect makes a new mark.
  DeleteQuestMark();
  cc->MouseUp();
  return true;
}

void QBoss::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (dying_) return;
  if (!needCollect) {
    Unit::Clicked();
    return;
  }
  TapReadyBubble();
}

void QBoss::OpenWindow() {
  // With `upgrade` at 0 the construction window opens. At 1000 with the clock at 940 the speed
  // window opens, and from 1000 on none does, as the finished level is collected by its bubble.
  // GetWindow follows the same three cases.
  if (unitLevel >= maxLevel || dying_) return;
  App* app = App::instance();
  if (upgrade == 0) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (upgrade - Now() <= 0) return;
  if (app) app->EnableDisableCamera(true, false, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  // The window shows and prices the running level, so it gets its start and finish.
  if (auto* speed = ShowUnitWindow<SpeedWindowSimple>("SpeedWindow")) speed->Initialization(startTime, finishTime, false);
}

Window* QBoss::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || unitLevel >= maxLevel) return nullptr;
  if (upgrade == 0) return wm->GetWindow("ConstructWindow");
  return upgrade - Now() > 0 ? wm->speedWindow() : nullptr;
}

void QBoss::OnHelp(const OnHelpParameter* param) {
  TapReadyBubble();
  Unit::OnHelp(param);
  Clicked();
}

void QBoss::CreateQuestMark() {
  if (dying_) return;
  eng::GameObject* mark = DailyQuestSample::CreateOver(this);
  if (!mark) return;
  material = eng::Handle<eng::GameObject>(mark);
  mark->setLocalPosition(Cloud::getTopOfSprite(gameObject(), mark, Cloud::CloudPos::BOTTOMCENTER));
  if (DailyQuestSample* q = mark->GetComponentInChildren<DailyQuestSample>(true)) q->SetSprite(kMarkSprite);
  if (!mark->children().empty())
    if (auto* fx = mark->children().front()->GetComponent<eng::ParticleEmitter>()) fx->startColor = kMarkParticles;
}

void QBoss::DeleteQuestMark() {
  if (eng::GameObject* m = material.get()) eng::DestroyImmediate(m);
  // Collect tests this handle to decide whether a new mark is needed.
  material = {};
}

void QBoss::AddToSpawner() {
  if (SpawnManager* m = SpawnManager::instance()) m->AddUnitToList(this);
}

void QBoss::Remove() {
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

// A sid that is not a number gives 0.
int QBoss::GetSid() { return static_cast<int>(eng::json::parseInt64(sid).value_or(0)); }

}  // namespace sky
