#pragma once
// Routing of this frame's pointers. A press goes to the UI first (the UI hit test), else to the world:
// through the enabled world cameras, highest depth first, a ray against the colliders (3D and 2D) in
// the layers of the camera's event mask and culling mask (and of the modal mask while one is pushed).
// The nearest hit takes the press, even when nothing on it listens (a collider blocks what lies
// behind); its object, or the nearest parent with a handler, receives the pointer's events:
//   OnPointerDown  at the press
//   OnDrag         while the pointer moves (with the delta)
//   OnPointerUp    at the release, to the object that took the press, wherever the pointer is
//   OnPointerClick after OnPointerUp, when the release is over the same object and the press stayed
//                  a tap (moved no more than the tap threshold on either axis, and no second finger
//                  came down meanwhile)
// A press the UI took stays with the UI until it is released. Besides, each frame raises the pinch
// (two fingers or the wheel), the drag of a single pointer that the UI did not take, and the back key.
// Handlers run in Engine::afterUpdate.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/physics/physics.h"

namespace eng {

class Camera;
class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, now
  Vec2 pressPosition;  // where it went down
  Vec2 delta;          // since the last frame
  Camera* camera = nullptr;     // the camera that found the hit
  std::optional<RaycastHit> hit;  // what lies under the pointer now (none when nothing does)
  bool tap = true;     // the press is still a tap
};

// Components that take pointer events implement this (with Component as the other base).
class IPointerHandler {
 public:
  IPointerHandler();  // makes sure the routing runs
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
};

// The UI's answer to "does a widget take this pointer here". Unset (the default), the widget
// toolkit's eng::ui::PointerOverUI answers; tests and other toolkits may set their own.
using UiHitTest = std::function<bool(int pointerId, Vec2 screen)>;
void SetUiHitTest(UiHitTest test);
bool UiTakesPointer(int pointerId, Vec2 screen);

class WorldInput {
 public:
  // Two fingers moving apart (or the wheel turned up) give a positive change, in pixels.
  static Event<float>& onPinch();
  // One pointer down and moving, pressed outside the UI: the delta in pixels.
  static Event<const PointerEventData&>& onDrag();
  static Event<>& onBack();

  // The nearest world hit under a screen point through the world cameras (see above); the camera that
  // found it in CAMERA when given.
  static std::optional<RaycastHit> Pick(Vec2 screen, Camera** camera = nullptr);
  // The object a press of this pointer went to; null when none (or it is gone).
  static GameObject* PressedObject(int pointerId);
  // Whether the UI took the current press of this pointer.
  static bool PressTakenByUI(int pointerId);

  // While any modal mask is pushed, only the layers of the latest one take world input.
  static std::uint64_t PushModal(int layerMask);
  static void PopModal(std::uint64_t token);
  static bool modal();

  // Pixels a press may move and stay a tap; 0 or less: the screen width / 20.
  static void SetTapThreshold(float pixels);
  static float tapThreshold();

  // Runs the routing for this frame (the frame hook calls it; harmless to call twice).
  static void Process();
  // Makes sure the frame hook is in place (every accessor above does this).
  static void Ensure();
};

}  // namespace eng
