#pragma once
// Stand-in for the event window until its own work lands (it then becomes the window of that
// name): the manager's showings and closings are counted.
#include "engine/singleton.h"

namespace sky {

class EventSystemWindow {
 public:
  static EventSystemWindow* instance() { return &eng::Lazy<EventSystemWindow>::Get(); }
  void Init() {
    ++shown;
    open = true;
  }
  void CloseWindow() { open = false; }
  int shown = 0;
  bool open = false;
};

}  // namespace sky
