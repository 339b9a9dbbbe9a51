// The help button of a mission row: it leads the player to where the mission advances (a unit on the
// island, the shop, the stock, the ship's hold, another territory, an event window) or says what is
// missing. The row's "find" picks the kind of help; a few quests have routes of their own.
#include <boost/json.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/locale.h"
#include "core/network_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "events/event_shop.h"
#include "events/event_system_manager.h"
#include "events/farm_contest_manager.h"
#include "minigames/catcher_mini_game.h"
#include "periphery/login_notice_window.h"
#include "periphery/rate_window.h"
#include "progression/helper.h"
#include "quests/helper_factory.h"
#include "quests/mission_item.h"
#include "quests/on_help_parameter.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "shop/shop_window.h"
#include "social/friends_panel.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "trade/port.h"
#include "trade/ship_window.h"
#include "trade/trade.h"
#include "ui/cloud.h"
#include "ui/hold_window.h"
#include "ui/no_internet_window.h"
#include "ui/simple_window.h"
#include "ui/territory_help_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "stock/stock_window.h"
#include "units/resource.h"
#include "units/unit.h"
#include "units/unit_pool.h"

namespace sky {

namespace mission_help {

namespace json = boost::json;
using namespace window_services;

// As a target of quest 115 or 804, this id makes helpStock highlight everything in the stock
// instead of single items.
constexpr int kStockWholeItem = 139;
// Has two uses in helpShip: the shop item highlighted while there is no port, and a target that
// opens the ship window even when the stock holds none of it.
constexpr int kPortItem = 789;
constexpr int kAlwaysHoldItem = 816;
constexpr const char* kPetObject = "1299(Clone)";
constexpr int kTradePlacement = 855;
constexpr int kTradeEventMaterial = 2889;
// A mission whose first unit id is this one gets the item search for kRedirectTarget instead of a
// unit search.
constexpr int kRedirectedItem = 2760;
constexpr const char* kRedirectTarget = "2753";
constexpr const char* kEventShop = "2999";
constexpr const char* kPortShopGroup = "14";
// Quests from this one on search several item ids one by one.
constexpr int kFirstSeveralIdsQuest = 2188;

std::string CurrentScene() { return eng::SceneManager::ActiveSceneName(); }

// Gives null for a hidden window as well as for a missing one. That makes both closing helpers
// below do nothing when the window is already gone, so a route may call them again after its
// caller did.
QuestWindow* ShownQuestWindow() {
  WindowManager* wm = WindowManager::instance();
  QuestWindow* window = wm ? wm->questWIndow() : nullptr;
  return window && window->isShown() ? window : nullptr;
}

// The normal close: it leaves the open windows with its sound and close event.
void CloseQuestWindow() {
  if (QuestWindow* window = ShownQuestWindow()) window->CloseWindow();
}

// Only its hidden handling runs.
void HideQuestWindow() {
  if (QuestWindow* window = ShownQuestWindow()) window->gameObject()->SetActive(false);
}

// Accepts both shapes of "target": a list gives one text per element in order, a single value
// gives a list of one. A missing or null target gives an empty list, so callers must test for that
// before they use front().
std::vector<std::string> Targets(const json::value& data) {
  std::vector<std::string> out;
  const json::value* target = eng::json::find(data, "target");
  if (!target) return out;
  if (const json::array* list = target->if_array()) {
    for (const json::value& v : *list) out.push_back(eng::json::asString(v));
  } else if (!target->is_null()) {
    out.push_back(eng::json::asString(*target));
  }
  return out;
}

std::vector<std::string> AsTexts(const std::vector<int>& ids) {
  std::vector<std::string> out;
  out.reserve(ids.size());
  for (int id : ids) out.push_back(std::to_string(id));
  return out;
}

// Text that is no number, or a number outside the int range, becomes 0 instead of being cut to
// fit. Callers then go on with id 0, so a bad target does not stop the others from being looked
// at.
int ToInt(const std::string& text) {
  const auto n = eng::json::parseInt64(text);
  return n && *n >= INT32_MIN && *n <= INT32_MAX ? static_cast<int>(*n) : 0;
}

// Returns the window so that the caller can point at an item in it; null when there is no window
// manager or no shop window.
ShopWindow* ShowBuildShop() {
  WindowManager* wm = WindowManager::instance();
  ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
  if (shop) shop->ShowWindow();
  return shop;
}

void GoToShop(const std::string& sid) {
  // The quest window goes first. The shop is then shown while the call's argument is evaluated, so
  // Helper::GoToShop starts with the shop already open.
  CloseQuestWindow();
  Helper::GoToShop(ShowBuildShop(), sid);
}

void OpenTerritoryHelpWindow() {
  WindowManager* wm = WindowManager::instance();
  if (TerritoryHelpWindow* w = wm ? wm->territoryHelpWindow() : nullptr) {
    w->gameObject()->SetActive(true);
    w->Init("");
  }
}

void FriendsHelp() {
  if (FriendsPanel* panel = eng::FindObjectOfType<FriendsPanel>()) panel->OnHelp();
}

// The mission's territory: its first target, unless that is "1".
void RecordTerritoryHelp(const json::value& data) {
  const std::vector<std::string> targets = Targets(data);
  if (!targets.empty() && targets.front() != "1") Helper::TerritoryHelp(targets.front());
}

// The message window; with SEARCHSID, closing it starts the item search for that item.
void ShowMessage(const std::string& title, const std::string& text, const std::string& picture,
                 const std::string& searchSid) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* window = wm ? wm->simpleWindow() : nullptr;
  if (!window) return;
  SwitchCamera(true);
  window->gameObject()->SetActive(true);
  window->Initialization(title, text, picture, false, "");
  // Without an item to search for, no handler is attached and closing the window has no further
  // effect.
  if (searchSid.empty()) return;
  // The token is known only after Add returns, yet the handler needs it to remove itself. Both
  // therefore share one heap cell, which is filled by the assignment and read when the window
  // closes.
  auto token = std::make_shared<eng::EventToken>(0);
  eng::Handle<SimpleWindow> handle(window);
  *token = window->CloseSimpleEvent.Add([token, handle, searchSid](eng::GameObject*, const SimpleArgs&) {
    // Removing the handler makes it run once; otherwise closing a later message would start this
    // item's search again. The handle is tested because the window may be gone by then.
    if (SimpleWindow* w = handle.get()) w->CloseSimpleEvent.Remove(*token);
    Helper::ItemDoubleHelp(searchSid);
  });
}

void CreateHoldWindow(const std::string& sid) { MissionItem::ShowNothingMakesIt(sid); }

void OpenStockHighlighting(const std::vector<int>& ids) {
  Stock* stock = Stock::instance();
  if (!stock) return;
  stock->OpenStock();
  stock->OnHelp(ids);
}

// Tries two ids in turn. With ids 10 and 11: if 10 is in stock, the stock opens on 10; if not, and
// 11 is in stock, it opens on 11; if neither is held, the shop opens on 11. A single id that is
// not held ends with the window closed and nothing opened.
void Quest1841Handler(const std::vector<int>& ids) {
  CloseQuestWindow();
  const Stock* stock = Stock::instance();
  if (ids.empty() || !stock) return;
  if (stock->GetMaterialCount(ids[0]) >= 1) {
    OpenStockHighlighting({ids[0]});
    return;
  }
  if (ids.size() < 2) return;
  if (stock->GetMaterialCount(ids[1]) >= 1)
    OpenStockHighlighting({ids[1]});
  else
    Helper::GoToShop(ShowBuildShop(), std::to_string(ids[1]));
}

Unit* GetResource(const std::vector<int>& sids) { return MissionItem::FirstOpenResource(sids); }

// UNIT must not be null. The unit is recorded as the picked one before it is asked for help. The
// parameter block lives on this stack frame, so the pointer given to OnHelp is valid for the
// length of that call. An ACTION without a value means that the controller and event pair is not
// in the table.
void HandOver(Unit* unit, const MissionItem& row, bool collect, std::optional<OnHelpParameterNew> action) {
  if (App* app = App::instance()) app->pickedUnit = unit->gameObject();
  OnHelpParameter param;
  param.QuestID = std::to_string(row.questId);
  param.jsonData = row.data;
  param.Unit = unit;
  param.Collect = collect;
  param.HelpParam = action;
  unit->OnHelp(&param);
}

Unit* FindForHelp(const std::vector<std::string>& ids, bool collect, const std::optional<OnHelpParameterNew>& action) {
  App* app = App::instance();
  if (!app) return nullptr;
  // The search gets its own copy, so the caller's ids stay as they are whatever it does with the
  // list.
  std::vector<std::string> sids = ids;
  // A found object that is not a Unit casts to null and counts as not found. The action is passed
  // by address into the caller's optional, or as null when it has no value.
  return dynamic_cast<Unit*>(app->FindUnitFromHelp(sids, collect, "", "", action ? &*action : nullptr));
}

// The unit search.
void GoToObject(const MissionItem& row) {
  // The choices run from most to least specific: a fixed placement, the way to another territory,
  // an open resource, the search by ids, and last the shop or a message. Each later step runs only
  // if the earlier ones gave no unit, so their order decides what the player is led to.
  HideQuestWindow();
  const std::string event = eng::json::getString(row.data, "event");
  const std::string scene = CurrentScene();
  UnitPool* pool = UnitPool::Instance();
  Unit* unit = nullptr;
  if (pool) {
    // Quest 6 has its fixed unit for mission "1" alone, while quests 14 and 2 have theirs for
    // every mission. If the pool does not know the placement, the unit stays null and the ordinary
    // search takes over.
    if (row.questId == 6 && eng::json::getString(row.data, "ID") == "1") unit = pool->GetUnitByReplaceID(2181);
    if (row.questId == 14) unit = pool->GetUnitByReplaceID(14);
    if (row.questId == 2) unit = pool->GetUnitByReplaceID(2201);
  }
  // The scene is checked before any search by ids, so a unit of the same kind on the wrong
  // territory cannot be picked.
  if (row.questId == 2108 && scene != "2837") {
    Helper::TerritoryHelp("2837");
    return;
  }
  if ((row.questId == 2188 || row.questId == 2175) && scene != "3139") {
    Helper::TerritoryHelp("3139");
    return;
  }
  // A fixed unit or a resource is handed an empty wish.
  std::optional<OnHelpParameterNew> action = OnHelpParameterNew{};
  if (!unit) unit = GetResource(row.tweenUnitSid);
  if (!unit) {
    // Quest 106 searches as if it collected, whatever its event. The hand-over further down looks
    // at the event alone, so the unit is told to collect only for "storage".
    const bool collect = row.questId == 106 || event == "storage";
    // This replaces the empty wish set above. For an unlisted pair it leaves no value, and the
    // search then gets a null action.
    action = HelperFactory::GetHelpParameter(eng::json::getString(row.data, "controller"), event);
    const std::vector<std::string> ids = AsTexts(row.tweenUnitSid);
    // Earlier quests, and missions with fewer than two ids, search the whole list in one call.
    // Later ones go id by id: if the first is built, the second has no unit and the third is under
    // construction, the third is chosen; if the third is built too, it is still chosen, as the
    // last one found.
    if (row.questId < kFirstSeveralIdsQuest || ids.size() < 2) {
      unit = FindForHelp(ids, collect, action);
    } else {
      // The first of the mission's units that is still being built; all built: the last one.
      // An id without a unit on the island is passed over.
      for (const std::string& id : ids) {
        Unit* found = FindForHelp({id}, collect, action);
        if (!found) continue;
        unit = found;
        if (!found->IsBuilded()) break;
      }
    }
    // These two quests get another try with their second id alone when the search of the whole
    // list found nothing.
    if (!unit && (row.questId == 1916 || row.questId == 1841) && ids.size() >= 2)
      unit = FindForHelp({ids[1]}, collect, action);
    // For this quest the result of the id search is thrown away, even if it found a unit, and the
    // cat takes its place, which may be null. An open resource found earlier still wins, because
    // this block is then skipped.
    if (row.questId == 1848 && row.missionId != 2) {
      App* app = App::instance();
      unit = app ? dynamic_cast<Unit*>(app->FindCatInZooIsland()) : nullptr;
    }
  }
  if (unit) {
    HandOver(unit, row, event == "storage", action);
    return;
  }

  // From here on nothing was found on the island. This quest shows the text of another quest's
  // mission, and closing the message starts no search.
  if (row.questId == 1928) {
    ShowMessage(Locale::e_("flash:1471531345511"), Locale::e_("quests:1830:missions:2:description"), "tip_fur", "");
    return;
  }
  if (row.questId == 1841) {
    Quest1841Handler(row.tweenUnitSid);
    return;
  }
  // Without ids there is nothing to look for, so the help ends with the quest window hidden.
  if (row.tweenUnitSid.empty()) return;
  const std::string first = std::to_string(row.tweenUnitSid.front());
  // Both tests must pass for the shop to open: the item's own "visible" mark and its presence in
  // the shop. Failing either shows the dialog that nothing makes it.
  if (StorageText(first, "visible") == "1" && Helper::IsInShop(first)) {
    GoToShop(first);
    return;
  }
  CreateHoldWindow(first);
}

// Quest 2080: the first of the player's saved units that is a target and not a finished one-step
// construction.
void Quest2080Handler(const MissionItem& row) {
  CloseQuestWindow();
  const UserController* uc = UserController::instance();
  UnitPool* pool = UnitPool::Instance();
  if (!uc || !pool) return;
  // The targets form the outer loop, so their order in the mission decides before the order of the
  // saved units does.
  for (const std::string& target : Targets(row.data)) {
    for (const auto& [key, record] : uc->unitData) {
      // A record without a sid is compared as an empty text, and level 99 is passed over even when
      // the sid matches.
      if (record.sid.value_or("") != target || record.level == 99) continue;
      Unit* unit = pool->GetUnitByReplaceID(record.id);
      // The first matching record settles the matter: if its unit is not in the pool, the help
      // ends here and no further record is tried.
      if (!unit) return;
      HandOver(unit, row, row.collect,
               HelperFactory::GetHelpParameter(eng::json::getString(row.data, "controller"),
                                               eng::json::getString(row.data, "event")));
      return;
    }
  }
}

// The unit search on SCENE, else the way there.
void InScene(const MissionItem& row, const char* scene) {
  // The window is closed with its sound before the branch, so GoToObject's own hiding finds
  // nothing shown.
  CloseQuestWindow();
  if (CurrentScene() == scene)
    GoToObject(row);
  else
    Helper::TerritoryHelp(scene);
}

void PetHelp() {
  CloseQuestWindow();
  eng::GameObject* holder = eng::FindObject(kPetObject);
  eng::GameObject* first = holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
  // There are three outcomes: without the holder object the stock opens; with a holder that has no
  // child, or no unit in its first child, nothing more happens; otherwise the pet is asked for
  // help without a parameter block, so its OnHelp has to accept null.
  if (!holder) {
    if (Stock* stock = Stock::instance()) stock->OpenStock();
    return;
  }
  if (Unit* pet = first ? first->GetComponentInChildren<Unit>() : nullptr) pet->OnHelp(nullptr);
}

void Quest2114Handler() {
  // All windows are closed before the lookup, so they stay closed even when the trade unit is not
  // found.
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  UnitPool* pool = UnitPool::Instance();
  // The cast gives null both for a missing placement and for a unit of another kind, and the help
  // then ends quietly.
  auto* trade = pool ? dynamic_cast<Trade*>(pool->GetUnitByReplaceID(kTradePlacement)) : nullptr;
  if (!trade) return;
  if (App* app = App::instance()) app->pickedUnit = trade->gameObject();
  trade->OnEventHelp(kTradeEventMaterial);
}

void UnitHelp(const MissionItem& row) {
  const int questId = row.questId;
  // Quests with a route of their own are settled first and return. Quests 2188 and 2175 return
  // only when the player is on another territory; on the right one they go on with the common path
  // below.
  switch (questId) {
    case 502:
    case 506: PetHelp(); return;
    case 1916: InScene(row, "2199"); return;
    case 1950: InScene(row, "612"); return;
    case 1974: InScene(row, "81"); return;
    case 2084:
    case 2089: InScene(row, "2662"); return;
    case 1933:
      if (TopPanel* top = TopPanel::instance()) top->MaterialSearchWindowHelp();
      return;
    case 2080: Quest2080Handler(row); return;
    case 2114: Quest2114Handler(); return;
    case 2188:
    case 2175:
      if (CurrentScene() != "3139") {
        HideQuestWindow();
        Helper::TerritoryHelp("3139");
        return;
      }
      break;
    default: break;
  }
  if (!row.tweenUnitSid.empty() && row.tweenUnitSid.front() == kRedirectedItem) {
    Helper::ItemDoubleHelp(kRedirectTarget);
    return;
  }
  // All events but "zone" lead to a unit; a zone mission leads to a place, named by its first
  // target.
  if (eng::json::getString(row.data, "event") != "zone") {
    GoToObject(row);
    return;
  }
  HideQuestWindow();
  // These three quests open the territory window without naming a zone.
  if (questId == 369 || questId == 760 || questId == 771) {
    OpenTerritoryHelpWindow();
    return;
  }
  const std::vector<std::string> targets = Targets(row.data);
  if (!targets.empty()) Helper::ZoneHelp(targets.front());
}

void TerritoryHelp(const MissionItem& row) {
  HideQuestWindow();
  const int questId = row.questId;
  // This quest records its territory whatever its event is, so it returns before the event is
  // read.
  if (questId == 1950) {
    RecordTerritoryHelp(row.data);
    return;
  }
  if (questId == 775) {
    if (TopPanel* top = TopPanel::instance()) top->HomeButtonLightning(true);
    return;
  }
  const std::string event = eng::json::getString(row.data, "event");
  if (event == "visit")
    FriendsHelp();
  else if (event == "state")
    RecordTerritoryHelp(row.data);
  // This follows the event branches and is not an alternative to them: a "state" mission of quest
  // 369 records its territory and opens the window too.
  if (questId == 369 || questId == 760 || questId == 771) OpenTerritoryHelpWindow();
}

// What the message says when nothing of the targets is held: a golden target names itself and the
// update it came with.
void MissingMessage(const MissionItem& row, const std::vector<std::string>& targets, std::string& title,
                    std::string& text) {
  title = Locale::e_("flash:1449657012197");
  text = Locale::e_("flash:1449657367942");
  // The loop does not stop at a golden target, so with several of them the last one gives the
  // text.
  for (const std::string& target : targets) {
    std::string type = StorageText(target, "type");
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (type != "walkgolden" && type != "golden") continue;
    const json::value* quests = App::GetJsonData("quests");
    // Each step of this chain may be null: no quest table, no "update" in the quest, or no such
    // entry in the updates. The message is still built, with an empty update name.
    const json::value* update = quests ? eng::json::path(*quests, {std::to_string(row.questId), "update"}) : nullptr;
    const json::value* updates = App::GetJsonData("updates");
    const json::value* updateTitle =
        updates && update ? eng::json::path(*updates, {eng::json::asString(*update), "title"}) : nullptr;
    title.clear();
    text = Locale::e_("flash:1465460214453",
                      {StorageText(target, "title"), updateTitle ? eng::json::asString(*updateTitle) : ""});
  }
}

void helpStock(const MissionItem& row) {
  CloseQuestWindow();
  const std::vector<std::string> targets = Targets(row.data);
  // Both conditions are needed; with other targets, these quests take the usual path below.
  if ((row.questId == 115 || row.questId == 804) &&
      std::find(targets.begin(), targets.end(), std::to_string(kStockWholeItem)) != targets.end()) {
    WindowManager* wm = WindowManager::instance();
    if (Stock* stock = Stock::instance()) stock->OpenStock();
    if (auto* window = wm ? wm->GetTyped<StockWindow>("StockWindow") : nullptr) window->HighlightAllItems();
    return;
  }
  try {
    std::vector<int> ids;
    for (const std::string& t : targets) ids.push_back(ToInt(t));
    const Stock* stock = Stock::instance();
    for (int id : ids) {
      // One held target is enough to open the stock, but the whole list is highlighted, including
      // ids the player has none of.
      if (!stock || stock->GetMaterialCount(id) <= 0) continue;
      OpenStockHighlighting(ids);
      // Passes on how many are still to be sold: a need of 10 with 4 done gives 6.
      if (QuestManager* quests = QuestManager::instance()) quests->needSellFromQuestCount = row.need - row.have;
      return;
    }
    // Guards the front() call below. The throw lands in the catch a few lines down, so a mission
    // without targets is logged and shows no message.
    if (targets.empty()) throw std::out_of_range("the mission has no target");
    std::string title, text;
    MissingMessage(row, targets, title, text);
    ShowMessage(title, text, "", targets.front());
  } catch (const std::exception& e) {
    eng::log::error(std::string("(catch)MissionItem.Help: ") + e.what());
  }
}

void helpShip(const MissionItem& row, bool load) {
  CloseQuestWindow();
  const std::vector<std::string> targets = Targets(row.data);
  UserController* uc = UserController::instance();
  // Without a user controller the level counts as 0, the same as having no port.
  const int portLevel = uc ? uc->portLevel : 0;
  if (portLevel < 1) {
    eng::GameObject* portObject = eng::FindObject(Port::kObjectName);
    Port* port = portObject ? portObject->GetComponentInChildren<Port>() : nullptr;
    // With no port in the scene there is nothing to load, so the shop opens at the port's group
    // with the port highlighted, and the targets are not looked at.
    if (!portObject && portLevel == 0) {
      if (ShopWindow* shop = ShowBuildShop()) {
        shop->groupName = kPortShopGroup;
        shop->HighlightItem(kPortItem, 0);
      }
      return;
    }
    // A port waiting to be collected has its bubble pressed in the player's place, even if the
    // bubble is inactive. The method then carries on, so the ship window or the message still
    // follows.
    if (port && portLevel == 0 && port->needCollect)
      if (Cloud* bubble = port->gameObject()->GetComponentInChildren<Cloud>(true)) bubble->MouseUp();
  }
  if (targets.empty()) return;
  // Only the first target counts here, unlike in helpStock, where any held target will do.
  const int first = ToInt(targets.front());
  const Stock* stock = Stock::instance();
  // The two fixed ids open the ship window without being in stock; any other item must be held, or
  // the message offers a search for it.
  if ((stock && stock->GetMaterialCount(first) > 0) || first == kAlwaysHoldItem || first == kPortItem) {
    WindowManager* wm = WindowManager::instance();
    if (ShipWindow* ship = wm ? wm->shipWindow() : nullptr) {
      ship->gameObject()->SetActive(true);
      ship->Initialization(false);
      ship->OnHelp(first, load);
    }
    return;
  }
  ShowMessage(Locale::e_("flash:1449657012197"), Locale::e_("flash:1449657367942"), "", targets.front());
}

void OpenFacebookChecked() {
  CloseQuestWindow();
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  // The connection is tested before the login notice, so an offline player sees the reason instead
  // of a login that cannot work.
  if (!NetworkManager::checkInternetQuick()) {
    if (NoInternetWindow* w = wm->noInternetWindow()) w->gameObject()->SetActive(true);
    return;
  }
  if (LoginNoticeWindow* w = wm->loginNoticeWindow()) {
    w->gameObject()->SetActive(true);
    w->Initialization(false, true);
  }
}

void OpenRateChecked() {
  CloseQuestWindow();
  if (!NetworkManager::checkInternetQuick()) {
    WindowManager* wm = WindowManager::instance();
    if (NoInternetWindow* w = wm ? wm->noInternetWindow() : nullptr) w->gameObject()->SetActive(true);
    return;
  }
  if (RateWindow* w = RateWindow::instance()) {
    w->gameObject()->SetActive(true);
    w->Initialization(true, false);
  }
}

void EventMissions(const MissionItem& row) {
  // "controller" is needed only to be present; its value is not read here.
  if (!eng::json::find(row.data, "event") || !eng::json::find(row.data, "controller")) return;
  const std::string event = eng::json::getString(row.data, "event");
  if (event == "buy") {
    const json::value* map = eng::json::find(row.data, "map");
    const json::array* list = map ? map->if_array() : nullptr;
    // Anything but the event shop's id in first place, including a missing or empty "map", falls
    // through to the catcher's shop.
    if (list && !list->empty() && eng::json::asString(list->front()) == kEventShop) {
      PlaySound(Window::kCloseSound);
      if (EventShopWindow* shop = EventShopWindow::instance()) {
        shop->gameObject()->SetActive(true);
        shop->Initialization(EventShopManager::kShopSid, "", Locale::e_("flash:1382952380298"));
      }
      CloseQuestWindow();
    } else if (CatcherMiniGame* catcher = CatcherMiniGame::instance()) {
      catcher->OpenShopWindow();
    } else {
      eng::log::error("MissionItem: no catcher in this scene; its shop does not open");
    }
  }
  // Two event names lead to the same window; for other events this line does nothing.
  if (event == "missioncomplete" || event == "complete")
    if (EventSystemManager* events = EventSystemManager::instance()) events->ShowWindow();
  if (event == "open") FarmContestManager::instance()->OpenMainWindow();
}

}  // namespace mission_help

// The unit search for a plain list of ids; MISITEM may be null. It differs from GoToObject in that
// quest 6 uses its fixed unit for every mission, no action is looked up, and failure leads
// straight to the shop for the first id.
void MissionItem::GoToObjectStatic(const std::vector<int>& sids, MissionItem* misItem) {
  using namespace mission_help;
  UnitPool* pool = UnitPool::Instance();
  Unit* unit = nullptr;
  if (misItem && pool) {
    if (misItem->questId == 6) unit = pool->GetUnitByReplaceID(2181);
    if (misItem->questId == 14) unit = pool->GetUnitByReplaceID(14);
  }
  if (!unit) unit = GetResource(sids);
  if (!unit) unit = FindForHelp(AsTexts(sids), misItem && misItem->collect, std::nullopt);
  if (!unit) {
    if (!sids.empty()) GoToShop(std::to_string(sids.front()));
    return;
  }
  if (App* app = App::instance()) app->pickedUnit = unit->gameObject();
  OnHelpParameter param;
  param.Unit = unit;
  if (misItem) {
    param.QuestID = std::to_string(misItem->questId);
    param.jsonData = misItem->data;
    param.Collect = misItem->collect;
  } else {
    // Without a mission the unit still gets data with a target, namely itself: a unit of sid "81"
    // receives {"target": [81]}. A sid that is not a number becomes 0.
    param.jsonData = json::object{{"target", json::array{json::value(eng::json::parseInt64(unit->sid).value_or(0))}}};
  }
  unit->OnHelp(&param);
}

void MissionItem::Help() {
  using namespace mission_help;
  const std::string event = eng::json::getString(data, "event");
  // "find" alone picks the route, and "event" refines it for values 3 and 5. Values without a
  // case, such as 6 or 11, do nothing and leave the quest window as it is.
  switch (find) {
    case 0: TerritoryHelp(*this); break;
    case 1: UnitHelp(*this); break;
    case 2:
      CloseQuestWindow();
      if (!tweenUnitSid.empty()) Helper::GoToShop(ShowBuildShop(), std::to_string(tweenUnitSid.front()));
      break;
    case 3:
      if (event == "load")
        helpShip(*this, true);
      else if (event == "unload")
        helpShip(*this, false);
      else
        helpStock(*this);
      break;
    case 4:
      CloseQuestWindow();
      OpenCollectionWindow();
      break;
    case 5:
      if (event == "facebook") {
        OpenFacebookChecked();
      } else if (event == "rate") {
        OpenRateChecked();
      } else {
        CloseQuestWindow();
        FriendsHelp();
      }
      break;
    case 12: EventMissions(*this); break;
    default: break;
  }
}

Unit* MissionItem::FirstOpenResource(const std::vector<int>& sids) {
  App* app = App::instance();
  if (!app) return nullptr;
  for (int sid : sids) {
    if (auto* resource = dynamic_cast<Resource*>(app->GetOpenResource(sid))) {
      // The lookup has a side effect: the chosen resource gets this call before it is returned, so
      // do not use the method as a mere test.
      resource->UnderAll();
      return resource;
    }
  }
  return nullptr;
}

void MissionItem::ShowNothingMakesIt(const std::string& sid) {
  App* app = App::instance();
  if (app) app->EnableDisableCamera(true);
  ChoiceDialog dialog;
  dialog.title = Locale::e_("flash:1382952380330");
  dialog.message = Locale::e_("flash:1382952379745");
  dialog.spriteID = sid;
  dialog.buttons.push_back({Locale::e_("flash:1382952380242"), DialogButton::OK});
  // The dialog only informs, so the handler for its closing is empty.
  HoldWindow::ShowOnce(WindowManager::instance(), dialog, [](const DialogClose&) {});
}

}  // namespace sky
