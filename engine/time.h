#pragma once
#include <cstdint>

namespace eng {

// The frame clock. Headless it is virtual and advances by the frame step; in the window it follows
// the wall clock. Game time is scaled by timeScale; unscaled time is not.
class Time {
 public:
  static double time();                // game seconds since start
  static double unscaledTime();        // real seconds since start (virtual when headless)
  static double timeSinceLevelLoad();  // game seconds since the active scene went live
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static std::uint64_t frameCount();
  static constexpr float fixedDeltaTime() { return 0.02f; }
  static double fixedTime();
};

class Application {
 public:
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static int vSyncCount();
  static void setVSyncCount(int count);
  static bool isPaused();
  // Tells every live component of the pause change (OnApplicationPause), as the OS does.
  static void SetPaused(bool paused);
  // Asks the loop to end after this frame; components hear OnApplicationQuit first.
  static void Quit();
  static bool quitRequested();
};

}  // namespace eng
