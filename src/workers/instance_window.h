#pragma once
// The expedition window of a mission house, as far as the house drives it: opened on the room the
// house offers, either to send heroes (idle) or to show the time left of the running expedition.
// The room's materials, rewards and hero picking fill it in later.
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class InstanceWindow : public Window {
  SKY_COMPONENT(InstanceWindow)
 public:
  int room = 0;
  bool cantClick = false;  // the room's expedition runs
  int leftTime = 0;        // seconds left of the running expedition
  eng::ui::Label* leftTimeLabel = nullptr;

  void Initialization(int room, bool cantClick);

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
