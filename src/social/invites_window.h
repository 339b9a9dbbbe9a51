#pragma once
// Stand-in for the invitations window until the friends feature lands; its issue completes this class.
#include <string>

#include "engine/templates.h"
#include "ui/window.h"

namespace sky {

class InvitesWindow : public Window {
  SKY_COMPONENT(InvitesWindow)

 public:
  using Window::Initialization;
  void Initialization() override { ++initializations; }
  int initializations = 0;
  // The search's answer (a found player or "ERROR"); kept until the window shows it.
  void ShowFindPerosn(const std::string& answer) { lastSearchAnswer = answer; }
  std::string lastSearchAnswer;
};

}  // namespace sky
