#include "ui/hud.h"

#include <string>

#include "engine/log.h"
#include "engine/templates.h"
#include "engine/ui/widget.h"
#include "engine/ui/button.h"
#include "events/event_icon_manager.h"
#include "offers/sales_manager.h"
#include "social/friend_territory_scroll_item.h"
#include "social/friends_panel.h"
#include "stock/hard_spend_visual_manager.h"
#include "stock/stock.h"
#include "tutorial/tutorial_components.h"
#include "ui/button_manager.h"
#include "ui/hud_strip_items.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/ui_objects_pool.h"
#include "ui/window.h"
#include "workers/stop_characters_actions.h"

namespace sky {

using eng::GameObject;
namespace ui = eng::ui;

void RegisterHudComponents() {
  eng::ComponentTypes::Register<TopPanel>();
  eng::ComponentTypes::Register<InterfaceManager>();
  eng::ComponentTypes::Register<ButtonManager>();
  eng::ComponentTypes::Register<RewardButton>();
  eng::ComponentTypes::Register<QuestScrollItem>();
  eng::ComponentTypes::Register<SaleScrollItem>();
  // The offer icons open the offer windows.
  RegisterOfferComponents();
  RegisterTutorialComponents();
  eng::ComponentTypes::Register<FriendsPanel>();
  eng::ComponentTypes::Register<FriendScrollItem>();
  eng::ComponentTypes::Register<UIObjectsPool>();  // the strip's ring
  eng::ComponentTypes::Register<FriendTerritoryScrollItem>();
  // The gem spend effect lives in the HUD's template.
  eng::ComponentTypes::Register<HardSpendVisualManager>();
  eng::ComponentTypes::Register<HardSpendElement>();
  // The event button's owner lives on the HUD's root.
  eng::ComponentTypes::Register<EventIconManager>();
  // The heroes' stop button lives in the HUD's template.
  eng::ComponentTypes::Register<StopCharactersActions>();
}

TopPanel* BuildHud(GameObject* uiRoot) {
  EnsureWindowArt();
  GameObject* hud = eng::InstantiateResource(kHudTemplate, uiRoot);
  TopPanel* top = hud ? hud->GetComponent<TopPanel>() : nullptr;
  if (!top) {
    eng::log::error("HUD: the template " + std::string(kHudTemplate) + " carries no top panel");
    if (hud) eng::Destroy(hud);
    return nullptr;
  }
  hud->setName("HUD");
  hud->setLocalPosition({0, 0, 0});
  // The template is held inactive, so the panel wakes with the camera of the root it joined.
  if (auto* root = uiRoot->GetComponent<ui::Root>()) top->camera = root->uiCamera();
  // The stock button opens the stock window.
  if (top->stock)
    if (auto* button = top->stock->GetComponent<ui::Button>())
      button->onClick.Add([] { Stock::instance()->OpenStock(); });
  hud->SetActive(true);
  return top;
}

}  // namespace sky
