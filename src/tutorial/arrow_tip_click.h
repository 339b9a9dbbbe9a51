#pragma once
// ArrowTipClick: sits on a world arrow that is a child of a unit and passes a tap on the arrow to
// that unit, as if the unit itself had been tapped. It keeps its size and stays shown whatever the
// camera's zoom and the HUD switch do.
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/cloud.h"

namespace sky {

class Unit;

class ArrowTipClick : public Cloud {
  SKY_COMPONENT(ArrowTipClick)

 public:
  eng::Handle<Unit> parentUnit;

  // The unit above it (its parent first) becomes the one it serves, and its sphere collider is on.
  void OnFirstFrame() override;
  void Resize(float) override {}
  void SetVisible(bool) override {}
  // Nothing during placement, without a unit, or over a map resource; else the unit's tap.
  void MouseUp() override;
};

}  // namespace sky
