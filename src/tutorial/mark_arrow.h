#pragma once
// MarkArrow: the bouncing mark that the tutorial, the islands and the units hang over units, zones
// and resources. Each island scene holds one object "Arrow" that carries it; it is never destroyed:
// Stop parks it out of view and the initialisations bring it back.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "ui/cloud.h"

namespace sky {

class MarkArrow : public Cloud {
  SKY_COMPONENT(MarkArrow)

 public:
  static constexpr float kPunchSeconds = 3;
  static constexpr double kStopSeconds = 3;
  static constexpr eng::Vec3 kParked{100, 100, 0};
  static constexpr eng::Vec3 kTurn{-20, 0, 90};

  eng::Handle<eng::GameObject> thisTransform;

  void OnFirstFrame() override;
  // Stands the arrow at LOCALPOSITION of TARGET, as TARGET's sibling (callers find it among the
  // children of TARGET's parent), turned, and punches it.
  void Initialization(eng::GameObject* target, eng::Vec3 localPosition);
  // Over the world POSITION (the parent stays), grown, and parked again 3 s later. Each call
  // schedules its own stop.
  void InitializationArrow(eng::Vec3 position);
  void StartPunchArrow(bool looping);
  // The punch repeats by its loop type until Stop, whether or not LOOPING is asked.
  void PunchPosition(bool looping);
  // The punch stops and the arrow leaves its parent for (100, 100, 0), out of view.
  void Stop();

 private:
  eng::Routine delayedStop();
};

}  // namespace sky
