/*
 * Leads the player to where an item can be had: a purchase window, a collection, a unit on the
 * island, the ship's hold, the shop or the travel map. ItemDoubleHelp starts a search, and Search
 * tries fixed item ids first, then the storage data and the user's index of producers, calling
 * itself for the producers when nothing else fits. Results go out through DoubleHelpEvent, which
 * HelpManager follows to carry a failed search to another island. The rest are small helpers for
 * grid positions, sorting, rectangles and punch tweens.
 */
#include "progression/helper.h"

#include <algorithm>
#include <cmath>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/scene.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "input/raycast_to_unit.h"
#include "offers/purchase_window.h"
#include "progression/collection_manager.h"
#include "progression/collection_window.h"
#include "progression/help_manager.h"
#include "quests/on_help_parameter.h"
#include "save/user_controller.h"
#include "shop/shop_rules.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "trade/port.h"
#include "trade/ship_window.h"
#include "trade/trade.h"
#include "ui/cloud.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/resource.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/territory_manager.h"
#include "world/travel_window.h"

namespace sky {

namespace {
constexpr float kPunchSeconds = 0.8f;

// The scenes the help leads to.
constexpr const char* kHomeScene = "81";
constexpr const char* kFloorsScene = "790";
constexpr const char* kStarScene = "3139";
constexpr const char* kExpeditionScene = "2837";
constexpr int kPortShopItem = 789;
constexpr const char* kPortShopGroup = "14";

const boost::json::value* StorageEntry(const std::string& sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

// Passes a null entry through, so lookups can be chained without a check at each step.
const boost::json::value* Member(const boost::json::value* entry, std::string_view key) {
  return entry ? eng::json::find(*entry, key) : nullptr;
}

std::string EntryText(const boost::json::value* entry, std::string_view key) {
  const boost::json::value* v = Member(entry, key);
  return v ? eng::json::asString(*v) : std::string();
}

void CloseAll() {
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
}

void Pick(eng::Component* unit) {
  if (App* app = App::instance(); app && unit) app->pickedUnit = unit->gameObject();
}

bool OnTreasureIsland() {
  const UserController* uc = UserController::instance();
  return uc && uc->isTreasureIsland == 1;
}

std::string SceneName() { return eng::SceneManager::ActiveSceneName(); }

CollectionWindow* ShowCollections() {
  WindowManager* wm = WindowManager::instance();
  CollectionWindow* w = wm ? wm->collectionWindow() : nullptr;
  // Made active before it is returned, since callers start its page routines right away.
  if (w) w->gameObject()->SetActive(true);
  return w;
}

ShopWindow* ShowShop() {
  WindowManager* wm = WindowManager::instance();
  ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
  if (shop) shop->ShowWindow();
  return shop;
}

// The travel map with the first button of TERRITORY shining.
void ShowTravel(const std::string& territory) {
  TravelWindow* map = TravelWindow::Open();
  if (!map) return;
  for (TerritoryItem* item : map->territories)
    if (item && item->sid == territory) {
      // Only the first match is lit; a territory may have more than one button.
      item->Highlight(true);
      break;
    }
}

// The port in the shop: there is none on the island yet.
void ShowPortInShop() {
  if (ShopWindow* shop = ShowShop()) {
    shop->groupName = kPortShopGroup;
    shop->HighlightItem(kPortShopItem, 0);
  }
}

int HoldCount(int sid) {
  const Stock* stock = Stock::instance();
  if (!stock) return 0;
  auto it = stock->shipSidAndCount.find(sid);
  return it == stock->shipSidAndCount.end() ? 0 : it->second;
}

// The ship window pointing at item SID in its hold.
void ShowHold(int sid) {
  WindowManager* wm = WindowManager::instance();
  ShipWindow* ship = wm ? wm->shipWindow() : nullptr;
  if (!ship) return;
  ship->gameObject()->SetActive(true);
  ship->Initialization(false);
  ship->OnHelp(sid, false);
}

// The item in the hold when the ship carries it, else the way to TERRITORY.
void HoldOrTerritory(int sid, const std::string& territory) {
  if (HoldCount(sid) > 0)
    ShowHold(sid);
  else
    Helper::TerritoryHelp(territory);
}

Port* FindPort() {
  eng::GameObject* go = eng::FindObject(Port::kObjectName);
  return go ? go->GetComponentInChildren<Port>() : nullptr;
}

// Without a user this reads as 0, the same as a port that is not built, and so leads to the shop
// or to the port's own help.
int PortLevel() {
  const UserController* uc = UserController::instance();
  return uc ? uc->portLevel : 0;
}
}  // namespace

eng::Event<const std::string&, bool>& Helper::DoubleHelpEvent() { return Instance()->doubleHelpEvent_; }

void Helper::OpenPurchaseWindow(int sid) {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  switch (sid) {
    case 2: PurchaseWindow::instance()->Initialization("Energy", window_services::Text("storage:2:title"), ""); break;
    case 164:
      PurchaseWindow::instance()->Initialization("furry", window_services::Text("flash:1382952379828"), "");
      break;
    case 3: window_services::OpenBankSpecial("Coins"); break;
    case 5: window_services::OpenBankSpecial("Gems"); break;
    default: break;
  }
}

void Helper::ItemDoubleHelp(const std::string& sid) {
  if (sid.empty()) return;
  // Each search gets a fresh list, shared by its recursive calls, so that one search does not
  // block the next.
  std::vector<std::string> searching;
  Search(sid, searching);
}

// The rules run in order and the first that settles the item returns, so moving one changes which
// wins. DoubleHelpEvent is raised on some exits only: the fixed ids, a unit found on the island
// and the hold end the search without it.
void Helper::Search(const std::string& requested, std::vector<std::string>& searching) {
  const auto parsed = eng::json::parseInt64(requested);
  // Parsed as 64 bits so that a number too large for int is seen and refused instead of wrapping:
  // "3000000000" parses but exceeds 2147483647.
  if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX) {
    eng::log::error("Helper: no item to search for in \"" + requested + "\"");
    return;
  }
  int id = static_cast<int>(*parsed);
  if (id == 2 || id == 3 || id == 5 || id == 164) {
    CloseAll();
    OpenPurchaseWindow(id);
    return;
  }
  if (id == 2890) id = 2882;
  // With no trade board found the first currency goes on to the general rules, while the second
  // one, further down, ends here either way.
  if (id == kTradeEventCurrency && TradeBoardHelp(id)) return;
  if (id == 188) {
    CloseAll();
    if (CollectionWindow* w = ShowCollections()) w->StartCoroutine(w->InvokedScrollToSotiPage());
    return;
  }
  if (id == 3180) id = 3183;
  if (id == 199 || id == 2071) {
    CloseAll();
    if (CollectionWindow* w = ShowCollections())
      w->StartCoroutine(id == 199 ? w->InvokedScrollToJewelryPage() : w->InvokedScrollToEssencePage());
    return;
  }
  if (id == 2396 || id == 2403 || id == 2410) {
    CloseAll();
    ShowCollections();
  }
  if (id == kSecondTradeEventCurrency) {
    TradeBoardHelp(id);
    return;
  }
  const std::string scene = SceneName();
  // Away from that scene, item 3125 is shown in the hold if the ship carries it, else the way to
  // the scene is shown. Once there, the general rules below apply.
  if (id >= 3122 && id <= 3132 && id != 3128 && scene != kStarScene) {
    CloseAll();
    HoldOrTerritory(id, kStarScene);
    return;
  }
  if (id == 2074 && scene != kFloorsScene) {
    CloseAll();
    HoldOrTerritory(id, kFloorsScene);
    return;
  }
  if (id == 2850 && scene != kHomeScene) {
    CloseAll();
    TerritoryHelp(kHomeScene);
    return;
  }
  // Made from id, not from the requested text, so a search for 2890 looks up and reports 2882.
  const std::string sid = std::to_string(id);
  App* app = App::instance();
  if (id == 2753 && app) {
    std::vector<App::findUnitArg> anyState{App::findUnitArg{}};
    if (IUnit* unit = app->ChooseUnitBySids({sid}, anyState, sid)) {
      CloseAll();
      Pick(unit);
      if (auto* u = dynamic_cast<Unit*>(unit)) u->Clicked();
      return;
    }
  }
  if (id >= 2856 && id <= 2859) {
    CloseAll();
    HoldOrTerritory(id, kExpeditionScene);
    return;
  }

  // A producer chain can lead back to an item already being searched: that branch ends here.
  if (std::find(searching.begin(), searching.end(), sid) != searching.end()) {
    DoubleHelpEvent().Invoke(sid, false);
    return;
  }
  // Never taken off during the search, so an item reached through two different producers is
  // followed once and the second visit reports false.
  searching.push_back(sid);

  CloseAll();
  const boost::json::value* entry = StorageEntry(sid);
  bool found = false;
  // A collection element, as the collections read one, that names its collection.
  if (entry && IsCollectionElement(*entry) && !EntryText(entry, "collection").empty()) {
    if (CollectionWindow* w = CollectionWindow::instance()) w->HighlightReward(sid);
    ShowCollections();
    // No return here: a unit, the hold or the shop may still take over. The flag keeps the
    // producers from being searched in turn and makes the final event report success.
    found = true;
  }
  const bool shopAllowed = !OnTreasureIsland() && !App::InFriendWorld();
  UserController* uc = UserController::instance();
  auto* index = uc ? &uc->materialsProductors : nullptr;
  auto indexed = index ? index->find(sid) : decltype(index->end()){};
  // The null test must come first, because without an index the iterator is only a default one and
  // may not be compared.
  if (!index || indexed == index->end()) {
    if (shopAllowed && IsInShop(sid)) {
      GoToShop(ShowShop(), sid);
      found = true;
    }
    DoubleHelpEvent().Invoke(sid, found);
    return;
  }

  // Three items are made by one building only, whatever the index says; kept for the run.
  static const std::map<int, int> kSoleProducer{{255, 568}, {385, 373}, {378, 131}};
  // Written into the user's index itself, and only for an item that already has an entry: 255 then
  // lists just "568".
  if (auto sole = kSoleProducer.find(id); sole != kSoleProducer.end())
    indexed->second = {std::to_string(sole->second)};
  // A copy, because the recursive searches at the end can overwrite entries of the same index.
  const std::vector<std::string> producers = indexed->second;
  std::vector<int> producerIds;
  // Producers that are not int numbers are dropped from this list only; the shop and the recursion
  // still try them.
  for (const std::string& p : producers)
    if (auto n = eng::json::parseInt64(p); n && *n >= INT32_MIN && *n <= INT32_MAX) producerIds.push_back(static_cast<int>(*n));

  IUnit* unit = nullptr;
  if (app) {
    // An open resource is preferred; the wider unit search runs only when there is none.
    unit = app->GetOpenResource(producerIds);
    if (auto* resource = dynamic_cast<Resource*>(unit)) resource->UnderAll();
    if (!unit) {
      std::vector<std::string> ids = producers;
      unit = app->FindUnitFromHelp(ids, true, sid, "", nullptr);
    }
  }
  if (auto* u = dynamic_cast<Unit*>(unit)) {
    Pick(u);
    OnHelpParameter param;
    param.QuestID = "";
    // The sid comes from an int, so it can stand unquoted: 255 gives {"target" : [255]}.
    param.jsonData = eng::json::parse("{\"target\" : [" + sid + "]}").value_or(boost::json::value());
    param.Collect = true;
    // The parameter lives in this block, so its address is good only during the call.
    u->OnHelp(&param);
    return;
  }

  if (HoldCount(id) > 0) {
    CloseAll();
    ShowHold(id);
    return;
  }
  if ((id >= 2856 && id <= 2865) || id == 2879) {
    // The hold was ruled out just above, so only the way to the territory is left.
    TerritoryHelp(kExpeditionScene);
    return;
  }
  if (shopAllowed) {
    // The producers are tried in index order and the first one sold here wins; the shop opens on
    // the producer, not on the item.
    for (const std::string& p : producers)
      if (IsInShop(p)) {
        GoToShop(ShowShop(), p);
        found = true;
        break;
      }
  }
  if (OnTreasureIsland()) {
    std::optional<std::string> territory;
    if (!producers.empty()) territory = TerritoryManager::Instance()->TerritoryOfMat(producers.front());
    // Set up before the map opens, so the wait is in place when the player travels. Only the first
    // producer decides the territory.
    HelpManager::Instance()->TravelHelp(territory.value_or(""), sid);
    if (territory) {
      ShowTravel(*territory);
      DoubleHelpEvent().Invoke(sid, true);
      return;
    }
  }
  if (found) {
    DoubleHelpEvent().Invoke(sid, true);
    return;
  }
  // The inner searches report first and this item last. If 10 is made by 20 and neither can be
  // found, the events are 20 false, then 10 false, so on the treasure island HelpManager ends up
  // keeping 10, the item first asked for.
  for (const std::string& p : producers) Search(p, searching);
  DoubleHelpEvent().Invoke(sid, false);
}

// Looks through the shop groups in the current scene's own storage entry, so the same item can be
// on sale on one island and not on another. Group "0" does not count, and a scene without a shop
// object sells nothing.
bool Helper::IsInShop(const std::string& sid) {
  const boost::json::value* shop = Member(StorageEntry(SceneName()), "shop");
  const boost::json::object* groups = shop ? shop->if_object() : nullptr;
  if (!groups) return false;
  for (const auto& [group, items] : *groups) {
    if (group == "0") continue;
    if (const boost::json::object* list = items.if_object(); list && list->contains(sid)) return true;
  }
  return false;
}

void Helper::ZoneHelp(const std::string& sid) {
  const boost::json::value* land = Member(StorageEntry(sid), "land");
  const auto islandId = land ? eng::json::parseInt64(eng::json::asString(*land)) : std::nullopt;
  if (!islandId) {
    eng::log::warning("Helper: zone " + sid + " names no \"land\"; the camera stays");
    return;
  }
  const UserController* uc = UserController::instance();
  if (!uc) return;
  // Every island still alive gets the call with the zone and its land id; no matching is done
  // here.
  for (const eng::Handle<Island>& island : uc->Islands)
    if (island) island->OnHelp(sid, static_cast<int>(*islandId));
}

void Helper::TerritoryHelp(const std::string& sid) {
  Port* port = FindPort();
  // With no port object in the scene the level decides: below 1 the shop offers one, otherwise the
  // map opens directly.
  if (!port) {
    if (PortLevel() < 1)
      ShowPortInShop();
    else
      ShowTravel(sid);
    return;
  }
  if (PortLevel() == 0 && port->needCollect)
    if (Cloud* bubble = port->gameObject()->GetComponentInChildren<Cloud>(true)) bubble->MouseUp();
  Pick(port);
  // The level is read again after the bubble's MouseUp, so a change made by that counts.
  if (PortLevel() > 0)
    ShowTravel(sid);
  else
    port->OnHelp(nullptr);
}

void Helper::MFloorsStarHelp() {
  CloseAll();
  Port* port = FindPort();
  if (!port && PortLevel() <= 0) {
    ShowPortInShop();
  } else if (PortLevel() > 0) {
    ShowTravel(kFloorsScene);
  } else {
    // The port cannot be null here: the first branch took the case of no port at level 0 or less,
    // the second every level above 0.
    Pick(port);
    port->Clicked();
  }
}

// Reads the list as key, value, key, value: {"a", 1, "b", 2} gives a = 1 and b = 2. An odd count
// gives no table, a key that is not a text drops its pair, and a repeated key keeps the last
// value.
std::optional<HashTable> Helper::Hash(const HashList& list) {
  if (list.size() % 2 != 0) {
    eng::log::error("Helper.Hash: Hash requires an even number of arguments!");
    return std::nullopt;
  }
  HashTable table;
  for (std::size_t i = 0; i < list.size(); i += 2) {
    const std::string* key = std::get_if<std::string>(&list[i]);
    if (!key) {
      eng::log::error("Helper.Hash: the key at " + std::to_string(i) + " is not a text");
      continue;
    }
    table.insert_or_assign(*key, list[i + 1]);
  }
  return table;
}

// Turns the axes of the diamond grid. A point one cell width right and three cell heights up has b
// = 1 and a = 3, which gives grid (2, 4).
eng::Vec2 Helper::World2Grid(eng::Vec3 point) {
  const float a = point.y / kCellHeight;
  const float b = point.x / kCellWidth;
  return {a - b, a + b};
}

// Takes grid (2, 4) back to (4 - 2) / 2 = 1 cell width and (4 + 2) / 2 = 3 cell heights. Signs and
// fractions are dropped first, so it undoes World2Grid only for whole cells that are not negative.
eng::Vec3 Helper::Grid2World(float gridX, float gridY) {
  const auto ix = static_cast<float>(static_cast<long long>(std::fabs(gridX)));
  const auto iy = static_cast<float>(static_cast<long long>(std::fabs(gridY)));
  return {(iy - ix) * kCellWidth * 0.5f, (iy + ix) * kCellHeight * 0.5f, 0};
}

int Helper::SortUIGrid(const eng::GameObject* first, const eng::GameObject* second) {
  const ISortable* a = first ? first->GetComponent<ISortable>() : nullptr;
  const ISortable* b = second ? second->GetComponent<ISortable>() : nullptr;
  // Objects that cannot be compared count as equal, in the reverse order too.
  if (!a || !b) return 0;
  return a->SortOrder > b->SortOrder ? 1 : a->SortOrder < b->SortOrder ? -1 : 0;
}

int Helper::SortUIGridReverse(const eng::GameObject* first, const eng::GameObject* second) {
  return -SortUIGrid(first, second);
}

bool Helper::TradeBoardHelp(int eventMaterialSid) {
  // The windows close even when no board is found and the result is false.
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  UnitPool* pool = UnitPool::Instance();
  auto* board = dynamic_cast<Trade*>(pool ? pool->GetUnitByReplaceID(kTradeBoardPlacement) : nullptr);
  if (!board) return false;
  if (App* app = App::instance()) app->pickedUnit = board->gameObject();
  board->OnEventHelp(eventMaterialSid);
  return true;
}

// Returns the sides on which the target sticks out, as joined flags, or 0 when it fits; touching
// edges fit. For a base at (0, 0) of 100 by 100, a target at (-10, 20) of 50 by 90 ends at 40 and
// 110, so it gives Left and Bottom.
int Helper::IsRectangleOut(eng::Rect base, eng::Rect target) {
  int sides = 0;
  if (target.y < base.y) sides |= Top;
  if (target.x < base.x) sides |= Left;
  if (target.y + target.height > base.y + base.height) sides |= Bottom;
  if (target.x + target.width > base.x + base.width) sides |= Right;
  return sides;
}

bool Helper::GoToShop(ShopWindow* shop, const std::string& sid) {
  // Recorded before the checks, so an item the shop cannot show is in the list as well.
  Instance()->shopHelps.push_back(sid);
  const auto id = eng::json::parseInt64(sid);
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* market = storage && id ? eng::json::path(*storage, {sid, "market"}) : nullptr;
  // A market is looked up only for a parsed id, so once it is known to be there the id can be
  // read.
  if (!shop || !market || *id < INT32_MIN || *id > INT32_MAX) return false;
  shop->groupName = eng::json::asString(*market);
  shop->HighlightItem(static_cast<int>(*id), DecodeMarket(shop->groupName));
  return true;
}

void Helper::TweenPunchScale(const std::vector<eng::GameObject*>& objects, float dx) {
  for (eng::GameObject* o : objects)
    if (o) eng::Tweens::PunchScale(o, {dx, 0, 0}, kPunchSeconds);
}

void Helper::TweenPunchPosition(eng::GameObject* object, float dx) {
  if (object) eng::Tweens::PunchPosition(object, {dx, 0, 0}, kPunchSeconds, eng::Space::Local);
}

void Helper::TweenPunchPosition(const std::vector<eng::GameObject*>& objects, float dx) {
  for (eng::GameObject* o : objects)
    if (o) eng::Tweens::PunchPosition(o, {dx, 0, 0}, kPunchSeconds);
}

// Orders units by straight distance in grid cells from the position RaycastSingle gives, nearer
// first. From (0, 0), a unit at (3, 4) is 5 away and one at (6, 8) is 10, so the first gets -1.
// Units without a replace component count as equal.
int Helper::CompareResourceHelp(IUnit* first, IUnit* second) {
  const Vector2Int c = RaycastSingle::GetPositionInGrid(true);
  const IReplace* a = first ? first->ReplaceComponent() : nullptr;
  const IReplace* b = second ? second->ReplaceComponent() : nullptr;
  if (!a || !b) return 0;
  auto distance = [&](const IReplace* r) {
    const eng::Vec2 p = r->GetPositionInGrid();
    return std::hypot(p.x - static_cast<float>(c.x), p.y - static_cast<float>(c.y));
  };
  const float da = distance(a), db = distance(b);
  return da < db ? -1 : db < da ? 1 : 0;
}

}  // namespace sky
