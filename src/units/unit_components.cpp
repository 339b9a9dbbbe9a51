/*
 * Registers the unit kinds, their windows and the small components around them with
 * eng::ComponentTypes, all in one call. The list is flat: no registration uses the result of
 * another. Some types share a header with the class it is named after, as UnitTipWindow and
 * TalkDialogManager do in unit_dialog_box.h. The common base Unit has no entry of its own.
 */
#include "production/material_sample.h"
#include "production/prodwindow_shift.h"
#include "shop/construct_confirm.h"
#include "units/box.h"
#include "units/decor.h"
#include "units/building.h"
#include "units/material_sample_queue.h"
#include "units/notification_sample.h"
#include "units/resource.h"
#include "units/resource_hand.h"
#include "units/resource_highlight.h"
#include "units/spawn_manager.h"
#include "units/changeable.h"
#include "units/changeable_window.h"
#include "units/modification.h"
#include "units/modification_window.h"
#include "units/single.h"
#include "units/single_window.h"
#include "units/storehouse.h"
#include "units/storehouse_window.h"
#include "units/transformation.h"
#include "units/unit_dialog_box.h"
#include "units/unit_window_look.h"
#include "engine/templates.h"

namespace sky {

void RegisterUnitComponents() {
  eng::ComponentTypes::Register<Building>();
  eng::ComponentTypes::Register<NotificationSample>();
  eng::ComponentTypes::Register<MaterialSampleQueue>();
  eng::ComponentTypes::Register<ConstructConfirm>();
  eng::ComponentTypes::Register<MaterialSample>();
  eng::ComponentTypes::Register<ProdwindowShift>();
  eng::ComponentTypes::Register<Resource>();
  eng::ComponentTypes::Register<ResourceHand>();
  eng::ComponentTypes::Register<ResourceHighlight>();
  eng::ComponentTypes::Register<ResourcesUpdateCapacity>();
  eng::ComponentTypes::Register<Box>();
  eng::ComponentTypes::Register<Decor>();
  eng::ComponentTypes::Register<Fake>();
  eng::ComponentTypes::Register<Storehouse>();
  eng::ComponentTypes::Register<StorehouseWindow>();
  eng::ComponentTypes::Register<Transformation>();
  // Code also attaches this type directly, through DragToClose::Add, which fills in the window and
  // the thresholds.
  eng::ComponentTypes::Register<DragToClose>();
  // UnitDialogBox::Initialize searches the object made from the box's template for this type and
  // ends the box at once when it finds none.
  eng::ComponentTypes::Register<UnitTipWindow>();
  eng::ComponentTypes::Register<UnitDialogBox>();
  // Its Awake stores the component in TalkDialogManager::Instance, so with two in a scene the last
  // to wake is the one reached.
  eng::ComponentTypes::Register<TalkDialogManager>();
  eng::ComponentTypes::Register<Single>();
  eng::ComponentTypes::Register<SingleWindow>();
  eng::ComponentTypes::Register<Changeable>();
  eng::ComponentTypes::Register<ChangeableWindow>();
  eng::ComponentTypes::Register<ChangeableItem>();
  eng::ComponentTypes::Register<Modification>();
  eng::ComponentTypes::Register<ModificationWindow>();
  eng::ComponentTypes::Register<ModificationItem>();
  eng::ComponentTypes::Register<SpawnManager>();
  eng::ComponentTypes::Register<ConcreteSpawner>();
}

}  // namespace sky
