#pragma once
// The map reward icon: a picture of a granted item that pops out of its source, bounces, and after
// 1.8 s or a tap flies to its counter on the top panel, moving with the camera. It only shows what
// was already added to the stock: losing one loses nothing.
#include <array>

#include "engine/math.h"
#include "engine/physics/physics.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "ui/cloud.h"

namespace sky {

class BonusItemResource : public Cloud {
  SKY_COMPONENT(BonusItemResource)
 public:
  static constexpr float kStageTime = 0.45f;
  static constexpr float kFlightTime = 4.f;
  static constexpr float kRemoveAfter = 3.f;
  static constexpr int kSortingOrder = 32000;
  static constexpr const char* kLayer = "UnderAll";
  static constexpr std::size_t kTakeOffPuff = 2;  // of the particle templates

  eng::Vec3 point{};
  int sid = 0;
  eng::Handle<eng::GameObject> cam;
  bool isClick = false;
  std::array<eng::Vec3, 3> path{};
  eng::Vec3 itemScale{1, 1, 1};
  float timer1 = 0;
  int posXAdd = 1;

  // A new icon of SID at a world position, tilted like the camera, drawn over the island.
  static BonusItemResource* Create(int sid, eng::Vec3 position);
  // Seeds the bounces' random source (pictures of a drop can then be compared).
  static void Seed(unsigned seed);

  void OnFirstFrame() override;
  void Resize(float) override {}
  void MouseUp() override;
  void FlyAway() override;

 private:
  void Bounce(int stage);
  eng::Routine WaitForClick();
  eng::Routine StartTween();
  void BuildPath();
  // The puff under the icon as it takes off (it goes with the icon).
  void TakeOffPuff();
  eng::Tween move_;
};

}  // namespace sky
