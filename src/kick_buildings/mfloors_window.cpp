#include "kick_buildings/mfloors_window.h"

namespace sky {

using namespace window_services;

void MFloorsWindow::Initialization(const std::string& unitSid) { calledUnitSid = unitSid; }

void MFloorsWindow::UpdateProgressBarView(int currKicks) { shownKicks = currKicks; }

void MFloorsWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  Window::OnShown();
  AddToOpenWindows();
}

void MFloorsWindow::OnHidden() {
  ClearObjects();
  Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
