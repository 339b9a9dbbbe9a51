/*
 * Shows the stock as a scrolling grid in which a limited pool of widgets stands in for the whole
 * item list. UpdateItemsList builds itemsList from the stock, and _indexFirstShopItem tells which
 * entry the first widget of the ring shows. During a drag a coroutine moves widgets from one end
 * of the ring to the other and gives them new items. Highlight brings wanted ids to the front and
 * lights their widgets until a sale or the hiding of the window clears them. Initialization has to
 * run before the list is used, and ShowWindow sees to that on the first opening. StockSpriteTween,
 * separate from the list, animates a unit's picture when pressed.
 */
#include "stock/stock_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>

#include "core/app.h"
#include "engine/device.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "progression/help_manager.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/tips_controller.h"
#include "ui/lithe_window.h"
#include "stock/bonus_item.h"
#include "stock/bonus_item_resource.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_item.h"
#include "stock/stock_sell_window.h"
#include "stock/stock_widgets.h"
#include "ui/glow_controller.h"
#include "ui/interface_manager.h"
#include "ui/ui_objects_pool.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// Gets true when the window opens and false when it closes, so each opening needs its closing
// call. Without an App it does nothing.
void switchCamera(bool off) {
  if (App* app = App::instance()) app->EnableDisableCamera(off);
}

}  // namespace

void RegisterStockComponents() {
  eng::ComponentTypes::Register<StockWindow>();
  eng::ComponentTypes::Register<StockSellWindow>();
  eng::ComponentTypes::Register<StockItem>();
  eng::ComponentTypes::Register<StockItemGlowCont>();
  eng::ComponentTypes::Register<StockSpriteTween>();
  eng::ComponentTypes::Register<CollectedItem>();
  // The bubbles that the scenes' fixed templates build.
  eng::ComponentTypes::Register<BonusItem>();
  eng::ComponentTypes::Register<BonusItemResource>();
  eng::ComponentTypes::Register<UIObjectsPool>();
  eng::ComponentTypes::Register<GlowController>();
}

void StockWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("backgrounds", backgrounds);
  v.Field("tweenPositions", tweenPositions);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("title", title);
  v.Field("closeCollider", closeCollider);
  // The field's key is "UIObjectsPool" while the member is called pool; the key is what the
  // visitor sees, so the two can't be renamed as one.
  v.Field("UIObjectsPool", pool);
  v.Field("_scrollView", _scrollView);
  v.Field("Container", Container);
  v.Field("closeButton", closeButton);
  v.Field("rowSize", rowSize);
  v.Field("defaultScrollViewPositionY", defaultScrollViewPositionY);
  v.Field("defaultScrollViewOffsetY", defaultScrollViewOffsetY);
}

void StockWindow::Awake() {
  BindClick(closeButton, [this] { HideWindow(); });
}

void StockWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1382952379767"));
  if (descriptionLabel) descriptionLabel->setText(Text("flash:1449506290859"));
}

// Uses the same filter as UpdateItemsList, because ShowWindow compares this number with the length
// of the list built last.
int StockWindow::StockItemsCount() const {
  const Stock* stock = Stock::instance();
  return stock ? int(stock->GetFilterStock(true, true).size()) : 0;
}

StockItem* StockWindow::ItemOf(eng::GameObject* go) const { return go ? go->GetComponent<StockItem>() : nullptr; }

// ---- Opening and closing ----

void StockWindow::ShowWindow() {
  gameObject()->SetActive(true);
  switchCamera(true);
  HudOff();
  // Runs once only: it adds scroll handlers, and a second run would add them again.
  if (!IsInitialize) Initialization();
  eng::Tweens::Stop(gameObject());
  if (Container) {
    float rightX = Container->position().x;
    if (auto* w = gameObject()->GetComponent<eng::ui::Widget>(); w && w->root()) {
      eng::ui::Root* root = w->root();
      if (eng::Camera* cam = root->uiCamera()) {
        // The container slides to the right edge of the screen, taken at half height. Only x is
        // used from this point; y and z stay as they are.
        rightX = cam->ViewportToWorldPoint({1, 0.5f, 0}).x;
      } else {
        const eng::Vec2 ui = root->ScreenToUi({float(eng::Device::ScreenWidth()), eng::Device::ScreenHeight() / 2.f});
        // Without a camera the edge comes in UI units, so it is scaled by the root's world scale
        // and added to the root's position to get a world x.
        rightX = root->gameObject()->position().x + ui.x * root->gameObject()->lossyScale().x;
      }
    }
    eng::Vec3 target = Container->position();
    target.x = rightX;
    eng::Tweens::MoveTo(Container, target, 0.2f, eng::Space::World)
        .ease(eng::Ease::Linear)
        .owner(this)
        .onComplete([this] { OnOpenFinishTween(); });
  }
  if (title) {
    eng::Vec3 p = title->localPosition();
    p.x = -815;
    eng::Tweens::MoveTo(title, p, 1.f, eng::Space::Local).owner(this);
  }
  // With an unchanged count the widgets are refilled where they are and the scroll position is
  // kept; otherwise the list starts again from the top. If 12 items were listed and 11 are held
  // now, it resets. An equal count with different items is still shown correctly, since both paths
  // rebuild the list from the stock.
  if (_lastStockItemCount == StockItemsCount())
    RefreshItemsPool();
  else
    ResetItemsPool();
  if (closeCollider) closeCollider->SetActive(true);
}

void StockWindow::HideWindow() {
  PlaySound(kCloseSound);
  switchCamera(false);
  // Closing the stock window drops the quest's preset amount, so a later sale starts from one
  // unit.
  QuestManager::instance()->needSellFromQuestCount = 0;
  HudOn();
  if (closeCollider) closeCollider->SetActive(false);
  if (Container) {
    eng::Vec3 p = Container->localPosition();
    p.x = 1270;
    eng::Tweens::MoveTo(Container, p, 1.f, eng::Space::Local).owner(this).onComplete([this] { Disable(); });
  }
  if (title) {
    eng::Vec3 p = title->localPosition();
    p.x = 0;
    eng::Tweens::MoveTo(title, p, 3.f, eng::Space::Local).owner(this).onComplete([this] { Disable(); });
  }
  // Disable normally follows the end of a slide. With nothing to slide it is called at once, or
  // the window would never be disabled.
  if (!Container && !title) Disable();
}

void StockWindow::OnOpenFinishTween() {
  Helper::TweenPunchScale(backgrounds, 0.08f);
  Helper::TweenPunchPosition(tweenPositions, -0.1f);
}

void StockWindow::OnShown() {
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

void StockWindow::OnHidden() {
  DisableHighlighted();
  ClearObjects();
  RemoveFromOpenWindows();
}

void StockWindow::Initialization() {
  HiglightedItemsList.clear();
  if (eng::GameObject* g = grid.get())
    if (auto* gw = g->GetComponent<eng::ui::Grid>()) {
      cellWidth = gw->cellWidth;
      cellHeight = gw->cellHeight;
    }
  UIObjectsPool* p = pool.get();
  // The pool has to be created before ResetItemsPool, which hands items to its widgets.
  if (p) p->CreatePool(grid.get());
  ResetItemsPool();
  if (p) p->SetExtremeObjects();
  if (eng::ui::ScrollView* sv = _scrollView.get()) {
    sv->momentumAmount = 0;
    sv->onDragStarted.Add([this] { OnStartScroll(); });
    sv->onDragFinished.Add([this] { OnStopScroll(); });
  }
  if (closeCollider)
    if (auto* w = closeCollider->GetComponent<eng::ui::Widget>()) {
      const auto corners = w->worldCorners();
      // The limits are the lowest and highest world y of the close collider's corners. Taking the
      // minimum and maximum over the corners makes their order irrelevant.
      _minLimitY = _maxLimitY = corners[0].y;
      for (const auto& c : corners) {
        _minLimitY = std::min(_minLimitY, c.y);
        _maxLimitY = std::max(_maxLimitY, c.y);
      }
    }
  // Set last, because HighlightCoroutine waits for this flag before it touches the list and the
  // pool.
  IsInitialize = true;
}

// ---- The list ----

void StockWindow::UpdateItemsList() {
  std::vector<int> units;
  std::deque<int> materials;
  const Stock* stock = Stock::instance();
  if (stock)
    for (const auto& [sid, count] : stock->GetFilterStock(true, true)) {
      if (StorageText(std::to_string(sid), "type") != "Material")
        units.push_back(sid);
      else if (StorageText(std::to_string(sid), "mtype") == "6")
        materials.push_front(sid);
      else
        materials.push_back(sid);
    }
  itemsList = units;
  itemsList.insert(itemsList.end(), materials.begin(), materials.end());
  _lastStockItemCount = int(itemsList.size());
}

// Starts the list again from its first item. SetExtremeObjects comes before the refill, as it also
// does in HighlightCoroutine, because ResetPooledStockItems matches widgets to items by their
// place in pooledObjects.
void StockWindow::ResetItemsPool() {
  if (UIObjectsPool* p = pool.get()) p->SetExtremeObjects();
  UpdateItemsList();
  ResetPooledStockItems();
  CheckActiveScrollView();
}

void StockWindow::ResetPooledStockItems() {
  _indexFirstShopItem = 0;
  if (UIObjectsPool* p = pool.get())
    for (std::size_t k = 0; k < p->pooledObjects.size(); ++k) {
      eng::GameObject* go = p->pooledObjects[k].get();
      if (!go) continue;
      // Widget k shows item k, and widgets beyond the end of the list are hidden. With 12 widgets
      // and 10 items, the last two are switched off.
      if (k < itemsList.size()) {
        go->SetActive(true);
        if (StockItem* item = ItemOf(go)) item->UpdateStockItem(itemsList[k]);
      } else {
        go->SetActive(false);
      }
    }
  // The grid is laid out after the active flags are set, and the scroll view returns to its start
  // after that.
  if (eng::GameObject* g = grid.get())
    if (auto* gw = g->GetComponent<eng::ui::Grid>()) gw->Reposition();
  if (eng::ui::ScrollView* sv = _scrollView.get()) sv->ResetPosition();
}

void StockWindow::RefreshItemsPool() {
  UpdateItemsList();
  RefreshPooledStockItems();
  CheckActiveScrollView();
}

// Refills the widgets without going back to the top: the k-th widget in ring order shows item
// _indexFirstShopItem + k. If the first index is 3, the widgets show items 3, 4, 5 and so on, and
// those past the end of the list are hidden.
void StockWindow::RefreshPooledStockItems() {
  UIObjectsPool* p = pool.get();
  if (!p) return;
  const auto ring = p->GetSortedList();
  for (std::size_t k = 0; k < ring.size(); ++k) {
    eng::GameObject* go = ring[k];
    const std::size_t index = std::size_t(_indexFirstShopItem) + k;
    if (go) {
      if (index < itemsList.size()) {
        go->SetActive(true);
        if (StockItem* item = ItemOf(go)) item->UpdateStockItem(itemsList[index]);
      } else {
        go->SetActive(false);
        CheckFirstPoolElement();
      }
    }
    p->GetPooledObjects(true);
  }
  // The list may have become shorter, for instance after a sale, so the view is brought back
  // within its bounds and not reset.
  if (eng::ui::ScrollView* sv = _scrollView.get()) sv->RestrictWithinBounds(false);
}

void StockWindow::CheckActiveScrollView() {
  // Scrolling is enabled from the tenth item on; nine or fewer leave it off.
  if (eng::ui::ScrollView* sv = _scrollView.get()) sv->SetEnabled(itemsList.size() > 9);
}

// ---- Scrolling: widgets leave one end of the ring for the other ----

void StockWindow::CheckFirstPoolElement() {
  UIObjectsPool* p = pool.get();
  // Works only once the first widget is above the upper limit. Limits are in world space, so they
  // are compared with position(), while the cells below are placed with localPosition().
  if (!p || !p->First() || p->First()->position().y <= _maxLimitY) return;
  for (int i = 0; i < rowSize; ++i) {
    eng::GameObject* last = p->Last();
    if (!last) return;
    // The last item already has a widget, so nothing more can be moved down. With 12 widgets and
    // first index 8, a list of 20 is fully reached.
    if (_indexFirstShopItem + p->pooledAmount >= int(itemsList.size())) continue;
    const eng::Vec3 l = last->localPosition();
    eng::GameObject* taken = p->GetPooledObjects(true);
    // The item just past the shown range. With first index 0 and 12 widgets it is item 12, after
    // which the range becomes 1 to 12. It has to be computed before the index is raised.
    const int shown = _indexFirstShopItem + p->pooledAmount;
    ++_indexFirstShopItem;
    // Continues the row to the right of the last widget, or starts a new row below it when the
    // last column is filled. With cells 100 wide and three in a row, a last widget at x = 100 is
    // followed at x = 200, and one at x = 200 is followed at x = 0 one cell lower.
    if (l.x >= cellWidth * float(rowSize - 1))
      taken->setLocalPosition({0, l.y - cellHeight, 0});
    else
      taken->setLocalPosition({l.x + cellWidth, l.y, 0});
    taken->SetActive(true);
    if (StockItem* item = ItemOf(taken)) item->UpdateStockItem(itemsList[std::size_t(shown)]);
  }
}

// The mirror of CheckFirstPoolElement: when the last widget has sunk below the lower limit,
// widgets from the end are placed before the first one and show the items that precede it.
void StockWindow::CheckLastPoolElement() {
  UIObjectsPool* p = pool.get();
  if (!p || !p->Last() || p->Last()->position().y >= _minLimitY) return;
  const float lastY = p->Last()->position().y;
  int n = 0;
  // The last row can be partly filled, so only as many widgets are moved as share the last one's
  // height. With 2 widgets in that row, 2 are moved and not a full rowSize.
  for (const auto& h : p->pooledObjects)
    if (h && h->position().y == lastY) ++n;
  for (int i = 0; i < n; ++i) {
    eng::GameObject* first = p->First();
    // At index 0 there is no earlier item to show.
    if (!first || _indexFirstShopItem <= 0) continue;
    const eng::Vec3 f = first->localPosition();
    // Lowered before use, so the moved widget shows the item just before the old first one: from
    // first index 3 it gets item 2.
    --_indexFirstShopItem;
    eng::GameObject* taken = p->GetPooledObjects(false);
    // Goes one cell to the left of the first widget, or to the last column of a new row above when
    // the first widget stands in column 0.
    if (f.x <= 0)
      taken->setLocalPosition({cellWidth * float(rowSize - 1), f.y + cellHeight, 0});
    else
      taken->setLocalPosition({f.x - cellWidth, f.y, 0});
    taken->SetActive(true);
    if (StockItem* item = ItemOf(taken)) item->UpdateStockItem(itemsList[std::size_t(_indexFirstShopItem)]);
  }
}

void StockWindow::OnStartScroll() {
  // Stops the loop of an earlier drag first, so that two loops don't move widgets in the same
  // frame.
  if (scrollRoutine_) StopCoroutine(scrollRoutine_);
  scrollRoutine_ = StartCoroutine(UpdateObjectsPool(), "UpdateObjectsPool");
}

void StockWindow::OnStopScroll() { StartCoroutine(StopWithDelay(), "StopWithDelay"); }

eng::Routine StockWindow::StopWithDelay() {
  // The loop runs for another 0.1 seconds after the drag ends, so movement just after the release
  // is still followed.
  co_await eng::Wait(0.1);
  if (scrollRoutine_) StopCoroutine(scrollRoutine_);
  scrollRoutine_ = {};
}

// Has no end of its own; it runs until OnStartScroll or StopWithDelay stops it. Both ends are
// checked each frame, which covers dragging in either direction.
eng::Routine StockWindow::UpdateObjectsPool() {
  for (;;) {
    co_await eng::EndOfFrame();
    CheckFirstPoolElement();
    CheckLastPoolElement();
  }
}

// ---- Highlights ----

void StockWindow::Highlight(std::vector<int> sid, bool fromSearcInShop) {
  StartCoroutine(HighlightCoroutine(std::move(sid), fromSearcInShop), "HighlightCoroutine");
}

// Moves the given ids to the front of the list, in their order, and lights the widgets that will
// show them. The new order lasts until the list is next rebuilt by a reset or a refresh.
eng::Routine StockWindow::HighlightCoroutine(std::vector<int> sid, bool fromSearcInShop) {
  while (!IsInitialize) co_await eng::NextFrame();
  co_await eng::Wait(0.1);
  HiglightedItemsList.clear();
  UIObjectsPool* p = pool.get();
  const bool firstPlaceHeld = std::find(itemsList.begin(), itemsList.end(), kFirstPlaceItem) != itemsList.end();
  for (std::size_t i = 0; i < sid.size(); ++i) {
    const int id = sid[i];
    // When kFirstPlaceItem is in the list, index 0 is left to it and the other ids start at index
    // 1: ids 7 and 8 then go to 1 and 2, otherwise to 0 and 1.
    std::size_t target = i + (firstPlaceHeld && id != kFirstPlaceItem ? 1 : 0);
    // More ids than the ring has widgets: the extra ones move up the list without a glow.
    if (p && target < p->pooledObjects.size())
      if (StockItem* item = ItemOf(p->pooledObjects[target].get())) HiglightedItemsList.emplace_back(item);
    // The finger is shown for units only, and not when the request comes from a search. It can be
    // put on the widget already, because ResetPooledStockItems below gives that widget this id.
    if (!fromSearcInShop && p && target < p->pooledObjects.size() && !IsMaterialOrUnknown(id))
      PutFinger(p->pooledObjects[target].get());
    // The id is removed before it is inserted, so it appears once: list 4, 9, 7 with id 7 becomes
    // 7, 4, 9. An id that was not listed is inserted all the same.
    itemsList.erase(std::remove(itemsList.begin(), itemsList.end(), id), itemsList.end());
    // Clamped after the removal, because the list may have become shorter and inserting past its
    // end would be invalid. With 3 entries left, target 5 becomes 3 and the id is appended.
    target = std::min(target, itemsList.size());
    itemsList.insert(itemsList.begin() + std::ptrdiff_t(target), id);
  }
  // The widgets were chosen by their place in pooledObjects, so the ring is set back and refilled
  // in that same order before the glow is turned on.
  if (p) p->SetExtremeObjects();
  ResetPooledStockItems();
  // A selling mission's help preset the count: the lit items' sell buttons pulse, and the sale
  // starts from that count.
  const bool questSale = !fromSearcInShop && QuestManager::instance()->needSellFromQuestCount > 0;
  for (auto& h : HiglightedItemsList)
    if (StockItem* item = h.get()) {
      if (questSale) PulseSellButton(item);
      if (GlowController* glow = item->glowControl.get()) {
        if (fromSearcInShop)
          glow->GlowOn();
        else
          glow->setIsVisible(true);
      }
    }
}

// Turns off the glows of the lit items and releases the help finger. It is called both after a
// sale and when the window is hidden, and an empty list makes it do nothing.
void StockWindow::DisableHighlighted() {
  for (auto& h : HiglightedItemsList) {
    if (StockItem* item = h.get())
      if (GlowController* glow = item->glowControl.get()) glow->setIsVisible(false);
    if (FingerSlideTipController* finger = HelpManager::Instance()->fingerSlideTip.get()) {
      // The handle is reset after UnHandle, so the following passes of the loop find no finger to
      // release.
      finger->UnHandle();
      HelpManager::Instance()->fingerSlideTip.reset();
    }
  }
  HiglightedItemsList.clear();
}

// An id for which Stock::IsMaterial throws is logged and treated as a material, so
// HighlightCoroutine goes on and simply puts no finger on it.
bool StockWindow::IsMaterialOrUnknown(int sid) {
  try {
    return Stock::IsMaterial(sid);
  } catch (const std::exception& e) {
    eng::log::warning(std::string("StockWindow: ") + e.what());
    return true;
  }
}

void StockWindow::PutFinger(eng::GameObject* widget) {
  if (!widget) return;
  auto* finger = widget->AddComponent<FingerSlideTipController>();
  // Stored in the help manager because DisableHighlighted finds the finger there when it has to
  // go.
  HelpManager::Instance()->fingerSlideTip = finger;
  const UserController* user = UserController::instance();
  const TipsController* tips = user ? user->tipsController.get() : nullptr;
  finger->Initialize(widget, tips ? tips->FingerUITemplate : std::string(), {0, 0, 0}, {-212, -96, 0}, {1, 1, 1},
                     {0.8f, 0.8f, 1});
  if (Tip* put = finger->tip()) put->gameObject()->setLocalPosition({80, -82, 0});
  finger->Handle();
}

void StockWindow::PulseSellButton(StockItem* item) {
  // A button that already pulses is left alone, so repeated highlighting doesn't put a second
  // scaling on it. This pulse is also what StockSellWindow::QuestPulse looks for.
  if (!item || !item->sellButton || item->SellButtonPulsing()) return;
  eng::Tweens::ScaleTo(item->sellButton, {1.4f, 1.4f, 1}, 1.f)
      .ease(eng::Ease::Linear)
      .loops(-1, eng::LoopType::PingPong)
      .owner(item);
}

void StockWindow::HighlightAllItems() {
  if (eng::GameObject* g = grid.get())
    for (StockItem* item : g->GetComponentsInChildren<StockItem>(false)) PulseSellButton(item);
}

// Called by the sell window after a sale. It refreshes and doesn't reset, so the player stays at
// the same place in the list.
void StockWindow::StockSell() {
  DisableHighlighted();
  RefreshItemsPool();
}

// ---- Press feedback ----

void StockSpriteTween::VisitFields(eng::FieldVisitor& v) {
  v.Field("tweenObject", tweenObject);
  v.Field("stockItem", stockItem);
}

void StockSpriteTween::Start() {
  CanDrag = false;
  if (!tweenObject) tweenObject = gameObject();
  // The resting scale and position are stored once, and each later animation starts from or
  // returns to them.
  initScale = tweenObject->localScale();
  initPos = tweenObject->localPosition();
  if (!stockItem) stockItem = gameObject()->GetComponent<StockItem>();
}

void StockSpriteTween::OnPress(bool pressed) {
  if (pressed) {
    const StockItem* item = stockItem.get();
    // Only units react to a press, as they are what can be dragged out. The release below runs for
    // materials too and brings the scale back to rest.
    if (item && item->NotMaterial()) makeTween();
  } else {
    ResetFlag();
  }
}

void StockSpriteTween::makeTween() {
  if (!tweenObject) return;
  // A quick second press could catch the picture in the middle of its punch. Stopping the punch
  // and restoring the resting values keeps the shifts from adding up.
  eng::Tweens::Stop(tweenObject, "PunchPosition");
  tweenObject->setLocalPosition(initPos);
  tweenObject->setLocalScale(initScale);
  eng::Tweens::ScaleTo(tweenObject, {1.3f, 1.3f, 1}, 0.1f).owner(this);
  eng::Tweens::PunchPosition(tweenObject, {0, 0.1f, 0}, 0.65f).name("PunchPosition").owner(this);
}

void StockSpriteTween::ResetFlag() {
  delta = {};
  CanDrag = false;
  if (tweenObject) eng::Tweens::ScaleTo(tweenObject, initScale, 0.2f).owner(this);
}

void StockSpriteTween::OnDrag(eng::Vec2 d) {
  // Compares the total before and after this step, so the reset starts only when the drag crosses
  // 25 vertically. A move from 20 to 30 starts it, and going on to 40 doesn't. ResetFlag clears
  // the total, after which the limit can be crossed again.
  const bool wasOver = std::abs(delta.y) > 25;
  delta.x += d.x;
  delta.y += d.y;
  draged = true;
  if (!wasOver && std::abs(delta.y) > 25) StartCoroutine(ResetLater(), "ResetFlag");
}

eng::Routine StockSpriteTween::ResetLater() {
  co_await eng::Wait(0.1);
  ResetFlag();
}

void StockSpriteTween::OnDisable() {
  CanDrag = false;
  // Sets the scale directly and without a tween, so a widget hidden while enlarged is at its
  // resting size when it is shown again.
  if (tweenObject) tweenObject->setLocalScale(initScale);
}

}  // namespace sky
