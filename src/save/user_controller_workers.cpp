// The pool of free workers.
#include <algorithm>

#include "core/app.h"
#include "core/lang.h"
#include "core/sound_manager.h"
#include "offers/purchase_window.h"
#include "ui/top_panel.h"
#include "workers/worker_unit.h"
#include "save/user_controller.h"

namespace sky {

namespace {
// Where the Nth worker of one job stands, so that three do not share a cell.
eng::Vec2 shifted(eng::Vec2 position, int nth) {
  // For a target of (10, 10) the first worker stands on it, the second at (8, 8) and the third at
  // (10, 12); a fourth or later one gets the target cell again.
  if (nth == 1) return {position.x - 2, position.y - 2};
  if (nth == 2) return {position.x, position.y + 2};
  return position;
}
}  // namespace

// The result can be shorter than needFurry, or empty, when too few workers are free, so the caller
// has to look at its size. Workers already sent stay at work in that case.
std::vector<WorkerUnit*> UserController::GetFurries(int needFurry, eng::Vec2 goToPosition, Island* goToIsland,
                                                    Unit* workObject) {
  std::vector<WorkerUnit*> taken;
  int still = needFurry;
  // Permanent workers (level 0) first, then temporary ones (level 1).
  for (int level : {0, 1}) {
    const std::vector<eng::Handle<WorkerUnit>> snapshot = freeFurry;  // taking one edits the list
    int sent = 0;
    for (const auto& handle : snapshot) {
      // When the permanent workers have met the need, this also ends the pass over the temporary
      // ones at once.
      if (still <= 0) break;
      WorkerUnit* worker = handle.get();
      if (!worker || worker->unitLevel != level) continue;
      worker->StartWork(shifted(goToPosition, sent), goToIsland, workObject);
      TakeWorker(worker);
      taken.push_back(worker);
      --still;
      ++sent;
    }
  }
  return taken;
}

void UserController::TakeWorker(WorkerUnit* unit) {
  // Handles whose worker is gone are dropped in the same pass.
  std::erase_if(freeFurry, [unit](const eng::Handle<WorkerUnit>& h) { return h.get() == unit || !h; });
  if (TopPanel* panel = TopPanel::instance()) panel->Refresh();
  OnFurryUse.Invoke();
}

void UserController::FreeWorker(WorkerUnit* unit) {
  std::erase_if(freeFurry, [](const eng::Handle<WorkerUnit>& h) { return !h; });
  // Busy here means absent from freeFurry, so a worker freed twice is still listed once.
  if (unit && IsFuryBusy(unit)) freeFurry.emplace_back(unit);
  OnFurryUse.Invoke();
}

// The worker found stays in freeFurry; taking it out is TakeWorker's part.
WorkerUnit* UserController::FindConstWorker() const {
  for (const auto& h : freeFurry)
    if (WorkerUnit* w = h.get(); w && w->unitLevel == 0) return w;
  return nullptr;
}

bool UserController::IsFuryBusy(const WorkerUnit* workerUnit) const {
  return std::none_of(freeFurry.begin(), freeFurry.end(),
                      [workerUnit](const eng::Handle<WorkerUnit>& h) { return h.get() == workerUnit; });
}

void UserController::OpenFurryBuyWindow() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle("39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2");
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  PurchaseWindow::instance()->Initialization("furry", Lang::localeDictionary()["flash:1382952379828"], "");
}

}  // namespace sky
