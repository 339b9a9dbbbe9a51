#pragma once
// Frame-rate tools a scene may carry: FPSControl saves power by lowering the frame rate while no
// finger is on the screen; ShowFPS shows the measured frame rate.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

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
  // The label's object, shown at the first frame, and the setter of its text. Until the widget
  // toolkit's label is wired in, the text is also kept in lastText().
  eng::GameObject* label = nullptr;
  std::function<void(const std::string&)> setLabelText;
  float updateInterval = 0.1f;
  double lastInterval = 0;
  int frames = 0;

  // "20.0ms 50.00FPS 720": milliseconds per frame, frames per second and the screen width.
  static std::string FormatText(double fps, int screenWidth);
  const std::string& lastText() const { return text_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  std::string text_;
};

}  // namespace sky
