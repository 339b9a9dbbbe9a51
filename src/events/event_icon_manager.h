#pragma once
// Stand-in for the seasonal event's HUD icon until the events land; that issue completes this
// class. No event runs, so the icon never shows.
#include "engine/singleton.h"

namespace sky {

class EventIconManager {
 public:
  static EventIconManager* instance() { return &eng::Lazy<EventIconManager>::Get(); }
  bool IsCanShowIcon() const { return canShowIcon; }
  // Shows the event's icon on the top panel.
  void OnIcon() { ++iconsShown; }
  bool canShowIcon = false;
  int iconsShown = 0;
};

}  // namespace sky
