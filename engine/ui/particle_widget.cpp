/*
 * Draws the particles of the emitter on the widget's own object as filled circles around the
 * widget's screen position, faded by its alpha.
 */
#include "engine/ui/particle_widget.h"

#include <cmath>

#include "engine/gfx/draw_list.h"
#include "engine/particles/particles.h"

namespace eng::ui {

void ParticleWidget::Emit(gfx::DrawList& list, const DrawArgs& a) const {
  const ParticleEmitter* e = gameObject()->GetComponent<ParticleEmitter>();
  if (!e || !e->isActiveAndEnabled()) return;
  const float sx = std::fabs(a.scale.x), sy = std::fabs(a.scale.y);
  for (const Particle& p : e->particles()) {
    const float px = p.size * sx;
    // Written as a negated test so that a NaN size is skipped along with zero and negative ones.
    if (!(px > 0)) continue;
    // Frame pixels run down; the window's units run up.
    const Vec2 at{a.screenPos.x + p.position.x * sx, a.screenPos.y - p.position.y * sy};
    gfx::RectCmd r;
    r.dst = {at.x - px / 2, at.y - px / 2, px, px};
    r.color = p.color;
    r.color.a *= a.alpha;
    r.radius = px / 2;
    list.add(r, gfx::Sort{a.layer, 0, a.order});
  }
}

}  // namespace eng::ui
