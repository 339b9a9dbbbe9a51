#pragma once
// The powder barrels of a treasure island: their count label shows how many barrel items (786, 787,
// 788) the island's stock holds, and they are available while it holds any. The barrels' own play
// comes with the mini-games; the ship window asks them to count again after the hold changed.
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
}

namespace sky {

class PowderController : public eng::Component {
  SKY_COMPONENT(PowderController)
 public:
  static constexpr int kBarrelItems[] = {786, 787, 788};

  eng::Handle<eng::ui::Label> countLabel;
  bool available = false;

  // The scene's controller, found on first use (null when the scene has none).
  static PowderController* instance();
  // "x" and the summed stock counts of the barrel items into the label; available when above 0.
  void CheckAvailability();

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
