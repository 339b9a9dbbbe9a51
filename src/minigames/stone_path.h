#pragma once
// Stones of the island scenery: a stone that turns while it is on screen and may travel a named loop
// (StonePath, which the island's stone manager also hands out), and one that turns at a fresh speed each
// time it comes into view (StoneRotator). Both turn their parent, at the end of every frame.
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/visibility.h"

namespace sky {

class StonePath : public eng::Component, public eng::VisibilityListener {
  SKY_COMPONENT(StonePath)
 public:
  float time = 0;        // seconds of one pass along the path
  std::string pathName;  // a named path of the scene
  float rotate = 0;      // degrees a frame
  bool reversed = false;  // follow the path backwards
  eng::RoutineHandle ie;

  // Tweens along the path in TIME seconds, linear, and starts again at each pass's end.
  void move();

  void OnEnable() override { WatchVisibility(this); }
  void OnDisable() override { UnwatchVisibility(); }
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Rotate();
};

class StoneRotator : public eng::Component, public eng::VisibilityListener {
  SKY_COMPONENT(StoneRotator)
 public:
  float speed = 0;  // degrees a frame, drawn at each start

  void OnEnable() override { WatchVisibility(this); }
  void OnDisable() override { UnwatchVisibility(); }
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  eng::Routine Rotate();
  eng::RoutineHandle ie_;
};

}  // namespace sky
