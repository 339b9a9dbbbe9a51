#include "kick_buildings/knock_window.h"

namespace sky {

using namespace window_services;

void KnockWindow::Initialization(int sid, int level) {
  unitSid = sid;
  unitLevel = level;
}

void KnockWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void KnockWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
}

}  // namespace sky
