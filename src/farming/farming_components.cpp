#include "farming/farming_components.h"

#include "engine/templates.h"
#include "farming/animal.h"
#include "farming/feed_sample.h"
#include "farming/field_tile.h"
#include "farming/fplant.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "workers/walk.h"

namespace sky {

void RegisterFarmingComponents() {
  eng::ComponentTypes::Register<FieldTile>();
  eng::ComponentTypes::Register<Fplant>();
  eng::ComponentTypes::Register<Animal>();
  eng::ComponentTypes::Register<FeedSample>();
  eng::ComponentTypes::Register<Walk>();
  eng::ComponentTypes::Register<PlantItem>();
  eng::ComponentTypes::Register<PlantTileItem>();
  eng::ComponentTypes::Register<ProductFieldWindow>();
}

}  // namespace sky
