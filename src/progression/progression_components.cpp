#include "engine/templates.h"
#include "minigames/firework_launcher.h"
#include "progression/level_up_window.h"

namespace sky {

void RegisterProgressionComponents() {
  eng::ComponentTypes::Register<LevelUpWindow>();
  eng::ComponentTypes::Register<LevelUpItem>();
  eng::ComponentTypes::Register<FireworkLauncher>();
}

}  // namespace sky
