#pragma once
// Stand-in for the window of a producing mining building until that window lands; its issue
// completes this class in place. It keeps what the building hands it when it opens.
#include "ui/window.h"

namespace sky {

class MiningWindow : public Window {
  SKY_COMPONENT(MiningWindow)
 public:
  bool needButtonShine = false;  // the quest help opened it: the upgrade button shines

  using Window::Initialization;
  void Initialization(bool helpFromQuest) { needButtonShine = helpFromQuest; }
};

}  // namespace sky
