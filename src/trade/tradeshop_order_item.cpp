/*
 * Fills one order from its JSON, keeps its counts and sell buttons in step with the stock, and
 * carries a sale from the press to the payment. A press opens the wait window and pushes the
 * stock; then the sale is noted in the journal and the request is sent. Goods and coins change
 * only in Sold, by the numbers in the reply. The journal entry stays open while the outcome is
 * unknown, and SettleAwaitedSales later compares it with the order's data, so Initialization has
 * to run first. Whether a slot counts as open, empty or sold on screen is read back from the
 * active flags of its button and labels.
 */
#include "trade/tradeshop_order_item.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "save/user_controller.h"
#include "social/friend_photo.h"
#include "social/universal_friend_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "trade/exchange_journal.h"
#include "trade/tradeshop_buy_window.h"
#include "trade/tradeshop_window.h"
#include "ui/click_tip_on_collider.h"
#include "ui/hold_window.h"
#include "ui/simple_args.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

namespace json = boost::json;
using production_ui::SetShown;
using production_ui::SetText;
using server_messages::NamedArgs;

namespace {
constexpr const char* kDefaultName = "Player";
const char* const kNumberBefore = "WARNING: DONT FIND KEY(NUMBER) BEFOR REST";
const char* const kNumberAfter = "WARNING: DONT FIND KEY(NUMBER) AFTER COMPLETE REST";

void CloseWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}
// Reads the object's own active flag; a null object counts as not shown.
bool Shown(const eng::GameObject* go) { return go && go->activeSelf(); }
bool Shown(const eng::ui::Label* l) { return l && l->gameObject()->activeSelf(); }
int IntOf(const json::value& v, const char* key) { return eng::json::getInt(v, key); }
}  // namespace

// The field names count from 1 while the arrays count from 0: "sellButton1" fills sellButton[0].
void TradeshopOrderItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("photo", photo);
  v.Field("levelLabel", levelLabel);
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    v.Field(("sellButton" + n).c_str(), sellButton[i]);
    v.Field(("itemObject" + n).c_str(), itemObject[i]);
    v.Field(("itemsSprite" + n).c_str(), itemsSprite[i]);
    v.Field(("countLabel" + n).c_str(), countLabel[i]);
    v.Field(("costLabel" + n).c_str(), costLabel[i]);
    v.Field(("buyedLabel" + n).c_str(), buyedLabel[i]);
    v.Field(("emptyLabel" + n).c_str(), emptyLabel[i]);
  }
}

void TradeshopOrderItem::Awake() {
  for (auto& button : sellButton) {
    // The handler holds a handle, not a raw pointer, so a press that arrives after the button is
    // gone does nothing.
    eng::Handle<eng::GameObject> b = button;
    production_ui::OnButton(button.get(), [this, b] {
      if (eng::GameObject* go = b.get()) SellItem(go);
    });
  }
}

std::optional<int> TradeshopOrderItem::SlotOf(const std::string& buttonName) {
  const std::optional<std::int64_t> n = eng::json::parseInt64(buttonName);
  // The range is tested on the 64-bit value before it is narrowed, so "0", "4", a huge number and
  // plain text all give none.
  if (!n || *n < 1 || *n > kSlots) return std::nullopt;
  return static_cast<int>(*n) - 1;
}

// The pointer leads into orderData and is good only until orderData is assigned again. An index
// outside the list gives null, but an empty slot gives a pointer to a JSON null, so callers test
// is_object() as well.
const json::value* TradeshopOrderItem::Slot(int i) const {
  const json::value* items = orderData.is_object() ? eng::json::find(orderData, "items") : nullptr;
  const json::array* slots = items ? items->if_array() : nullptr;
  if (!slots || i < 0 || static_cast<std::size_t>(i) >= slots->size()) return nullptr;
  return &(*slots)[i];
}

// The collider is what tells a live button from a grey one: SetButtonLook switches it with the
// look.
bool TradeshopOrderItem::SellUsable(int i) const {
  const eng::GameObject* b = sellButton[i].get();
  if (!Shown(b)) return false;
  const auto* c = b->GetComponent<eng::ui::WidgetCollider>();
  return c && c->enabled();
}

// With 3 pieces in stock and 5 asked for the label reads "3/5" and the button is grey; from 5
// pieces on it is live. Without a stock the player counts as having 0. A hidden button is left
// alone, so a slot already sold is not given a live look.
void TradeshopOrderItem::ShowHave(int i) {
  const Stock* stock = Stock::instance();
  const int have = stock ? stock->GetMaterialCount(sid[i]) : 0;
  SetText(countLabel[i], std::to_string(have) + "/" + std::to_string(count[i]));
  if (Shown(sellButton[i].get())) TradeshopBuyWindow::SetButtonLook(sellButton[i].get(), have >= count[i]);
}

// A slot with neither a sell button nor the empty label showing can only be sold. Both must
// therefore be set before this is called.
void TradeshopOrderItem::ShowSoldUnlessOpen(int i) {
  if (!Shown(sellButton[i].get()) && !Shown(emptyLabel[i])) SetShown(buyedLabel[i], true);
}

// Resetting the token makes a second call harmless; disabling, destroying and refilling the item
// all come through here.
void TradeshopOrderItem::Unsubscribe() {
  if (stockSubscription_) Stock::OnUpdate().Remove(*stockSubscription_);
  stockSubscription_.reset();
}

// Every slot is first put into the sold look, then the loop below changes the empty and the open
// ones. Nothing from an earlier order is left showing when the item is filled again.
void TradeshopOrderItem::Initialization(const std::string& id, const json::value& order) {
  // The new data carries its own sold flags, so the memory of sales made on the earlier data is
  // dropped.
  soldHere = {};
  for (int i = 0; i < kSlots; ++i) {
    SetShown(sellButton[i].get(), false);
    SetShown(itemObject[i].get(), false);
    SetShown(buyedLabel[i], true);
    SetShown(emptyLabel[i], false);
  }
  // One subscription however often the item is filled.
  Unsubscribe();
  stockSubscription_ = Stock::OnUpdate().Add({this, "RefreshItem"}, [this] { RefreshItem(); });
  // Anything but an object becomes an empty object, which makes all slots read as empty instead of
  // failing.
  orderData = order.is_object() ? order : json::value(json::object());
  userId = id;
  for (int i = 0; i < kSlots; ++i) {
    SetText(buyedLabel[i], window_services::Text(kSoldKey));
    SetText(emptyLabel[i], window_services::Text(kEmptyKey));
  }
  // Kept in a field because Start hands it to the photo routine. The default picture below is set
  // only when there is no link.
  photoLink = eng::json::getString(orderData, "photo");
  if (photoLink.empty())
    if (const UniversalFriendManager* pictures = UniversalFriendManager::instance())
      pictures->SetPhoto(photo, UniversalFriendManager::stateIcon::DEFAULTFBICON,
                         UniversalFriendManager::additionalState::NONE);
  userLevel = IntOf(orderData, "level");
  SetText(levelLabel, std::to_string(userLevel));
  aka = eng::json::getString(orderData, "aka");
  if (aka.empty()) aka = kDefaultName;
  if (photo) {
    eng::GameObject* self = gameObject();
    // The tip's place is the object three levels above this one, or null when the chain of parents
    // is shorter.
    eng::GameObject* place = self->parent() && self->parent()->parent() ? self->parent()->parent()->parent() : nullptr;
    if (auto* tip = photo->gameObject()->GetComponent<ClickTipOnCollider>()) tip->InitializationPhoto(place, aka);
  }
  const TradeshopWindow* market = gameObject()->GetComponentInParent<TradeshopWindow>();
  for (int i = 0; i < kSlots; ++i) {
    const json::value* slot = Slot(i);
    if (!slot || !slot->is_object()) {
      SetShown(emptyLabel[i], true);
      // Zeroed so that an empty slot does not keep the goods, count and cost of an earlier order.
      sid[i] = count[i] = cost[i] = 0;
      continue;
    }
    sid[i] = IntOf(*slot, "sid");
    count[i] = IntOf(*slot, "count");
    cost[i] = IntOf(*slot, "cost");
    const int sold = IntOf(*slot, "sold");
    SetShown(buyedLabel[i], false);
    SetShown(itemObject[i].get(), true);
    // Only an unsold slot gets its button back. This has to come before ShowHave, which sets the
    // look of a button only if it is showing.
    if (sold == 0) {
      SetShown(sellButton[i].get(), true);
      if (eng::GameObject* b = sellButton[i].get())
        if (auto* l = b->GetComponentInChildren<eng::ui::Label>(true)) l->setText(window_services::Text(kSellKey));
    }
    if (eng::ui::Sprite* picture = itemsSprite[i]) {
      ShowItemPicture(picture, std::to_string(sid[i]), kPictureSide, kPictureSide);
      if (auto* tip = picture->gameObject()->GetComponent<ClickTipOnCollider>())
        tip->Initialization(market ? market->gameObject() : nullptr, sid[i], false, false);
    }
    SetText(costLabel[i], std::to_string(cost[i]));
    ShowHave(i);
    ShowSoldUnlessOpen(i);
  }
}

// Runs at every stock change and never shows a sell button again. That matters after a sale: Sold
// does not write to orderData, which still says sold 0 for the slot, and the hidden button is what
// keeps it closed.
void TradeshopOrderItem::RefreshItem() {
  for (int i = 0; i < kSlots; ++i) {
    const json::value* slot = Slot(i);
    if (!slot || !slot->is_object()) {
      SetShown(emptyLabel[i], true);
      continue;
    }
    sid[i] = IntOf(*slot, "sid");
    count[i] = IntOf(*slot, "count");
    cost[i] = IntOf(*slot, "cost");
    ShowHave(i);
    ShowSoldUnlessOpen(i);
  }
}

void TradeshopOrderItem::Start() { StartCoroutine(FriendPhoto::ShowInCell(photo, photoLink), "PhotoRoutine"); }

// The subscription's handler holds a bare this, so it must be gone before the item is. After a
// disable, only Initialization subscribes again.
void TradeshopOrderItem::OnDisable() { Unsubscribe(); }

void TradeshopOrderItem::OnDestroy() { Unsubscribe(); }

// ---- The sale ----

void TradeshopOrderItem::SellItem(eng::GameObject* go) {
  // The wait window opens before anything can fail, so a way out that sends nothing, such as the
  // unknown button below, closes it again.
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(true);
  window_services::PlaySound(kSellSound);
  const std::optional<int> number = go ? SlotOf(go->name()) : std::nullopt;
  if (!number) {
    eng::log::warning("tradeshop pbuy: the sell button \"" + (go ? go->name() : std::string()) + "\" names no slot");
    CloseWait();
    return;
  }
  // The stock push answers later, when the page may have been destroyed; the handle then gives
  // null and no sale is sent.
  eng::Handle<TradeshopOrderItem> self = this;
  // A failed push sends nothing: the wait window stays until the player cancels it.
  server_messages::AfterStockPush(
      [self](const NamedArgs& h) {
        if (TradeshopOrderItem* item = self.get()) item->SellItemWebRequest(h);
      },
      {{"number", *number}});
}

// Called with the slot index, counted from 0, both for a fresh press and from SettleAwaitedSales.
// The button named "2" therefore sends iID 1. The presence of "again" in the arguments marks a
// repeated request.
void TradeshopOrderItem::SellItemWebRequest(const NamedArgs& h) {
  const std::string number = server_messages::HashText(h, "number", kNumberBefore);
  const UserController* uc = UserController::instance();
  const Unit* market = production_ui::PickedUnit();
  RequestFields f;
  f.Add("ctr", kController);
  f.Add("act", "pbuy");
  f.Add("uID", uc ? uc->userID : std::string());
  f.Add("wID", eng::SceneManager::ActiveSceneName());
  f.Add("sID", market ? market->sid : std::string());
  f.Add("iID", number);
  f.Add("tID", userId);
  request = f;
  const std::optional<std::int64_t> slot = eng::json::parseInt64(number);
  // The journal entry is written before the request leaves, so a lost answer still leaves a trace
  // with the goods, count and cost to compare later. A repeated request already has its entry and
  // opens no second one.
  if (slot && *slot >= 0 && *slot < kSlots && !h.contains("again")) {
    const auto i = static_cast<std::size_t>(*slot);
    ExchangeJournal::Open(kSaleKind, userId + "/" + number, {{"sid", sid[i]}, {"count", count[i]}, {"cost", cost[i]}});
  }
  server_messages::Send(*this, f, "SellItemWebRequest", h, [this](const std::string& reply, const NamedArgs& hh) {
    SellItemDataPost_RequestComplete(reply, hh);
  });
}

void TradeshopOrderItem::SellItemDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  const int number = server_messages::HashInt(h, "number", kNumberAfter);
  const std::string key = userId + "/" + std::to_string(number);
  const bool again = h.contains("again");
  // An unreadable reply changes nothing and leaves the wait window to its cancel button; the next
  // orders tell whether the sale went through.
  std::optional<json::value> doc = server_messages::Parsed(reply, "tradeshop pbuy");
  // Returning before the entry is closed keeps the sale in the journal, where SettleAwaitedSales
  // can find it.
  if (!doc || OutcomeOf(reply) == ReplyOutcome::Unknown) return;
  // From here the server's answer is known, so the entry is closed for a refusal as well as for a
  // sale.
  ExchangeJournal::Close(kSaleKind, key);
  const json::value* data = eng::json::find(*doc, "data");
  if (data && data->is_object() && data->as_object().contains("error")) {
    eng::log::warning("tradeshop pbuy: the server refused the sale: " + eng::log::cut(reply));
    CloseWait();
    // A sale asked again was the player's earlier press: its refusal only means another seller had it.
    if (!again) CreateErrorWindow();
    return;
  }
  // The test stands before Sold because Sold moves goods and coins each time it is called. A
  // second answer for slot 1 finds soldHere[1] set and stops here.
  if (number >= 0 && number < kSlots && soldHere[static_cast<std::size_t>(number)]) {
    // The sale made before, answered again (a press on a page shown before it): the slot is sold.
    eng::log::warning("tradeshop pbuy: slot " + key + " was sold by this player before; nothing is taken or paid again");
    CloseWait();
    CreateErrorWindow();
    return;
  }
  Sold(reply, number);
  ExchangeJournal::KeepApplied();
}

// Takes each slot with an open journal entry and decides by the order's present data. Say the
// entry holds sid 7, count 5, cost 40: a slot with the same three numbers and sold 1 is asked
// about again, while one with sold 0, or with count 6, is forgotten.
void TradeshopOrderItem::SettleAwaitedSales() {
  const json::value* items = eng::json::find(orderData, "items");
  for (int i = 0; i < kSlots; ++i) {
    const std::string key = userId + "/" + std::to_string(i);
    std::optional<ExchangeJournal::Entry> e = ExchangeJournal::Find(kSaleKind, key);
    if (!e) continue;
    const json::value* slot = items && items->is_array() && std::size_t(i) < items->as_array().size()
                                  ? &items->as_array()[std::size_t(i)]
                                  : nullptr;
    const bool same = slot && slot->is_object() && eng::json::getInt(*slot, "sid") == eng::json::getInt(e->data, "sid") &&
                      eng::json::getInt(*slot, "count") == eng::json::getInt(e->data, "count") &&
                      eng::json::getInt(*slot, "cost") == eng::json::getInt(e->data, "cost");
    // The order of the tests matters: slot may be null, and then same is false and the right side
    // is not evaluated.
    if (!same || eng::json::getInt(*slot, "sold") == 0) {
      eng::log::info("tradeshop users: sale " + key + ", whose answer never came, did not happen; it is forgotten");
      ExchangeJournal::Close(kSaleKind, key);
      continue;
    }
    eng::log::info("tradeshop users: slot " + key + " is sold, and its sale's answer never came; it is asked again");
    // The "again" mark keeps the entry from being opened anew and keeps a refusal from raising the
    // error window, since the player pressed nothing just now.
    SellItemWebRequest({{"number", std::to_string(i)}, {"again", 1}});
  }
}

// Applies the slot from the reply, not the item's own sid, count and cost fields. The checks all
// come before the first change to the stock, so a slot is applied whole or not at all.
void TradeshopOrderItem::Sold(const std::string& answerString, int number) {
  std::optional<json::value> doc = server_messages::Parsed(answerString, "tradeshop pbuy");
  const json::value* slot = doc ? eng::json::path(*doc, {"data", "slot"}) : nullptr;
  if (!slot || !slot->is_object()) {
    eng::log::warning("tradeshop pbuy: the reply lacks the slot: " + eng::log::cut(answerString));
    return;
  }
  // What the reply says is taken and paid; a slot the game cannot apply is not applied at all
  // (a negative count would add goods).
  const std::optional<std::int64_t> goods = server_messages::Amount(eng::json::find(*slot, "sid"));
  const std::optional<std::int64_t> pieces = server_messages::Amount(eng::json::find(*slot, "count"));
  const std::optional<std::int64_t> coins = server_messages::Amount(eng::json::find(*slot, "cost"));
  // The bounds are tested before the casts to int below: a count of 3000000000 is above INT32_MAX
  // and refuses the whole slot. If one of the three values is missing, the test stops before
  // reading it.
  const bool fits = goods && pieces && coins && *goods <= INT32_MAX && *pieces <= INT32_MAX && *coins <= INT32_MAX;
  if (!fits || !StorageEntry(std::to_string(*goods))) {
    eng::log::warning("tradeshop pbuy: the sold slot is no known item with a count and a price; nothing taken or paid: " +
                      eng::log::cut(answerString));
    CloseWait();
    return;
  }
  if (Stock* stock = Stock::instance()) {
    // The cost is for the whole slot and is not multiplied by the count: count 5 with cost 40
    // takes 5 pieces and pays 40 coins.
    stock->Take(static_cast<int>(*goods), static_cast<int>(*pieces));
    stock->Add(Stock::COINS, static_cast<int>(*coins), false);
  }
  // The payment rests on the reply alone; the index is needed only for the marks on this page, so
  // one out of range skips them and nothing else.
  if (number >= 0 && number < kSlots) {
    soldHere[static_cast<std::size_t>(number)] = true;
    SetShown(sellButton[number].get(), false);
    SetShown(buyedLabel[number], true);
  }
  CloseWait();
}

void TradeshopOrderItem::CreateErrorWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  const Unit* market = production_ui::PickedUnit();
  // The dialog may close after the page is gone: the handler holds only its own key.
  const eng::HandlerKey key{this, "HoldWindow_CloseSimpleEvent"};
  CloseDelegate del{key, [key](eng::GameObject*, const SimpleArgs&) { HoldWindow::CloseSimpleEvent().Remove(key); }};
  wm->CreateHoldWindow(window_services::Text(kErrorTitleKey), window_services::Text(kErrorMessageKey), del,
                       market ? market->sid : std::string());
}

// The key is built from the same owner and name as in CreateErrorWindow, so this removes the
// handler registered there.
void TradeshopOrderItem::HoldWindow_CloseSimpleEvent(eng::GameObject*, const SimpleArgs&) {
  HoldWindow::CloseSimpleEvent().Remove(eng::HandlerKey{this, "HoldWindow_CloseSimpleEvent"});
}

}  // namespace sky
