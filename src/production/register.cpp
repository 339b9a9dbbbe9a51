/*
 * Adds the component classes of the speed-up, production, recipe and feeder windows, among others,
 * to the engine's type registry through a single function with one Register call per class.
 */
#include "engine/templates.h"
#include "production/feeder.h"
#include "production/feeder_window.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "production/prodwindow_shift.h"
#include "production/recipe_window.h"
#include "production/speed_window.h"
#include "progression/help_window.h"

namespace sky {

// Each call names exactly one type, so the base SpeedWindow does not stand in for its variants,
// and a new component used by a template needs a line of its own here.
void RegisterProductionComponents() {
  eng::ComponentTypes::Register<SpeedWindow>();
  eng::ComponentTypes::Register<SpeedWindowSimple>();
  eng::ComponentTypes::Register<SpeedWindowExtended>();
  eng::ComponentTypes::Register<SpeedWindowWithoutBorder>();
  eng::ComponentTypes::Register<HelpWindow>();
  eng::ComponentTypes::Register<ProductionWindow>();
  eng::ComponentTypes::Register<ProductionWindowOld>();
  eng::ComponentTypes::Register<ProductionItem>();
  eng::ComponentTypes::Register<ProductionQueueItem>();
  eng::ComponentTypes::Register<RecipeWindow>();
  eng::ComponentTypes::Register<ProductionItemRecipe>();
  eng::ComponentTypes::Register<ClickTipRecipeTip>();
  eng::ComponentTypes::Register<InstantaneousUnit>();
  eng::ComponentTypes::Register<InstantaneousWindow>();
  eng::ComponentTypes::Register<InstantaneousItem>();
  eng::ComponentTypes::Register<Feeder>();
  eng::ComponentTypes::Register<FeederAnimationHelper>();
  eng::ComponentTypes::Register<FeederWindow>();
  eng::ComponentTypes::Register<FeederFeedItem>();
  eng::ComponentTypes::Register<FeederSlotItem>();
}

}  // namespace sky
