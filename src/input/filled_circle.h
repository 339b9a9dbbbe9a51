#pragma once
// FilledCircle: the hold ring. It fills over a unit while the finger holds it, showing that the
// unit is about to be lifted, and is parked far away between uses.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class FilledCircle : public eng::Component {
  SKY_COMPONENT(FilledCircle)

 public:
  static constexpr eng::Vec3 kParked{1000, 1000, 1000};
  static constexpr float kFillSpeed = 2.25f;  // progress per second
  static constexpr float kLimit = 1.08f;

  eng::Handle<eng::ui::Sprite> circleSprite;  // radial fill shows the progress
  float filledCoef = 0;
  bool isFilled = false;

  // The scene's ring, found on first use; null when the scene has none.
  static FilledCircle* instance();

  // Hangs the ring on unit object GO at the vertical centre of its sprites and starts it from 0.
  void StartFilled(eng::GameObject* go);
  // Detaches and parks the ring; the fill amount stays where it was.
  void FinishFilled();

  void VisitFields(eng::FieldVisitor& v) override;
  void FixedUpdate() override;
};

void RegisterFilledCircleComponents();

}  // namespace sky
