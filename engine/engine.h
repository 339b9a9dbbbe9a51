#pragma once
// The frame loop. One engine per process; tests reset it between cases.
#include <cstdint>
#include <functional>

#include "engine/event.h"

namespace eng {

class Engine {
 public:
  // Tears everything down: scenes, objects, routines, registered statics. Scene registrations
  // survive unless clearScenes is set.
  static void Reset(bool clearScenes = false);
  // Ends the process with STATUS: the scenes are torn down as a reset does (OnDisable, OnDestroy),
  // the store is closed and the log written out; the memory of documents, caches and statics is
  // left to the system rather than freed piece by piece.
  [[noreturn]] static void Exit(int status);

  // One frame of DT real seconds (game time advances by DT times the time scale).
  static void Step(double dt);
  // Frames of the target frame rate's step until SECONDS of game time have passed or quit.
  static void RunSeconds(double seconds);
  static void RunFrames(int frames);
  // The frame step used headless: 1 / target frame rate (or the override).
  static double FrameStep();
  static void SetFrameStepOverride(double dt);  // 0 clears

  // Hooks for engine modules ticked by the frame (tweens, input, drawing).
  static Event<>& afterUpdate();   // after Update and routines, before LateUpdate
  static Event<>& afterLateUpdate();  // drawing goes here
  static Event<>& onReset();

  // Statics of plain managers register their reset here so each test starts fresh.
  static void RegisterStaticReset(std::function<void()> reset);

  // The component whose callback is running (for diagnostics).
  static std::uint64_t objectCount();
};

// A static event of the game, one per TAG, emptied whenever the engine resets.
template <class Tag, class... Args>
Event<Args...>& StaticEvent() {
  static Event<Args...>* event = [] {
    auto* made = new Event<Args...>;
    Engine::RegisterStaticReset([made] { made->Clear(); });
    return made;
  }();
  return *event;
}

}  // namespace eng
