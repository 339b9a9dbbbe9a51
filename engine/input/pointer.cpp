/*
 * Gathers input under a mutex and turns it into a picture that holds still for one frame. The push
 * functions only queue; BeginFrame takes the queue, puts back the events that must wait a frame,
 * and applies the rest to the pointer list, key flags, wheel and pinch. The reading functions
 * return that result without locking, so they belong on the thread that runs BeginFrame.
 * References and pointers they hand out into the lists hold only until the next BeginFrame or
 * Reset.
 */
#include "engine/input/pointer.h"

#include <algorithm>
#include <mutex>

#include "engine/engine.h"
#include "engine/time.h"

namespace eng {
namespace {

struct PointerState {
  std::mutex mutex;
  // The queued fields are shared with the feeding side and touched only under the mutex.
  std::vector<PointerEvent> queued;
  float queuedWheel = 0;
  bool queuedWheelAt = false;
  Vec2 queuedWheelPosition;
  bool queuedBack = false;

  std::vector<PointerEvent> frameEvents;
  std::vector<Pointer> pointers;
  float pinch = 0;
  float wheel = 0;
  bool wheelAt = false;
  Vec2 wheelPosition;
  bool back = false;
  bool hooked = false;
  // Key changes in arrival order, applied at the next frame.
  std::vector<std::pair<Key, bool>> queuedKeys;
  bool keyHeld[static_cast<int>(Key::Count)] = {};
  bool keyDown[static_cast<int>(Key::Count)] = {};
  bool keyUp[static_cast<int>(Key::Count)] = {};
};

PointerState& pointerState() {
  static PointerState s;
  return s;
}

// Distance in pixels between the first two pointers that are down, in list order; further fingers
// are ignored. With fewer than two it returns -1, which no real distance can be.
float twoFingerDistance(const std::vector<Pointer>& ps) {
  const Pointer* a = nullptr;
  const Pointer* b = nullptr;
  for (auto& p : ps) {
    if (!p.down) continue;
    if (!a)
      a = &p;
    else if (!b)
      b = &p;
  }
  return a && b ? (a->position - b->position).length() : -1.0f;
}

}  // namespace

void Input::Push(const PointerEvent& e) {
  auto& s = pointerState();
  std::lock_guard lock(s.mutex);
  s.queued.push_back(e);
}

void Input::PushWheel(float amount) {
  auto& s = pointerState();
  std::lock_guard lock(s.mutex);
  s.queuedWheel += amount;
}

// Turns add up until the next frame, while the position is simply the latest one given.
void Input::PushWheel(float amount, Vec2 position) {
  auto& s = pointerState();
  std::lock_guard lock(s.mutex);
  s.queuedWheel += amount;
  s.queuedWheelAt = true;
  s.queuedWheelPosition = position;
}

void Input::PushBack() {
  auto& s = pointerState();
  std::lock_guard lock(s.mutex);
  s.queuedBack = true;
}

void Input::PushKey(Key key, bool down) {
  auto& s = pointerState();
  std::lock_guard lock(s.mutex);
  // Key::Count is the size of the key arrays, so a value from there up would index past their end;
  // it is dropped here and read as false by the getters.
  if (key < Key::Count) s.queuedKeys.emplace_back(key, down);
}

bool Input::GetKey(Key key) { return key < Key::Count && pointerState().keyHeld[static_cast<int>(key)]; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && pointerState().keyDown[static_cast<int>(key)]; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && pointerState().keyUp[static_cast<int>(key)]; }

void Input::BeginFrame() {
  auto& s = pointerState();
  std::vector<PointerEvent> events;
  std::vector<std::pair<Key, bool>> keys;
  float wheel;
  bool back;
  {
    // One lock covers both taking the batch and putting back what waits, so an event pushed
    // meanwhile from another thread lands behind the waiting ones.
    std::lock_guard lock(s.mutex);
    events.swap(s.queued);
    keys.swap(s.queuedKeys);
    wheel = s.queuedWheel;
    back = s.queuedBack;
    s.wheelAt = s.queuedWheelAt;
    s.wheelPosition = s.queuedWheelPosition;
    s.queuedWheel = 0;
    s.queuedWheelAt = false;
    s.queuedBack = false;
    // A pointer changes between up and down once a frame; what comes after waits (see Push).
    std::vector<PointerEvent> now, later;
    std::vector<int> changed, held;
    for (const PointerEvent& e : events) {
      auto in = [&](const std::vector<int>& ids) { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); };
      // Once one event of a pointer waits, its later ones wait too, moves included, or they would
      // overtake it. Down, Move, Up, Down of one id in a single batch gives Down and Move now, Up
      // in the next frame and the second Down in the one after.
      if (in(held)) {
        later.push_back(e);
        continue;
      }
      if (e.phase != PointerPhase::Move) {
        if (in(changed)) {
          held.push_back(e.id);
          later.push_back(e);
          continue;
        }
        changed.push_back(e.id);
      }
      now.push_back(e);
    }
    events.swap(now);
    s.queued.insert(s.queued.begin(), later.begin(), later.end());
  }
  std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
  std::fill(std::begin(s.keyUp), std::end(s.keyUp), false);
  // Keys are not spread over frames as pointers are: a press and release in one batch set both
  // keyDown and keyUp and leave keyHeld false. A repeated press of a held key sets no new keyDown.
  for (auto [key, down] : keys) {
    const int k = static_cast<int>(key);
    if (down && !s.keyHeld[k]) s.keyDown[k] = true;
    if (!down && s.keyHeld[k]) s.keyUp[k] = true;
    s.keyHeld[k] = down;
  }
  // Drop pointers released last frame; clear per-frame flags.
  std::erase_if(s.pointers, [](const Pointer& p) { return !p.down; });
  for (auto& p : s.pointers) {
    p.pressedThisFrame = p.releasedThisFrame = false;
    p.delta = {0, 0};
  }
  // Measured after last frame's released pointers are gone and before this frame's events move
  // anything.
  float before = twoFingerDistance(s.pointers);
  for (auto& e : events) {
    auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const Pointer& p) { return p.id == e.id; });
    switch (e.phase) {
      case PointerPhase::Down: {
        // A Down for an id that is still in the list restarts that entry, so an id never appears
        // twice.
        if (it == s.pointers.end()) {
          s.pointers.push_back({});
          it = s.pointers.end() - 1;
        }
        it->id = e.id;
        it->position = it->downPosition = e.position;
        // The time at which the frame applies the press, not the time of the Push.
        it->downTime = Time::unscaledTime();
        it->down = true;
        it->pressedThisFrame = true;
        break;
      }
      case PointerPhase::Move:
        if (it != s.pointers.end() && it->down) {
          // Several moves in one frame add up, so delta is the whole way since the last frame.
          it->delta = it->delta + (e.position - it->position);
          it->position = e.position;
        }
        break;
      case PointerPhase::Up:
      case PointerPhase::Cancel:
        if (it != s.pointers.end() && it->down) {
          it->delta = it->delta + (e.position - it->position);
          it->position = e.position;
          it->down = false;
          it->releasedThisFrame = true;
        }
        break;
    }
  }
  float after = twoFingerDistance(s.pointers);
  // Fingers count only when two were down both before and after the events, so a finger landing or
  // lifting makes no jump. With a wheel of 50 and a distance going from 100 to 130, pinch is 80.
  s.pinch = wheel + (before >= 0 && after >= 0 ? after - before : 0.0f);
  s.wheel = wheel;
  s.back = back;
  s.frameEvents = std::move(events);
}

const std::vector<Pointer>& Input::pointers() { return pointerState().pointers; }

int Input::touchCount() {
  int n = 0;
  for (auto& p : pointerState().pointers)
    if (p.down) ++n;
  return n;
}

const Pointer* Input::pointer(int id) {
  for (auto& p : pointerState().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

const std::vector<PointerEvent>& Input::events() { return pointerState().frameEvents; }
float Input::pinchDelta() { return pointerState().pinch; }
float Input::wheel() { return pointerState().wheel; }
bool Input::wheelPositionKnown() { return pointerState().wheelAt; }
Vec2 Input::wheelPosition() { return pointerState().wheelPosition; }
bool Input::backPressed() { return pointerState().back; }

// Forgets held keys and pointers outright: no keyUp or release is reported for them.
void Input::Reset() {
  auto& s = pointerState();
  std::lock_guard lock(s.mutex);
  s.queued.clear();
  s.frameEvents.clear();
  s.pointers.clear();
  s.queuedWheel = s.pinch = s.wheel = 0;
  s.queuedWheelAt = s.wheelAt = false;
  s.queuedBack = s.back = false;
  s.queuedKeys.clear();
  std::fill(std::begin(s.keyHeld), std::end(s.keyHeld), false);
  std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
  std::fill(std::begin(s.keyUp), std::end(s.keyUp), false);
}

}  // namespace eng
