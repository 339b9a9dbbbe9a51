/*
 * Runs a timed shop in two halves: a manager that ties the shop's storage entry to the HUD event
 * button, and a window that lists the offers. Start copies the entry with its dates and gives the
 * icon manager two callbacks; a tap passes through the once-per-update announcement to OpenWindow,
 * which activates the window and calls Initialization. That call makes a row for each offer, and a
 * tapped row hands its purchase back to the window. The window holds its own copy of the entry,
 * and costSid is the currency behind its prices.
 */
#include "events/event_shop.h"

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "events/event_message_window.h"
#include "offers/purchase_window.h"
#include "periphery/update_news_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {

// "tStart"/"tEnd" of a shop entry: {"Android": seconds}, as a number or as text.
std::int64_t ShopTime(const json::value& entry, std::string_view key) {
  const json::value* pair = eng::json::find(entry, key);
  const json::value* v = pair ? eng::json::find(*pair, "Android") : nullptr;
  // A missing key or unreadable text counts as 0. For "tStart" that means already begun, for
  // "tEnd" already over, because IsActive needs the present time to lie before endTime.
  if (!v) return 0;
  if (v->is_string()) return eng::json::parseInt64(std::string(v->as_string())).value_or(0);
  return eng::json::asInt64(*v);
}

}  // namespace

// ---- The manager ----

EventShopManager* EventShopManager::instance() { return eng::SceneInstance<EventShopManager>::Get(); }

void EventShopManager::Start() {
  const json::value* entry = StorageEntry(std::to_string(curShopSid));
  // On a missing entry or one of another type, data stays null, so IsActive answers false and the
  // event button is not claimed for the shop.
  if (!entry || eng::json::getString(*entry, "type") != kShopType) {
    eng::log::error("this object:" + std::to_string(curShopSid) + " type is not equals Eventshop");
    return;
  }
  data = *entry;
  startTime = ShopTime(data, "tStart");
  endTime = ShopTime(data, "tEnd");
  // The callbacks hold a handle instead of a bare pointer, so one that runs after the manager is
  // destroyed finds it empty and does nothing.
  const eng::Handle<EventShopManager> self(this);
  EventIconManager::instance()->Initialization(
      endTime, [self] { return self && self->IsActive(); },
      [self] {
        if (self) self->ClickToEventButton();
      });
}

bool EventShopManager::IsActive() const {
  if (!data.is_object()) return false;
  if (eng::SceneManager::ActiveSceneName() != kHomeScene || App::InFriendWorld()) return false;
  const std::int64_t now = UnixTime::CurrentTime();
  // The start belongs to the shop's time and the end does not: with dates 100 and 200 the shop is
  // open at 100 and at 199, but closed at 200.
  if (now < startTime || now >= endTime) return false;
  const UserController* uc = UserController::instance();
  return uc && uc->userLevel >= eng::json::getInt(data, "level");
}

void EventShopManager::ClickToEventButton() {
  const eng::Handle<EventShopManager> self(this);
  EventMessageWindow::AnnounceOncePerUpdate(std::to_string(curShopSid), endTime, [self] {
    if (self) self->OpenWindow();
  });
}

void EventShopManager::OpenWindow() {
  PlaySound(Window::kCloseSound);
  EventShopWindow* shop = EventShopWindow::instance();
  if (!shop) return;
  shop->gameObject()->SetActive(true);
  shop->Initialization(curShopSid, "", Text("flash:1382952380298"));
}

// ---- An offer ----

void EventShopItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("unitsCount", unitsCount);
  v.Field("itemSprite", itemSprite);
  v.Field("priceSprite", priceSprite);
  v.Field("itemTitle", itemTitle);
  v.Field("itemCostLabel", itemCostLabel);
  v.Field("buttonBack", buttonBack);
  v.Field("button", button);
}

void EventShopItem::Awake() { BindClick(button.get(), [this] { BuyThisItem(); }); }

void EventShopItem::BuyThisItem() {
  // The row buys nothing itself: it passes on the id and cost it carries, and without a window the
  // tap has no effect.
  if (EventShopWindow* shop = EventShopWindow::instance()) shop->BuyItem(itemSid, itemCost, gameObject());
}

// ---- The window ----

EventShopWindow* EventShopWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<EventShopWindow>(kTemplateName) : nullptr;
}

void EventShopWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("windowTitle", windowTitle);
  v.Field("coinsCount", coinsCount);
  v.Field("goButtonLabel", goButtonLabel);
  v.Field("priceSprite", priceSprite);
  v.Field("eventShopItem", eventShopItem);
  v.Field("goButton", goButton);
  v.Field("bigSprite", bigSprite);
  v.Field("rowsGrid", rowsGrid);
  v.Field("helpButton", helpButton);
  v.Field("closeButton", closeButton);
}

void EventShopWindow::Awake() {
  // The look comes from the template; only the buttons are bound here.
  BindClick(goButton.get(), [this] { Go(); });
  BindClick(helpButton, [this] { HelpButtonPress(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

// Looks up each "decor" id in storage and searches its "price" for the currency's id written as
// text. For currency 50, an item priced {"50": 300} is offered at 300 and one priced {"7": 5} is
// left out. An id that stands twice in "decor" is offered twice.
std::vector<std::pair<std::string, int>> EventShopWindow::Offers(const json::value& entry, int currency) {
  std::vector<std::pair<std::string, int>> offers;
  const json::value* decor = eng::json::find(entry, "decor");
  if (!decor || !decor->is_array()) return offers;
  const std::string key = std::to_string(currency);
  for (const json::value& id : decor->get_array()) {
    const std::string sid = eng::json::asString(id);
    const json::value* item = StorageEntry(sid);
    const json::value* price = item ? eng::json::find(*item, "price") : nullptr;
    const json::value* cost = price && price->is_object() ? eng::json::find(*price, key) : nullptr;
    if (!cost) continue;  // not sold for this currency
    offers.emplace_back(sid, eng::json::asInt(*cost));
  }
  // A plain sort could swap equal prices. Here costs 10, 30, 10 come out as 30, 10, 10 with the
  // two tens still in their first order.
  std::stable_sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return offers;
}

void EventShopWindow::Initialization(int shopSid, const std::string& /*bigSpriteName*/,
                                     const std::string& goButtonLabelText) {
  // Set before the lookup, so the help button refers to the requested shop even when its entry is
  // missing and the rest of the window keeps its former contents.
  sid = shopSid;
  const json::value* entry = StorageEntry(std::to_string(shopSid));
  if (!entry) {
    eng::log::error("this sid:" + std::to_string(shopSid) + " is not present in storage");
    return;
  }
  data = *entry;
  if (!goButtonLabelText.empty() && goButtonLabel) goButtonLabel->setText(Locale::e_(goButtonLabelText));
  const json::value* currency = eng::json::find(data, "currency");
  // Only the first currency counts: a list of 50 and 7 gives 50. A missing or empty list gives 0,
  // and Offers then looks for prices under "0".
  costSid = currency && currency->is_array() && !currency->get_array().empty()
                ? eng::json::asInt(currency->get_array().front())
                : 0;
  if (eng::ui::Sprite* s = priceSprite.get()) ShowItemPicture(s, std::to_string(costSid), 48, 48);
  if (windowTitle) windowTitle->setText(eng::json::getString(data, "title"));
  // The go button leads nowhere unless an opener gives it somewhere to go.
  if (goButton) goButton->SetActive(static_cast<bool>(whereGo));
  RefreshCoinsCount();
  ClearRows();
  ResetGrid();
  for (const auto& [itemSid, price] : Offers(data, costSid)) {
    // Without a row template no offers appear, but the title, the picture and the coin count are
    // still set.
    if (!eventShopItem) break;
    eng::GameObject* row = eng::Instantiate(eventShopItem, rowsGrid ? rowsGrid.get() : gameObject());
    row->setName(itemSid);
    row->SetActive(true);
    auto* item = row->GetComponent<EventShopItem>();
    if (!item) item = row->AddComponent<EventShopItem>();
    item->Init(itemSid, price, costSid);
    // The offer's picture fits its box.
    ShowItemPicture(item->itemSprite.get(), itemSid, kPictureSide, kPictureSide);
    auto* tip = row->GetComponent<ClickTipOnCollider>();
    if (!tip) tip = row->AddComponent<ClickTipOnCollider>();
    tip->Initialization(rowsGrid ? rowsGrid->parent() : gameObject(), eng::json::asInt(json::value(itemSid)), true, true);
    objectsToClear.push_back(row);
  }
  // The earlier ResetGrid ran before the new rows existed; this delayed one lays them out.
  Invoke("ResetGrid", 0.1, [this] { ResetGrid(); });
  // Whatever the opener named, the shop shows its dragon.
  if (eng::ui::Texture* t = bigSprite.get()) {
    // The picture is shown only if it exists and loads; otherwise its object is hidden, so no
    // picture from before stays up.
    const bool shown = eng::Resources::Exists(kBigPicture) && t->Load(kBigPicture);
    t->gameObject()->setLocalPosition({-438, -63, 0});
    t->gameObject()->SetActive(shown);
  }
  // The token keeps this to one subscription, however often the window is filled. Without the test
  // each opening would add another refresh per stock update.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { RefreshCoinsCount(); });
}

void EventShopWindow::HelpButtonPress() {
  EventMessageWindow* message = EventMessageWindow::instance();
  if (!message) return;
  const EventShopManager* manager = EventShopManager::instance();
  message->gameObject()->SetActive(true);
  // The null action makes the announcement's go button do no more than close it, since
  // ClickButtonGo tests the action before running it.
  message->Initialization(std::to_string(sid), manager ? manager->endTime : 0, nullptr);
}

void EventShopWindow::ShowPurchaseWindow() {
  CloseWindow();
  SwitchCamera(true);
  // Depends on costSid, so Initialization must have run before the currency can be offered for
  // purchase.
  PurchaseWindow::instance()->Initialization(std::to_string(costSid), Text("flash:1418655116398"), "");
}

// Appends the keys to shopSids by rising order number, the opposite direction to Offers: a with 2
// and b with 1 are added as b, then a. Whatever shopSids already held stays in front.
void EventShopWindow::Sort(const std::vector<std::pair<std::string, int>>& sidAndOrder) {
  std::vector<std::pair<std::string, int>> sorted = sidAndOrder;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [key, order] : sorted) shopSids.push_back(key);
}

}  // namespace sky
