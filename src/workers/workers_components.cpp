#include "workers/workers_components.h"

#include "engine/templates.h"
#include "workers/hero.h"
#include "workers/walk.h"
#include "workers/work_cloud.h"
#include "workers/worker_unit.h"

namespace sky {

void RegisterWorkerComponents() {
  eng::ComponentTypes::Register<Walk>();
  eng::ComponentTypes::Register<Hero>();
  eng::ComponentTypes::Register<WorkerUnit>();
  eng::ComponentTypes::Register<WorkCloud>();
}

}  // namespace sky
