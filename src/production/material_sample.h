#pragma once
// The bubble over a unit that makes one item on a timer (a tree, the nectar pond, mines and the
// like): the product's picture with a bar while it grows; when ready a tap puts the item into the
// stock, reports it, collects the unit and flies the bubble off. With its collect off it is a
// tree's sign that it wants feeding and passes taps to the unit.
#include <string>
#include <vector>

#include "engine/math.h"
#include "ui/cloud.h"

namespace sky {

class ProgressBar;

// The flight of a collected product bubble to the counter of its item on the top panel, shared by
// the material and feed bubbles: a puff where it was, then under the camera along a curve to the
// counter (POINT, PATH and ITEMSCALE are the bubble's own), shrinking or growing by the camera's
// distance; the bubble is gone 2 s after it leaves.
eng::Routine FlyToCounter(Cloud* bubble, int sid, eng::Vec3& point, std::vector<eng::Vec3>& path,
                          eng::Vec3& itemScale);
// A path from FROM to TO through a point picked between them (its target less LESS on x and y).
std::vector<eng::Vec3> FlightPath(eng::Vec3 from, eng::Vec3 to, float less);
// The HUD went away during the flight: the bubble flies off sideways in 1 s.
void FlyAwaySideways(Cloud* bubble, eng::Vec3& point, std::vector<eng::Vec3>& path);

class MaterialSample : public Cloud {
  SKY_COMPONENT(MaterialSample)
 public:
  std::vector<std::string> stage{"feed", "grow"};  // backgrounds: [0] a feed sign, [1] growing
  int sid = 0;
  int count = 0;
  eng::Handle<ProgressBar> progressBar;
  eng::Handle<eng::GameObject> background;
  eng::Vec3 point;
  std::vector<eng::Vec3> path;
  eng::Vec3 itemScale{1, 1, 1};
  int leftTime = 0;
  float time = 0;
  int startTime = 0;
  int finishTime = 0;
  float allTime = 0;
  bool needCollect = true;
  bool turnOn = true;

  void Initialization(int startTime, int finishTime);
  void CompleteProduct();
  void SetProgress(float progress);
  void RefreshTime();
  void turnOnOff(bool turn);
  void SelfResize(float scale);
  // The flight's scale for a camera distance: 0.7 below 7, 0.9 below 9, 1.25 from 9.
  static float FlightScale(float cameraDistance);
  bool ready() const { return leftTime < 1; }
  // The collider taps reach the bubble through; switched off while the product grows.
  bool tappable() const;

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
  eng::Routine StartTween();
  void SetCollider(bool on);
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
