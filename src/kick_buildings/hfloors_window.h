#pragma once
// The HFloors building's window: the stage's kick table, the kicks and the stage rewards.
#include "ui/window.h"

namespace sky {

class HFloors;

class HFloorsWindow : public Window {
  SKY_COMPONENT(HFloorsWindow)
 public:
  static constexpr const char* kTemplateName = "HFloorsWindow";
  eng::Handle<HFloors> unit;

  void Initialization(HFloors* building);
  using Window::Initialization;
};

}  // namespace sky
