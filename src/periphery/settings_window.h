#pragma once
// Stand-in for the settings panel until its subsystem lands; that issue completes this class.
#include "ui/window.h"

namespace sky {

class SettingsWindow : public Window {
  SKY_COMPONENT(SettingsWindow)

 public:
  bool isOpen = false;
  // Slides the panel in, or out when it is open; until the panel lands only the flag turns.
  void OpenClosePanel() { isOpen = !isOpen; }
};

}  // namespace sky
