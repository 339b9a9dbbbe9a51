#include "minigames/freezer.h"

#include "ui/simple_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

void Freezer::ShowWindow() {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text("flash:1401784528880"), window_services::Text("quests:300:description"), "", false, "");
}

}  // namespace sky
