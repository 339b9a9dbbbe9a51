/*
 * Shows a partner's orders as rows and carries out the swaps against the stock. The window checks
 * the record and the picked unit, sorts the orders, and clones one row per order from the
 * template. Each row reads its two sides once, then draws itself from those numbers and the
 * current stock count. A tap on its button moves the goods, redraws the row and tells the quests.
 * Rows live until the window is hidden, when they are cleared and the camera and window list are
 * put back.
 */
#include "trade/barter_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <stdexcept>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "trade/barter.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// One side of an order: the item and how many of it. The zeros stand for a side that names no
// item.
struct OrderSide {
  int sid = 0, count = 0;
};

// The first member of ORDER's KEY ({item id: count}); the filling stops without it.
OrderSide FirstMember(const json::value& order, const char* key) {
  // A missing side and one that is not an object are treated alike: both throw, and the window's
  // filling loop catches it.
  const json::value* side = eng::json::find(order, key);
  const json::object* o = side ? side->if_object() : nullptr;
  if (!o) throw std::runtime_error(std::string("the order has no \"") + key + "\"");
  if (o->empty()) return {};
  // The item id is the member's key, so it arrives as text: {"123": 5} gives sid 123 and count 5.
  // Members after the first are ignored.
  return {eng::json::asInt(json::value(o->begin()->key())), eng::json::asInt(o->begin()->value())};
}

// The item's picture from the picture tables; a missing one leaves the old picture.
void ShowPicture(eng::ui::Sprite* sprite, int sid) {
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (!sprite || !sprites) return;
  if (const SpriteAsset* asset = sprites->GetSprite(std::to_string(sid))) asset->ApplyTo(*sprite);
}

void ShowTitle(eng::ui::Label* label, int sid) {
  const std::string title = StorageText(std::to_string(sid), "title");
  if (label && !title.empty()) label->setText(Text(title));
}

// Without a stock in the scene every item counts as 0, so callers need no check of their own.
int StockCount(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

}  // namespace

// ---- BarterItem ----

void BarterItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("NeedItemSprite", NeedItemSprite);
  v.Field("NeedItemNameLabel", NeedItemNameLabel);
  v.Field("NeedItemCountLabel", NeedItemCountLabel);
  v.Field("NeedItemSearchButton", NeedItemSearchButton);
  v.Field("NeedTip", NeedTip);
  v.Field("ResultTip", ResultTip);
  v.Field("ResultItemSprite", ResultItemSprite);
  v.Field("ResultItemNameLabel", ResultItemNameLabel);
  v.Field("ResultItemCountLabel", ResultItemCountLabel);
  v.Field("BarterButton", BarterButton);
  v.Field("BarterBttnBackground", BarterBttnBackground);
  v.Field("BarterButtonLabel", BarterButtonLabel);
  v.Field("ArrowSprite", ArrowSprite);
}

void BarterItem::Awake() {
  if (BarterButton) BarterButton->onClick.Add([this] { Exchange(); });
  production_ui::OnButton(NeedItemSearchButton, [this] { HelpButtonClick(); });
}

// Only a pointer to the order is kept, so the storage document must outlive the row. Both sides
// are read before any sid or count is stored, so an order that throws leaves those fields as they
// were.
void BarterItem::Initialization(const json::value& order, BarterWindow* parentWindow) {
  orderData = &order;
  ParentWindow = parentWindow;
  const OrderSide need = FirstMember(order, "need");
  const OrderSide result = FirstMember(order, "result");
  needItemSid = need.sid;
  needItemCount = need.count;
  resultItemSid = result.sid;
  resultItemCount = result.count;
  eng::GameObject* window = parentWindow ? parentWindow->gameObject() : nullptr;
  if (NeedTip) NeedTip->Initialization(window, needItemSid, true, true);
  if (ResultTip) ResultTip->Initialization(window, resultItemSid, true, true);
  // Must come after the sids and counts are set, since everything it draws is derived from them.
  RefreshItem();
  if (BarterButtonLabel) BarterButtonLabel->setText(Text("flash:1382952380010"));
}

// An exact match is enough: 5 held against 5 needed can be exchanged.
bool BarterItem::isEnaughToExchange() const { return StockCount(needItemSid) >= needItemCount; }

// Safe to repeat: it derives the whole look from the stored ids and the stock as it is now, which
// is why Exchange calls it again after a swap.
void BarterItem::RefreshItem() {
  ShowPicture(NeedItemSprite, needItemSid);
  ShowTitle(NeedItemNameLabel, needItemSid);
  const bool fillable = isEnaughToExchange();
  if (NeedItemCountLabel) {
    // The text is held/needed, so 2 in stock for an order of 5 reads "2/5" in the short colour.
    NeedItemCountLabel->setText(std::to_string(StockCount(needItemSid)) + "/" + std::to_string(needItemCount));
    NeedItemCountLabel->setColor(fillable ? kEnoughColor : kShortColor);
  }
  production_ui::SetShown(NeedItemSearchButton, !fillable);
  ShowPicture(ResultItemSprite, resultItemSid);
  ShowTitle(ResultItemNameLabel, resultItemSid);
  if (ResultItemCountLabel) ResultItemCountLabel->setText("x" + std::to_string(resultItemCount));
  const char* look = fillable ? "YellowBttn50" : "GreyBttn50";
  // Both the button's normal sprite and the separate background get the same look, so they agree.
  // Grey is only a look: the button still takes taps, and Exchange's own check turns them down.
  if (BarterButton) BarterButton->normalSprite = look;
  if (BarterBttnBackground) BarterBttnBackground->setSpriteName(look);
  if (ArrowSprite) ArrowSprite->setAlpha(fillable ? 1.f : 0.65f);
}

void BarterItem::Exchange() {
  // The stock may have changed since the row was drawn, so the count is checked anew at the tap.
  if (!isEnaughToExchange()) return;
  Stock* stock = Stock::instance();
  // A missing stock counts as 0, which passes the check above when the needed count is 0, so the
  // pointer needs its own test.
  if (!stock) return;
  // With 7 held, 3 needed and 2 of another item given, the first swap leaves 4 and the row reads
  // "4/3", still open. The second leaves 1, "1/3", and the row turns grey.
  stock->Take(needItemSid, needItemCount);
  stock->Add(resultItemSid, resultItemCount, false);
  // The icons only show the swap: the stock has it already.
  if (ResultItemSprite)
    rewardFountainRoutine = StartCoroutine(
        Treasures::InstantiateBonus({{resultItemSid, resultItemCount}}, ResultItemSprite->gameObject(), true),
        "rewardFountainRoutine");
  RefreshItem();
  // The quests hear of the swap only after the stock has changed. The partner's sid names whom it
  // was made with; a row without a window passes an empty text.
  if (QuestManager* q = QuestManager::instance())
    q->CheckAction("barter", "exchange", ParentWindow ? std::to_string(ParentWindow->sid) : "", 0.5);
}

void BarterItem::HelpButtonClick() { Helper::ItemDoubleHelp(std::to_string(needItemSid)); }

// ---- BarterWindow ----

void BarterWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("BarterItemTemplate", BarterItemTemplate);
  v.Field("ItemsGrid", ItemsGrid);
  v.Field("WindowTitle", WindowTitle);
  v.Field("closeButton", closeButton);
}

void BarterWindow::Awake() { production_ui::OnButton(closeButton, [this] { CloseWindow(); }); }

// Works out for each order whether the stock covers the first member of its "need", the same
// member the row will use, then sorts on that flag. Anything but an object gives an empty list.
std::vector<std::string> BarterWindow::OrderNames(const json::value& orders) {
  struct Named {
    std::string name;
    bool fillable;
  };
  std::vector<Named> names;
  if (const json::object* o = orders.if_object())
    for (const auto& [name, order] : *o) {
      // An order whose "need" is missing or empty stays in the list as one that cannot be filled,
      // so it sorts behind those that can.
      bool fillable = false;
      const json::value* need = eng::json::find(order, "need");
      if (const json::object* n = need ? need->if_object() : nullptr; n && !n->empty())
        fillable = StockCount(eng::json::asInt(json::value(n->begin()->key()))) >= eng::json::asInt(n->begin()->value());
      names.push_back({std::string(name), fillable});
    }
  // The sort has to be stable to keep document order within each group: A (no), B (yes), C (no), D
  // (yes) become B, D, A, C.
  std::stable_sort(names.begin(), names.end(), [](const Named& a, const Named& b) { return a.fillable && !b.fillable; });
  std::vector<std::string> out;
  for (Named& n : names) out.push_back(std::move(n.name));
  return out;
}

// Nothing is changed but sid until both the record and the picked unit have been checked. A record
// of another type is only logged, while a partner that is no longer the picked unit closes the
// window.
void BarterWindow::Initialization(int _sid, Barter* _barter) {
  sid = _sid;
  const json::value* entry = StorageEntry(std::to_string(sid));
  if (!entry || eng::json::getString(*entry, "type") != "Barter") {
    eng::log::error("BarterWindow: storage " + std::to_string(sid) + " is no barter");
    return;
  }
  App* app = App::instance();
  if (!_barter || !app || app->pickedUnit.get() != _barter->gameObject()) {
    CloseWindow();
    return;
  }
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  barter = _barter;
  data = entry;
  if (WindowTitle) WindowTitle->setText(Text(eng::json::getString(*entry, "title")));
  AddToOpenWindows();
  const json::value* orders = eng::json::find(*entry, "orders");
  if (orders && BarterItemTemplate && ItemsGrid) {
    for (const std::string& name : OrderNames(*orders)) {
      eng::GameObject* row = eng::Instantiate(BarterItemTemplate, ItemsGrid);
      row->setName(name);
      row->SetActive(true);
      BarterItem* item = row->GetComponent<BarterItem>();
      // The name came from this same object, so at() finds it; what can throw here is an order
      // lacking one of its sides.
      try {
        if (item) item->Initialization(orders->as_object().at(name), this);
      } catch (const std::exception& e) {
        // The rows made so far stay; the broken one and those after it are not shown.
        eng::log::error("BarterWindow: storage " + std::to_string(sid) + " order \"" + name + "\": " + e.what());
        // The broken row is not in either list yet, so it has to be destroyed here.
        eng::Destroy(row);
        break;
      }
      BarterItemList.push_back(row);
      objectsToClear.push_back(row);
    }
  }
  // The grid is laid out once, after the loop, so that it covers all the rows made, also when a
  // broken order ended the loop early.
  if (auto* g = ItemsGrid ? ItemsGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

void BarterWindow::CloseWindow() { Window::CloseWindow(); }

void BarterWindow::OnHidden() {
  ClearObjects();
  // The list holds plain pointers to the rows, so it is emptied along with them and the next
  // opening starts from none.
  BarterItemList.clear();
  SwitchCamera(false);
  RemoveFromOpenWindows();
  Window::OnHidden();
}

}  // namespace sky
