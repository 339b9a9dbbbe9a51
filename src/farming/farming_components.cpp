/*
 * Enters the farming components, from field tiles and animals to their bubbles and windows, in the
 * engine's type registry in one plain run of calls that keeps no state of its own.
 */
#include "farming/farming_components.h"

#include "engine/anim/animator.h"
#include "engine/templates.h"
#include "farming/animal.h"
#include "farming/animator_sprites.h"
#include "farming/feed_sample.h"
#include "farming/field_tile.h"
#include "farming/field_tile_sample.h"
#include "farming/mega_field.h"
#include "farming/mega_field_window.h"
#include "farming/mega_field_window_old.h"
#include "farming/nectar_pond.h"
#include "farming/fplant.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"

namespace sky {

// Only the animator is tested with Has, since an engine type may already be in the registry. The
// rest register without a test, so a second call would repeat those registrations.
void RegisterFarmingComponents() {
  // The growing units' looks are animators in their templates.
  if (!eng::ComponentTypes::Has(eng::Animator::kTypeName)) eng::ComponentTypes::Register<eng::Animator>();
  eng::ComponentTypes::Register<FieldTile>();
  eng::ComponentTypes::Register<Fplant>();
  eng::ComponentTypes::Register<Animal>();
  eng::ComponentTypes::Register<FeedSample>();
  eng::ComponentTypes::Register<PlantItem>();
  eng::ComponentTypes::Register<PlantTileItem>();
  eng::ComponentTypes::Register<ProductFieldWindow>();
  eng::ComponentTypes::Register<FieldTileSample>();
  eng::ComponentTypes::Register<MegaField>();
  eng::ComponentTypes::Register<MegaFieldWindowController>();
  eng::ComponentTypes::Register<MegaFieldWindow>();
  eng::ComponentTypes::Register<MegaFieldItem>();
  eng::ComponentTypes::Register<MegaFieldWindowOld>();
  eng::ComponentTypes::Register<NectarPond>();
  eng::ComponentTypes::Register<AnimatorSprites>();
}

}  // namespace sky
