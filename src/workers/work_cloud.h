#pragma once
// WorkCloud: the bubble over a worker whose job is done, showing the first good of the job's
// resource. A tap on it is a tap on the worker; the collect drops the goods' icons from it.
#include <map>
#include <string>

#include "engine/routine.h"
#include "ui/cloud.h"

namespace sky {

class WorkerUnit;

class WorkCloud : public Cloud {
  SKY_COMPONENT(WorkCloud)
 public:
  eng::Handle<WorkerUnit> unit;

  // Binds the bubble to UNIT and shows the picture of the first "outs" item of OUTMATERIALSID.
  void Create(WorkerUnit* unit, const std::string& outMaterialSid);
  // The bubble's own sprites (not its background) sorted above the worker's.
  void SetStartDepth();
  void MouseUp() override;
  // Drops the icons of SIDANDCOUNT from the bubble towards the top panel and removes the bubble.
  void Take(const std::map<int, int>& sidAndCount);
  // An upward punch every 5 to 10 s; nothing starts it for this bubble.
  eng::Routine PuchPosition() override;
};

}  // namespace sky
