#pragma once
// Stand-in for the ship hold until trade lands; that issue completes this class. It keeps how it
// was last filled.
#include "ui/window.h"

namespace sky {

class ShipWindow : public Window {
  SKY_COMPONENT(ShipWindow)

 public:
  using Window::Initialization;
  // Fills the hold; SHINE makes its button shine.
  void Initialization(bool shine) {
    lastShine = shine;
    ++initializations;
  }
  bool lastShine = false;
  int initializations = 0;
};

}  // namespace sky
