#pragma once
// Starts the friends' recycling scroll list one frame after the scene's first frame, once its
// cells are laid out.
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class SharpScroll;

class SharpInitFriends : public eng::Component {
  SKY_COMPONENT(SharpInitFriends)

 public:
  eng::Handle<SharpScroll> shScroll;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine InitNextFrame();
};

}  // namespace sky
