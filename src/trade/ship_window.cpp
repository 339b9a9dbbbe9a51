/*
 * Shows the stock and the ship's hold as two lists and moves goods between them. A dropped entry
 * finds its destination by tag, is parked there, and ShipReplaceWindow asks how many pieces go.
 * Its Replace calls one of the two transfers of ShipWindow, while closing it calls ReturnItem. The
 * transfers change the counts in Stock first and then bring the entries in stockSidAndGo and
 * shipSidAndGo into line with them, one entry for an item on each side. draggedObject links the
 * drop, the picker and the transfer, so it must be set before the picker opens.
 */
#include "trade/ship_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "minigames/powder_controller.h"
#include "production/production_ui.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "trade/ship.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"
#include "shop/construct_window.h"

namespace sky {
using namespace window_services;

namespace {

constexpr const char* kShipStockTag = ShipDragDropItem::kStockTag;
constexpr const char* kShipHoldTag = ShipDragDropItem::kShipTag;

// Gives null for an item not listed, for an entry whose object is gone and for an object without a
// ShipItem, so callers need a single test.
ShipItem* ShipEntryOf(const std::map<int, eng::Handle<eng::GameObject>>& list, int sid) {
  auto it = list.find(sid);
  eng::GameObject* go = it == list.end() ? nullptr : it->second.get();
  return go ? go->GetComponent<ShipItem>() : nullptr;
}

// Without DESTROY only the bookkeeping goes and the object stays in the scene. The map entry is
// erased last because the object is reached through it.
void ShipForget(std::map<int, eng::Handle<eng::GameObject>>& list, int sid, bool destroy) {
  auto it = list.find(sid);
  if (it == list.end()) return;
  if (destroy)
    if (eng::GameObject* go = it->second.get()) {
      go->SetActive(false);  // out of the next layout at once; the object goes at the frame's end
      eng::Destroy(go);
    }
  list.erase(it);
}

// Without a stock the count is 0.
int ShipStockCount(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

// A hidden collection piece: kept out of the home stock's list.
bool ShipHiddenPiece(int sid) {
  // On a treasure island no piece counts as hidden, so everything unloaded there gets an entry in
  // the stock's list.
  if (UserController::OnTreasureIsland()) return false;
  const boost::json::value* e = StorageEntry(std::to_string(sid));
  const boost::json::value* mtype = e ? eng::json::find(*e, "mtype") : nullptr;
  return mtype && eng::json::asInt(*mtype) == 4;
}

void ShipClickSound() { PlaySound(Window::kCloseSound); }

void ShipMessage(const std::string& title, const std::string& text) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(title, text, "", false, "");
}

// The comparison is strict, as a sort requires: entries of equal order are neither before the
// other. An entry without a ShipItem counts as order 0.
bool ShipBySortOrder(eng::GameObject* a, eng::GameObject* b) {
  const ShipItem* x = a->GetComponent<ShipItem>();
  const ShipItem* y = b->GetComponent<ShipItem>();
  return (x ? x->SortOrder : 0) < (y ? y->SortOrder : 0);
}

}  // namespace

// ---- ShipItem ----

void ShipItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("countLabel", countLabel);
  v.Field("glowControl", glowControl);
}

// Relies on sid and count, which CreateEntry fills in before it activates the entry. An item
// without "order" in the configuration gets 0, the same value that Highlight uses to bring an
// entry forward.
void ShipItem::Start() {
  const std::string id = std::to_string(sid);
  ShowItemPicture(sprite.get(), id, kPictureSide, kPictureSide);
  if (countLabel) countLabel->setText("x" + std::to_string(count));
  const boost::json::value* e = StorageEntry(id);
  const boost::json::value* order = e ? eng::json::find(*e, "order") : nullptr;
  SortOrder = order ? eng::json::asInt(*order) : 0;
}

void ShipItem::SetCount(int c) {
  count = c;
  if (countLabel) countLabel->setText(std::to_string(c));
}

void ShipItem::OnClick() {
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  eng::GameObject* parent = gameObject()->parent();
  eng::GameObject* grand = parent ? parent->parent() : nullptr;
  tips->ShowToolTipBySidAuto(grand, gameObject(), std::to_string(sid), {0, 0}, {0, 0}, true, 18, true);
}

// ShipItemGlowController listens to this event and puts the highlight out as soon as the entry is
// dragged.
void ShipItem::OnDragStart() { dragedToShipEvent(this); }

// ---- ShipItemGlowController ----

void ShipItemGlowController::VisitFields(eng::FieldVisitor& v) {
  GlowController::VisitFields(v);
  v.Field("shipItem", shipItem);
}

void ShipItemGlowController::Start() {
  // The handler holds a pointer to this controller, so the token is kept to take it off again in
  // OnDestroy.
  if (ShipItem* item = shipItem.get()) token_ = item->dragedToShipEvent.Add([this](ShipItem*) { setIsVisible(false); });
}

void ShipItemGlowController::OnDestroy() {
  // The item may be gone before its controller; then there is no event left to unsubscribe from.
  if (ShipItem* item = shipItem.get(); item && token_) item->dragedToShipEvent.Remove(token_);
  token_ = 0;
}

// ---- ShipDragDropItem ----

void ShipDragDropItem::FindWindows() {
  WindowManager* wm = WindowManager::instance();
  if (!shipWindow && wm) shipWindow = wm->shipWindow();
  if (!shipReplaceWindow && wm) shipReplaceWindow = wm->GetTyped<ShipReplaceWindow>("ShipReplaceWindow");
  if (!shipItem) shipItem = GetComponent<ShipItem>();
}

void ShipDragDropItem::Start() { FindWindows(); }

void ShipDragDropItem::OnDragDropStart() {
  FindWindows();
  DragDropItem::OnDragDropStart();
  // Out of the list's clipping while it travels; a release puts it under a list again.
  if (ShipWindow* w = shipWindow.get())
    if (eng::GameObject* root = w->dragRoot.get()) gameObject()->SetParent(root, true);
}

// Calls the base's release and not the override below. The override would read the tags again and
// could open the picker a second time for an entry that is merely being placed.
void ShipDragDropItem::SetToContainer(eng::GameObject* surface) { DragDropItem::OnDragDropRelease(surface); }

// Decides what a drop means. The entry's own tag names the side it came from, and the tag found
// under the finger names the side it should go to; only when the two differ does a transfer begin.
void ShipDragDropItem::OnDragDropRelease(eng::GameObject* surface) {
  FindWindows();
  ShipWindow* w = shipWindow.get();
  ShipItem* item = shipItem.get();
  // The list under the finger: an entry or a container of it, by their tags.
  eng::GameObject* list = nullptr;
  // Walks up from the touched object and stops at the first tagged one, so a drop on another entry
  // counts the same as a drop on the list around it.
  for (eng::GameObject* g = surface; g && !list; g = g->parent())
    if (g->CompareTag(kShipStockTag) || g->CompareTag(kShipHoldTag)) list = g;
  const std::string listTag = list ? list->tag() : std::string();
  if (!w || !item || !list || listTag == gameObject()->tag()) {
    // Over its own list or beside both: back where it was.
    SetToContainer(nullptr);
    return;
  }
  Stock* stock = Stock::instance();
  const bool toShip = listTag == kShipHoldTag;
  // Only a full hold is refused here: at 25 of 25 the message appears, while at 24 of 25 the
  // picker opens and limits the amount to the one free place.
  if (toShip && stock && stock->shipValue >= stock->shipLimit) {
    ShipMessage(Text("flash:1382952380330"), Text("flash:1401373627393"));
    // The entry came from the stock, so a refusal puts it back there.
    SetToContainer(w->stockDropContainer.get());
    return;
  }
  // The same test for the way ashore, against the stock's own fill and limit.
  if (!toShip && stock && stock->value >= stock->limit) {
    ShipMessage(Text("flash:1382952380330"), kStockFullText);
    SetToContainer(w->shipDropContainer.get());
    return;
  }
  // Set before the picker opens, because for a single piece its Initialization carries out the
  // transfer at once, and the transfer reads draggedObject.
  w->draggedObject = gameObject();
  // It sits in the destination list while the picker is open.
  SetToContainer(toShip ? w->shipDropContainer.get() : w->stockDropContainer.get());
  if (ShipReplaceWindow* picker = shipReplaceWindow.get()) {
    // Activated before Initialization, which closes the picker again when there is only one piece.
    // In the other order the picker would be left open after the move.
    picker->gameObject()->SetActive(true);
    picker->Initialization(toShip, item->sid, item->count);
  } else {
    // Without a picker no amount can be chosen, so the entry leaves the destination list and goes
    // home.
    w->ReturnItem();
  }
}

// ---- ShipWindow ----

void ShipWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("closeColliders", closeColliders);
  v.Field("shipTween", shipTween);
  v.Field("stockTween", stockTween);
  v.Field("shipItemTemplate", shipItemTemplate);
  v.Field("stockDropContainer", stockDropContainer);
  v.Field("shipDropContainer", shipDropContainer);
  v.Field("dragRoot", dragRoot);
  v.Field("greenArrows", greenArrows);
  v.Field("shipTitleLabel", shipTitleLabel);
  v.Field("stockTitlekLabel", stockTitlekLabel);
  v.Field("flyLabel", flyLabel);
  v.Field("upgradeButtonLabel", upgradeButtonLabel);
  v.Field("shipCapacityLabel", shipCapacityLabel);
  v.Field("stockCapacityLabel", stockCapacityLabel);
  v.Field("aleartLabel", aleartLabel);
  v.Field("upgradeButton", upgradeButton);
  v.Field("shipScroll", shipScroll);
  v.Field("stockScroll", stockScroll);
  v.Field("upgradeButtonParticles", upgradeButtonParticles);
  v.Field("flyButtonParticles", flyButtonParticles);
  v.Field("unloadButtonParticles", unloadButtonParticles);
  v.Field("unloadButtonObj", unloadButtonObj);
  v.Field("shipGrid", shipGrid);
  v.Field("stockGrid", stockGrid);
  v.Field("closeButton", closeButton);
}

void ShipWindow::Awake() {
  // The highlight sorts by the entries' order; the lists sort by name otherwise.
  for (eng::ui::Grid* g : {stockGrid.get(), shipGrid.get()})
    if (g) g->onCustomSort = ShipBySortOrder;
  production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); });
  production_ui::OnButton(upgradeButton.get(), [this] { OpenUpgradeWindow(); });
  // The fly button is reached as the parent of its label, as it is in Initialization.
  production_ui::OnButton(flyLabel ? flyLabel->gameObject()->parent() : nullptr, [this] { OpenTravelWindow(); });
  production_ui::OnButton(unloadButtonObj.get(), [this] { MoveAllToStock(); });
}

void ShipWindow::Start() {
  production_ui::SetText(shipTitleLabel.get(), Text("flash:1408027518943"));
  production_ui::SetText(stockTitlekLabel.get(), Text("flash:1382952379767"));
  production_ui::SetText(upgradeButtonLabel.get(), Text("flash:1393580216438"));
  production_ui::SetText(aleartLabel.get(), Text("flash:1418642098384"));
  production_ui::SetText(flyLabel.get(), Text("flash:1382952380219"));
}

// Adds up the counts instead of asking whether the map is empty, because an unloaded item stays in
// the map with count 0. The sum is wider than int, so large counts do not overflow it. Without a
// stock the hold counts as empty.
bool ShipWindow::isEmptyHold() {
  const Stock* stock = Stock::instance();
  if (!stock) return true;
  long long sum = 0;
  for (const auto& [sid, count] : stock->shipSidAndCount) sum += count;
  return sum == 0;
}

// Tells which items get an entry in the stock's list. On a treasure island these are materials and
// the ids in kTreasureExtras, without currencies; elsewhere they are materials that the stock also
// shows.
bool ShipWindow::Loadable(int sid) {
  try {
    if (UserController::OnTreasureIsland())
      return !Stock::IsCurrency(sid) &&
             (Stock::IsMaterial(sid) || std::find(std::begin(kTreasureExtras), std::end(kTreasureExtras), sid) !=
                                            std::end(kTreasureExtras));
    return Stock::VisibleInStock(sid) && Stock::IsMaterial(sid);
  } catch (const std::exception& e) {
    // An id without a configuration entry: not listed rather than no window at all.
    eng::log::error("ShipWindow: item " + std::to_string(sid) + " is not in the configuration: " + e.what());
    return false;
  }
}

ShipItem* ShipWindow::StockEntry(int sid) const { return ShipEntryOf(stockSidAndGo, sid); }
ShipItem* ShipWindow::HoldEntry(int sid) const { return ShipEntryOf(shipSidAndGo, sid); }

std::string ShipWindow::EntryName(int sid) {
  // Named by the item's title, so that the alphabetic order is the player's.
  const std::string title = StorageText(std::to_string(sid), "title");
  // The id at the end keeps two items with the same title apart and still gives an item without a
  // title a name, such as "#12".
  return (title.empty() ? std::string() : Text(title)) + "#" + std::to_string(sid);
}

// Makes an entry for one side and returns null when the grid, the template or the copy is missing.
// The tag must match the grid, since a later drop reads the origin from it. The caller records the
// entry in the map of that side.
eng::GameObject* ShipWindow::CreateEntry(eng::ui::Grid* grid, const char* tag, int sid, int count) {
  if (!grid || !shipItemTemplate) return nullptr;
  eng::GameObject* go = eng::Instantiate(shipItemTemplate.get(), grid->gameObject());
  if (!go) return nullptr;
  go->setName(EntryName(sid));
  go->setTag(tag);
  if (ShipItem* item = go->GetComponent<ShipItem>()) {
    item->sid = sid;
    item->count = count;
  }
  // The entry learns its windows here: hundreds of entries asking the registry cost an opening.
  if (auto* drag = go->GetComponent<ShipDragDropItem>()) {
    // Looked up once and kept for the entries that follow.
    if (!picker_)
      if (WindowManager* wm = WindowManager::instance()) picker_ = wm->GetTyped<ShipReplaceWindow>("ShipReplaceWindow");
    drag->shipWindow = this;
    drag->shipReplaceWindow = picker_;
  }
  // Comes after the fields are filled, so the entry never runs with an empty sid or count.
  go->SetActive(true);
  return go;
}

void ShipWindow::SortAlphabetically(eng::ui::Grid* grid) {
  if (grid) grid->sorting = eng::ui::Sorting::Alphabetic;
}

void ShipWindow::Relay(eng::ui::Grid* grid) {
  if (grid) grid->Reposition();
}

// Counts the entries in the two maps, so it has to run after they have been changed.
void ShipWindow::RefreshScrolls() {
  auto apply = [](eng::ui::ScrollView* scroll, std::size_t entries) {
    if (!scroll) return;
    const bool moves = entries > static_cast<std::size_t>(kScrollAbove);
    // The position is reset while the view is still enabled; otherwise a list that has become
    // short could stay scrolled away with no means of moving it back.
    if (!moves && scroll->enabled()) scroll->ResetPosition();
    scroll->SetEnabled(moves);
  };
  apply(stockScroll.get(), stockSidAndGo.size());
  apply(shipScroll.get(), shipSidAndGo.size());
}

void ShipWindow::RefreshCapacityLabels() {
  const Stock* stock = Stock::instance();
  if (!stock) return;
  production_ui::SetText(stockCapacityLabel.get(), std::to_string(stock->value) + "/" + std::to_string(stock->limit));
  production_ui::SetText(shipCapacityLabel.get(),
                         std::to_string(stock->shipValue) + "/" + std::to_string(stock->shipLimit));
}

// Brings both lists into line with Stock at each opening. Entries from an earlier opening are kept
// and get new counts, and only those that are missing are created.
void ShipWindow::Initialization(bool needButonShine) {
  SortAlphabetically(stockGrid.get());
  const bool treasure = UserController::OnTreasureIsland();
  if (flyLabel) production_ui::SetShown(flyLabel->gameObject()->parent(), !treasure);
  if (treasure && stockCapacityLabel) production_ui::SetShown(stockCapacityLabel->gameObject(), false);
  Stock* stock = Stock::instance();
  if (!stock) return;
  // Points at the stock's own map and not at a copy, so a write through shipHold changes the real
  // hold.
  shipHold = &stock->shipSidAndCount;
  RefreshCapacityLabels();

  const std::map<int, int> copy = stock->GetStock(false);
  // Drops entries whose item has left the stock altogether. The iterator moves on by itself only
  // for a kept entry; after an erase it is the one that erase returned.
  for (auto it = stockSidAndGo.begin(); it != stockSidAndGo.end();) {
    if (copy.count(it->first)) {
      ++it;
      continue;
    }
    if (eng::GameObject* go = it->second.get()) {
      go->SetActive(false);
      eng::Destroy(go);
    }
    it = stockSidAndGo.erase(it);
  }
  for (const auto& [sid, count] : copy) {
    if (!Loadable(sid)) continue;
    // A listed item whose count fell to 0 loses its entry, and an unlisted one with count 0 never
    // gets one.
    if (ShipItem* entry = StockEntry(sid)) {
      if (count > 0)
        entry->SetCount(count);
      else
        ShipForget(stockSidAndGo, sid, true);
    } else if (count > 0) {
      if (eng::GameObject* go = CreateEntry(stockGrid.get(), kShipStockTag, sid, count)) stockSidAndGo[sid] = go;
    }
  }
  Relay(stockGrid.get());

  for (const auto& [sid, count] : *shipHold) {
    // Items unloaded earlier remain in the hold's map with count 0 and must not get an entry.
    if (count <= 0) continue;
    if (ShipItem* entry = HoldEntry(sid))
      entry->SetCount(count);
    else if (eng::GameObject* go = CreateEntry(shipGrid.get(), kShipHoldTag, sid, count))
      shipSidAndGo[sid] = go;
  }
  Relay(shipGrid.get());

  // The notice stands for an empty list, so it is decided after the hold's entries are in place.
  production_ui::SetShown(aleartLabel ? aleartLabel->gameObject() : nullptr, shipSidAndGo.empty());
  RefreshScrolls();

  production_ui::SetShown(upgradeButtonParticles.get(), needButonShine);
  if (auto* pulse = upgradeButton ? upgradeButton->GetComponent<eng::ui::TweenScale>() : nullptr) {
    pulse->SetEnabled(needButonShine);
    if (!needButonShine) upgradeButton->setLocalScale({1, 1, 1});
  }
  // The fly button sparkles until it has been pressed kFlyShines times. OpenTravelWindow counts
  // the presses and OnHidden saves them.
  clickCount = eng::Prefs::GetInt(kShineCountKey, 0);
  production_ui::SetShown(flyButtonParticles.get(), clickCount < kFlyShines);
}

void ShipWindow::OnShown() {
  production_ui::SetShown(unloadButtonParticles.get(), false);
  gameObject()->setLocalPosition(kPosition);
  PlaySound(kOpenSound);
  for (eng::ui::TweenPosition* tween : {shipTween.get(), stockTween.get()})
    if (tween) {
      // Without the reset, a tween that has already finished would not slide the panel in again on
      // the next opening.
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  Window::OnShown();
  App* app = App::instance();
  eng::GameObject* shipGo = nullptr;
  // The picked unit may be some other building, so it is used only if it is a ship; otherwise the
  // ship is looked up by its object name.
  if (app && app->pickedUnit && app->pickedUnit->GetComponent<Ship>()) shipGo = app->pickedUnit.get();
  if (!shipGo) shipGo = eng::FindObject(Ship::kObjectName);
  const Ship* ship = shipGo ? shipGo->GetComponent<Ship>() : nullptr;
  // The number of entries in "obj" is the highest level. With 3 entries a ship of level 2 can be
  // upgraded and one of level 3 cannot; without the configuration the number stays 0 and the
  // button is hidden.
  int levels = 0;
  if (const boost::json::value* devel = ship ? ship->Devel() : nullptr)
    if (const boost::json::value* obj = eng::json::find(*devel, "obj"); obj && obj->is_object())
      levels = static_cast<int>(obj->as_object().size());
  // No ship in the scene: nothing to upgrade, as on a treasure island.
  const bool noUpgrade = !ship || ship->unitLevel >= levels || UserController::OnTreasureIsland();
  production_ui::SetShown(upgradeButton.get(), !noUpgrade);
  // The unload button takes another place when it stands without the upgrade button.
  if (unloadButtonObj) unloadButtonObj->setLocalPosition(noUpgrade ? kUnloadAlone : kUnloadBesideUpgrade);
  eng::Tweens::Stop(gameObject());
  gameObject()->setLocalScale({1, 1, 1});
  // Tells OnHidden that this window must give the camera back. OpenUpgradeWindow clears it when
  // the construction window takes over.
  freeCamera = true;
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  if (app) app->EnableDisableCamera(true);
  AddToOpenWindows();
}

void ShipWindow::OnHidden() {
  eng::Prefs::SetInt(kShineCountKey, clickCount);
  // Undoes what Highlight did: the list sorts by name again, the glow goes out and the entry gets
  // back the order it had before.
  if (ShipItem* item = highlightedStockItem.get()) {
    SortAlphabetically(stockGrid.get());
    if (GlowController* glow = item->glowControl.get()) glow->setIsVisible(false);
    item->SortOrder = oldSortOrder;
  }
  highlightedStockItem = nullptr;
  if (UserController::OnTreasureIsland() && eng::SceneManager::ActiveSceneName() != kNoPowderScene)
    if (PowderController* powder = PowderController::instance()) powder->CheckAvailability();
  // Skipped on the way to the construction window: the camera stays as it is, and
  // OpenUpgradeWindow has already taken this window off the open ones.
  if (freeCamera) {
    if (App* app = App::instance()) app->EnableDisableCamera(false);
    RemoveFromOpenWindows();
  }
  production_ui::SetShown(greenArrows.get(), false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  for (eng::GameObject* c : closeColliders) production_ui::SetShown(c, false);
  // Not the base's step: the HUD comes back with the last window's close, and stays hidden when the
  // construction window takes over.
}

// Does nothing when no entry was dragged or its object is gone.
void ShipWindow::ReleaseDragged(eng::GameObject* container) {
  if (auto* drag = draggedObject ? draggedObject->GetComponent<ShipDragDropItem>() : nullptr)
    drag->SetToContainer(container);
}

// Moves the goods in Stock first and then updates the entries from the new counts. With 10 in the
// stock, none aboard and COUNT 4, the stock keeps 6, a new hold entry shows 4 and the dragged
// entry returns to the stock's list with 6.
void ShipWindow::AddToShipHoldFromStock(int sid, int count) {
  Stock* stock = Stock::instance();
  if (!stock) return;
  // Only what the stock holds can go aboard: a larger count would make goods in the hold.
  count = std::min(count, ShipStockCount(sid));
  if (count <= 0) return;
  // Set here as well, so a transfer does not depend on an earlier Initialization.
  shipHold = &stock->shipSidAndCount;
  (*shipHold)[sid] += count;
  // The fill changes together with the map, since the limit tests read only the fill.
  stock->shipValue += count;
  // One load is reported twice, under the tent's id "816" and under the item's own id, so a quest
  // can ask for either.
  if (QuestManager* q = QuestManager::instance()) {
    q->CheckAction("user", "load", "816", count);
    q->CheckAction("user", "load", std::to_string(sid), count);
  }
  stock->Take(sid, count);
  // Read after Take, because what remains decides whether the stock's entry survives.
  const int left = ShipStockCount(sid);
  const int held = (*shipHold)[sid];
  ShipItem* dragged = draggedObject ? draggedObject->GetComponent<ShipItem>() : nullptr;
  // The hold already lists the item, so that entry takes the new count and the dragged one either
  // disappears with the last piece or goes back to the stock's list. Keeping both would list the
  // item twice.
  if (ShipItem* hold = HoldEntry(sid)) {
    hold->SetCount(held);
    if (left == 0) {
      ShipForget(stockSidAndGo, sid, true);
    } else if (dragged) {
      dragged->SetCount(left);
      ReleaseDragged(stockDropContainer.get());
    }
    Relay(shipGrid.get());
  } else if (left > 0) {
    // Both sides hold the item now, so the hold needs an entry of its own and the dragged one
    // stays the stock's.
    if (eng::GameObject* go = CreateEntry(shipGrid.get(), kShipHoldTag, sid, held)) shipSidAndGo[sid] = go;
    if (dragged) {
      dragged->SetCount(left);
      ReleaseDragged(stockDropContainer.get());
    }
    Relay(shipGrid.get());
  } else {
    // The whole stock went: the dragged entry itself becomes the hold's.
    auto it = stockSidAndGo.find(sid);
    // The listed entry is preferred; draggedObject serves only when the map has none.
    eng::Handle<eng::GameObject> go = it != stockSidAndGo.end() ? it->second : draggedObject;
    if (it != stockSidAndGo.end()) stockSidAndGo.erase(it);
    if (go) {
      shipSidAndGo[sid] = go;
      if (ShipItem* item = go->GetComponent<ShipItem>()) item->SetCount(held);
      // Without the new tag the next drag would still take the stock for the entry's origin.
      go->setTag(kShipHoldTag);
      // A drop has usually put the entry under the hold's list already, and then it need not be
      // placed again.
      if (go->parent() != shipGrid->gameObject())
        if (auto* drag = go->GetComponent<ShipDragDropItem>()) drag->SetToContainer(shipDropContainer.get());
    }
    Relay(shipGrid.get());
  }
  // At least one piece is aboard at this point, so the notice for an empty hold goes.
  production_ui::SetShown(aleartLabel ? aleartLabel->gameObject() : nullptr, false);
  RefreshScrolls();
  RefreshCapacityLabels();
}

// The way back from the hold, with the same cases mirrored. With 10 aboard, none in the stock and
// COUNT 10, the hold's entry changes sides; with COUNT 4 it returns to the hold showing 6 and a
// new stock entry shows 4.
void ShipWindow::AddToStockFromShipHold(int sid, int count) {
  Stock* stock = Stock::instance();
  if (!stock) return;
  // Only what the hold carries comes ashore: a larger count would make goods and leave the hold's
  // fill below zero.
  const auto carried = stock->shipSidAndCount.find(sid);
  count = std::min(count, carried == stock->shipSidAndCount.end() ? 0 : carried->second);
  if (count <= 0) return;
  shipHold = &stock->shipSidAndCount;
  stock->Add(sid, count);
  if (QuestManager* q = QuestManager::instance()) {
    q->CheckAction("user", "unload", std::to_string(sid), count);
    q->CheckAction("user", "unload", "789", count);
    q->CheckAction("user", "unload", "816", count);
  }
  int& entry = (*shipHold)[sid];
  // The item stays in the map at 0 and is not erased, which is why the loops over the hold skip
  // counts below 1.
  entry = std::max(0, entry - count);
  stock->shipValue -= count;
  const int held = entry;
  const int inStock = ShipStockCount(sid);
  // A hidden piece is added to the stock like any other item, but it gets no entry in the stock's
  // list.
  const bool hidden = ShipHiddenPiece(sid);
  ShipItem* dragged = draggedObject ? draggedObject->GetComponent<ShipItem>() : nullptr;
  // The item is already listed on the stock's side, so only the counts change and the hold's entry
  // goes when nothing is left aboard.
  if (ShipItem* stockEntry = StockEntry(sid)) {
    stockEntry->SetCount(inStock);
    if (held == 0) {
      ShipForget(shipSidAndGo, sid, true);
    } else if (dragged) {
      dragged->SetCount(held);
      ReleaseDragged(shipDropContainer.get());
    }
  } else if (held > 0) {
    // For a hidden piece no stock entry is made; only the rest aboard goes back to the hold's
    // list.
    if (!hidden)
      if (eng::GameObject* go = CreateEntry(stockGrid.get(), kShipStockTag, sid, inStock)) stockSidAndGo[sid] = go;
    if (dragged) {
      dragged->SetCount(held);
      ReleaseDragged(shipDropContainer.get());
    }
  } else if (hidden) {
    // The last of a hidden piece has left the hold and has no list to move to, so its entry is
    // destroyed.
    ShipForget(shipSidAndGo, sid, true);
  } else {
    // The hold gave its last: the dragged entry itself becomes the stock's.
    auto it = shipSidAndGo.find(sid);
    eng::Handle<eng::GameObject> go = it != shipSidAndGo.end() ? it->second : draggedObject;
    if (it != shipSidAndGo.end()) shipSidAndGo.erase(it);
    if (go) {
      stockSidAndGo[sid] = go;
      if (ShipItem* item = go->GetComponent<ShipItem>()) item->SetCount(inStock);
      if (auto* drag = go->GetComponent<ShipDragDropItem>()) drag->SetToContainer(stockDropContainer.get());
      // From here on the entry's origin is the stock, which the next drop will read from this tag.
      go->setTag(kShipStockTag);
    }
  }
  // An entry may have left one list and joined the other, so both are laid out again.
  Relay(stockGrid.get());
  Relay(shipGrid.get());
  production_ui::SetShown(aleartLabel ? aleartLabel->gameObject() : nullptr, shipSidAndGo.empty());
  RefreshScrolls();
  RefreshCapacityLabels();
}

void ShipWindow::MoveAllToStock() {
  production_ui::SetShown(unloadButtonParticles.get(), false);
  const Stock* stock = Stock::instance();
  if (!stock) return;
  // A copy, because each transfer writes to the map that would otherwise be walked here.
  const std::map<int, int> copy = stock->shipSidAndCount;
  for (const auto& [sid, count] : copy) {
    if (count < 1) continue;
    auto it = shipSidAndGo.find(sid);
    // Each item's own entry takes the part of the dragged one, so an entry left over from an
    // earlier drag cannot receive another item's count.
    draggedObject = it != shipSidAndGo.end() ? it->second.get() : nullptr;
    AddToStockFromShipHold(sid, count);
  }
  // With no dragged entry left, a later ReturnItem does nothing.
  draggedObject = nullptr;
}

// Undoes the parking in the destination list. The tag still names the origin here, since only a
// completed transfer changes it.
void ShipWindow::ReturnItem() {
  eng::GameObject* go = draggedObject.get();
  if (!go) return;
  auto* drag = go->GetComponent<ShipDragDropItem>();
  if (go->CompareTag(kShipHoldTag)) {
    if (drag) drag->SetToContainer(shipDropContainer.get());
    Relay(stockGrid.get());
  } else {
    if (drag) drag->SetToContainer(stockDropContainer.get());
    Relay(shipGrid.get());
  }
  Relay(shipGrid.get());
  Relay(stockGrid.get());
}

// Points out one item for a quest: in the stock when goods are to be loaded, in the hold when they
// are to be unloaded. An item that is not listed gets no highlight, but the unload button sparkles
// all the same.
void ShipWindow::OnHelp(int tarSid, bool loadToShip) {
  const auto& list = loadToShip ? stockSidAndGo : shipSidAndGo;
  auto it = list.find(tarSid);
  if (it != list.end() && it->second && it->second->GetComponent<ShipItem>())
    StartCoroutine(Highlight(it->second, loadToShip), "Highlight");
  if (!loadToShip) production_ui::SetShown(unloadButtonParticles.get(), true);
}

// Takes a handle and not a bare pointer, because the entry may be destroyed during the wait.
eng::Routine ShipWindow::Highlight(eng::Handle<eng::GameObject> entry, bool loadToship) {
  // An entry's Start writes its SortOrder, so the order set below would be lost if Start ran after
  // it.
  co_await eng::Wait(0.01);
  ShipItem* item = entry ? entry->GetComponent<ShipItem>() : nullptr;
  if (!item) co_return;
  highlightedStockItem = item;
  // Kept for OnHidden, which gives the entry its order back.
  oldSortOrder = item->SortOrder;
  // Order 0 puts the entry ahead of those with a larger order, so after the scroll is reset it is
  // at the visible start of the list.
  item->SortOrder = 0;
  eng::ui::Grid* grid = loadToship ? stockGrid.get() : shipGrid.get();
  if (grid) {
    grid->SortBy(ShipBySortOrder);
    grid->Reposition();
  }
  if (eng::ui::ScrollView* scroll = loadToship ? stockScroll.get() : shipScroll.get()) scroll->ResetPosition();
  if (GlowController* glow = item->glowControl.get()) glow->setIsVisible(true);
}

void ShipWindow::OpenUpgradeWindow() {
  production_ui::SetShown(upgradeButtonParticles.get(), false);
  if (auto* pulse = upgradeButton ? upgradeButton->GetComponent<eng::ui::TweenScale>() : nullptr) {
    pulse->SetEnabled(false);
    upgradeButton->setLocalScale({1, 1, 1});
  }
  ShipClickSound();
  // Cleared before this window is hidden below, so that OnHidden leaves the camera to the
  // construction window.
  freeCamera = false;
  WindowManager* wm = WindowManager::instance();
  Window* construct = wm ? wm->GetWindow("ConstructWindow") : nullptr;
  eng::GameObject* shipGo = eng::FindObject(Ship::kObjectName);
  const Ship* ship = shipGo ? shipGo->GetComponent<Ship>() : nullptr;
  const boost::json::value* devel = ship ? ship->Devel() : nullptr;
  if (!construct || !devel) {
    // The construction window cannot open, so this one stays and will give the camera back when it
    // closes.
    freeCamera = true;
    return;
  }
  construct->gameObject()->SetActive(true);
  if (App* app = App::instance()) app->pickedUnit = shipGo;
  // Done here because OnHidden skips this step while freeCamera is false.
  RemoveFromOpenWindows();
  construct->Initialization(*devel);
  gameObject()->SetActive(false);
}

void ShipWindow::OpenTravelWindow() {
  // Counted before CloseWindow, because hiding the window is what saves the count.
  ++clickCount;
  ShipClickSound();
  CloseWindow();
  TravelWindow::Open();
}

void ShipWindow::ArrowsOn() {
  eng::GameObject* arrows = greenArrows.get();
  if (!arrows) return;
  arrows->SetActive(true);
  if (arrows->localScale().x < 1) arrows->setLocalScale({1, 1, 1});
  eng::Tweens::ScaleTo(arrows, {1, 1, 1}, 0.8f).from(eng::Vec3{0, 0, 0}).ease(eng::Ease::OutElastic);
}

void ShipWindow::EnableCloseColliders() {
  for (eng::GameObject* c : closeColliders) production_ui::SetShown(c, true);
}

// Forgets the entry without destroying its object.
void ShipWindow::RemoveFromStockSidAndGo(int sid) { stockSidAndGo.erase(sid); }

// ---- ShipReplaceWindow ----

void ShipReplaceWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("itemTitle", itemTitle);
  v.Field("itemHaveLabel", itemHaveLabel);
  v.Field("itemReplaceLabel", itemReplaceLabel);
  v.Field("replaceButton", replaceButton);
  v.Field("arrow", arrow);
  v.Field("closeButton", closeButton);
  v.Field("plus1Button", plus1Button);
  v.Field("plus10Button", plus10Button);
  v.Field("minus1Button", minus1Button);
  v.Field("minus10Button", minus10Button);
}

void ShipReplaceWindow::Awake() {
  production_ui::OnButton(replaceButton.get(), [this] { Replace(); });
  if (auto* l = replaceButton ? replaceButton->GetComponentInChildren<eng::ui::Label>(true) : nullptr)
    l->setText(Text("flash:1382952380298"));
  production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); });
  production_ui::OnButton(plus1Button.get(), [this] { AddReplaceCount(count1); });
  production_ui::OnButton(plus10Button.get(), [this] { AddReplaceCount(count10); });
  production_ui::OnButton(minus1Button.get(), [this] { TakeReplaceCount(count1); });
  production_ui::OnButton(minus10Button.get(), [this] { TakeReplaceCount(count10); });
}

// Splits COUNT into the pieces that go and those that stay. The two numbers add up to COUNT
// throughout: for 10 pieces the picker opens with 1 to move and 9 left behind.
void ShipReplaceWindow::Initialization(bool toShipHold_, int sid_, int count) {
  haveCount = count - 1;
  sid = sid_;
  toShipHold = toShipHold_;
  replaceCount = 1;
  if (!shipWindow)
    if (WindowManager* wm = WindowManager::instance()) shipWindow = wm->shipWindow();
  // With a single piece there is nothing to choose, so it is moved at once and the picker closes
  // again.
  if (count <= 1) {
    Replace();
    return;
  }
  const std::string id = std::to_string(sid);
  ShowItemPicture(sprite.get(), id, kPictureSide, kPictureSide);
  const std::string title = StorageText(id, "title");
  production_ui::SetText(itemTitle.get(), title.empty() ? id : Text(title));
  RefreshLabels();
  if (arrow) arrow->setLocalEulerAngles({0, 0, toShipHold ? 90.f : -90.f});
  // The count left behind stands on the side it leaves: the hold is on the left.
  auto place = [](eng::ui::Label* label, float x) {
    if (!label) return;
    const eng::Vec3 at = label->gameObject()->localPosition();
    label->gameObject()->setLocalPosition({x, at.y, at.z});
  };
  // The label may stand on either side after an earlier opening, so only its distance from the
  // middle is taken; both labels are then set at that distance on opposite sides.
  const float side = std::fabs(itemHaveLabel ? itemHaveLabel->gameObject()->localPosition().x : 110.f);
  place(itemHaveLabel.get(), toShipHold ? side : -side);
  place(itemReplaceLabel.get(), toShipHold ? -side : side);
}

void ShipReplaceWindow::RefreshLabels() {
  production_ui::SetText(itemHaveLabel.get(), std::to_string(haveCount));
  production_ui::SetText(itemReplaceLabel.get(), std::to_string(replaceCount));
}

// Raises the amount by N, but not beyond the pieces left or the room at the destination. With
// limit 25, fill 20, 1 chosen and 9 left, the +10 button first falls back to 9; as 9 + 20 + 1
// exceeds 25, 4 are added, which makes 5 to move and 5 left.
void ShipReplaceWindow::AddReplaceCount(int n) {
  ShipClickSound();
  if (haveCount >= n) {
    const Stock* stock = Stock::instance();
    if (!stock) return;
    const int limit = toShipHold ? stock->shipLimit : stock->limit;
    const int value = toShipHold ? stock->shipValue : stock->value;
    // The chosen pieces are not yet part of the destination's fill, so they are added to it here.
    if (n + value + replaceCount > limit) {
      n = limit - value - replaceCount;
      // The chosen pieces already take up all the room, so nothing changes.
      if (n < 1) return;
    }
    replaceCount += n;
    haveCount -= n;
    RefreshLabels();
    return;
  }
  // Fewer than N are left, so all of them are asked for. The second call passes the test above, so
  // this goes no deeper than one step.
  if (haveCount > 0) AddReplaceCount(haveCount);
}

// Lowers the amount by N but keeps at least 1 to move. With 5 chosen, the -10 button takes back 4.
void ShipReplaceWindow::TakeReplaceCount(int n) {
  ShipClickSound();
  // The test is strict, because taking back exactly what is chosen would leave 0.
  if (n < replaceCount) {
    haveCount += n;
    replaceCount -= n;
    RefreshLabels();
    return;
  }
  if (replaceCount > 1) TakeReplaceCount(replaceCount - 1);
}

// Carries out the move with the chosen amount; the transfer itself limits it once more to what the
// source holds. Initialization also calls this for a single piece.
void ShipReplaceWindow::Replace() {
  ShipClickSound();
  if (ShipWindow* w = shipWindow.get()) {
    if (toShipHold)
      w->AddToShipHoldFromStock(sid, replaceCount);
    else
      w->AddToStockFromShipHold(sid, replaceCount);
  }
  gameObject()->SetActive(false);
}

void ShipReplaceWindow::CloseWindow() {
  ShipClickSound();
  // The entry has been waiting in the destination list, so giving up the choice must send it back.
  if (ShipWindow* w = shipWindow.get()) w->ReturnItem();
  gameObject()->SetActive(false);
}

void ShipReplaceWindow::OnShown() {
  gameObject()->setLocalPosition(kPosition);
  PlaySound(kOpenSound);
  gameObject()->setLocalScale({0, 0, 0});
  eng::Tweens::ScaleTo(gameObject(), {1, 1, 1}, kPopSeconds);
  // Not the base's step: the ship window below keeps the HUD as it is.
}

void ShipReplaceWindow::OnHidden() {
  // Hidden in the middle of its opening animation, the window would keep a partial size, so the
  // tween is stopped and the full size restored.
  if (gameObject()->localScale().x < 1) {
    eng::Tweens::Stop(gameObject());
    gameObject()->setLocalScale({1, 1, 1});
  }
}

}  // namespace sky
