/*
 * Casts a ray from the main camera through the pointer's last position and moves the object to
 * where it meets the "Ground" layer.
 */
#include "units/transformation.h"

#include "engine/input/pointer.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace sky {

void Transformation::Update() {
  for (const eng::PointerEvent& e : eng::Input::events())
    if (e.id == 0) pointer_ = e.position;
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return;
  ray = camera->ScreenPointToRay(pointer_);
  const int ground = eng::LayerMask::Add("Ground");
  const auto found = ground < 0 ? std::nullopt : eng::Physics::Raycast(ray, eng::kInfinity, 1 << ground);
  hit = found.has_value();
  // A miss keeps the previous point, so the object stays where it was.
  if (hit) point = found->point;
  gameObject()->setPosition(point);
}

void Transformation::VisitFields(eng::FieldVisitor& v) { v.Field("isTra", isTra); }

}  // namespace sky
