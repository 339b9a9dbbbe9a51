#pragma once
// ArrowTip: the world arrow that stands over a unit, pointing down at it, and bounces for as long
// as it exists. Its picture points left; the quarter turn points it down.
#include "engine/math.h"
#include "engine/templates.h"
#include "ui/lithe_window.h"

namespace sky {

class ArrowTip : public Tip {
  SKY_COMPONENT(ArrowTip)

 public:
  static constexpr float kMinHeight = 1.7f;   // world units over the unit's origin, at least
  static constexpr float kPixelsPerUnit = 100;
  static constexpr float kPunchSeconds = 3;

  void Initialize(const TipArgs& args) override;
};

// A punch of GO's position by AMOUNT along its own x axis (the way the arrow points, once turned),
// repeating until stopped.
void PunchAlongOwnX(eng::GameObject* go, float amount, float seconds, const eng::Object* owner);

}  // namespace sky
