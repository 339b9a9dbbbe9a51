/*
 * Converts window points to frame points and turns mouse and touch calls into Input events. The
 * fit must be kept up to date by the owner, since each conversion reads it afresh. Mouse state and
 * the finger map let the bridge drop repeated or unmatched events and cancel what is still down.
 */
#include "engine/input/pointer_bridge.h"

#include <algorithm>

namespace eng {

namespace {
// Guards the divisions below; with an empty window or frame, points pass through unchanged.
bool fits(const WindowFit& fit) { return fit.window.x > 0 && fit.window.y > 0 && fit.frame.x > 0 && fit.frame.y > 0; }
// The smaller ratio keeps the whole frame visible. A 1440x1280 window with a 720x1280 frame gives
// min(2, 1) = 1 and an offset of (360, 0), so window x 100 becomes frame x -260.
float scaleOf(const WindowFit& fit) { return std::min(fit.window.x / fit.frame.x, fit.window.y / fit.frame.y); }
Vec2 offsetOf(const WindowFit& fit, float scale) {
  return {(fit.window.x - fit.frame.x * scale) / 2, (fit.window.y - fit.frame.y * scale) / 2};
}
}  // namespace

Vec2 WindowToScreen(const WindowFit& fit, Vec2 p) {
  if (!fits(fit)) return p;
  const float scale = scaleOf(fit);
  const Vec2 offset = offsetOf(fit, scale);
  return {(p.x - offset.x) / scale, (p.y - offset.y) / scale};
}

Vec2 ScreenToWindow(const WindowFit& fit, Vec2 p) {
  if (!fits(fit)) return p;
  const float scale = scaleOf(fit);
  const Vec2 offset = offsetOf(fit, scale);
  return {p.x * scale + offset.x, p.y * scale + offset.y};
}

void PointerBridge::MouseButton(Button button, bool down, Vec2 windowPoint) {
  mouse_ = WindowToScreen(fit, windowPoint);
  // The position is kept for any button, but only a real change of the left one is pushed.
  if (button != Button::Left || down == mouseDown_) return;
  mouseDown_ = down;
  Input::Push({0, down ? PointerPhase::Down : PointerPhase::Up, mouse_});
}

void PointerBridge::MouseMove(Vec2 windowPoint) {
  mouse_ = WindowToScreen(fit, windowPoint);
  if (mouseDown_) Input::Push({0, PointerPhase::Move, mouse_});
}

void PointerBridge::MouseWheel(float notches, Vec2 windowPoint) {
  mouse_ = WindowToScreen(fit, windowPoint);
  if (notches != 0) Input::PushWheel(notches * wheelStep, mouse_);
}

void PointerBridge::Touch(std::int64_t finger, PointerPhase phase, Vec2 fraction) {
  const Vec2 at = WindowToScreen(fit, {fraction.x * fit.window.x, fraction.y * fit.window.y});
  auto it = fingers_.find(finger);
  if (phase == PointerPhase::Down) {
    // A second Down of a known finger keeps its id.
    if (it == fingers_.end()) it = fingers_.emplace(finger, freeId()).first;
    Input::Push({it->second, PointerPhase::Down, at});
    return;
  }
  // A move or release without a press here, such as one after CancelAll, is ignored.
  if (it == fingers_.end()) return;
  Input::Push({it->second, phase, at});
  if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) fingers_.erase(it);
}

void PointerBridge::CancelAll() {
  if (mouseDown_) {
    mouseDown_ = false;
    Input::Push({0, PointerPhase::Cancel, mouse_});
  }
  for (auto& [finger, id] : fingers_) {
    const Pointer* p = Input::pointer(id);
    Input::Push({id, PointerPhase::Cancel, p ? p->position : Vec2{}});
  }
  fingers_.clear();
}

// Smallest id from 1 not in use, 0 being the mouse: with 1 and 3 taken it gives 2.
int PointerBridge::freeId() const {
  for (int id = 1;; ++id) {
    bool used = false;
    for (auto& [k, v] : fingers_) used |= v == id;
    if (!used) return id;
  }
}

}  // namespace eng
