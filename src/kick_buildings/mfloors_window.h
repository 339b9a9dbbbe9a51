#pragma once
// The owner's window of the material tower, as far as the tower needs it so far: it is shown as the
// tower's window, filled for the tower and told each new count. Its contents come with the window.
#include <string>

#include "ui/window.h"

namespace sky {

class MFloorsWindow : public Window {
  SKY_COMPONENT(MFloorsWindow)
 public:
  std::string calledUnitSid;
  int shownKicks = 0;

  using Window::Initialization;
  void Initialization(const std::string& unitSid);
  void UpdateProgressBarView(int currKicks);

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
