/*
 * Hands the engine's type registry the component classes of the walking units, heroes, workers,
 * tributes and instances, one templated call per class.
 */
#include "workers/workers_components.h"

#include "engine/templates.h"
#include "workers/char_working.h"
#include "workers/factory.h"
#include "workers/factory_window.h"
#include "workers/furry_collect.h"
#include "workers/furry_finger.h"
#include "workers/furry_work_window.h"
#include "workers/golden.h"
#include "workers/hero.h"
#include "workers/instance.h"
#include "workers/instance_manager.h"
#include "workers/instance_sample.h"
#include "workers/instance_hero.h"
#include "workers/instance_item.h"
#include "workers/instance_tutorial.h"
#include "workers/instance_window.h"
#include "workers/mining.h"
#include "workers/mining_window.h"
#include "workers/moneyhouse.h"
#include "workers/moneyhouse_window.h"
#include "workers/pet.h"
#include "workers/pet_windows.h"
#include "workers/stop_characters_actions.h"
#include "workers/tribute.h"
#include "workers/tribute_manager.h"
#include "workers/walk.h"
#include "workers/work_cloud.h"
#include "workers/worker_unit.h"
#include "workers/workers_manager.h"

namespace sky {

// Each call takes the class itself as its template argument, so a new component needs its header
// included above as well as a line here. Some classes, such as WalkenGolden, TimerTribute and
// InstanceHeroStand, have no include of their own name and arrive through another header.
// WorkerController is missing from the list because it is a plain singleton, not a component.
void RegisterWorkerComponents() {
  eng::ComponentTypes::Register<Walk>();
  eng::ComponentTypes::Register<Golden>();
  eng::ComponentTypes::Register<WalkenGolden>();
  eng::ComponentTypes::Register<Mining>();
  eng::ComponentTypes::Register<MiningWindow>();
  eng::ComponentTypes::Register<Moneyhouse>();
  eng::ComponentTypes::Register<MoneyhouseWindow>();
  eng::ComponentTypes::Register<Pet>();
  eng::ComponentTypes::Register<PetToyFood>();
  eng::ComponentTypes::Register<PetWindow>();
  eng::ComponentTypes::Register<PetToyFoodWindow>();
  eng::ComponentTypes::Register<Hero>();
  eng::ComponentTypes::Register<WorkerUnit>();
  // WorkerUnit::Product looks for this type under the bubble template and adds it when the
  // template has none.
  eng::ComponentTypes::Register<WorkCloud>();
  eng::ComponentTypes::Register<Factory>();
  eng::ComponentTypes::Register<FactoryWindow>();
  eng::ComponentTypes::Register<FurryWorkWindow>();
  eng::ComponentTypes::Register<FurryFinger106>();
  // WorkersManager fetches this from the hired worker to start the job on a tapped resource; a
  // worker without it does nothing there.
  eng::ComponentTypes::Register<FurryCollect>();
  eng::ComponentTypes::Register<FurryCollector>();
  // WorkersManager looks this up on every hero and leaves out, with a warning, a hero that lacks
  // it.
  eng::ComponentTypes::Register<CharWorking>();
  eng::ComponentTypes::Register<WorkersManager>();
  eng::ComponentTypes::Register<StopCharactersActions>();
  eng::ComponentTypes::Register<Tribute>();
  eng::ComponentTypes::Register<TimerTribute>();
  eng::ComponentTypes::Register<WalkenTribute>();
  eng::ComponentTypes::Register<TributeManager>();
  eng::ComponentTypes::Register<Instance>();
  eng::ComponentTypes::Register<InstanceManager>();
  eng::ComponentTypes::Register<InstanceSample>();
  eng::ComponentTypes::Register<InstanceWindow>();
  eng::ComponentTypes::Register<InstanceItem>();
  eng::ComponentTypes::Register<InstanceHero>();
  eng::ComponentTypes::Register<InstanceHeroStand>();
  eng::ComponentTypes::Register<InstanceTutorial>();
}

}  // namespace sky
