/*
 * Registers the components of the progression area, its windows, their item parts and two
 * managers, with the engine's component type table in a single call.
 */
#include "engine/templates.h"
#include "minigames/firework_launcher.h"
#include "progression/achivement_window.h"
#include "progression/chest_bonus_window.h"
#include "progression/collection_manager.h"
#include "progression/collection_window.h"
#include "progression/help_window.h"
#include "progression/level_up_window.h"
#include "progression/mbox_manager.h"

namespace sky {

void RegisterProgressionComponents() {
  eng::ComponentTypes::Register<LevelUpWindow>();
  eng::ComponentTypes::Register<LevelUpItem>();
  // Kept with the progression types although its header lies under minigames, because
  // LevelUpWindow works with a launcher; dropping this line would leave that type unregistered by
  // this function.
  eng::ComponentTypes::Register<FireworkLauncher>();
  eng::ComponentTypes::Register<AchivementWindow>();
  eng::ComponentTypes::Register<AchivementItem>();
  eng::ComponentTypes::Register<CollectionWindow>();
  eng::ComponentTypes::Register<CollectionItem>();
  eng::ComponentTypes::Register<CollectionItemElment>();
  eng::ComponentTypes::Register<CollectionManager>();
  eng::ComponentTypes::Register<HelpWindow>();
  eng::ComponentTypes::Register<MBoxManager>();
  eng::ComponentTypes::Register<ChestBonusWindow>();
  eng::ComponentTypes::Register<ChestBonusItem>();
}

}  // namespace sky
