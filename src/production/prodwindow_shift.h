#pragma once
// On the templates of units whose tap ends in the base click: turns the tap into a 0.5 s camera
// glide that brings the unit under the viewport point (0.5, 0.3), then opens the unit's window.
#include <optional>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/carousel.h"

namespace sky {

class Unit;

// The former production window: a carousel window that nothing creates or shows.
class ProductionWindowOld : public CarouselWindow {
  SKY_COMPONENT(ProductionWindowOld)
};

class ProdwindowShift : public eng::Component {
  SKY_COMPONENT(ProdwindowShift)
 public:
  static constexpr eng::Vec2 kViewportPoint{0.5f, 0.3f};
  static constexpr float kGlideSeconds = 0.5f;

  eng::Handle<Unit> unit;   // whose click is followed; the unit on this object when left empty
  eng::Handle<Unit> build;  // whose window opens

  // Where the camera goes for a tap on UNIT, or nothing when a ray misses the "World" layer.
  static std::optional<eng::Vec3> GlideTarget(const eng::GameObject* unitObject);
  void Glide();
  void EndStep();

  void Start() override;
  void OnDestroy() override;

 private:
  eng::EventToken token_ = 0;
};

}  // namespace sky
