#pragma once
// Transformation: keeps its object on the ground under the pointer, each frame.
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Transformation : public eng::Component {
  SKY_COMPONENT(Transformation)
 public:
  eng::Vec3 point{0, 0, 0};  // the last ground hit
  eng::Ray ray;               // the last ray
  bool hit = false;           // the last ray met the ground
  bool isTra = false;         // set on the template; the object follows either way

  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Vec2 pointer_{0, 0};  // the pointer's last screen position
};

}  // namespace sky
