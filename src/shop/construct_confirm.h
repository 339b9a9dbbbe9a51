#pragma once
// Stand-in for the construction bubble until the shop and construction land; their issue completes
// this class. It shows a construction's time left, turns ready at the finish, and its tap pays the
// level's reward, raises the unit's level and collects the construction.
#include <cstdint>

#include "ui/cloud.h"

namespace sky {

class Unit;

class ConstructConfirm : public Cloud {
  SKY_COMPONENT(ConstructConfirm)
 public:
  int startTime = 0;
  int finishTime = 0;
  int leftTime = 0;
  bool ready = false;

  void Initialization(int startTime, int finishTime);
  void CompleteProduct();
  void MouseUp() override;
  void RefreshTime();

  void OnDestroy() override;

 private:
  eng::Routine Tick();
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
