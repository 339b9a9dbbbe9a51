/*
 * Runs a worker from its arrival through its jobs to its removal. Go stores the finish time and
 * starts the Check countdown, Check calls Product at zero, and a tap then passes through Clicked
 * to Collect, which pays the goods out and clears the job. The first entry of formulaId names the
 * running job, and an empty string or "0" there means none. StartWork and StopWork form a separate
 * pair for construction work: the first saves cell, sorting layer and order, the second uses them
 * to bring the worker back.
 */
#include "workers/worker_unit.h"

#include <algorithm>
#include <cmath>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "farming/farm_rules.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "tutorial/tutorial_manager.h"
#include "ui/sprite_renderer.h"
#include "workers/walk.h"
#include "workers/work_cloud.h"
#include "world/island.h"

namespace sky {

// StartWork and StopWork leave the sorting of a sprite with one of these tags alone. Null gives
// false.
bool WorkerUnit::IsBubbleSprite(const eng::GameObject* go) {
  return go && (go->CompareTag("Cloud") || go->CompareTag("AnimalCloud"));
}

void WorkerUnit::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("isCollector", isCollector);
  v.Field("isTempCollector", isTempCollector);
}

void WorkerUnit::Start() {
  // The figure the tutorial shows the worker's arrival with ends its appearance by telling it.
  if (gameObject()->childCount() > 0)
    if (auto* fake = gameObject()->child(0)->GetComponent<eng::Animator>())
      fake->OnStateEnd("Appear", [this] { TutorialClick(); });
  UserController* uc = UserController::instance();
  // Its creation as one of the player's workers: the template's fields are read by now.
  if (!isCollector && !counted_ && uc) {
    // KillFurry lowers furryNumber only when this flag is set, so a collector, which is never
    // counted, does not reduce it.
    counted_ = true;
    ++uc->furryNumber;
    uc->FreeWorker(this);
    RefreshTopPanel();
  }
  animator = GetComponent<eng::Animator>();
  StopCoroutine("StartWalk");
  StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  // Keeps formulaId[0] readable for a worker that has no saved data to load.
  formulaId.push_back("");
  Replace* r = replace();
  // A worker not fresh from the shop takes its state from the saved record. A bought one keeps
  // what its maker set, such as level 0 from MakeBeside.
  if (r && !r->fromShop) {
    const UnitData& saved = initializationData;
    crafted = saved.crafted;
    formulaId = saved.formulaId.value_or(std::vector<std::string>{});
    capacity = saved.capacity;
    unitLevel = saved.level;
    upgrade = saved.upgrade;
    if (formulaId.empty()) formulaId.push_back("");
    // Resumes the saved job. Go returns at once for "" or "0", and a finish time already past
    // gives a productTime below 1, so Check produces without waiting.
    if (!FriendWorld()) Go(upgrade, crafted, formulaId[0]);
  }
  if (!isCollector && r) r->fromShop = false;
  if (Walk* walk = GetComponent<Walk>(); walk && r) walk->walkCenter = r->positionInGrid;
  // Removing the previous token first leaves one subscription even if Start runs again.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void WorkerUnit::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

// At most nine digits are accepted, so the value fits an int. "600" gives 600, while "", "-5" and
// "1.5" fail the digit test and "0" fails the lower bound. Go divides by the result, so it must
// never be zero.
std::optional<std::int64_t> WorkerUnit::JobTime(const std::string& fId, const char* what) {
  const std::string text = farm::TextOf(farm::Storage(fId), "jobtime");
  const bool whole = !text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  const std::optional<std::int64_t> jobtime = whole ? eng::json::parseInt64(text) : std::nullopt;
  if (jobtime && *jobtime >= 1) return jobtime;
  eng::log::error(std::string(what) + ": the \"jobtime\" of " + eng::log::cut(fId) + " is not a whole number above 0: \"" +
                  eng::log::cut(text) + "\"; no job");
  return std::nullopt;
}

// crafted_ is the moment the job ends, on the same clock as Now(), not a duration. A refused
// formula returns before any field changes, so the worker's earlier state stays.
void WorkerUnit::Go(int upgrade_, int crafted_, const std::string& fId) {
  if (fId.empty() || fId == "0") return;
  // The takes are counted from it: a broken entry starts no job rather than dividing by it.
  const std::optional<std::int64_t> jobtime = JobTime(fId, "WorkerUnit");
  if (!jobtime) return;
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back(fId);
  formulaId[0] = fId;
  const int now = Now();
  // Zero means the takes are not counted yet: an end 3600 s away with a jobtime of 600 gives 6. A
  // resumed job keeps its saved number, because counting again with 1200 s left would give only 2.
  if (capacity == 0) capacity = static_cast<int>((std::int64_t(crafted) - now) / *jobtime);
  productTime = crafted - now;
  // Stopping by name first keeps a single countdown; two would lower productTime twice a second.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
  WorkerGoEvent.Invoke(this);
  needRemove = false;
}

// Counts productTime down once a second. RefreshTime may overwrite it between ticks, and the loop
// simply goes on from the new value.
eng::Routine WorkerUnit::Check() {
  if (formulaId.empty() || formulaId[0] == "0") co_return;
  for (;;) {
    if (productTime < 1) {
      Product(0, 0);
      co_return;
    }
    co_await eng::Wait(1);
    --productTime;
  }
}

// Recomputes the remaining seconds from the fixed finish time, so drift in the one-second waits is
// corrected at each server time sync.
void WorkerUnit::RefreshTime() {
  if (!FriendWorld()) productTime = crafted - Now();
}

void WorkerUnit::Product(int productSid, int count) {
  if (WorkCloud* old = childMaterial.get()) eng::Destroy(old->gameObject());
  childMaterial = {};
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* go = tm && !tm->workCloud.empty() ? TemplatesManager::Create(tm->workCloud, gameObject()) : nullptr;
  if (go) {
    WorkCloud* cloud = go->GetComponentInChildren<WorkCloud>(true);
    if (!cloud) cloud = go->AddComponent<WorkCloud>();
    childMaterial = cloud;
    cloud->Create(this, formulaId.empty() ? std::string() : formulaId[0]);
    go->setLocalPosition({0, spriteHeight() * 0.9f, 0});
    go->setLocalEulerAngles({0, 0, 0});
  }
  // Set even when no bubble could be built, so a tap still collects the goods.
  needCollect = true;
  if (go) SortBubble(go);
  Unit::Product(productSid, count);
}

Unit* WorkerUnit::MakeBeside(Island* island, eng::Vec2 anchor, eng::Vec2 footprint, int i) {
  TemplatesManager* tm = TemplatesManager::instance();
  if (!island || !tm || !tm->GetUnit(SID)) {
    eng::log::error("WorkerUnit: no worker template or island; the worker is not made");
    return nullptr;
  }
  eng::GameObject* copy = tm->InstantiateUnit(SID);
  Unit* worker = copy ? copy->GetComponentInChildren<Unit>() : nullptr;
  Replace* wrep = copy ? copy->GetComponentInChildren<Replace>() : nullptr;
  if (!worker || !wrep) {
    eng::log::error("WorkerUnit: the worker template is no unit");
    if (copy) eng::Destroy(copy);
    return nullptr;
  }
  // With anchor (10, 5) and footprint (3, 2), worker 0 stands on (13, 7) and worker 1 on (12, 7),
  // side by side along x.
  const eng::Vec2 cell{anchor.x + footprint.x - float(i), anchor.y + footprint.y};
  worker->unitLevel = 0;
  worker->setLengthXwidth({1, 1});
  wrep->fromShop = true;
  wrep->positionInGrid = cell;
  wrep->unitIsland = island;
  copy->SetParent(island->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  copy->setLocalPosition({local.x, local.y, 0});
  std::vector<SpriteRenderer*> sprites = copy->GetComponentsInChildren<SpriteRenderer>(true);
  if (!sprites.empty()) {
    // Read before the loop changes it. The sprites move as a group: orders 4, 6, 5 at depth 100
    // become 100, 102, 101, which keeps their layering.
    const int first = sprites.front()->order;
    const int depth = Replace::CalculateUnitDepth(cell, {1, 1});
    for (SpriteRenderer* s : sprites) {
      s->order = s->order + depth - first;
      s->sortingLayerName = island->objectsSortLevel;
    }
  }
  return worker;
}

// Three takes of a resource whose outs are 2 of one item give 6 of it. The treasure is rolled anew
// for each take, and zero or negative takes give an empty map.
std::map<int, int> WorkerUnit::JobResult(const std::string& fId, int takes) {
  std::map<int, int> total;
  const boost::json::value* entry = farm::Storage(fId);
  const std::map<int, int> outs = farm::ToMap(farm::PairsOf(entry, "outs"));
  const std::string treasure = farm::TextOf(entry, "treasure");
  Treasures* treasures = Treasures::instance();
  for (int take = 0; take < takes; ++take) {
    for (const auto& [item, count] : outs) total[item] += count;
    if (treasures && !treasure.empty())
      for (const auto& [item, count] : treasures->Generate(treasure, false).value_or(std::map<int, int>{}))
        total[item] += count;
  }
  return total;
}

void WorkerUnit::Collect(bool isConstruct) {
  Unit::Collect(isConstruct);
  const std::string fId = formulaId.empty() ? std::string() : formulaId[0];
  // Must come before the resets below, which clear the formula and the take count it is computed
  // from.
  const std::map<int, int> total = JobResult(fId, capacity);
  if (WorkCloud* cloud = childMaterial.get()) cloud->Take(total);
  childMaterial = {};
  if (Stock* stock = Stock::instance()) stock->AddAll(total);
  if (formulaId.empty()) formulaId.push_back("0");
  formulaId[0] = "0";
  needCollect = false;
  crafted = 0;
  capacity = 0;
  if (!needRemove) SaveUnit();
}

void WorkerUnit::Clicked() {
  if (!FriendWorld() && needCollect) Collect(false);
}

void WorkerUnit::OnHelp(const OnHelpParameter*) {
  FrameForHelp(gameObject());
  MarkWithArrowSecOffset(-0.8f, 2);
}

// A collector's unitLevel holds its uses, so a "time" of 5 gives level 5. An empty or "0" entry is
// skipped silently; a value outside 1 to 999999 is logged and leaves the level as it was.
void WorkerUnit::AfterPurchase() {
  if (!isCollector) return;
  const std::string time = farm::TextOf(StorageEntry(), "time");
  if (time.empty() || time == "0") return;
  if (const std::optional<std::int64_t> uses = eng::json::parseInt64(time); uses && *uses > 0 && *uses < 1000000)
    unitLevel = static_cast<int>(*uses);
  else
    eng::log::error("WorkerUnit: the \"time\" of " + eng::log::cut(sid) + " is not a number of uses");
}

void WorkerUnit::SetWork(bool on) {
  // The handle is empty until Start has run, hence the lookup. Animators without a "Work"
  // parameter are left alone.
  if (eng::Animator* a = animator ? animator.get() : GetComponent<eng::Animator>(); a && a->HasParameter("Work"))
    a->SetBool("Work", on);
}

void WorkerUnit::StartWork(eng::Vec2 goToPosition, Island* goToIsland, Unit* /*workObject*/) {
  workPosition = goToPosition;
  workIsland = goToIsland;
  Walk* walk = GetComponent<Walk>();
  if (walk && gameObject()->localScale().x == -1) walk->Flip();
  if (SpriteRenderer* s = sprite()) {
    // Saved before the layer changes below, for StopWork to restore.
    tempLayer = s->sortingLayerName;
    tempSortOrder = s->order;
    if (!IsBubbleSprite(s->gameObject()) && goToIsland) s->sortingLayerName = goToIsland->objectsSortLevel;
  }
  if (Replace* r = replace()) {
    // Read before SetToPosition moves the worker, since StopWork sends it back to this cell.
    oldGridPosition = r->positionInGrid;
    r->isStatic = true;
    if (walk) walk->clearNode();
    r->SetToPosition(goToPosition, goToIsland);
  }
  if (walk) walk->StopWalk();
  SetWork(true);
}

void WorkerUnit::StartWork() {
  Replace* r = replace();
  StartWork(r ? r->positionInGrid : eng::Vec2{}, r ? r->unitIsland.get() : nullptr, nullptr);
}

void WorkerUnit::StopWork() {
  Walk* walk = GetComponent<Walk>();
  Replace* r = replace();
  if (walk) walk->walkStoped = false;
  if (r) r->isStatic = false;
  // On its own island the worker walks home. From another one it is put back directly, except at
  // level 1, where KillFurry below removes it from where it stands.
  if (r && r->unitIsland && r->unitIsland.get() == r->oldIsland.get()) {
    if (walk) walk->WalkTo(oldGridPosition);
  } else if (r && unitLevel != 1) {
    r->SetToPosition(oldGridPosition, r->oldIsland.get());
    if (walk) walk->SetObjectToGrid(oldGridPosition, false);
    if (SpriteRenderer* s = sprite(); s && !IsBubbleSprite(s->gameObject())) {
      s->sortingLayerName = tempLayer;
      s->order = tempSortOrder;
    }
  }
  SetWork(false);
  if (unitLevel == 1) KillFurry();
}

// Unlike StopWork it neither moves the worker nor restores its sorting, and a level 1 worker is
// not removed.
void WorkerUnit::StopWorkStay() {
  if (Walk* walk = GetComponent<Walk>()) walk->walkStoped = false;
  if (Replace* r = replace()) r->isStatic = false;
  SetWork(false);
}

void WorkerUnit::KillFurry() {
  if (Walk* walk = GetComponent<Walk>()) walk->StopWalk();
  Replace::GenerateParticle(7, gameObject(), {0, 0.4f, 0}, 5, {0, 0, 0});
  // The object lives on for 0.8 s while the particles play; without its collider it takes no taps
  // in that time.
  if (eng::Collider* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
  Replace* r = replace();
  eng::Destroy(r ? r->Root() : gameObject(), 0.8);
  needRemove = true;
  if (UserController* uc = UserController::instance()) {
    uc->DestroyUnit(gameObject());
    // No construction or job is handed a worker that is gone, and the count stays true.
    if (!uc->IsFuryBusy(this)) uc->TakeWorker(this);
    if (counted_) uc->furryNumber = std::max(0, uc->furryNumber - 1);
    // Cleared so that a second call cannot lower the count again.
    counted_ = false;
  }
  RefreshTopPanel();
}

void WorkerUnit::TutorialClick() {
  if (TutorialManager* tutorial = TutorialManager::instance()) tutorial->CheckAction();
}

}  // namespace sky
