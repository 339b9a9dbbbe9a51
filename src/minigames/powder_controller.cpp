#include "minigames/powder_controller.h"

#include "engine/singleton.h"
#include "engine/ui/label.h"
#include "stock/stock.h"

namespace sky {

PowderController* PowderController::instance() { return eng::SceneInstance<PowderController>::Get(); }

void PowderController::VisitFields(eng::FieldVisitor& v) { v.Field("countLabel", countLabel); }

void PowderController::CheckAvailability() {
  const Stock* stock = Stock::instance();
  int sum = 0;
  if (stock)
    for (int sid : kBarrelItems) sum += stock->GetMaterialCount(sid);
  if (countLabel) countLabel->setText("x" + std::to_string(sum));
  available = sum > 0;
}

}  // namespace sky
