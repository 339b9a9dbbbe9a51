#pragma once
// Touch and mouse as one stream of pointers. The window (or a test) feeds events; the frame reads
// them. Screen coordinates are pixels, origin top-left, y down.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng {

// The few keyboard keys the game reads (developer shortcuts of desktop builds).
enum class Key : std::uint8_t { J, LeftShift, LeftArrow, RightArrow, Q, W, S, A, K, Count };

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
  int id = 0;  // finger id; the mouse is 0
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;
};

struct Pointer {
  int id = 0;
  Vec2 position;
  Vec2 delta;          // since the last frame
  Vec2 downPosition;
  double downTime = 0;  // unscaled seconds when it went down
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class Input {
 public:
  // Feeding (window, tests).
  // A pointer's press and its release never fall in one frame: a release (or a second press)
  // that comes in the frame of the pointer's press waits for the next frame, with the events of
  // that pointer after it, so a quick click is seen pressed for a frame, as a tap on a phone is.
  static void Push(const PointerEvent& e);
  static void PushWheel(float amount);  // mouse wheel: pinch on the desktop
  static void PushWheel(float amount, Vec2 position);  // ... turned with the mouse at POSITION
  static void PushBack();                // the back key
  static void PushKey(Key key, bool down);

  // Reading (this frame).
  static const std::vector<Pointer>& pointers();  // down this frame or released this frame
  static int touchCount();                        // pointers down now
  static const Pointer* pointer(int id);
  static const std::vector<PointerEvent>& events();  // this frame's events in order
  // Pinch from two touches (change of their distance in pixels this frame) or the wheel.
  static float pinchDelta();
  // This frame's wheel turns (in pinch pixels) and where the mouse stood, when it was known.
  static float wheel();
  static bool wheelPositionKnown();
  static Vec2 wheelPosition();
  static bool backPressed();
  // Held now; went down this frame.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  // Released in this frame.
  static bool GetKeyUp(Key key);

  // Called by the loop at the start of each frame: moves queued events into this frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace eng
