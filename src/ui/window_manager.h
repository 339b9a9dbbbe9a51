#pragma once
// The registry of the scene's windows: it creates each window from its template the first time it
// is asked for, under one root of the user interface, hands the same instance out for the rest of
// the scene, and keeps openWindows, the open windows in opening order (the last is the newest).
// Whether any window is open is read everywhere as whether openWindows is not empty.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/simple_args.h"

namespace sky {

class Window;
class CallFriendsWindow;
class SimpleWindow;
class HoldWindow;
class QuitWindow;
class NoInternetWindow;
class SpeedWindowSimple;
class SpeedWindowExtended;
class SpeedWindowWithoutBorder;
class TerritoryHelpWindow;
class MaterialSearchController;
class QuestWindow;
class QuestRewardWindow;
class TargetQuestWindow;
class DialogueWindow;
class MessageWindow;
class InvitesWindow;
class LoginNoticeWindow;
class RateWindow;
class LevelUpWindow;
class ShopWindow;
class InstanceWindow;
class ShipWindow;
class AchivementWindow;
class CollectionWindow;
class SettingsWindow;
class CalendarWindowController;
class ProductionWindow;
class FactoryWindow;
class FurryWorkWindow;
class ChestBonusWindow;
class PurchaseWindow;
class GiftWindow;
class ViralFriendsGift;
class MiningWindow;
class MoneyhouseWindow;

class WindowManager : public eng::Component {
  SKY_COMPONENT(WindowManager)

 public:
  // Every window template name of the game; a scene's registry holds them all unless the scene
  // lists its own. "ViralFriendsGift", "CalendarWindowController" and "MaterialSearchController"
  // carry controllers, not windows (GetGoWindow).
  static constexpr std::array<const char*, 117> kWindowNames = {
    "WaitToLoadWindow", "ChooseLangWindow", "GameSyncWindow", "SimpleWindow", "HoldWindow", "QuitWindow",
    "NoInternetWindow", "TerritoryHelpWindow", "StockWindow", "StockSellWindow", "MaterialSearchController",
    "OpenZoneWindow", "TravelLoadWindow", "TravelWindow", "TreasureFlightWindow", "WorldWindow",
    "WarningDeleteWindow", "ChangeableWindow", "ModificationWindow", "SingleWindow", "StorehouseWindow",
    "MegaFieldWindow", "ProductFieldWindow", "FeederWindow", "InstantaneousWindow", "ProductionWindow",
    "RecipeWindow", "SpeedWindow", "SpeedWindowAnimTree", "SpeedWindowWithoutBorder", "ActionUniversalWindow",
    "ConstructWindow", "ShopWindow", "UniqueShopWindow", "DailyQuestWindow", "DialogueWindow",
    "QuestRewardWindow", "QuestWindow", "TargetQuestWindow", "MessageWindow", "AchivementWindow",
    "ChestBonusWindow", "CollectionWindow", "HelpWindow", "LevelUpWindow", "AdminGiftWindow",
    "CallFriendsWindow", "FBGiftWindow", "FriendWindow", "GiftWindow", "InvitesWindow", "RushWindow",
    "ViralFriendsGift", "AdsBuildingWindow", "AdsGiftWindow", "AdsMainWindow", "BankWindow",
    "BankWindowSpecial", "BigsaleWindow", "BuildingSaleWindow", "CrossPromoRewardWindow", "PremiumSaleWindow",
    "PromoWindow", "PurchaseWindow", "SalesSetsWindow", "SalesWindow", "FactoryWindow", "FurryWorkWindow",
    "InstanceWindow", "MiningWindow", "MoneyhouseWindow", "PetToyFoodWindow", "PetWindow", "BarterWindow",
    "ShipReplaceWindow", "ShipWindow", "TradeWindow", "TradeshopWindow", "BFloorsWindow", "CastleWindow",
    "FairOpenWindow", "FairWindow", "FairWindowProgress", "FloorsWindow", "HFloorsWindow",
    "KnockCastleWindow", "KnockWindow", "MFloorsFriendWindow", "MFloorsWindow", "SingleFloorsWindow",
    "CalendarWindowController", "Event1HelpWindow", "EventMessageWindow", "EventShopWindow",
    "EventSystemWindow", "EverydayBonusWindow", "FarmContestCategoryWindow", "FarmContestFinalRewardWindow",
    "FarmContestMainWindow", "FarmContestRewardsWindow", "FarmContestStatisticWindow", "LeaderboardWindow",
    "NewYear_Congratulations", "PointsWindow", "ButterflyWindow", "CatcherMiniGameEnterWindow",
    "CatcherMiniGameWindow", "ClickerNotificationWindow", "ClickerSwitchWindow", "ClickerSystemWindow",
    "ClickerWindow", "GambleWindow", "ZooWindowController", "LoginNoticeWindow", "RateWindow",
    "SettingsWindow", "UpdateNewsWindow",
  };
  // Where the templates live among the resources: "Windows/" + name.
  static constexpr const char* kTemplateFolder = "Windows/";
  static constexpr double kCheckLostulDelay = 0.3;

  // The registry of the current scene (searched again once the kept one is gone).
  static WindowManager* instance();

  // Template names of the scene (set with the scene; every name of kWindowNames by default).
  std::vector<std::string> windowsPrefabs;
  // Name -> resource path of the template, built at activation from the templates that exist.
  std::map<std::string, std::string, std::less<>> allWindows;
  std::vector<eng::Handle<eng::GameObject>> openWindows;
  // Written by InterfaceManager.SwitchInterface: while set a fallen product icon keeps the unit's
  // bubble hidden.
  bool blockCloudWinOpen = false;
  // The user interface's root under which windows are created (this object when unset).
  eng::Handle<eng::GameObject> rootToParent;
  std::map<std::string, eng::Handle<Window>, std::less<>> windowsInRoot;
  std::map<std::string, eng::Handle<eng::GameObject>, std::less<>> goWindowsInRoot;
  // The window made from template WNDNAME, created on the first call; null (and "NO " + name
  // logged) when the scene has no such template.
  Window* GetWindow(std::string_view wndName);
  eng::GameObject* GetGoWindow(std::string_view wndName);
  // A typed getter: the window of template WNDNAME when it is a T, else null.
  template <class T>
  T* GetTyped(std::string_view wndName) {
    return dynamic_cast<T*>(GetWindow(wndName));
  }

  SimpleWindow* simpleWindow();
  HoldWindow* holdWindow();
  // Assigning does nothing: callers write a removal of a close callback as an assignment.
  void holdWindow(HoldWindow*) {}
  QuitWindow* quitWindow();
  NoInternetWindow* noInternetWindow();
  TerritoryHelpWindow* territoryHelpWindow();
  MaterialSearchController* materialSearchController();
  QuestWindow* questWIndow();
  QuestRewardWindow* questRewardWindow();
  TargetQuestWindow* targetQuestWindow();
  DialogueWindow* dialogueWindow();
  // The tutorial's speech window.
  MessageWindow* messageWindow();
  InvitesWindow* invitesWindow();
  LoginNoticeWindow* loginNoticeWindow();
  CallFriendsWindow* callFriendsWindow();
  RateWindow* rateWindow();
  // The level-up window: built anew after each showing (RemoveWindow forgets it).
  LevelUpWindow* levelWindow();
  ShopWindow* shopWindow();
  InstanceWindow* instanceWindow();
  ShipWindow* shipWindow();
  AchivementWindow* achivementWindow();
  CollectionWindow* collectionWindow();
  ChestBonusWindow* chestBonusWindow();
  PurchaseWindow* purchaseWindow();
  SettingsWindow* settingsWindow();
  ProductionWindow* productWindow();
  FactoryWindow* factoryWindow();
  FurryWorkWindow* furryWorkWindow();
  MiningWindow* miningWindow();
  MoneyhouseWindow* moneyhouseWindow();
  // The speed-up windows, each only when its template carries that variant.
  SpeedWindowSimple* speedWindow();
  SpeedWindowExtended* speedWindowAnimalTree();
  SpeedWindowWithoutBorder* speedWindowWithoutBorder();
  // The gift calendar's controller (a controller on its own object, GetGoWindow).
  CalendarWindowController* calendarWindow();
  GiftWindow* giftWindow();
  // The viral gift flow's controller (on its own object, GetGoWindow).
  ViralFriendsGift* viralFriendsGift();

  // Closes every window listed when the call begins, in opening order, each with its CloseWindow.
  void CloseAllWindows();
  // The window opened last, or null.
  eng::GameObject* GetLastOpenWindow() const;
  void AddWindow(Window* window);
  // Unlists the window; a level-up window (its object named "LevelUpW...") is also forgotten, so
  // the next get creates it again.
  void RemoveWindow(Window* window);
  bool IsOpen(const eng::GameObject* window) const;
  // Opens the choice dialog with one OK button and DEL as its own close callback.
  void CreateHoldWindow(const std::string& title, const std::string& message, const CloseDelegate& del,
                        const std::string& sid);
  void CheckLostul();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ScheduleCheckLostul();
  eng::GameObject* CreateFromTemplate(const std::string& path);
  bool activated_ = false;
};

// Registers the window components (and the widget toolkit's) for templates. Harmless twice.
void RegisterWindowComponents();

}  // namespace sky
