#pragma once
// The bubble over a unit being built or upgraded: a bar that fills from the start to the finish time,
// counted once a second and re-aligned with the server clock at every re-sync; at the finish it turns
// into a ready icon whose tap pays the level's reward, raises the unit's level and collects.
#include <cstdint>

#include "ui/cloud.h"

namespace sky {

class ProgressBar;
class Unit;

class ConstructConfirm : public Cloud {
  SKY_COMPONENT(ConstructConfirm)
 public:
  eng::Handle<ProgressBar> progressBar;
  int leftTime = 0;
  int startTime = 0;
  int finishTime = 0;
  float allTime = 1;
  bool ready = false;  // the ready state: the bubble takes taps

  void Initialization(int startTime, int finishTime);
  void CompleteProduct();
  void MouseUp() override;
  void SetVisible(bool isVisible) override;
  void Resize(float scale) override;
  void RefreshTime();

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDestroy() override;

 private:
  eng::Routine Check();
  void EnsureTapTarget();
  void SetBar(float value);
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
