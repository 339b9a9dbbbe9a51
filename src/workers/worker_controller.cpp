/*
 * Chooses which worker takes a job and settles what becomes of it afterwards. The free workers are
 * held by UserController; this class keeps no list of its own. The Show methods build on
 * GetFreeFurry and return the worker they found, or null, so a caller can tell whether anyone was
 * free.
 */
#include "workers/worker_controller.h"

#include "input/camera_control.h"
#include "save/user_controller.h"
#include "units/resource.h"
#include "workers/furry_collect.h"
#include "workers/worker_unit.h"

namespace sky {

WorkerController* WorkerController::Instance() {
  // The lock keeps two threads from each creating an instance on first use.
  std::lock_guard<std::mutex> guard(lock_obj);
  if (!_instance) _instance = new WorkerController();  // lives for the whole run
  return _instance;
}

WorkerUnit* WorkerController::GetFreeFurry() const {
  UserController* uc = UserController::instance();
  if (!uc || uc->freeFurry.empty()) return nullptr;
  // An ordinary worker is preferred; otherwise the first entry in the free list whose handle is
  // still live is taken.
  if (WorkerUnit* ordinary = uc->FindConstWorker()) return ordinary;
  for (const auto& h : uc->freeFurry)
    if (WorkerUnit* w = h.get()) return w;
  return nullptr;
}

void WorkerController::ShowFurry(WorkerUnit* worker) const {
  if (!worker) return;
  if (CameraControl* camera = CameraControl::instance()) camera->MoveTo(worker->gameObject());
}

WorkerUnit* WorkerController::ShowFreeFurry() const {
  WorkerUnit* worker = GetFreeFurry();
  if (worker) ShowFurry(worker);
  return worker;
}

WorkerUnit* WorkerController::ShowFreeFurryArrow() const {
  WorkerUnit* worker = ShowFreeFurry();
  if (worker) worker->MarkWithArrowSecOffset(-0.8f, 3);
  return worker;
}

void WorkerController::FurryOnResource(FurryCollect* furry, Resource* resource) const {
  if (!furry) return;
  FurryCollect* chosen = furry;
  const WorkerUnit* worker = furry->GetComponent<WorkerUnit>();
  // A worker of level 1 or more that is not a temporary collector passes the job to an ordinary
  // one. If none is found, it does the work itself.
  if (worker && worker->unitLevel >= 1 && !worker->isTempCollector)
    if (UserController* uc = UserController::instance())
      if (WorkerUnit* ordinary = uc->FindConstWorker())
        if (FurryCollect* other = ordinary->GetComponent<FurryCollect>()) chosen = other;
  chosen->StartWorkOn(resource);
}

void WorkerController::FurryFinished(FurryCollect* furry) const {
  WorkerUnit* worker = furry ? furry->GetComponent<WorkerUnit>() : nullptr;
  if (!worker) return;
  if (!worker->isCollector) {
    if (UserController* uc = UserController::instance()) uc->FreeWorker(worker);
  } else if (worker->isTempCollector && worker->unitLevel > 0) {
    // For a temporary collector the level is what it has left to spend: level 5 with capacity 2
    // goes to 3, 1, then -1, and it is removed after the third job. Other collectors are left as
    // they are.
    worker->unitLevel -= worker->capacity;
    if (worker->unitLevel < 1) worker->KillFurry();
  }
}

}  // namespace sky
