#pragma once
// Stand-in for the single floors window until its own issue builds it: it remembers the building it
// was opened for.
#include "ui/window.h"

namespace sky {

class SingleFloors;

class SingleFloorsWindow : public Window {
  SKY_COMPONENT(SingleFloorsWindow)
 public:
  static constexpr const char* kTemplateName = "SingleFloorsWindow";
  eng::Handle<SingleFloors> unit;

  void Initialization(SingleFloors* building);
  using Window::Initialization;
};

}  // namespace sky
