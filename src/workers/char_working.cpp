/*
 * Turns each accepted resource into a ResourceWorkAction and runs these jobs one after another.
 * Queue counts the kick in resourceCapacity and starts the job at once when the character is idle;
 * Work puts the character beside the resource and starts the working coroutine, which collects,
 * releases the job and calls workFinished for the next one. Initialize has to run before this,
 * since it caches the components and the home position that Work and Release use.
 * StopAllWorkActions breaks the chain from outside.
 */
#include "workers/char_working.h"

#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/time.h"
#include "input/change_spawn_pos_args.h"
#include "input/replace.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/resource.h"
#include "units/resource_hand.h"
#include "workers/walk.h"

namespace sky {

namespace {

Replace* ReplaceOf(const Resource* r) { return r ? r->replace() : nullptr; }

}  // namespace

// ---- The job ----

CharWorking::ResourceWorkAction::ResourceWorkAction(Resource* r, CharWorking* c) : resource(r), character(c) {}

// Answers 1 when the resource or the character is gone and 2 when the resource cannot be
// collected. workFinished drops just this job on 1, but empties the whole queue on 2.
int CharWorking::ResourceWorkAction::Work() {
  Resource* r = resource.get();
  CharWorking* c = character.get();
  if (!r || !c) return 1;
  if (!r->CanCollect()) return 2;
  r->IsHandling = true;
  Replace* at = ReplaceOf(r);
  if (!at) return 0;
  Island* island = at->unitIsland.get();
  // The working cell is one right and one down in grid terms: a resource at (5, 5) is worked from
  // (6, 4), on the resource's own island.
  if (Replace* own = c->replace.get()) own->SetToPosition({at->positionInGrid.x + 1, at->positionInGrid.y - 1}, island);
  SpriteRenderer* look = c->spriteRend_.get();
  if (look) {
    // Away from home the character takes the resource's sorting layer; Release puts tempLayerName
    // back.
    if (c->nativeIsland.get() != island)
      if (const SpriteRenderer* theirs = r->sprite()) look->sortingLayerName = theirs->sortingLayerName;
    look->order += 2;
  }
  Walk* walk = c->charWalk_.get();
  // A negative x scale is the mirrored pose, so it is turned back before the swing.
  if (c->gameObject()->localScale().x < 0 && walk) walk->Flip();
  if (walk) walk->StopWalk();
  // The coroutine keeps a raw pointer to this job. It stays valid because current_ owns the job
  // until workFinished puts another in its place.
  c->workCor = c->StartCoroutine(c->working(resource, this), "working");
  return 0;
}

// Frees the resource even when the character no longer exists. The way home is taken only from
// another island, and the draw order is written after the move so that the saved value is the one
// that stands.
void CharWorking::ResourceWorkAction::Release() {
  if (Resource* r = resource.get()) r->IsHandling = false;
  CharWorking* c = character.get();
  if (!c) return;
  Replace* own = c->replace.get();
  if (!own || own->unitIsland.get() == c->nativeIsland.get()) return;
  SpriteRenderer* look = c->spriteRend_.get();
  if (look) look->sortingLayerName = c->tempLayerName;
  own->SetToPosition(c->tempPosition, c->nativeIsland.get());
  if (look) look->order = c->tempSortOrder;
}

// ---- The character ----

std::string CharWorking::AnimationFor(int instrument) {
  switch (instrument) {
    case static_cast<int>(Resource::CollectInstrument::Pick): return "Mining";
    case static_cast<int>(Resource::CollectInstrument::Axe): return "Timber";
    case static_cast<int>(Resource::CollectInstrument::Sickle): return "Cut";
    case static_cast<int>(Resource::CollectInstrument::Gather): return "Gather";
    default: return "";
  }
}

std::string CharWorking::getAnimationName(const Resource* res) const {
  return res ? AnimationFor(static_cast<int>(res->collectInstrument)) : "";
}

void CharWorking::VisitFields(eng::FieldVisitor& v) {
  v.Field("replace", replace);
  v.Field("progBar", progBar);
  v.Field("progBarPosition", progBarPosition);
  v.Field("WorkingAnimations", WorkingAnimations);
}

// An assigned bar is kept, so repeated calls of Initialize do not stack up bars.
void CharWorking::AddProgressBar() {
  if (progBar) return;
  TemplatesManager* tm = TemplatesManager::instance();
  if (!tm || tm->progressBarSample.empty()) return;
  eng::GameObject* bar = TemplatesManager::Create(tm->progressBarSample, gameObject());
  if (!bar) return;
  bar->setLocalPosition(progBarPosition);
  progBar = bar->GetComponent<ProgressBar>();
  ShowBar(false);
}

void CharWorking::ShowBar(bool on) {
  if (ProgressBar* bar = progBar.get()) bar->SwitchBar(on);
}

void CharWorking::Initialize() {
  AddProgressBar();
  spriteRend_ = GetComponent<SpriteRenderer>();
  unit_ = GetComponent<Unit>();
  animator_ = GetComponent<eng::Animator>();
  charWalk_ = GetComponent<Walk>();
  if (!replace) replace = GetComponent<Replace>();
  Replace* own = replace.get();
  if (own) id_ = own->id;
  if (own) nativeIsland = own->unitIsland;
  if (SpriteRenderer* look = spriteRend_.get()) {
    tempLayerName = look->sortingLayerName;
    tempSortOrder = look->order;
  }
  if (own) tempPosition = own->positionInGrid;
  // Initialize runs at every load of the assignment table: the follow is subscribed once.
  if (own && subscribed_.get() != own) {
    // A token belongs to the event that gave it, so the old Replace is left before spawnToken_ is
    // overwritten.
    if (Replace* old = subscribed_.get()) old->SpawnChangeEvent.Remove(spawnToken_);
    subscribed_ = own;
    spawnToken_ = own->SpawnChangeEvent.Add([this](Replace*, const ChangeSpawnPosArgs& e) { Replace_SpawnChangeEvent(e); });
  }
}

// When the home spot changes, the saved home changes too; otherwise Release would send the
// character back to the old cell.
void CharWorking::Replace_SpawnChangeEvent(const ChangeSpawnPosArgs& e) {
  nativeIsland = e.island;
  tempPosition = e.positionInGridSpawn;
}

void CharWorking::SetIsWorking(bool working) {
  isWorking_ = working;
  if (!WorkingEvent.Empty()) WorkingEvent.Invoke(this, WorkingEventArgs{working});
}

bool CharWorking::IsResAppropriate(const Resource* resource) const {
  const Unit* u = unit_ ? unit_.get() : GetComponent<Unit>();
  return resource && u && resource->CollectCharSid == u->sid;
}

void CharWorking::HandleResource(Resource* resource) {
  if (IsResAppropriate(resource)) Queue(resource);
}

void CharWorking::HandleResourceAnyway(Resource* resource) {
  if (resource) Queue(resource);
}

// Books one kick and shows it on the badge. With capacity 5 the first call stores 4 and shows 1 of
// 5, the second stores 3 and shows 2 of 5. If the capacity has since fallen below the stored
// count, the count is first cut to it; it never drops below 0.
void CharWorking::Queue(Resource* r) {
  if (!r->CanCollect()) return;
  Replace* at = ReplaceOf(r);
  const int k = at ? at->id : 0;
  auto entry = resourceCapacity.find(k);
  if (entry == resourceCapacity.end()) {
    entry = resourceCapacity.emplace(k, r->capacity - 1).first;
  } else {
    if (r->capacity < entry->second) entry->second = r->capacity;
    if (entry->second > 0) --entry->second;
  }
  r->CreateHand(r->capacity - entry->second, r->capacity);
  auto job = std::make_unique<ResourceWorkAction>(r, this);
  if (IsWorking()) {
    workQueue_.push_back(std::move(job));
    return;
  }
  // An idle character starts at once; what the job answers is not looked at.
  current_ = std::move(job);
  current_->Work();
}

eng::Routine CharWorking::working(eng::Handle<Resource> res, ResourceWorkAction* job) {
  currentAnimation = getAnimationName(res.get());
  // Held static from the start of the swing until the job is released.
  if (Replace* own = replace.get()) own->isStatic = true;
  SetIsWorking(true);
  ShowBar(true);
  if (eng::Animator* a = animator_.get(); a && !currentAnimation.empty()) a->SetBool(currentAnimation, true);
  float elapsed = 0;
  while (elapsed < kKickSeconds) {
    if (ProgressBar* bar = progBar.get()) bar->SetProgress(elapsed / kKickSeconds);
    elapsed += eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
  // A resource gone during the kick (another road removed it) is not kicked: the job ends as one
  // whose resource no longer exists, and the next one is taken.
  Resource* r = res.get();
  // When the next job is for the same resource the tool keeps swinging, so a run of kicks does not
  // restart the animation each time.
  bool keepAnimation = false;
  if (r && !workQueue_.empty())
    if (auto* next = dynamic_cast<ResourceWorkAction*>(workQueue_.front().get()))
      keepAnimation = next->resource.get() == r;
  if (!keepAnimation) switchOffWorkingAnim();
  ShowBar(false);
  if (Walk* walk = charWalk_.get()) walk->walkStoped = false;
  if (r) {
    Replace* at = ReplaceOf(r);
    // The placement id is read before Collect, which may remove the resource. Afterwards the badge
    // counts against the new capacity: with 4 left and 3 not queued it shows 1 of 4.
    const int k = at ? at->id : 0;
    r->Collect();
    // Collect may have removed it; the badge is rewritten only while it stands.
    if (Resource* still = res.get(); still && r->resourceHand && r->resourceHand->replaceID == k)
      if (auto entry = resourceCapacity.find(k); entry != resourceCapacity.end())
        r->resourceHand->UpdateCapacity(still->capacity - entry->second, still->capacity);
  }
  co_await eng::NextFrame();
  job->Release();
  if (Replace* own = replace.get()) own->isStatic = false;
  // Cleared before workFinished, because the next job's Work stores its own handle here. The job
  // pointer must not be used after that call either, since replacing current_ destroys the job.
  workCor = {};
  workFinished();
}

// Takes jobs until one answers 0. The working state stays on between jobs and is switched off only
// when the queue has run out or was dropped.
void CharWorking::workFinished() {
  while (!workQueue_.empty()) {
    current_ = std::move(workQueue_.front());
    workQueue_.pop_front();
    const int code = current_->Work();
    if (code == 0) return;
    switchOffWorkingAnim();
    current_->Release();
    if (code == 2) {
      resourceCapacity.clear();
      workQueue_.clear();
      StopAllCoroutines();
      break;
    }
  }
  SetIsWorking(false);
}

void CharWorking::switchOffWorkingAnim() {
  eng::Animator* a = animator_.get();
  if (!a) return;
  // Clears every listed switch, not just the current one; the parameter test lets the list name
  // animations this animator lacks.
  for (const std::string& name : WorkingAnimations)
    if (a->HasParameter(name)) a->SetBool(name, false);
}

// Cancels the queue and the kick under way: a kick still filling its bar is not collected.
// WorkingEvent fires first, so its listeners still see the waiting jobs in WorkingQueue. workCor
// is emptied by hand because the stopped coroutine no longer reaches its own reset.
void CharWorking::StopAllWorkActions() {
  SetIsWorking(false);
  ShowBar(false);
  switchOffWorkingAnim();
  resourceCapacity.clear();
  if (!workQueue_.empty())
    if (auto* first = dynamic_cast<ResourceWorkAction*>(workQueue_.front().get()))
      if (Resource* r = first->resource.get()) r->IsHandling = false;
  workQueue_.clear();
  StopAllCoroutines();
  workCor = {};
}

void CharWorking::OnDestroy() {
  if (Replace* own = subscribed_.get()) own->SpawnChangeEvent.Remove(spawnToken_);
  subscribed_.reset();
}

}  // namespace sky
