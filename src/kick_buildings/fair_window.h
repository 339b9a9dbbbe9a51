#pragma once
// The fair's windows: the form choice (FairWindow), the window that pays a form's materials
// (FairOpenWindow) and the progress of a running fair (FairWindowProgress). For now they hold only
// what the fair hands them; their looks come later.
#include <string>

#include "ui/window.h"

namespace sky {

class FairWindow : public Window {
  SKY_COMPONENT(FairWindow)
 public:
  static constexpr const char* kTemplateName = "FairWindow";
  using Window::Initialization;
  int initializations = 0;
  void Initialization() override { ++initializations; }
};

class FairWindowProgress : public Window {
  SKY_COMPONENT(FairWindowProgress)
 public:
  static constexpr const char* kTemplateName = "FairWindowProgress";
  using Window::Initialization;
  std::string sid;
  void Initialization(const std::string& unitSid) { sid = unitSid; }
};

}  // namespace sky
