#pragma once
// Stand-in for the feature help window until the progression help lands; that issue replaces this
// file. It keeps the help entry it was last filled with.
#include <functional>

#include "ui/window.h"

namespace sky {

class HelpWindow : public Window {
  SKY_COMPONENT(HelpWindow)
 public:
  using Window::Initialization;
  void Initialization(int sid, bool /*needSwitchInterface*/, std::function<void()> clickMethod) {
    helpSid = sid;
    onClose = std::move(clickMethod);
  }
  int helpSid = 0;
  std::function<void()> onClose;
};

}  // namespace sky
