#include "workers/furry_finger.h"

#include "units/unit.h"
#include "workers/worker_unit.h"

namespace sky {

void FurryFinger106::Init(WorkerUnit* furry, Unit* den) {
  worker = furry;
  factory = den;
}

}  // namespace sky
