#include "production/material_sample.h"
#include "production/prodwindow_shift.h"
#include "shop/construct_confirm.h"
#include "units/building.h"
#include "units/material_sample_queue.h"
#include "units/notification_sample.h"
#include "engine/templates.h"

namespace sky {

void RegisterUnitComponents() {
  eng::ComponentTypes::Register<Building>();
  eng::ComponentTypes::Register<NotificationSample>();
  eng::ComponentTypes::Register<MaterialSampleQueue>();
  eng::ComponentTypes::Register<ConstructConfirm>();
  eng::ComponentTypes::Register<MaterialSample>();
  eng::ComponentTypes::Register<ProdwindowShift>();
}

}  // namespace sky
