#pragma once
// The guests' kick window of a friend's material tower, as far as the tower needs it so far: it is
// shown as the tower's window and told which tower it serves. The kick itself comes later.
#include "ui/window.h"

namespace sky {

class MFloorsFriendWindow : public Window {
  SKY_COMPONENT(MFloorsFriendWindow)
 public:
  int unitSid = 0;
  int unitLevel = 0;

  using Window::Initialization;
  // The tower of item SID; LEVEL is not used for a tower.
  void Initialization(int sid, int level);

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
