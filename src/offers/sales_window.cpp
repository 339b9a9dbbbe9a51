/*
 * Fills the sale window from one entry of the "sales" data, splits its items into pages of slots
 * with a dot per page, and sells them for gems. A slot does the buying, but the window holds the
 * limits: slots ask CanBuy before showing or selling an item and report each purchase through
 * BuyItem. Purchase counts live in saleDataInfo, a text record kept in the preferences for one
 * sale at a time. Initialization has to load that record before it builds the pages, because slots
 * read it while they are being filled. Hiding the window releases the picture and drops the pages
 * and dots.
 */
#include "offers/sales_window.h"

#include <boost/json.hpp>

#include <cmath>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "offers/offer_cards.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/sharp_scroll.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

// ---- SalesPageItem ----

void SalesPageItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("buyPriceLabel", buyPriceLabel);
  v.Field("oldPriceLabel", oldPriceLabel);
  v.Field("countLabel", countLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("buttonSprite", buttonSprite);
  v.Field("button", button);
}

void SalesPageItem::Awake() { offer_cards::Bind(button, [this] { OnBuyButton(); }); }

// The fields are set first because SetText and SetView read them, and SetView also needs the
// window to answer CanBuy.
void SalesPageItem::Init(int matSid, int count_, int price_, SalesWindow* window) {
  materialSid = matSid;
  count = count_;
  price = price_;
  salesWindow = window;
  SetText();
  SetView();
  offer_cards::ShowItemPicture(itemSprite, matSid);
}

void SalesPageItem::SetText() {
  offer_cards::SetText(title, offer_cards::StorageTitle(materialSid));
  offer_cards::SetText(buyPriceLabel, std::to_string(price));
  // The price without the sale covers the whole bundle: at 5 gems a piece and a count of 3 it
  // shows 15. The sale price is already for the bundle and is not multiplied.
  offer_cards::SetText(oldPriceLabel, std::to_string(offer_cards::GemPrice(materialSid) * count));
  offer_cards::SetText(countLabel, std::to_string(count));
  offer_cards::SetText(buttonLabel, Text(kBuyKey));
}

// An item at its purchase limit stays visible at half opacity with its button hidden. A slot
// without a window is shown the same way. Being short of gems is a separate case, which only
// changes the button's look.
void SalesPageItem::SetView() {
  if (salesWindow && salesWindow->CanBuy(materialSid)) {
    if (itemSprite) itemSprite->setAlpha(1);
    if (button) button->SetActive(true);
    SetButtonView();
    return;
  }
  if (itemSprite) itemSprite->setAlpha(0.5f);
  if (button) button->SetActive(false);
}

// The grey button stays active, so it can still be tapped; OnBuyButton does the refusing. The
// sprite name is written to the Button component too, so that its normal state agrees with what is
// drawn now.
void SalesPageItem::SetButtonView() {
  const Stock* stock = Stock::instance();
  const bool short_ = !stock || stock->GetMaterialCount(Stock::GEMS) < price;
  const char* look = short_ ? kGreyButton : kGreenButton;
  if (buttonSprite) buttonSprite->setSpriteName(look);
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
}

void SalesPageItem::OnBuyButton() {
  Stock* stock = Stock::instance();
  if (!stock || !salesWindow || stock->GetMaterialCount(Stock::GEMS) < price) return;
  // The limit is checked again: a tap can land in the frame the slot greys out.
  if (!salesWindow->CanBuy(materialSid)) return;
  // This comes before any goods are added or counted, so a refused payment leaves the stock and
  // the purchase record as they were.
  if (!stock->IsEnoughBuyValute(price, Stock::GEMS, StatisticType::Object, "buy", std::to_string(materialSid)))
    return;
  stock->Add(materialSid, count, false);
  // One icon flies per piece, so a bundle of 3 sends three.
  for (int i = 0; i < count; ++i) MakeFly(materialSid, gameObject());
  // Has to come before SetView, which asks CanBuy again: the purchase that reaches the limit greys
  // the slot out at once.
  salesWindow->BuyItem(materialSid);
  SetView();
  // The purchase count is stored at once; the gems and goods must not lag behind it.
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
}

void SalesPageItem::MakeFly(int rewardId, eng::GameObject* parentTrans) {
  CollectedItem* icon = CollectedItem::AtElement(rewardId, parentTrans);
  if (!icon) return;
  icon->gameObject()->setLocalScale({kFlyScale, kFlyScale, kFlyScale});
  icon->StartCoroutine(icon->boom(true, {}, kFlyWait, 1), "boom");
}

// ---- SalesPage ----

void SalesPage::VisitFields(eng::FieldVisitor& v) { v.Field("items", items); }

// Item i goes to slot i, and slots beyond the data are hidden, so a short last page shows no empty
// cards.
void SalesPage::Init(const std::vector<SalesPageItemDTO>& itemsData, SalesWindow* window) {
  salesWindow = window;
  for (std::size_t i = 0; i < items.size(); ++i) {
    SalesPageItem* slot = items[i];
    if (!slot) continue;
    const bool used = i < itemsData.size();
    slot->gameObject()->SetActive(used);
    if (used) slot->Init(itemsData[i].materialSid, itemsData[i].count, itemsData[i].price, window);
  }
}

// ---- SalesWindow ----

void SalesWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("scroll", scroll);
  v.Field("characterSprite", characterSprite);
  v.Field("pagePrefab", pagePrefab);
  v.Field("pageDotPrefab", pageDotPrefab);
  v.Field("pageDots", pageDots);
  v.Field("closeButton", closeButton);
}

void SalesWindow::Awake() {
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
  // The prefabs serve only as templates and stay hidden; Initialization activates each copy it
  // makes.
  if (pagePrefab) pagePrefab->SetActive(false);
  if (pageDotPrefab) pageDotPrefab->SetActive(false);
  if (auto* view = scroll ? scroll->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->onStoppedMoving.Add([this, view] {
      if (grid) UpdatePageNumber(grid->localPosition().x + view->gameObject()->localPosition().x);
    });
}

void SalesWindow::Initialization(const std::string& saleId_) {
  saleId = saleId_;
  const json::value* sales = App::GetJsonData("sales");
  const json::value* entry = sales ? eng::json::find(*sales, saleId) : nullptr;
  salesData = entry ? *entry : json::value(json::object());
  if (!entry) eng::log::error("SalesWindow: no sale " + eng::log::cut(saleId));
  // Needs saleId, and must run before the pages are built: each slot's Init reaches CanBuy, which
  // reads both salesData and this record.
  LoadNewSaleData();
  pageDotsList.clear();

  std::vector<SalesPageItemDTO> items;
  if (const json::value* list = eng::json::find(salesData, "items"); list && list->is_object())
    for (const auto& [key, item] : list->get_object()) {
      auto sid = eng::json::parseInt64(key);
      if (!sid) {
        eng::log::error("SalesWindow: sale " + eng::log::cut(saleId) + " sells no item " + eng::log::cut(key));
        continue;
      }
      items.push_back({int(*sid), eng::json::getInt(item, "count"), eng::json::getInt(item, "price")});
    }
  // One round per page. If ITEMS_ON_PAGE were 3, seven items would start pages at 0, 3 and 6,
  // holding 3, 3 and 1 items; the min keeps the last range inside the list.
  for (std::size_t first = 0; first < items.size(); first += ITEMS_ON_PAGE) {
    if (!pagePrefab || !grid) break;
    const std::size_t last = std::min(items.size(), first + ITEMS_ON_PAGE);
    eng::GameObject* pageGo = eng::Instantiate(pagePrefab, grid.get());
    pageGo->setName("Page" + std::to_string(first / ITEMS_ON_PAGE + 1));
    pageGo->SetActive(true);
    objectsToClear.push_back(pageGo);
    if (auto* page = pageGo->GetComponent<SalesPage>())
      page->Init({items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(last)}, this);
    if (pageDotPrefab && pageDots) {
      eng::GameObject* dot = eng::Instantiate(pageDotPrefab, pageDots);
      dot->SetActive(true);
      objectsToClear.push_back(dot);
      pageDotsList.push_back(dot);
    }
  }
  offer_cards::LayOut(grid.get());
  offer_cards::LayOut(pageDots);
  if (auto* view = scroll ? scroll->GetComponent<eng::ui::ScrollView>() : nullptr) {
    view->ResetPosition();
    view->SetDragAmount(0, 0, false);
  }

  loadedSprite = kPictureFolder + eng::json::getString(salesData, "image");
  if (characterSprite && !characterSprite->Load(loadedSprite))
    eng::log::warning("SalesWindow: no picture " + eng::log::cut(loadedSprite));

  UpdatePagePoint(0);
  // Paging is set up only after the pages exist, are laid out and the view is back at its start.
  if (SharpScroll* paging = scroll ? scroll->GetComponent<SharpScroll>() : nullptr) {
    paging->InitializeScroll();
    paging->FindPages();
  }
  offer_cards::SetText(titleLabel, Text(kTitleKey));
}

// Keeps the stored counts only if they belong to this sale. With {"saleId":"7","101":"2"} stored,
// opening sale 7 keeps two purchases of item 101, while opening sale 8 replaces the record with
// one holding just its id.
void SalesWindow::LoadNewSaleData() {
  const std::string stored = eng::Prefs::GetString(kRecordKey, "");
  saleDataInfo.Clear();
  if (!stored.empty()) {
    // The text comes back from the save and the server's copy: a broken one starts a fresh record.
    std::optional<json::value> parsed = eng::json::parse(stored);
    if (parsed && parsed->is_object()) {
      for (const auto& [key, value] : parsed->get_object()) saleDataInfo.Set(key, eng::json::asString(value));
    } else {
      eng::log::warning("SalesWindow: an unreadable \"newSale\" starts a fresh record: " + eng::log::cut(stored));
    }
    const std::string* shown = saleDataInfo.Find("saleId");
    if (shown && *shown == saleId) return;
  }
  // Cleared a second time because the loop above may have filled it with another sale's counts.
  saleDataInfo.Clear();
  saleDataInfo.Set("saleId", saleId);
  SaveChanges();
}

// Writes the whole record under one key: "saleId" next to one entry per bought item, named by its
// id.
void SalesWindow::SaveChanges() const {
  json::object record;
  for (const auto& [key, value] : saleDataInfo) record[key] = value;
  eng::Prefs::SetString(kRecordKey, json::serialize(record));
}

// The limit counts purchases, not pieces: with maxCount 2, a bundle of 5 can be bought twice. An
// item without a readable count has 0 purchases, and one that is not in this sale can't be bought.
bool SalesWindow::CanBuy(int sid) const {
  const json::value* list = eng::json::find(salesData, "items");
  const json::value* item = list ? eng::json::find(*list, std::to_string(sid)) : nullptr;
  if (!item) return false;
  const std::string* bought = saleDataInfo.Find(std::to_string(sid));
  const int so_far = bought ? int(eng::json::parseInt64(*bought).value_or(0)) : 0;
  return so_far < eng::json::getInt(*item, "maxCount");
}

// Adds one purchase whatever the bundle size and stores it at once. The first purchase creates the
// entry and makes it "1". The limit is not checked here, so callers ask CanBuy first.
void SalesWindow::BuyItem(int sid) {
  std::string& bought = saleDataInfo[std::to_string(sid)];
  bought = std::to_string(eng::json::parseInt64(bought).value_or(0) + 1);
  SaveChanges();
}

void SalesWindow::UpdatePageNumber(float containerXPosition) {
  // The strip comes to rest on a page give or take a hair: the nearest page counts.
  UpdatePagePoint(int(std::lround(std::fabs(containerXPosition / CONTAINERSTEPX))));
}

// Restyles every dot, so the one picked before needs no remembering. An index without a dot leaves
// them all in the default look.
void SalesWindow::UpdatePagePoint(int ind) {
  for (std::size_t i = 0; i < pageDotsList.size(); ++i) {
    auto* dot = pageDotsList[i] ? pageDotsList[i]->GetComponent<eng::ui::Sprite>() : nullptr;
    if (!dot) continue;
    const bool picked = int(i) == ind;
    dot->setSpriteName(picked ? kPickedDot : kDefaultDot);
    const eng::Vec2 size = picked ? PICKEDSIZE : DEFAULTSIZE;
    dot->SetDimensions(size.x, size.y);
  }
}

// Pages have no list of their own: they are picked out of objectsToClear, which also holds the
// dots, and come back in the order they were created.
std::vector<SalesPage*> SalesWindow::pages() const {
  std::vector<SalesPage*> out;
  for (eng::GameObject* go : objectsToClear)
    if (auto* page = go ? go->GetComponent<SalesPage>() : nullptr) out.push_back(page);
  return out;
}

void SalesWindow::OnShown() {
  if (App* app = App::instance()) app->EnableDisableCamera(true, true, false);
  Window::OnShown();
  AddToOpenWindows();
}

void SalesWindow::OnHidden() {
  if (characterSprite) characterSprite->Release();
  loadedSprite.clear();
  Window::OnHidden();
  ClearObjects();
  // The dots are also in objectsToClear, so this list is emptied along with it and keeps no
  // pointers to cleared objects.
  pageDotsList.clear();
  RemoveFromOpenWindows();
}

}  // namespace sky
