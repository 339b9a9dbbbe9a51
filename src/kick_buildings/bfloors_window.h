#pragma once
// Stand-in for the floors tower's window until that window's issue completes it: it is the window
// a filling tower opens, and remembers the tower it shows.
#include "engine/object.h"
#include "kick_buildings/bfloors.h"
#include "ui/window.h"

namespace sky {

class BFloorsWindow : public Window {
  SKY_COMPONENT(BFloorsWindow)
 public:
  eng::Handle<BFloors> unit;

  using Window::Initialization;
  void Initialization(BFloors* floors) { unit = floors; }
};

}  // namespace sky
