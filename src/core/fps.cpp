/*
 * Raises the target frame rate while the primary pointer is down and lowers it some time after
 * release; a separate component shows the measured rate on a label.
 */
#include "core/fps.h"

#include <algorithm>
#include <cstdio>

#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/time.h"
#include "engine/ui/label.h"

namespace sky {

void FPSControl::VisitFields(eng::FieldVisitor& v) {
  v.Field("minFPS", minFPS);
  v.Field("maxFPS", maxFPS);
  v.Field("timeToWait", timeToWait);
}

void FPSControl::Update() {
  const eng::Pointer* primary = eng::Input::pointer(0);
  if (!primary) return;
  if (primary->pressedThisFrame) {
    // Ends a wait left from an earlier release, which would otherwise drop the rate during this
    // touch.
    StopCoroutine("wait");
    eng::Application::setTargetFrameRate(maxFPS);
  } else if (primary->releasedThisFrame) {
    StartCoroutine(wait(), "wait");
  }
}

void FPSControl::timeElapsed() { eng::Application::setTargetFrameRate(minFPS); }

eng::Routine FPSControl::wait() {
  co_await eng::Wait(timeToWait);
  eng::Application::setTargetFrameRate(minFPS);
}

std::string ShowFPS::FormatText(double fps, int screenWidth) {
  // The floor avoids dividing by zero. 60 fps at width 1080 gives "16.7ms 60.00FPS 1080".
  const double ms = 1000.0 / std::max(fps, 0.00001);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1fms %.2fFPS %d", ms, fps, screenWidth);
  return buf;
}

void ShowFPS::VisitFields(eng::FieldVisitor& v) {
  v.Field("label", label);
  v.Field("updateInterval", updateInterval);
}

void ShowFPS::Start() {
  lastInterval = eng::Time::realtimeSinceStartup();
  frames = 0;
  if (label) label->gameObject()->SetActive(true);
}

void ShowFPS::Update() {
  ++frames;
  const double now = eng::Time::realtimeSinceStartup();
  if (now <= lastInterval + updateInterval) return;
  // Averages over the real time elapsed, not the nominal interval: 30 frames in 0.5 s give 60.
  const double fps = frames / (now - lastInterval);
  if (label) label->setText(FormatText(fps, eng::Device::ScreenWidth()));
  frames = 0;
  lastInterval = now;
}

}  // namespace sky
