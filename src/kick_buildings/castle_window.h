#pragma once
// The castle's own window (tribute, views, visitors). For now it holds only what the castle hands
// it; its looks come later. The guests' tribute window has a header of its own.
#include <string>

#include "kick_buildings/knock_castle_window.h"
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

}  // namespace sky
