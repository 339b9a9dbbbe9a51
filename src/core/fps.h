#pragma once
// Frame-rate tools a scene may carry: FPSControl saves power by lowering the frame rate while no
// finger is on the screen; ShowFPS shows the measured frame rate.
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
}

namespace sky {

class FPSControl : public eng::Component {
  SKY_COMPONENT(FPSControl)

 public:
  int minFPS = 30;
  int maxFPS = 60;
  float timeToWait = 5;  // seconds without a touch before the rate drops

  void VisitFields(eng::FieldVisitor& v) override;
  void Update() override;
  void timeElapsed();

 private:
  eng::Routine wait();
};

class ShowFPS : public eng::Component {
  SKY_COMPONENT(ShowFPS)

 public:
  // Shown at the first frame; its text is the measured rate.
  eng::ui::Label* label = nullptr;
  float updateInterval = 0.1f;
  double lastInterval = 0;
  int frames = 0;

  // "20.0ms 50.00FPS 720": milliseconds per frame, frames per second and the screen width.
  static std::string FormatText(double fps, int screenWidth);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace sky
