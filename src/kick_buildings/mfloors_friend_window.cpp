#include "kick_buildings/mfloors_friend_window.h"

namespace sky {

using namespace window_services;

void MFloorsFriendWindow::Initialization(int sid, int level) {
  unitSid = sid;
  unitLevel = level;
}

void MFloorsFriendWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void MFloorsFriendWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
}

}  // namespace sky
