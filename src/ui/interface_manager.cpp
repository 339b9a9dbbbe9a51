#include "ui/interface_manager.h"

#include "engine/engine.h"
#include "engine/singleton.h"
#include "ui/window_manager.h"

namespace sky {

InterfaceManager* InterfaceManager::instance() { return eng::SceneInstance<InterfaceManager>::Get(); }

eng::Event<bool>& InterfaceManager::OnInterfaceSwitch() {
  static eng::Event<bool> e;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

void InterfaceManager::Start() { isHide = false; }

void InterfaceManager::SwitchOffInterface(const std::vector<std::string>&) {
  isHide = true;
  switchOffEvent(this);
}

void InterfaceManager::SwitchOnInterface(const std::vector<std::string>&) {
  isHide = false;
  switchOnEvent(this);
}

void InterfaceManager::SwitchInterface(bool isVisible) {
  if (WindowManager* wm = WindowManager::instance()) wm->blockCloudWinOpen = !isVisible;
  if (!OnInterfaceSwitch().Empty()) OnInterfaceSwitch()(isVisible);
}

}  // namespace sky
