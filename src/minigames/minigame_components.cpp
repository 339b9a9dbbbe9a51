/*
 * Enters the minigame component classes in the engine's type registry, through one function that
 * is a flat run of template calls. The class is handed over as the template argument and nothing
 * else is passed, so the headers included here are what make the class names known. The function
 * keeps no state, tests no condition and returns nothing; whatever the calls leave behind is held
 * by eng::ComponentTypes.
 */
#include "engine/templates.h"
#include "minigames/catcher_field.h"
#include "minigames/catcher_mini_game.h"
#include "minigames/catcher_windows.h"
#include "minigames/clicker.h"
#include "minigames/boss.h"
#include "minigames/butterfly_window.h"
#include "minigames/boss_spawner.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_sender.h"
#include "minigames/clicker_spawner.h"
#include "minigames/clicker_windows.h"
#include "minigames/fireworks.h"
#include "minigames/gamble.h"
#include "minigames/freezer.h"
#include "minigames/invader.h"
#include "minigames/lantern.h"
#include "minigames/new_clicker.h"
#include "minigames/powder_controller.h"
#include "minigames/qboss.h"
#include "minigames/task_barter.h"
#include "minigames/zoo.h"
#include "minigames/zoo_cat.h"

namespace sky {

// A further component class needs its header in the include list and its own line here: Register
// gets no argument to deduce a type from, so the class has to be spelled out. The body has no
// guard against a second run, which would repeat all the calls.
void RegisterMinigameComponents() {
  eng::ComponentTypes::Register<UnFreezer>();
  eng::ComponentTypes::Register<ClickerManager>();
  eng::ComponentTypes::Register<ClickerSwitchWindow>();
  eng::ComponentTypes::Register<ClickerSwitchItem>();
  eng::ComponentTypes::Register<ClickerSystemWindow>();
  eng::ComponentTypes::Register<NewClickerImprovement>();
  eng::ComponentTypes::Register<ClickerNotificationWindow>();
  // NewClicker::Init clones the object of a keks template and then looks up NewKeks on the clone
  // with GetComponent, so the two classes work as a pair across separate objects.
  eng::ComponentTypes::Register<NewClicker>();
  eng::ComponentTypes::Register<NewKeks>();
  eng::ComponentTypes::Register<ClickerSender>();
  eng::ComponentTypes::Register<ClickerSpawner>();
  eng::ComponentTypes::Register<Invader>();
  eng::ComponentTypes::Register<InvaderSpawner>();
  eng::ComponentTypes::Register<BossSpawner>();
  eng::ComponentTypes::Register<Boss>();
  eng::ComponentTypes::Register<QBoss>();
  eng::ComponentTypes::Register<Freezer>();
  eng::ComponentTypes::Register<FreezerSpawner>();
  eng::ComponentTypes::Register<TaskBarter>();
  eng::ComponentTypes::Register<ButterflyWindow>();
  eng::ComponentTypes::Register<ButterflyItem>();
  eng::ComponentTypes::Register<ButterflyNetItem>();
  eng::ComponentTypes::Register<Zoo>();
  eng::ComponentTypes::Register<ZooCat>();
  eng::ComponentTypes::Register<ZooItem>();
  eng::ComponentTypes::Register<ZooWindowController>();
  eng::ComponentTypes::Register<Lantern>();
  eng::ComponentTypes::Register<LanternSpawner>();
  eng::ComponentTypes::Register<Fireworks>();
  eng::ComponentTypes::Register<PowderController>();
  eng::ComponentTypes::Register<CatcherMiniGame>();
  eng::ComponentTypes::Register<CatcherMiniGameEnterWindow>();
  eng::ComponentTypes::Register<CatcherWindowInfoModule>();
  eng::ComponentTypes::Register<CatcherMiniGameWindow>();
  eng::ComponentTypes::Register<CatcherMiniGameBooster>();
  eng::ComponentTypes::Register<CatcherMiniGameSpawner>();
  eng::ComponentTypes::Register<CatcherMiniGameFallingObject>();
  eng::ComponentTypes::Register<CatcherMiniGameCatchController>();
  eng::ComponentTypes::Register<CatcherControlButton>();
  eng::ComponentTypes::Register<CatcherVisualManager>();
  eng::ComponentTypes::Register<Gamble>();
  eng::ComponentTypes::Register<GambleWheelItem>();
  eng::ComponentTypes::Register<GambleWindow>();
  // Keks and Clicker are types apart from NewKeks and NewClicker above; registering one pair does
  // not cover the other.
  eng::ComponentTypes::Register<Keks>();
  eng::ComponentTypes::Register<Clicker>();
  eng::ComponentTypes::Register<ClickerWindow>();
  eng::ComponentTypes::Register<ClickerImprovement>();
  eng::ComponentTypes::Register<ClickerImproveMultiple>();
}

}  // namespace sky
