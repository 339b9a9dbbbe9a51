/*
 * Lets a lifted worker catch the resource under its foot and turns the catch into a timed job.
 * While the worker is up, castRays keeps hitResource in step with what lies below; letting go
 * passes the catch to WorkerController. StartWorkOn opens the work window, whose answer reaches
 * handleAction and starts the worker's timer, and the worker's own events then lead through
 * handleGO, handleProduct and handleCollect. hitResource is shared by all of these: first the
 * candidate, later the resource being worked. FurryCollector follows the same path but accepts
 * only its listed targets.
 */
#include "workers/furry_collect.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "farming/farm_rules.h"
#include "input/confirm_replace.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/window.h"
#include "ui/progress_bar.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/resource.h"
#include "units/resource_highlight.h"
#include "units/unit_pool.h"
#include "workers/furry_work_window.h"
#include "workers/walk.h"
#include "workers/worker_controller.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {

namespace {

ResourceHighlight* Highlighter() { return ResourceHighlight::Instance(); }

// A null resource or a sid that is not a number gives 0.
int ItemId(const Resource* r) {
  if (!r) return 0;
  return static_cast<int>(eng::json::parseInt64(r->sid).value_or(0));
}

}  // namespace

// ---- The caught resource ----

Resource* FurryCollect::HitResource::CatchedResource() const { return resource.get(); }

// Does nothing for the resource already caught. The field is set last because releaseResource
// reads the old catch from it and then empties it.
void FurryCollect::HitResource::catchResource(Resource* res) {
  if (res == resource.get()) return;
  if (ResourceHighlight* h = Highlighter()) h->HighlightSingle(true, res);
  releaseResource();
  resource = res;
}

void FurryCollect::HitResource::releaseResource() {
  Resource* r = resource.get();
  if (!r) {
    resource = {};
    return;
  }
  // A collector's targets are all lit while it is lifted, so a target falls back to its previous
  // highlight and anything else goes dark. For other workers the highlighter takes the single mark
  // off.
  const WorkerUnit* w = furryColl ? furryColl->worker.get() : nullptr;
  if (w && w->isCollector) {
    const auto* collector = dynamic_cast<const FurryCollector*>(furryColl);
    if (collector && collector->IsTarget(r->sid))
      r->HighlightPrevious();
    else
      r->Highlight(false);
  } else if (ResourceHighlight* h = Highlighter()) {
    h->HighlightSingle(false, r);
  }
  resource = {};
}

// ---- Creation ----

void FurryCollect::VisitFields(eng::FieldVisitor& v) {
  v.Field("FootPivot", FootPivot);
  v.Field("progBarPosition", progBarPosition);
  v.Field("Progress", Progress);
}

void FurryCollect::Awake() { Create(); }

void FurryCollect::Create() {
  // Both Awake and Start come here; the flag keeps the bar and the event subscriptions from being
  // made twice.
  if (created_) return;
  created_ = true;
  if (!Progress) {
    TemplatesManager* tm = TemplatesManager::instance();
    if (tm && !tm->progressBarSample.empty())
      if (eng::GameObject* bar = TemplatesManager::Create(tm->progressBarSample, gameObject())) {
        bar->setLocalPosition(progBarPosition);
        Progress = bar->GetComponent<ProgressBar>();
      }
  }
  ShowBar(false, 0);
  collider = GetComponent<eng::Collider>();
  replace = GetComponent<Replace>();
  worker = GetComponent<WorkerUnit>();
  if (WorkerUnit* w = worker.get()) {
    collectToken_ = w->CollectEvent.Add([this](Unit* u) { handleCollect(u); });
    productToken_ = w->ProductEvent.Add([this](Unit* u) { handleProduct(u); });
    goToken_ = w->WorkerGoEvent.Add([this](WorkerUnit* u) { handleGO(u); });
  }
  spriteRend = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* s = spriteRend.get()) {
    // Remembered for stopCast, which puts them back after the lift.
    tempLayer = s->sortingLayerName;
    tempOrder = s->order;
  }
  if (Replace* r = replace.get()) {
    catchToken_ = r->IsCatchChanged.Add([this](bool c) { catchChange(c); });
    r->ElevateShift = kElevateShift;
    r->showConfirmReplace = false;
  }
}

void FurryCollect::Start() {
  Create();
  // The worker restores its job in its own first frame; the bar waits for it.
  StartCoroutine(
      [](FurryCollect* self) -> eng::Routine {
        // The worker is passed as an argument, not captured: a capture would live in the lambda,
        // which is gone by the time the routine resumes.
        co_await eng::NextFrame();
        const WorkerUnit* w = self->worker.get();
        // A resource restored after its worker starts itself unheld: a job still on it holds it again.
        if (Resource* held = self->hitResource.CatchedResource(); held && w && (w->crafted > 0 || w->needCollect))
          held->Block(true);
        const int now = Unit::Now();
        // crafted is a finish time. With crafted 1000 and now 940, the bar fills from empty over
        // the remaining 60 seconds.
        if (w && w->crafted > now && !w->needCollect) {
          self->ShowBar(true, 0);
          self->StopCoroutine("updateProgress");
          self->StartCoroutine(self->updateProgress(static_cast<float>(w->crafted - now)), "updateProgress");
        }
      }(this),
      "firstFrame");
}

void FurryCollect::OnDestroy() {
  if (WorkerUnit* w = worker.get()) {
    w->CollectEvent.Remove(collectToken_);
    w->ProductEvent.Remove(productToken_);
    w->WorkerGoEvent.Remove(goToken_);
  }
  if (Replace* r = replace.get()) r->IsCatchChanged.Remove(catchToken_);
  // A worker destroyed while lifted would otherwise leave the tip on screen.
  if (isCatch)
    if (TopPanel* top = TopPanel::instance()) top->ShowChooseTip(false);
}

void FurryCollect::ShowBar(bool on, float progress) {
  ProgressBar* bar = Progress.get();
  if (!bar) return;
  bar->SwitchBar(on);
  bar->SetProgress(progress);
}

// ---- Lifting ----

void FurryCollect::catchChange(bool catched) {
  if (ResourceHighlight* h = Highlighter()) h->HighlightAll(catched, nullptr);
  if (catched)
    startCast();
  else
    stopCast();
  // Written last, because startCast and stopCast read the old value to tell a real change from a
  // repeated call.
  isCatch = catched;
}

void FurryCollect::startCast() {
  if (TopPanel* top = TopPanel::instance()) top->ShowChooseTip(true);
  if (isCatch) return;
  if (!ieCastRay) {
    // The worker's own collider is switched off so that the ray from its foot cannot hit the
    // worker itself.
    if (eng::Collider* c = collider.get()) c->SetEnabled(false);
    if (SpriteRenderer* s = spriteRend.get(); s && !Cloud::CheckCloud(s)) s->sortingLayerName = "ObjectsTop";
    ieCastRay = StartCoroutine(castRays(), "castRays");
  } else {
    StopAllCoroutines();
    ieCastRay = {};
  }
}

void FurryCollect::stopCast() {
  if (TopPanel* top = TopPanel::instance()) top->ShowChooseTip(false);
  // Dropping a worker that was not lifted only hides the tip.
  if (!isCatch) return;
  if (eng::Collider* c = collider.get()) c->SetEnabled(true);
  if (SpriteRenderer* s = spriteRend.get()) {
    if (!Cloud::CheckCloud(s)) s->sortingLayerName = tempLayer;
    s->order = tempOrder;
  }
  if (Replace* r = replace.get()) {
    r->DeniedConfirmReplace(false);
    Replace::SwitchOnInterface();
    r->canUp = false;
    r->isOverIsland = false;
  }
  if (Replace::confirmPanel) ConfirmReplace::MovetToDefaultPosition();
  // Polling ends before the catch is handed over, so the resource cannot change under the
  // controller.
  if (ieCastRay) {
    StopCoroutine(ieCastRay);
    ieCastRay = {};
  }
  if (Resource* caught = hitResource.CatchedResource()) WorkerController::Instance()->FurryOnResource(this, caught);
}

// Accepts null and answers false, so a hit on something that is no resource releases the current
// catch. Resources being handled or blocked by a job are refused.
bool FurryCollect::Catchable(Resource* r) {
  App* app = App::instance();
  return r && app && app->IsResourceOpen(r) && !r->IsHandling && !r->IsBlocked();
}

// Projects the foot onto the screen and casts from that point into the scene, so the catch is what
// the player sees under the foot. Without a FootPivot the object's own position serves.
bool FurryCollect::hitUnit(eng::RaycastHit& hit) const {
  eng::Camera* cam = eng::Camera::main();
  const eng::GameObject* foot = FootPivot ? FootPivot.get() : gameObject();
  if (!cam || !foot) return false;
  const eng::Vec3 screen = cam->WorldToScreenPoint(foot->position());
  const int layer = eng::LayerMask::NameToLayer("Unit");
  // An unknown layer name gives a negative index, which must not reach the shift below. A valid
  // index becomes a one-bit mask, so index 8 gives 256.
  if (layer < 0) return false;
  auto found = eng::Physics::Raycast(*cam, eng::Vec2{screen.x, screen.y}, eng::kInfinity, 1 << layer);
  if (!found) return false;
  hit = *found;
  return true;
}

Resource* FurryCollect::isHitResource(const eng::RaycastHit& hit) {
  eng::GameObject* go = hit.gameObject;
  if (!go) return nullptr;
  // The collider may sit on a child of the resource, hence the search up through the parents.
  if (Resource* r = go->GetComponent<Resource>()) return r;
  return go->GetComponentInParent<Resource>();
}

eng::Routine FurryCollect::castRays() {
  for (;;) {
    eng::RaycastHit hit;
    if (hitUnit(hit)) {
      Resource* r = isHitResource(hit);
      // Acts only on a change, so the highlight is not redone at every poll over the same
      // resource.
      if (r != hitResource.CatchedResource()) {
        if (Catchable(r))
          hitResource.catchResource(r);
        else
          hitResource.releaseResource();
      }
    } else {
      hitResource.releaseResource();
    }
    co_await eng::Wait(kCastPause);
  }
}

// ---- The job ----

void FurryCollect::StartWorkOn(Resource* r) {
  // A resource already being handled by someone is ignored.
  if (!r || r->IsHandling) return;
  OpenWindow(r, worker.get(), 0);
}

void FurryCollect::OpenWindow(Resource* r, WorkerUnit* who, int flag) {
  WindowManager* wm = WindowManager::instance();
  FurryWorkWindow* window = wm ? wm->furryWorkWindow() : nullptr;
  // Assigned, not added: the window answers to the worker that opened it last.
  if (window)
    window->ActionEvent = [this](FurryWorkWindow* sender, const FWActionEventArgs& e) { handleAction(sender, e); };
  if (ResourceHighlight* h = Highlighter()) h->TargetResource(r);
  // Set directly, since catchResource would also move the highlight. This happens even when there
  // is no window to open.
  hitResource.resource = r;
  if (!window) return;
  window->gameObject()->SetActive(true);
  window->InitializationWindow(ItemId(r), r->capacity, who, r, flag);
}

void FurryCollect::handleAction(FurryWorkWindow*, const FWActionEventArgs& e) {
  Resource* r = e.Resource;
  const int n = e.Count;
  if (!r) {
    eng::log::error("FurryCollect: Resource cannot be null");
    return;
  }
  // The job time of one unit; missing or unreadable data gives 0, and the job then ends at once.
  const int t = static_cast<int>(eng::json::parseInt64(farm::TextOf(farm::Storage(r->sid), "jobtime")).value_or(0));
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("techno", "auto", r->sid, 0.5);
  WorkerUnit* w = worker.get();
  if (!w) return;
  const Replace* at = r->replace();
  // Kept on the worker because handleCollect settles the resource with this count later.
  w->capacity = n;
  // With a job time of 30 and a count of 4, the finish lies 120 seconds ahead and the bar below
  // runs for the same 120.
  w->Go(at ? at->id : 0, Unit::Now() + t * n, r->sid);
  ShowBar(true, 0);
  // A bar routine still running would go on writing its own progress beside the new one.
  StopCoroutine("updateProgress");
  StartCoroutine(updateProgress(static_cast<float>(t * n)), "updateProgress");
}

void FurryCollect::handleGO(WorkerUnit*) {
  WorkerUnit* w = worker.get();
  if (!w) return;
  if (!w->isCollector)
    if (UserController* uc = UserController::instance()) uc->TakeWorker(w);
  Resource* r = hitResource.CatchedResource();
  if (r) {
    // Blocking makes Catchable refuse the resource, so no other worker can catch it during the
    // job.
    r->Block(true);
  } else {
    // Nothing is caught when a saved job resumes, so the resource is looked up by the placement id
    // in upgrade.
    UnitPool* pool = UnitPool::Instance();
    r = pool ? dynamic_cast<Resource*>(pool->GetUnit(w->upgrade)) : nullptr;
    if (!r) return;
    hitResource.resource = r;
    r->Block(true);
    // A job already waiting to be collected holds its resource but does not send the worker back
    // to it.
    if (w->needCollect) return;
  }
  const Replace* at = r->replace();
  if (!at) return;
  // The worker stands one cell right and one down: for a resource at (10, 7) that is (11, 6).
  w->StartWork({at->positionInGrid.x + 1, at->positionInGrid.y - 1}, at->unitIsland.get(), r);
}

eng::Routine FurryCollect::updateProgress(float dur) {
  const float edge = dur;
  while (dur >= 0) {
    // With 4 seconds in all and 3 left this gives 0.25. A job of no length shows a full bar
    // instead of dividing by zero.
    if (ProgressBar* bar = Progress.get()) bar->SetProgress(edge > 0 ? 1 - dur / edge : 1);
    dur -= eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
}

// The worker walks again as soon as the work is done, but the resource stays blocked until
// handleCollect.
void FurryCollect::handleProduct(Unit*) {
  StopCoroutine("updateProgress");
  ShowBar(false, 0);
  WorkerUnit* w = worker.get();
  if (!w) return;
  w->StopWorkStay();
  if (Walk* walk = w->GetComponent<Walk>()) walk->StartWalk();
}

void FurryCollect::handleCollect(Unit*) {
  WorkerUnit* w = worker.get();
  if (!w) return;
  WorkerController::Instance()->FurryFinished(this);
  // A worker at unitLevel 1 is used up by this job.
  if (w->unitLevel == 1) w->KillFurry();
  if (Resource* r = hitResource.CatchedResource()) {
    // Unblocked first, then settled with the count that handleAction stored.
    r->Block(false);
    r->CheckCapacity(w->capacity);
  } else {
    eng::log::error("FurryCollect: Catched Resource is null!");
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("techno", "auto", w->sid, 0.5);
}

// ---- Collectors ----

void FurryCollector::VisitFields(eng::FieldVisitor& v) {
  FurryCollect::VisitFields(v);
  v.Field("collectorSid", collectorSid);
}

void FurryCollector::Start() {
  // The base goes first because its Create finds the worker that ReadTargets copies into unit.
  FurryCollect::Start();
  ReadTargets();
}

void FurryCollector::ReadTargets() {
  unit = worker;
  // Emptied first so that a second reading does not double the list. Without a storage entry it
  // stays empty and IsTarget refuses everything.
  collectedResources.clear();
  const boost::json::value* entry = farm::Storage(collectorSid);
  const boost::json::value* targets = entry ? eng::json::find(*entry, "targets") : nullptr;
  if (const boost::json::array* list = targets ? targets->if_array() : nullptr)
    for (const boost::json::value& id : *list) collectedResources.push_back(eng::json::asString(id));
}

bool FurryCollector::IsTarget(const std::string& sid) const {
  return std::find(collectedResources.begin(), collectedResources.end(), sid) != collectedResources.end();
}

void FurryCollector::StartWorkOn(Resource* r) {
  if (!r || r->IsHandling) return;
  // Targets open the same window as for other workers but with flag 1; anything else brings up a
  // message and no job.
  if (IsTarget(r->sid)) {
    OpenWindow(r, unit ? unit.get() : worker.get(), 1);
    return;
  }
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* message = wm ? wm->simpleWindow() : nullptr;
  if (!message) return;
  message->gameObject()->SetActive(true);
  message->Initialization(window_services::Text("flash:1382952379744"),
                          window_services::Text("flash:1481275294813"), "", false, "");
}

void FurryCollector::catchChange(bool catched) {
  Replace* r = replace.get();
  // A collector still being placed from the shop looks for no resource: letting it go only resets
  // the placing, and isCatch stays untouched.
  if (r && r->fromShop) {
    if (!catched) {
      r->DeniedConfirmReplace(false);
      Replace::SwitchOnInterface();
    }
    return;
  }
  if (ResourceHighlight* h = ResourceHighlight::Instance()) {
    if (catched)
      h->HighlightAll(true, &collectedResources);
    else
      h->HighlightAll(false, nullptr);
  }
  if (catched)
    startCast();
  else
    stopCast();
  isCatch = catched;
}

}  // namespace sky
