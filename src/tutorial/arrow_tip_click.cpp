/*
 * Looks up the unit through the arrow's parent at the first frame and forwards later taps to it.
 */
#include "tutorial/arrow_tip_click.h"

#include "core/app.h"
#include "engine/physics/colliders.h"
#include "units/resource.h"
#include "units/unit.h"

namespace sky {

void ArrowTipClick::OnFirstFrame() {
  eng::GameObject* parent = gameObject()->parent();
  Unit* unit = parent ? parent->GetComponentInChildren<Unit>(true) : nullptr;
  parentUnit = unit;
  if (!unit) return;
  if (auto* collider = gameObject()->GetComponent<eng::SphereCollider>()) collider->SetEnabled(true);
}

void ArrowTipClick::MouseUp() {
  App* app = App::instance();
  Unit* unit = parentUnit.get();
  if ((app && app->replaceMode) || !unit || dynamic_cast<Resource*>(unit)) return;
  // Set before Clicked, so that whatever reads pickedUnit during the tap finds this unit.
  if (app) app->pickedUnit = unit->gameObject();
  unit->Clicked();
}

}  // namespace sky
