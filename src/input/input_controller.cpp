/*
 * Reduces the engine's pointers to a position and press and release edges. The mouse methods read
 * pointer 0 afresh at each call. The touch position and edges go through Recompute, which
 * refreshes their shared state once per frame, so their order within a frame does not matter.
 */
#include "input/input_controller.h"

#include "engine/input/pointer.h"
#include "engine/time.h"

namespace sky {

eng::Vec2 MouseController::InputPosition() {
  const eng::Pointer* p = eng::Input::pointer(0);
  return p ? p->position : eng::Vec2{};
}
bool MouseController::GetDown() {
  const eng::Pointer* p = eng::Input::pointer(0);
  return p && p->pressedThisFrame;
}
bool MouseController::GetUp() {
  const eng::Pointer* p = eng::Input::pointer(0);
  return p && p->releasedThisFrame;
}
bool MouseController::GetStatus() {
  const eng::Pointer* p = eng::Input::pointer(0);
  return p && p->down;
}

void TouchController::Recompute() {
  const std::uint64_t frame = static_cast<std::uint64_t>(eng::Time::frameCount());
  // A second pass in one frame would compare the finger count with itself and wipe out the edges.
  if (frame == currentFrame) return;
  currentFrame = frame;
  const int count = eng::Input::touchCount();
  flagIsCurrentFinger = false;
  if (count == 0) {
    // The position is kept, so the release frame still reports where the finger last was.
    currentFingerID = -1;
  } else {
    const eng::Pointer* followed = nullptr;
    const eng::Pointer* first = nullptr;
    for (const eng::Pointer& p : eng::Input::pointers()) {
      if (!p.down) continue;
      if (!first) first = &p;
      if (p.id == currentFingerID) followed = &p;
    }
    flagIsCurrentFinger = followed != nullptr;
    // When the followed finger lifts while another stays down, following passes to that one: the
    // position may jump, but no edge is raised.
    if (!followed) {
      followed = first;
      currentFingerID = first->id;
    }
    cursorPositionVector = followed->position;
  }
  // Edges concern the whole hand: counts 0, 2, 1, 0 give a press at 2, nothing at 1 and a release
  // at the last 0.
  mouseDownFlag = fingerCountBefore == 0 && count >= 1;
  mouseUpFlag = fingerCountBefore >= 1 && count == 0;
  fingerCountBefore = count;
}

eng::Vec2 TouchController::InputPosition() {
  Recompute();
  return cursorPositionVector;
}
bool TouchController::GetDown() {
  Recompute();
  return mouseDownFlag;
}
bool TouchController::GetUp() {
  Recompute();
  return mouseUpFlag;
}
bool TouchController::GetStatus() { return eng::Input::touchCount() > 0; }

TouchController& InputController::current() {
  static TouchController controller;
  return controller;
}
eng::Vec2 InputController::InputPosition() { return current().InputPosition(); }
bool InputController::GetDown() { return current().GetDown(); }
bool InputController::GetUp() { return current().GetUp(); }

}  // namespace sky
