#pragma once
// A desktop window's mouse, wheel and touches as the engine's pointers: the one road by which a
// pointer reaches the game, in the window and in tests that play the game headless.
//   - The window shows the frame scaled to fit and centred (letterboxed); points of the window
//     become points of the frame (the screen of the game).
//   - The left button is finger 0; touches are fingers 1 and up (the mouse that a touch screen
//     fakes for them is not a second finger: the window leaves those mouse events out).
//   - The wheel pinches (a notch is wheelStep pixels of pinch), at the mouse's point, so that a
//     notch over a scrolling list scrolls the list instead.
//   - Focus lost: every pointer that is down is cancelled, never left pressed.
#include <cstdint>
#include <map>

#include "engine/input/pointer.h"
#include "engine/math.h"

namespace eng {

// How a window of size WINDOW shows a frame of size FRAME.
struct WindowFit {
  Vec2 window{720, 1280};
  Vec2 frame{720, 1280};
};

// A point of the window as a point of the frame (outside the frame's picture it lies beyond the
// frame's edges).
Vec2 WindowToScreen(const WindowFit& fit, Vec2 windowPoint);
// And back: where a point of the frame shows in the window.
Vec2 ScreenToWindow(const WindowFit& fit, Vec2 screenPoint);

class PointerBridge {
 public:
  enum class Button : std::uint8_t { Left, Middle, Right };

  WindowFit fit;
  float wheelStep = 50;  // pinch pixels a notch

  void MouseButton(Button button, bool down, Vec2 windowPoint);
  void MouseMove(Vec2 windowPoint);
  void MouseWheel(float notches, Vec2 windowPoint);
  // A touch: FINGER is the platform's id, POINT a fraction (0..1) of the window.
  void Touch(std::int64_t finger, PointerPhase phase, Vec2 fraction);
  void CancelAll();

  bool mouseDown() const { return mouseDown_; }
  Vec2 mouseScreen() const { return mouse_; }

 private:
  int freeId() const;

  bool mouseDown_ = false;
  Vec2 mouse_;
  std::map<std::int64_t, int> fingers_;
};

}  // namespace eng
