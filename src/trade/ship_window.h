#pragma once
// Stand-in for the ship window until the hold's own window lands; its issue completes this class.
// It opens where a player reaches the ship, shows the hold's fill over its capacity and keeps how it
// was last filled.
#include "engine/ui/label.h"
#include "ui/window.h"

namespace sky {

class ShipWindow : public Window {
  SKY_COMPONENT(ShipWindow)

 public:
  using Window::Initialization;
  // Fills the hold; SHINE makes its button shine.
  void Initialization(bool shine);
  // Points at item TARSID in the hold (LOADTOSHIP false); the hold's own window completes it.
  void OnHelp(int tarSid, bool loadToShip) { lastHelp = {tarSid, loadToShip}; }
  std::pair<int, bool> lastHelp{0, false};
  bool lastShine = false;
  int initializations = 0;

  eng::Handle<eng::ui::Label> titleLabel;
  eng::Handle<eng::ui::Label> capacityLabel;  // "fill/capacity"
  eng::Handle<eng::GameObject> closeButton;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnShown() override;
};

}  // namespace sky
