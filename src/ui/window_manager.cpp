/*
 * Turns template names into live window objects, one per name, and keeps the list of windows now
 * open. Awake registers the component types and settles the list of names, then OnEnable maps each
 * name with an existing template to its path. The accessors look a name up in a cache and
 * instantiate the template only on first use or after the cached object was destroyed. Windows
 * enter and leave openWindows through AddWindow and RemoveWindow, and the HUD and camera logic of
 * Window reads that list. Handles are tested at each use, because a listed or cached object may be
 * gone.
 */
#include "ui/window_manager.h"

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "engine/ui/register.h"
#include "ui/hold_window.h"
#include "ui/lithe_window.h"
#include "ui/interface_manager.h"
#include "ui/no_internet_window.h"
#include "ui/quit_window.h"
#include "ui/simple_window.h"
#include "events/calendar_window_controller.h"
#include "events/event_message_window.h"
#include "offers/bank_windows.h"
#include "offers/purchase_window.h"
#include "periphery/login_notice_window.h"
#include "periphery/rate_window.h"
#include "periphery/settings_window.h"
#include "production/production_window.h"
#include "progression/achivement_window.h"
#include "progression/chest_bonus_window.h"
#include "progression/collection_window.h"
#include "shop/shop_window.h"
#include "trade/ship_window.h"
#include "workers/factory_window.h"
#include "workers/furry_work_window.h"
#include "workers/instance_window.h"
#include "workers/mining_window.h"
#include "workers/moneyhouse_window.h"
#include "quests/quest_reward_window.h"
#include "quests/quest_window.h"
#include "quests/dialogue_window.h"
#include "quests/target_quest_window.h"
#include "tutorial/message_window.h"
#include "social/invites_window.h"
#include "social/gift_window.h"
#include "social/viral_friends_gift.h"
#include "stock/material_search.h"
#include "ui/territory_help_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "progression/level_up_window.h"
#include "ui/top_panel.h"
#include "production/speed_window.h"
#include "social/call_friends_window.h"

namespace sky {

// Declared here by hand, as their definitions live in other folders; a changed parameter list
// there shows up only when linking.
void RegisterShopComponents();         // src/shop
void RegisterPeripheryComponents();    // src/periphery
void RegisterProgressionComponents();  // src/progression

// Each manager calls this from its Awake, so everything registered here has to tolerate being
// registered again when another manager wakes. A new window type needs its entry here or in one of
// the grouped functions below.
void RegisterWindowComponents() {
  eng::ui::RegisterComponents();
  eng::ComponentTypes::Register<WindowManager>();
  eng::ComponentTypes::Register<InterfaceManager>();
  eng::ComponentTypes::Register<Window>();
  eng::ComponentTypes::Register<SimpleWindow>();
  eng::ComponentTypes::Register<HoldWindow>();
  eng::ComponentTypes::Register<QuitWindow>();
  eng::ComponentTypes::Register<NoInternetWindow>();
  eng::ComponentTypes::Register<TerritoryHelpWindow>();
  eng::ComponentTypes::Register<Tip>();
  eng::ComponentTypes::Register<TipWindow>();
  eng::ComponentTypes::Register<LitheWindow>();
  eng::ComponentTypes::Register<CalendarWindowController>();
  eng::ComponentTypes::Register<CalendarWindowView>();
  eng::ComponentTypes::Register<CalendarItem>();
  eng::ComponentTypes::Register<EventMessageWindow>();
  eng::ComponentTypes::Register<QuestWindow>();
  RegisterQuestComponents();
  eng::ComponentTypes::Register<InvitesWindow>();
  eng::ComponentTypes::Register<LoginNoticeWindow>();
  eng::ComponentTypes::Register<PurchaseWindow>();
  eng::ComponentTypes::Register<PurchaseItem>();
  eng::ComponentTypes::Register<RateWindow>();
  RegisterProgressionComponents();
  // Other windows open and close the wait window themselves.
  eng::ComponentTypes::Register<WaitToLoadWindow>();
  RegisterShopComponents();
  RegisterProductionComponents();
  RegisterPeripheryComponents();
}

WindowManager* WindowManager::instance() { return eng::SceneInstance<WindowManager>::Get(); }

void WindowManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("windowsPrefabs", windowsPrefabs);
  v.Field("rootToParent", rootToParent);
}

// Types are registered before anything else because OnEnable may already instantiate a template.
// The built-in names are only a fallback: a windowsPrefabs list that already has entries is kept
// as it is, not merged with kWindowNames.
void WindowManager::Awake() {
  RegisterWindowComponents();
  EnsureWindowArt();
  if (windowsPrefabs.empty()) windowsPrefabs.assign(kWindowNames.begin(), kWindowNames.end());
}

// The work is done once per manager; without the activated_ guard, a second activation would empty
// both caches and the next request would build a duplicate beside each existing window. The
// calendar comes after the loop since its lookup reads allWindows.
void WindowManager::OnEnable() {
  if (activated_) return;
  activated_ = true;
  windowsInRoot.clear();
  goWindowsInRoot.clear();
  allWindows.clear();
  for (const std::string& name : windowsPrefabs) {
    std::string path = kTemplateFolder + name;
    // A name listed twice keeps its first template; only templates that exist are held.
    if (eng::Resources::Exists(path)) allWindows.emplace(name, std::move(path));
  }
  // The gift calendar's controller exists from the start of every scene that has one (the loader
  // scene has no calendar).
  if (allWindows.contains(CalendarWindowController::kTemplateName)) calendarWindow();
}

// Drops the references only; the window objects themselves are not destroyed here.
void WindowManager::OnDestroy() {
  openWindows.clear();
  windowsInRoot.clear();
  goWindowsInRoot.clear();
}

// Builds the object but records it nowhere: GetWindow and GetGoWindow put it in their own caches.
// Returns null when the template yields no object.
eng::GameObject* WindowManager::CreateFromTemplate(const std::string& path) {
  eng::GameObject* parent = rootToParent ? rootToParent.get() : gameObject();
  eng::GameObject* go = eng::InstantiateResource(path, parent);
  if (!go) return nullptr;
  // The template's own offset, rotation and scale on the root are discarded, so a window sits
  // exactly at its parent's origin whatever was saved in it.
  go->setLocalPosition({0, 0, 0});
  go->setLocalEulerAngles({0, 0, 0});
  go->setLocalScale({1, 1, 1});
  // The walk gives the new objects the parent's layer in place of the one stored in the template.
  const int layer = parent->layer();
  go->Walk([layer](eng::GameObject& g) { g.setLayer(layer); });
  return go;
}

// Tries the cache first, then the template. The first call for "QuitWindow" instantiates
// kTemplateFolder + "QuitWindow" and stores it; the second returns the same component. The window
// is not listed as open by this, and null comes back for an unknown name or a template without a
// Window, so callers must test the result.
Window* WindowManager::GetWindow(std::string_view wndName) {
  if (auto it = windowsInRoot.find(wndName); it != windowsInRoot.end()) {
    if (Window* w = it->second.get()) {
      ScheduleCheckLostul();
      return w;
    }
    windowsInRoot.erase(it);  // destroyed meanwhile: make it again
  }
  auto tpl = allWindows.find(wndName);
  if (tpl == allWindows.end()) {
    eng::log::error("NO " + eng::log::cut(wndName));
    return nullptr;
  }
  eng::GameObject* go = CreateFromTemplate(tpl->second);
  Window* w = go ? go->GetComponent<Window>() : nullptr;
  // A failed object is destroyed rather than left under the root. Nothing is cached either, so the
  // next call tries the template again and logs again.
  if (!w) {
    eng::log::error("WindowManager: the template " + eng::log::cut(wndName) + " carries no window");
    if (go) eng::Destroy(go);
    return nullptr;
  }
  windowsInRoot[std::string(wndName)] = w;
  ScheduleCheckLostul();
  return w;
}

// Same lookup for objects that need not carry a Window component. Its cache is separate from that
// of GetWindow, so asking for one name through both would create two objects; keep each name to
// one of the two. No CheckLostul is scheduled here.
eng::GameObject* WindowManager::GetGoWindow(std::string_view wndName) {
  if (auto it = goWindowsInRoot.find(wndName); it != goWindowsInRoot.end()) {
    if (eng::GameObject* go = it->second.get()) return go;
    goWindowsInRoot.erase(it);
  }
  auto tpl = allWindows.find(wndName);
  if (tpl == allWindows.end()) {
    eng::log::error("NO " + eng::log::cut(wndName));
    return nullptr;
  }
  eng::GameObject* go = CreateFromTemplate(tpl->second);
  if (go) goWindowsInRoot[std::string(wndName)] = go;
  return go;
}

// These accessors can yield null, as CreateHoldWindow and the window_services functions below
// expect; test before use.
SimpleWindow* WindowManager::simpleWindow() { return GetTyped<SimpleWindow>("SimpleWindow"); }
HoldWindow* WindowManager::holdWindow() { return GetTyped<HoldWindow>("HoldWindow"); }
QuitWindow* WindowManager::quitWindow() { return GetTyped<QuitWindow>("QuitWindow"); }
NoInternetWindow* WindowManager::noInternetWindow() { return GetTyped<NoInternetWindow>("NoInternetWindow"); }
QuestWindow* WindowManager::questWIndow() { return GetTyped<QuestWindow>("QuestWindow"); }
MessageWindow* WindowManager::messageWindow() { return GetTyped<MessageWindow>(MessageWindow::kTemplateName); }
QuestRewardWindow* WindowManager::questRewardWindow() {
  return GetTyped<QuestRewardWindow>(QuestRewardWindow::kTemplateName);
}
TargetQuestWindow* WindowManager::targetQuestWindow() {
  return GetTyped<TargetQuestWindow>(TargetQuestWindow::kTemplateName);
}
DialogueWindow* WindowManager::dialogueWindow() { return GetTyped<DialogueWindow>(DialogueWindow::kTemplateName); }
InvitesWindow* WindowManager::invitesWindow() { return GetTyped<InvitesWindow>("InvitesWindow"); }
LevelUpWindow* WindowManager::levelWindow() { return GetTyped<LevelUpWindow>(LevelUpWindow::kTemplateName); }

LoginNoticeWindow* WindowManager::loginNoticeWindow() {
  return GetTyped<LoginNoticeWindow>(LoginNoticeWindow::kTemplateName);
}

CallFriendsWindow* WindowManager::callFriendsWindow() { return GetTyped<CallFriendsWindow>("CallFriendsWindow"); }
RateWindow* WindowManager::rateWindow() { return GetTyped<RateWindow>(RateWindow::kTemplateName); }
ShopWindow* WindowManager::shopWindow() { return GetTyped<ShopWindow>("ShopWindow"); }
InstanceWindow* WindowManager::instanceWindow() { return GetTyped<InstanceWindow>("InstanceWindow"); }
ShipWindow* WindowManager::shipWindow() { return GetTyped<ShipWindow>("ShipWindow"); }
AchivementWindow* WindowManager::achivementWindow() { return GetTyped<AchivementWindow>("AchivementWindow"); }
CollectionWindow* WindowManager::collectionWindow() { return GetTyped<CollectionWindow>("CollectionWindow"); }
ChestBonusWindow* WindowManager::chestBonusWindow() { return GetTyped<ChestBonusWindow>(ChestBonusWindow::kTemplateName); }
PurchaseWindow* WindowManager::purchaseWindow() { return GetTyped<PurchaseWindow>(PurchaseWindow::kTemplateName); }
SettingsWindow* WindowManager::settingsWindow() { return GetTyped<SettingsWindow>("SettingsWindow"); }
ProductionWindow* WindowManager::productWindow() { return GetTyped<ProductionWindow>("ProductionWindow"); }
FactoryWindow* WindowManager::factoryWindow() { return GetTyped<FactoryWindow>("FactoryWindow"); }
FurryWorkWindow* WindowManager::furryWorkWindow() { return GetTyped<FurryWorkWindow>("FurryWorkWindow"); }
MiningWindow* WindowManager::miningWindow() { return GetTyped<MiningWindow>("MiningWindow"); }
MoneyhouseWindow* WindowManager::moneyhouseWindow() { return GetTyped<MoneyhouseWindow>("MoneyhouseWindow"); }
// The string is the template's name, not the class's: SpeedWindowSimple sits on "SpeedWindow" and
// SpeedWindowExtended on "SpeedWindowAnimTree". Renaming a class must leave these strings alone.
SpeedWindowSimple* WindowManager::speedWindow() { return GetTyped<SpeedWindowSimple>("SpeedWindow"); }
SpeedWindowExtended* WindowManager::speedWindowAnimalTree() {
  return GetTyped<SpeedWindowExtended>("SpeedWindowAnimTree");
}
SpeedWindowWithoutBorder* WindowManager::speedWindowWithoutBorder() {
  return GetTyped<SpeedWindowWithoutBorder>("SpeedWindowWithoutBorder");
}
// Goes through GetGoWindow and asks for the controller type itself, so the template's root needs
// no Window.
CalendarWindowController* WindowManager::calendarWindow() {
  eng::GameObject* go = GetGoWindow(CalendarWindowController::kTemplateName);
  return go ? go->GetComponent<CalendarWindowController>() : nullptr;
}
GiftWindow* WindowManager::giftWindow() { return GetTyped<GiftWindow>(GiftWindow::kTemplateName); }
ViralFriendsGift* WindowManager::viralFriendsGift() {
  eng::GameObject* go = GetGoWindow(ViralFriendsGift::kTemplateName);
  return go ? go->GetComponent<ViralFriendsGift>() : nullptr;
}
// The one accessor here that creates nothing from a template; the controller supplies its own
// instance.
MaterialSearchController* WindowManager::materialSearchController() { return MaterialSearchController::instance(); }
TerritoryHelpWindow* WindowManager::territoryHelpWindow() {
  return GetTyped<TerritoryHelpWindow>("TerritoryHelpWindow");
}

// Reached from GetWindow on each successful fetch, cached or new, so the top panel is refreshed a
// little after a window was asked for.
void WindowManager::ScheduleCheckLostul() {
  Invoke("CheckLostul", kCheckLostulDelay, [this] { CheckLostul(); });
}

void WindowManager::CheckLostul() {
  if (TopPanel* top = TopPanel::instance()) top->KostulUpdate();
}

// Iterates over a copy, because CloseWindow removes the window from openWindows and would
// invalidate the iterators of the live list. Windows opened while this runs are not in the copy
// and stay open.
void WindowManager::CloseAllWindows() {
  const auto listed = openWindows;
  for (const auto& h : listed)
    if (eng::GameObject* go = h.get())
      if (Window* w = go->GetComponent<Window>()) w->CloseWindow();
}

// Searches from the newest entry back and skips destroyed ones: with A, then B listed and B
// destroyed, the result is A.
eng::GameObject* WindowManager::GetLastOpenWindow() const {
  for (auto it = openWindows.rbegin(); it != openWindows.rend(); ++it)
    if (eng::GameObject* go = it->get()) return go;
  return nullptr;
}

// The null test matters: a destroyed entry also reads as null, so a null argument would otherwise
// match it and count as open.
bool WindowManager::IsOpen(const eng::GameObject* window) const {
  return window && std::any_of(openWindows.begin(), openWindows.end(),
                               [window](const auto& h) { return h.get() == window; });
}

// Appends without looking for duplicates, so a window added twice is listed twice and needs two
// removals. The order of the list is the order of opening, which GetLastOpenWindow relies on.
void WindowManager::AddWindow(Window* window) {
  if (window && window->gameObject()) openWindows.emplace_back(window->gameObject());
}

// From the entries destroyed, A, B, A, removing A leaves B, A. Purging the destroyed ones matters
// because NoWindowOpen, tested right after this in Window::CloseWindow, goes by the size of the
// list alone: a stale entry would keep the HUD hidden and the camera off.
void WindowManager::RemoveWindow(Window* window) {
  if (!window || !window->gameObject()) return;
  eng::GameObject* go = window->gameObject();
  // One entry goes, as a list removal does; destroyed entries are dropped on the way.
  std::erase_if(openWindows, [](const auto& h) { return !h; });
  auto it = std::find_if(openWindows.begin(), openWindows.end(), [go](const auto& h) { return h.get() == go; });
  if (it != openWindows.end()) openWindows.erase(it);
  // Forgets the cached level-up window once it closes, so the next GetWindow("LevelUpWindow")
  // builds a fresh one from the template. The match is on part of the object's name, so an added
  // suffix does no harm; a renamed template root would stop it working.
  if (go->name().find("LevelUpW") != std::string::npos) windowsInRoot.erase("LevelUpWindow");
}

// Shows a message with a single OK button; DEL is handed to the dialog as its callback.
void WindowManager::CreateHoldWindow(const std::string& title, const std::string& message, const CloseDelegate& del,
                                     const std::string& sid) {
  window_services::SwitchCamera(true);
  HoldWindow* dialog = holdWindow();
  if (!dialog) return;
  // Activation comes before Initialization, so the work of OnShown is finished by the time the
  // texts and buttons are set. OpenShipWindow keeps the same order.
  dialog->gameObject()->SetActive(true);
  std::vector<ButtonHoldWindow> buttons{ButtonHoldWindow(Locale::e_("flash:1382952380242"), SimpleArgs::button::OK)};
  dialog->Initialization(title, message, buttons, sid, "");
  dialog->AddCallback(del);
}

namespace window_services {

void OpenShipWindow() {
  WindowManager* wm = WindowManager::instance();
  if (ShipWindow* ship = wm ? wm->shipWindow() : nullptr) {
    ship->gameObject()->SetActive(true);
    ship->Initialization(false);
  }
}

void OpenAchievementsWindow() {
  WindowManager* wm = WindowManager::instance();
  if (AchivementWindow* w = wm ? wm->achivementWindow() : nullptr) w->gameObject()->SetActive(true);
}

void OpenCollectionWindow() {
  WindowManager* wm = WindowManager::instance();
  if (CollectionWindow* w = wm ? wm->collectionWindow() : nullptr) w->gameObject()->SetActive(true);
}

// Bypasses the registry's accessors: the bank window's own static Show finds and opens the page.
void OpenBankSpecial(const std::string& page) {
  BankWindowSpecial::Show(page);
  SwitchCamera(true);
}

}  // namespace window_services

}  // namespace sky
