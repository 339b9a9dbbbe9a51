#pragma once
// The highlight of a list item: a glow, a pulsing button, particles and a light green background.
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class TweenAlpha;
class Sprite;
}  // namespace eng::ui

namespace sky {

class GlowController : public eng::Component {
  SKY_COMPONENT(GlowController)
 public:
  eng::Handle<eng::GameObject> Glow;
  eng::Handle<eng::ui::TweenAlpha> tweenGlow;
  eng::Handle<eng::GameObject> button;
  eng::Handle<eng::GameObject> buttonGlow;
  eng::Handle<eng::GameObject> particles;
  bool is_visible = false;
  eng::Handle<eng::ui::Sprite> itemBack;

  static constexpr eng::Color kItemBackGlow{0.65234375f, 0.99609375f, 0.62109375f, 1};

  bool IsVisible() const { return is_visible; }
  void setIsVisible(bool v);
  void GlowOn();
  eng::Routine StartGlow();

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDisable() override;

 private:
  eng::RoutineHandle glowRoutine_;
};

}  // namespace sky
