#include "workers/workers_components.h"

#include "engine/templates.h"
#include "workers/hero.h"
#include "workers/walk.h"

namespace sky {

void RegisterWorkerComponents() {
  eng::ComponentTypes::Register<Walk>();
  eng::ComponentTypes::Register<Hero>();
}

}  // namespace sky
