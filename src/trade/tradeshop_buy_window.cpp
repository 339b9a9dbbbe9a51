/*
 * Lets the player fill up to three slots with goods and send them off as one paid order. Showing
 * the window runs Initialization, which empties the slots and builds pages of cells from the
 * storage configuration. A click on a cell reaches SelectItem, which loads the editor; the plus
 * and minus buttons change count and price there, and PickItem copies the editor into a slot.
 * itemsData, allItemsCost and the buttons' looks are kept in step by PickItem and RemoveItem.
 * SendShip checks the coins, hands the slots as JSON with the total to the enclosing market
 * window, and closes.
 */
#include "trade/tradeshop_buy_window.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "production/production_ui.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "trade/tradeshop_window.h"
#include "ui/click_tip_on_collider.h"
#include "ui/sharp_scroll.h"

namespace sky {

using production_ui::SetShown;
using production_ui::SetText;

namespace json = boost::json;
using window_services::PlaySound;
using window_services::Text;

namespace {
constexpr const char* kPickSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
constexpr const char* kUsableLook = "YellowBttn50";
constexpr const char* kUnusableLook = "GreyBttn50";
constexpr eng::Color kSelectedColour{237 / 255.f, 1, 174 / 255.f, 1};
constexpr float kSelectedScale = 1.07f;
// Ids the list never asks for, whatever the configuration says of them.
constexpr int kExcluded[] = {1300, 1304, 1305, 1309, 2155, 2075};

// Does nothing for a null object or one without a Grid, so callers needn't check.
void LayOut(eng::GameObject* go) {
  if (auto* g = go ? go->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}
// The first element of an entry's field (an object's first value or an array's first element).
const json::value* First(const json::value* v) {
  // A plain value comes back as itself, so a price written as a bare number works too; empty
  // containers and missing fields give null.
  if (!v) return nullptr;
  if (const json::object* o = v->if_object()) return o->empty() ? nullptr : &o->begin()->value();
  if (const json::array* a = v->if_array()) return a->empty() ? nullptr : &a->front();
  return v;
}
// Strings and numbers come out as the same text, so the filters in Catalogue match 0 and "0"
// alike. Missing fields, booleans, nulls and containers give an empty string.
std::string TextOf(const json::value* v) {
  if (!v) return {};
  if (v->is_string()) return std::string(v->as_string());
  if (v->is_int64() || v->is_uint64() || v->is_double()) return json::serialize(*v);
  return {};
}
// Both the catalogue filter and SelectItem read the price per piece through here, so the editor
// starts from the same number the filter accepted.
int CostOf(const json::value& entry) { return eng::json::getInt(entry, "cost"); }
}  // namespace

// ---- The catalogue item ----

void TradeshopBuyItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("sid", sid);
}

void TradeshopBuyItem::Awake() { production_ui::OnButton(gameObject(), [this] { OnClick(); }); }

void TradeshopBuyItem::Initialization(int id) {
  sid = id;
  ShowItemPicture(itemSprite, std::to_string(id), 74, 74);
}

void TradeshopBuyItem::OnClick() {
  // The item holds no selection state; it passes its id and its own object to the window above it,
  // which needs the object to highlight it and later undo that.
  PlaySound(kPickSound);
  if (auto* w = gameObject()->GetComponentInParent<TradeshopBuyWindow>()) w->SelectItem(sid, gameObject());
}

// ---- The rules ----

std::vector<int> TradeshopBuyWindow::Catalogue(const json::value& storage) {
  // Returns the ids in the order the configuration lists them, and that order is what the pages
  // show. A storage value that isn't an object gives an empty list.
  std::vector<int> out;
  const json::object* all = storage.if_object();
  if (!all) return out;
  for (const auto& [key, entry] : *all) {
    // Keys that aren't whole numbers are skipped, since the key is the item id.
    const std::optional<std::int64_t> id = eng::json::parseInt64(std::string(key));
    if (!id || std::find(std::begin(kExcluded), std::end(kExcluded), *id) != std::end(kExcluded)) continue;
    const json::object* e = entry.if_object();
    if (!e) continue;
    // An entry without "visible" stays in, because only an explicit 0 hides it; "mtype" below
    // works the other way round, and an entry lacking it is dropped.
    if (TextOf(e->if_contains("visible")) == "0") continue;
    const json::value* mtype = e->if_contains("mtype");
    if (!mtype || TextOf(mtype) != "0") continue;
    // Only the first element of the price counts: {"5": 3} gives "3" and passes, while {"5": 0} or
    // an empty object is dropped.
    const std::string price = TextOf(First(e->if_contains("price")));
    if (price.empty() || price == "0") continue;
    // Goods the game gives no price per piece cannot be priced in the editor.
    if (CostOf(entry) <= 0) continue;
    if (!Stock::VisibleInStock(static_cast<int>(*id))) continue;
    out.push_back(static_cast<int>(*id));
  }
  return out;
}

int TradeshopBuyWindow::PageCount(int n) { return TradeshopPages::PagesFor(n, kPerPage); }

// The highest price per piece is one and a half times the base price, with the half rounded up: 10
// gives 15, and 7 gives 7 + 3 + 1 = 11.
int TradeshopBuyWindow::MaxCost(int price) { return price + price / 2 + (price % 2 != 0 ? 1 : 0); }

// The array has exactly three elements, with null for an empty slot, so position matches slot.
// "cost" is the slot's total, not the price per piece: two pieces at 10 in the first slot give
// "count":2, "idslot":0, "cost":20.
std::string TradeshopBuyWindow::ItemsJson(const std::array<std::optional<TradeshopItemData>, 3>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",";
    if (!items[i]) {
      out += "null";
      continue;
    }
    const TradeshopItemData& d = *items[i];
    out += "{\"sold\":" + std::to_string(d.sold) + ",\"sid\":" + std::to_string(d.sid) +
           ",\"count\":" + std::to_string(d.count) + ",\"idslot\":" + std::to_string(d.idslot) +
           ",\"cost\":" + std::to_string(d.cost) + "}";
  }
  return out + "]";
}

// ---- The window ----

void TradeshopBuyWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("sendBttnLabel", sendBttnLabel);
  v.Field("buyBttnLabel", buyBttnLabel);
  v.Field("hintLabel", hintLabel);
  v.Field("itemsGrid", itemsGrid);
  v.Field("buyItemContainer", buyItemContainer);
  v.Field("buyItem", buyItem);
  v.Field("sharpScroll", sharpScroll);
  v.Field("nextButton", pages.nextButton);
  v.Field("prevButton", pages.prevButton);
  v.Field("center", pages.center);
  // Field names count from 1 while the arrays count from 0: "countLabel1" fills countLabel[0].
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    v.Field(("pickedSprite" + n).c_str(), pickedSprites[i]);
    v.Field(("countLabel" + n).c_str(), countLabel[i]);
    v.Field(("emptiesLabel" + n).c_str(), emptiesLabel[i]);
    v.Field(("removeButton" + n).c_str(), removeButtons[i]);
  }
  v.Field("pickedItemSprite", pickedItemSprite);
  v.Field("pickedItemCountLabel", pickedItemCountLabel);
  v.Field("pickedItemCostLabel", pickedItemCostLabel);
  v.Field("plusBttn", plusBttn);
  v.Field("minusBttn", minusBttn);
  v.Field("countPlus", countPlus);
  v.Field("countMinus", countMinus);
  v.Field("pricePlus", pricePlus);
  v.Field("priceMinus", priceMinus);
  v.Field("buyBttn", buyBttn);
  v.Field("sendBttn", sendBttn);
  v.Field("closeButton", closeButton);
}

void TradeshopBuyWindow::Awake() {
  Window::Awake();
  pages.containerStepX = kPageWidth;
  pages.hideArrowsOnSinglePage = false;
  // These two are templates. They stay hidden, and Initialization switches on each copy it makes.
  for (eng::GameObject* t : {buyItemContainer.get(), buyItem.get()}) SetShown(t, false);
  production_ui::OnButton(countPlus.get(), [this] { IncreaseCount(); });
  production_ui::OnButton(countMinus.get(), [this] { DecreaseCount(); });
  production_ui::OnButton(pricePlus.get(), [this] { IncreasePrice(); });
  production_ui::OnButton(priceMinus.get(), [this] { DecreasePrice(); });
  production_ui::OnButton(buyBttn.get(), [this] { PickItem(); });
  production_ui::OnButton(sendBttn.get(), [this] { SendShip(); });
  production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); });
  production_ui::OnButton(pages.nextButton.get(), [this] { ScrollNextStep(); });
  production_ui::OnButton(pages.prevButton.get(), [this] { ScrollPrevStep(); });
  // All three buttons share one handler, so each passes its own object; RemoveItem finds the slot
  // from that object's name.
  for (auto& b : removeButtons)
    if (eng::GameObject* go = b.get()) production_ui::OnButton(go, [this, go] { RemoveItem(go); });
  // The pointer is read before the handle is cleared; the other way round, Follow would be given
  // null.
  eng::ui::CenterOnChild* centre = pages.center.get();
  pages.center = eng::Handle<eng::ui::CenterOnChild>();
  pages.Follow(centre);
}

void TradeshopBuyWindow::Start() {
  SetText(titleLabel, Text("flash:1382952379751"));
  SetText(sendBttnLabel, Text("flash:1382952380137"));
  SetText(buyBttnLabel, Text("flash:1382952379751"));
}

TradeshopWindow* TradeshopBuyWindow::Market() const {
  return gameObject() ? gameObject()->GetComponentInParent<TradeshopWindow>() : nullptr;
}

void TradeshopBuyWindow::SetButtonLook(eng::GameObject* button, bool usable) {
  if (!button) return;
  const char* look = usable ? kUsableLook : kUnusableLook;
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
  // With a Button present the collider is switched through it; the collider is set directly only
  // on objects that have none.
  if (auto* b = button->GetComponent<eng::ui::Button>()) {
    b->normalSprite = look;
    b->setIsEnabled(usable);  // the collider with the button's own look
  } else if (auto* c = button->GetComponent<eng::ui::WidgetCollider>()) {
    c->SetEnabled(usable);
  }
}

void TradeshopBuyWindow::SetUsable(eng::GameObject* button, eng::ui::Label* label, bool usable) {
  SetButtonLook(button, usable);
  SetFontToLabel(label, usable ? normFont : greyFont);
}

// The collider is the only record of whether the button is usable, so this follows whatever
// SetButtonLook did last. A button without a collider counts as unusable.
bool TradeshopBuyWindow::BuyUsable() const {
  const auto* c = buyBttn ? buyBttn->GetComponent<eng::ui::WidgetCollider>() : nullptr;
  return c && c->enabled();
}

bool TradeshopBuyWindow::SendUsable() const {
  const auto* c = sendBttn ? sendBttn->GetComponent<eng::ui::WidgetCollider>() : nullptr;
  return c && c->enabled();
}

void TradeshopBuyWindow::ShowEmptySlot(int i) {
  if (eng::ui::Sprite* s = pickedSprites[i]) s->setSpriteName("");
  SetText(countLabel[i], "0");
  SetText(emptiesLabel[i], Text(kEmptySlotKey));
  SetShown(removeButtons[i].get(), false);
}

void TradeshopBuyWindow::Initialization() {
  // The cells of the last showing are about to be dropped, so the remembered highlight must not
  // point at one of them.
  earlyClicked = eng::Handle<eng::GameObject>();
  itemsData = {};
  allItemsCost = 0;
  pickedNumber = 0;
  for (int i = 0; i < 3; ++i) ShowEmptySlot(i);
  LayOut(itemsGrid.get());
  SetShown(pickedItemSprite, false);
  SetText(pickedItemCostLabel, "0");
  SetText(pickedItemCountLabel, "0");
  SetText(hintLabel, Text(kHintKey));
  pages.openPage = 0;
  // Old pages go before new ones are built, otherwise each opening would add the whole catalogue
  // again.
  pages.DropPages();

  const json::value* storage = App::GetJsonData("storage");
  const std::vector<int> goods = storage ? Catalogue(*storage) : std::vector<int>{};
  const int count = PageCount(static_cast<int>(goods.size()));
  // Runs on across pages, so each page continues where the last stopped and the final one may be
  // partly filled.
  std::size_t next = 0;
  for (int p = 0; p < count && buyItemContainer && itemsGrid; ++p) {
    eng::GameObject* page = eng::Instantiate(buyItemContainer.get(), itemsGrid.get());
    page->setName("Page" + std::to_string(p + 1));
    page->SetActive(true);
    pages.containersTransform.push_back(page);
    for (int k = 0; k < kPerPage && next < goods.size() && buyItem; ++k, ++next) {
      eng::GameObject* cell = eng::Instantiate(buyItem.get(), page);
      cell->setName(std::to_string(goods[next]));
      cell->SetActive(true);
      // The tooltip is placed within the window three levels above the item.
      eng::GameObject* place = page->parent() ? page->parent()->parent() : nullptr;
      if (auto* tip = cell->GetComponentInChildren<ClickTipOnCollider>(true)) tip->Initialization(place, goods[next], true, false);
      if (auto* item = cell->GetComponent<TradeshopBuyItem>()) item->Initialization(goods[next]);
    }
    // The page is laid out once its cells exist, and the outer grid again after the loop once all
    // pages exist.
    LayOut(page);
  }
  SetUsable(sendBttn.get(), sendBttnLabel, false);
  SetUsable(buyBttn.get(), buyBttnLabel, false);
  SetShown(plusBttn.get(), false);
  SetShown(minusBttn.get(), false);
  LayOut(itemsGrid.get());
  // The list opens on page zero, so the first flag is false and the second depends on there being
  // more than one page.
  pages.ShowArrows(false, count > 1);
  // The scroll is set up once, shortly after the first showing; later showings only make it find
  // the rebuilt pages.
  if (firstTime)
    Invoke("initScroll", 0.01, [this] { InitScroll(); });
  else if (SharpScroll* s = sharpScroll.get())
    s->FindPages();
}

void TradeshopBuyWindow::InitScroll() {
  firstTime = false;
  if (SharpScroll* s = sharpScroll.get()) {
    s->InitializeScroll();
    s->FindPages();
  }
}

void TradeshopBuyWindow::SelectItem(int sid, eng::GameObject* clickedObject) {
  // The previous cell gets back its scale and colour first, so at most one cell is highlighted,
  // and clicking the same cell twice leaves it highlighted.
  if (eng::GameObject* before = earlyClicked.get()) {
    before->setLocalScale({1, 1, 1});
    if (auto* s = before->GetComponentInChildren<eng::ui::Sprite>()) s->setColor(eng::Color::white());
  }
  earlyClicked = clickedObject;
  if (clickedObject) {
    clickedObject->setLocalScale({kSelectedScale, kSelectedScale, 1});
    if (auto* s = clickedObject->GetComponentInChildren<eng::ui::Sprite>()) s->setColor(kSelectedColour);
  }
  // The first empty slot becomes the target. With all three filled the editor keeps its values,
  // and CheckFullOrEmpty below turns it off.
  for (int i = 0; i < 3; ++i) {
    if (itemsData[i]) continue;
    pickedNumber = i;
    pickedItemSid = sid;
    const json::value* storage = App::GetJsonData("storage");
    const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
    const int price = entry ? CostOf(*entry) : 0;
    pickedItemCount = 1;
    // The price starts at its lower limit. An id missing from the storage gets 0 for both limits,
    // so the price buttons can't move it.
    pickedItemOneCost = pickedItemAllCost = minCost = price;
    maxCost = MaxCost(price);
    if (pickedItemSprite) {
      SetShown(pickedItemSprite, true);
      ShowItemPicture(pickedItemSprite, std::to_string(sid), 86, 90);
    }
    SetText(pickedItemCostLabel, std::to_string(pickedItemAllCost));
    SetText(pickedItemCountLabel, std::to_string(pickedItemCount));
    SetText(hintLabel, "");
    break;
  }
  SetUsable(buyBttn.get(), buyBttnLabel, true);
  SetShown(plusBttn.get(), true);
  SetShown(minusBttn.get(), true);
  // Must come after the three lines above: they switch the editor on unconditionally, and this
  // switches it off again when no slot is free.
  CheckFullOrEmpty();
}

// PickItem reads pickedItemAllCost as it stands, so every change of count or price has to pass
// through here: 3 pieces at 12 become 36.
void TradeshopBuyWindow::ShowEditor() {
  pickedItemAllCost = pickedItemCount * pickedItemOneCost;
  SetText(pickedItemCountLabel, std::to_string(pickedItemCount));
  SetText(pickedItemCostLabel, std::to_string(pickedItemAllCost));
}

void TradeshopBuyWindow::IncreaseCount() {
  PlaySound(kCloseSound);
  ++pickedItemCount;
  ShowEditor();
}

void TradeshopBuyWindow::DecreaseCount() {
  PlaySound(kCloseSound);
  // The count never falls below one piece.
  if (pickedItemCount - 1 > 0) --pickedItemCount;
  ShowEditor();
}

void TradeshopBuyWindow::IncreasePrice() {
  PlaySound(kCloseSound);
  if (pickedItemOneCost < maxCost) ++pickedItemOneCost;
  ShowEditor();
}

void TradeshopBuyWindow::DecreasePrice() {
  PlaySound(kCloseSound);
  // The price moves only between the configured cost and MaxCost of it, for example 7 to 11.
  if (minCost < pickedItemOneCost) --pickedItemOneCost;
  ShowEditor();
}

void TradeshopBuyWindow::PickItem() {
  PlaySound(kCloseSound);
  if (pickedNumber < 0 || pickedNumber > 2) return;
  // Pressing buy again without choosing another item moves on to the next slot if that is empty,
  // so the same goods can fill several slots. Otherwise the current slot is overwritten.
  if (itemsData[pickedNumber] && pickedNumber + 1 < 3 && !itemsData[pickedNumber + 1]) ++pickedNumber;
  const int i = pickedNumber;
  // allItemsCost is the sum of the filled slots' costs, so an overwritten slot's cost is taken off
  // before the new one is added: 20 replaced by 36 raises the total by 16.
  if (itemsData[i]) allItemsCost -= itemsData[i]->cost;
  itemsData[i] = TradeshopItemData{0, pickedItemSid, pickedItemCount, i, pickedItemAllCost};
  allItemsCost += pickedItemAllCost;
  if (eng::ui::Sprite* slot = pickedSprites[i]) {
    ShowItemPicture(slot, std::to_string(pickedItemSid), 74, 82);
  }
  SetText(countLabel[i], std::to_string(pickedItemCount));
  SetText(emptiesLabel[i], "");
  SetShown(removeButtons[i].get(), true);
  CheckFullOrEmpty();
  CanSendOrNot();
}

void TradeshopBuyWindow::RemoveItem(eng::GameObject* go) {
  PlaySound(kCloseSound);
  // The button's object must be named 1, 2 or 3; any other name is ignored.
  const std::optional<std::int64_t> n = go ? eng::json::parseInt64(go->name()) : std::nullopt;
  if (!n || *n < 1 || *n > 3) return;
  const int i = static_cast<int>(*n) - 1;
  // The freed slot becomes the target, so the next PickItem fills it with whatever the editor
  // holds.
  pickedNumber = i;
  // The cost has to be read before the reset on the next line discards it.
  if (itemsData[i]) allItemsCost -= itemsData[i]->cost;
  itemsData[i].reset();
  ShowEmptySlot(i);
  CheckFullOrEmpty();
  CanSendOrNot();
}

// Called after every change to the slots. With all three filled the editor shows a cost of 0, but
// pickedItemAllCost keeps its value, so removing an item brings the former choice back with its
// cost.
void TradeshopBuyWindow::CheckFullOrEmpty() {
  const bool full = std::all_of(itemsData.begin(), itemsData.end(), [](const auto& d) { return d.has_value(); });
  SetUsable(buyBttn.get(), buyBttnLabel, !full);
  SetShown(plusBttn.get(), !full);
  SetShown(minusBttn.get(), !full);
  SetShown(pickedItemSprite, !full);
  if (full) {
    SetText(hintLabel, Text(kFullKey));
    SetText(pickedItemCostLabel, "0");
  } else {
    SetText(pickedItemCostLabel, std::to_string(pickedItemAllCost));
    SetText(hintLabel, "");
  }
}

// One filled slot is enough to send.
void TradeshopBuyWindow::CanSendOrNot() {
  const bool any = std::any_of(itemsData.begin(), itemsData.end(), [](const auto& d) { return d.has_value(); });
  SetUsable(sendBttn.get(), sendBttnLabel, any);
}

void TradeshopBuyWindow::SendShip() {
  const Stock* stock = Stock::instance();
  // A balance equal to the cost is enough. Too few coins, or no stock at all, opens the bank and
  // leaves the slots as they were.
  if (!stock || stock->GetMaterialCount(Stock::COINS) < allItemsCost) {
    window_services::OpenBankSpecial("Coins");
    return;
  }
  // The JSON and the total are copied before the reset below, since the market would otherwise be
  // told a cost of 0.
  const std::string itemsString = ItemsJson(itemsData);
  const int cost = allItemsCost;
  for (int i = 0; i < 3; ++i) {
    SetText(countLabel[i], "0");
    SetText(emptiesLabel[i], Text(kEmptySlotKey));
  }
  allItemsCost = 0;
  TradeshopWindow* market = Market();
  if (market) market->SendShip(itemsString, cost);
  CloseWindow();
}

void TradeshopBuyWindow::OnShown() {
  PlaySound(kOpenSound);
  Initialization();
}

// The pages are dropped on hiding; the slots themselves are cleared by Initialization at the next
// showing.
void TradeshopBuyWindow::OnHidden() {
  allItemsCost = 0;
  pages.DropPages();
}

// Closing is left to the market window, which this one sits inside; without one above it, nothing
// happens.
void TradeshopBuyWindow::CloseWindow() {
  if (TradeshopWindow* market = Market()) market->CloseWindow();
}

}  // namespace sky
