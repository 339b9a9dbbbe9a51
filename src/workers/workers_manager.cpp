/*
 * Decides whether a tapped resource goes to the heroes or to a hired worker. Awake waits for the
 * unit load signal, after which LoadHeroesInfo rebuilds the hero list and subscribes to the
 * player's resource taps, which handle_res_click then answers. A separate pair of tables,
 * resourceWorker and priorTable, lets getChar4Work pick a character by suitability and queue
 * length. Handles are checked before use because characters and the player state can die before
 * the manager does.
 */
#include "workers/workers_manager.h"

#include "core/app.h"
#include "engine/log.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "units/resource.h"
#include "units/unit_pool.h"
#include "workers/char_working.h"
#include "workers/furry_collect.h"
#include "workers/hero.h"
#include "workers/worker_controller.h"
#include "workers/worker_unit.h"

namespace sky {

namespace {

// A null resource or one without a placement gives 0, so all of those share one key in
// resourceWorker.
int PlacementOf(const Resource* r) {
  const Replace* at = r ? r->replace() : nullptr;
  return at ? at->id : 0;
}

}  // namespace

void WorkersManager::Awake() {
  loadToken_ = UnitPool::OnAllUnitsLoad().Add([this] { LoadHeroesInfo(); });
}

void WorkersManager::OnDestroy() {
  UnitPool::OnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  if (UserController* uc = clickSource_.get()) uc->UserClickResource.Remove(clickToken_);
  for (auto& [key, watch] : watched_)
    if (CharWorking* c = watch.first.get()) c->WorkingEvent.Remove(watch.second);
  watched_.clear();
}

void WorkersManager::LoadHeroesInfo() {
  UserController* uc = UserController::instance();
  if (!uc || uc->heros.empty()) {
    eng::log::warning("Heroes not fount");
    // One retry stays pending: a later load signal restarts it instead of adding another chain.
    CancelInvoke("LoadHeroesInfo");
    Invoke("LoadHeroesInfo", kRetrySeconds, [this] { LoadHeroesInfo(); });
  }
  // Reached even when no heroes were found: with a player state present the tap subscription below
  // is still made, so workers can be hired while the retry is pending.
  workersList.clear();
  if (uc)
    for (const auto& [kind, hero] : uc->heros) {
      Hero* h = hero.get();
      CharWorking* work = h ? h->GetComponent<CharWorking>() : nullptr;
      if (!work) {
        eng::log::warning("Char Working is NULL");
        continue;
      }
      work->Initialize();
      workersList.emplace_back(work);
      const int id = work->ID();
      bool known = false;
      for (const auto& [key, record] : priorTable) known = known || key == id;
      if (!known) priorTable.emplace_back(id, PriorityCharWork{work, 0});
    }
  // The handle is empty before the first subscription and once its controller has died, so
  // repeated loads add one handler per controller.
  if (uc && !clickSource_) {
    clickSource_ = uc;
    clickToken_ = uc->UserClickResource.Add([this](UserController* s, const UserClickResourceEventArgs& e) {
      handle_res_click(s, e);
    });
  }
  for (const eng::Handle<CharWorking>& handle : workersList) {
    CharWorking* c = handle.get();
    if (!c) continue;
    // A character is subscribed once (an entry whose character died may name a new one).
    if (auto it = watched_.find(c); it != watched_.end() && it->second.first.get() == c) continue;
    const eng::EventToken token = c->WorkingEvent.Add([this, handle](CharWorking*, const WorkingEventArgs& e) {
      if (!e.IsWorking)
        if (CharWorking* w = handle.get()) removeCharFromTable(w);
    });
    watched_[c] = {handle, token};
  }
}

void WorkersManager::GiveToHeroes(Resource* r) {
  // Offers the resource to the heroes in list order. The block is tested again before each one, so
  // once the resource becomes blocked the rest are passed over.
  for (const eng::Handle<CharWorking>& handle : workersList)
    if (CharWorking* c = handle.get(); c && !r->IsBlocked()) c->HandleResource(r);
}

void WorkersManager::handle_res_click(UserController*, const UserClickResourceEventArgs& e) {
  Resource* r = e.resource;
  if (!r) return;
  if (UserController::OnTreasureIsland() || App::InFriendWorld()) {
    GiveToHeroes(r);
    return;
  }
  if (r->take == "1") {
    GiveToHeroes(r);
    return;
  }
  // Tested before looking for a worker, so tapping a busy resource does not open the purchase
  // window.
  if (r->IsHandling || r->IsBlocked()) return;
  WorkerUnit* worker = WorkerController::Instance()->GetFreeFurry();
  if (!worker) {
    if (UserController* uc = UserController::instance()) uc->OpenFurryBuyWindow();
    return;
  }
  if (FurryCollect* collect = worker->GetComponent<FurryCollect>()) collect->StartWorkOn(r);
}

// Matches by ID, not by pointer, and drops the first match only. It returns right after the erase
// because the iterator is then invalid.
void WorkersManager::removeCharFromTable(const CharWorking* charWork) {
  for (auto it = resourceWorker.begin(); it != resourceWorker.end(); ++it) {
    const CharWorking* c = it->second.get();
    if (c && charWork && c->ID() == charWork->ID()) {
      resourceWorker.erase(it);
      return;
    }
  }
}

void WorkersManager::putChar2Work(CharWorking* charWork, const Resource* res) {
  // try_emplace keeps the first character given a resource; a second call for the same one changes
  // nothing.
  resourceWorker.try_emplace(PlacementOf(res), charWork);
}

bool WorkersManager::isResourceHandligBy(const CharWorking* charWork, const Resource* resource) const {
  auto it = resourceWorker.find(PlacementOf(resource));
  return it != resourceWorker.end() && it->second.get() == charWork;
}

// A resource already in the table returns its character. Otherwise each scores 1 if suited, minus
// its queue length: a suited one with 2 waiting gets -1 and loses to an unsuited idle one at 0.
CharWorking* WorkersManager::getChar4Work(const Resource* resource) {
  if (auto it = resourceWorker.find(PlacementOf(resource)); it != resourceWorker.end()) return it->second.get();
  for (auto& [id, record] : priorTable) {
    record.priority = 0;
    CharWorking* c = record.charWork.get();
    if (!c) continue;
    if (c->IsResAppropriate(resource)) ++record.priority;
    record.priority -= static_cast<int>(c->WorkingQueue().size());
  }
  const PriorityCharWork* kept = nullptr;
  // The strict comparison gives a tie to the character loaded first.
  for (const auto& [id, record] : priorTable)
    if (!kept || record.priority > kept->priority) kept = &record;
  return kept ? kept->charWork.get() : nullptr;
}

int WorkersManager::WorkersSort::Compare(const CharWorking* x, const CharWorking* y) const {
  // A null character counts as having an empty queue. The sizes are unsigned, so they are
  // compared, not subtracted.
  const size_t a = x ? x->WorkingQueue().size() : 0, b = y ? y->WorkingQueue().size() : 0;
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace sky
