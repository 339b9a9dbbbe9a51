#include "engine/templates.h"
#include "shop/shop_item.h"
#include "shop/shop_widgets.h"
#include "shop/shop_window.h"

namespace sky {

// The shop's windows and widgets, for the window templates.
void RegisterShopComponents() {
  eng::ComponentTypes::Register<ShopWindow>();
  eng::ComponentTypes::Register<ShopItem>();
  eng::ComponentTypes::Register<ShopCategoryItem>();
  eng::ComponentTypes::Register<ShopItemBuyUI>();
  eng::ComponentTypes::Register<BuyButton>();
}

}  // namespace sky
