/*
 * Enters the components of the shop, construction and action windows in the engine's component
 * type table. Each Register call names one class and the function keeps no state. A new component
 * for these window templates needs its own line here, because RegisterShopComponents lists the
 * types by hand and discovers none itself.
 */
#include "engine/templates.h"
#include "shop/action_universal_window.h"
#include "shop/construct_window.h"
#include "shop/construction_item.h"
#include "shop/shop_item.h"
#include "shop/shop_widgets.h"
#include "shop/shop_window.h"
#include "shop/unique_shop_window.h"

namespace sky {

// The shop's windows and widgets, for the window templates.
void RegisterShopComponents() {
  eng::ComponentTypes::Register<ShopWindow>();
  eng::ComponentTypes::Register<ShopItem>();
  eng::ComponentTypes::Register<ShopCategoryItem>();
  eng::ComponentTypes::Register<ShopItemBuyUI>();
  eng::ComponentTypes::Register<BuyButton>();
  eng::ComponentTypes::Register<ShopItemTip>();
  eng::ComponentTypes::Register<ClickShopTip>();
  eng::ComponentTypes::Register<ShopSpriteTween>();
  eng::ComponentTypes::Register<ConstructWindow>();
  eng::ComponentTypes::Register<ConstructionItem>();
  eng::ComponentTypes::Register<ActionUniversalWindow>();
  eng::ComponentTypes::Register<UniqueShopWindow>();
  eng::ComponentTypes::Register<UniqueShopItem>();
}

}  // namespace sky
