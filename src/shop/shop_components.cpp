#include "engine/templates.h"
#include "ui/hud_hooks.h"
#include "ui/window_manager.h"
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
  // The HUD's shop button and the features that point at one item reach the scene's shop.
  HudHooks::get().showShopWindow = [] {
    WindowManager* wm = WindowManager::instance();
    if (ShopWindow* shop = wm ? wm->GetTyped<ShopWindow>("ShopWindow") : nullptr) shop->ShowWindow();
  };
  HudHooks::get().openShopAt = [](const std::string& group, int item) {
    WindowManager* wm = WindowManager::instance();
    if (ShopWindow* shop = wm ? wm->GetTyped<ShopWindow>("ShopWindow") : nullptr) {
      shop->gameObject()->SetActive(true);
      shop->groupName = group;
      shop->HighlightItem(item, 0);
    }
  };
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
