#pragma once
// The castle's own window (tribute, views, visitors) and the tribute window a guest pays at a
// friend's castle. For now they hold only what the castle hands them; their looks come later.
#include <string>

#include "ui/window.h"

namespace sky {

class CastleWindow : public Window {
  SKY_COMPONENT(CastleWindow)
 public:
  static constexpr const char* kTemplateName = "CastleWindow";
  using Window::Initialization;
  std::string sid;
  void Initialization(const std::string& unitSid) { sid = unitSid; }
};

class KnockCastleWindow : public Window {
  SKY_COMPONENT(KnockCastleWindow)
 public:
  static constexpr const char* kTemplateName = "KnockCastleWindow";
  std::string sid;
  int view = 0;
  using Window::Initialization;
  void Initialization(const std::string& unitSid, int shownView) {
    sid = unitSid;
    view = shownView;
  }
};

}  // namespace sky
