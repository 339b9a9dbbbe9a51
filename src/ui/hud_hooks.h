#pragma once
// What the HUD needs of features that land later (quests, offers, friends, shop, bank, events,
// achievements, the ship). A hook left empty makes its call do nothing, so the HUD runs alone.
#include <functional>
#include <map>
#include <string>

namespace eng {
class GameObject;
}

namespace sky {

struct HudHooks {
  // Windows and controllers opened by HUD buttons.
  std::function<void()> startCalendar;            // calendarWindow.StartInit
  std::function<void()> openAchievementsWindow;
  std::function<void()> openCollectionWindow;
  std::function<void()> openShipWindow;           // shipWindow, Initialization(false)
  std::function<void()> openInvitesWindow;        // invitations window, Initialization()
  std::function<void()> showShopWindow;           // shop window's ShowWindow
  std::function<void()> openSettingsPanel;        // settings window's OpenClosePanel
  std::function<void()> openTravelWindow;
  // The shop on GROUP with ITEM highlighted (ShopWindow.HighlightItem(item, 0)).
  std::function<void(const std::string& group, int item)> openShopAt;
  // The special bank: activate and OpenBank("Coins" or "Gems").
  std::function<void(const std::string& page)> openBankSpecial;
  // Unit.Clicked of the unit on an object (the port's own reaction to a tap).
  std::function<void(eng::GameObject* unitObject)> clickUnit;
  // Storehouse.OpenUpgrade of the storehouse on an object.
  std::function<void(eng::GameObject* storehouse)> openStorehouseUpgrade;
  // Stops any move of the main camera under way.
  std::function<void()> stopCameraMove;
  // The seasonal event: EventIconManager.IsCanShowIcon / OnIcon, EventSystemManager.ShowWindow.
  std::function<bool()> eventIconCanShow;
  std::function<void()> eventIconOn;
  std::function<void()> eventShowWindow;

  static HudHooks& get();
};

}  // namespace sky
