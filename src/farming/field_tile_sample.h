#pragma once
// FieldTileSample: the growth bubble over a mega field: the crop's picture with a bar from the
// planting to ripeness; a tap on it taps the field. The field removes it at the harvest.
#include <vector>

#include "engine/math.h"
#include "ui/cloud.h"

namespace sky {

class ProgressBar;

class FieldTileSample : public Cloud {
  SKY_COMPONENT(FieldTileSample)
 public:
  eng::Handle<ProgressBar> progressBar;
  bool needCollect = true;  // the field sets it false; the bubble does not read it
  eng::Vec3 point{0, 3, 0};  // where FlyAway ends
  std::vector<eng::Vec3> path;
  int leftTime = 0;
  int startTime = 0;
  int finishTime = 0;
  float allTime = 0;
  int materialSid = 0;

  void Initialization(int sid, int startTime, int finishTime);
  void CompleteProduct();
  void SetProgress(float progress);
  // The bubble goes.
  void Collect();
  void RefreshTime();
  void SwitchVisible(bool enabled);
  void turnOnOff(bool turn);
  bool complete() const { return leftTime < 1; }
  // The bar's share for LEFT seconds of ALL (clamped to 0..1; a growth of no length is done).
  static float Progress(int left, float all);

  void OnFirstFrame() override;
  void Resize(float scale) override;
  void SetVisible(bool isVisible) override;
  void ShowHideMaterial(bool show) override;
  void MouseUp() override;
  void FlyAway() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
