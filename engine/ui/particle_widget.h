#pragma once
// Particles inside a window: the particle system's own drawing goes through the world cameras,
// which do not see a widget tree. This widget draws the particles of the emitter on its object in
// the tree's place, so they sort with the widgets around them, scale with the window and fade with
// it. The emitter keeps its drawing off (rendererEnabled false) and sends its particles in its own
// space (worldSpace false), in the window's units.
#include "engine/templates.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class ParticleWidget : public Widget {
  SKY_COMPONENT(UIParticles)
 public:
  void Emit(gfx::DrawList& list, const DrawArgs& args) const override;
};

}  // namespace eng::ui
