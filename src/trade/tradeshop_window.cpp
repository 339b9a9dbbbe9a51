/*
 * Runs the market's boats and order list as a conversation with the server. MainWindowInit asks
 * for the current trips, and the reply first settles what earlier requests left open and then sets
 * up the three boat items. Buying, sending and bringing home a boat each follow one path: a
 * request built by Begin, a wait window over the screen, and a completion that changes stock and
 * boats once the server has accepted. Departures and take-homes are also entered in
 * ExchangeJournal before they are sent, so a lost answer can be made good at the next check. The
 * methods share the market found by Market(), the boat id in pickedShipId and the buying_ flag.
 * Boat ids are the texts "1" to "3", while the market and the ships array count from 0.
 */
#include "trade/tradeshop_window.h"

#include <boost/json/value.hpp>

#include <cmath>
#include <map>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "production/production_ui.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade/exchange_journal.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_buy_window.h"
#include "trade/tradeshop_order_item.h"
#include "trade/tradeshop_ship_item.h"
#include "ui/sharp_scroll.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"

namespace sky {

namespace json = boost::json;
using server_messages::NamedArgs;

namespace {
// A journal entry is found by one of these kinds plus the boat id. The request that opens it, the
// completion that closes it and SettleAwaited must use the same kind, or an unanswered exchange is
// never settled.
constexpr const char* kStartKind = "tradeshop/start";
constexpr const char* kTakeKind = "tradeshop/storage";
}  // namespace

void TradeshopWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("mainWindow", mainWindow);
  v.Field("ordersWindow", ordersWindow);
  v.Field("buyWindow", buyWindow);
  v.Field("mWTitleLabel", mWTitleLabel);
  v.Field("mWillBuyLabel", mWillBuyLabel);
  v.Field("mOpenOrdersLabel", mOpenOrdersLabel);
  v.Field("closeButton", closeButton);
  v.Field("openOrdersButton", openOrdersButton);
  v.Field("oWTitleLabel", oWTitleLabel);
  v.Field("owNoOrdersLabel", owNoOrdersLabel);
  v.Field("userOrdersGrid", userOrdersGrid);
  v.Field("userOrdersContainer", userOrdersContainer);
  v.Field("userOrdersItem", userOrdersItem);
  v.Field("owPrewBttn", pages.prevButton);
  v.Field("owNextBttn", pages.nextButton);
  v.Field("ordersCloseButton", ordersCloseButton);
  v.Field("sharpScroll", sharpScroll);
  v.Field("center", pages.center);
  // The names count from 1 and the array from 0, so "ship1" fills ships[0]. A slot left empty here
  // is filled in Awake.
  for (int i = 0; i < 3; ++i) v.Field(("ship" + std::to_string(i + 1)).c_str(), ships[i]);
}

void TradeshopWindow::Awake() {
  Window::Awake();
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
  production_ui::OnButton(ordersCloseButton.get(), [this] { CloseWindow(); });
  production_ui::OnButton(openOrdersButton.get(), [this] { OrdersWindowInit(); });
  production_ui::OnButton(pages.nextButton.get(), [this] { ScrollNextStep(); });
  production_ui::OnButton(pages.prevButton.get(), [this] { ScrollPrevStep(); });
  pages.containerStepX = kOrdersPageWidth;
  // The template shows the main panel first.
  if (mainWindow && mainWindow->activeSelf()) currentOpenPanel = mainWindow;
  // The bound component is kept in a local and the handle emptied first, so that Follow starts
  // with no centre set.
  eng::ui::CenterOnChild* centre = pages.center.get();
  pages.center = eng::Handle<eng::ui::CenterOnChild>();
  pages.Follow(centre);
  // These two are the patterns that the order list is cloned from. They are hidden so that they do
  // not show as an empty page or order of their own.
  for (eng::GameObject* t : {userOrdersContainer.get(), userOrdersItem.get()})
    if (t) t->SetActive(false);
  // Boat items the template does not bind: the children carrying a boat id, in boat order.
  for (TradeshopShipItem* item : gameObject()->GetComponentsInChildren<TradeshopShipItem>(true)) {
    // Boat "2" goes to ships[1]. A number outside 1 to 3 is passed over, since it would index past
    // the array, and a slot that is already filled keeps its item.
    const int n = item->ShipNumber();
    if (n >= 1 && n <= 3 && !ships[n - 1]) ships[n - 1] = item;
  }
}

// Returns the market kept in unit, or else looks below the picked unit and keeps what it finds.
// Once kept, it stays the same even if another unit is picked, until MainWindowInit empties the
// handle. The result can be null, so callers test it.
TradeShop* TradeshopWindow::Market() {
  if (TradeShop* m = unit.get()) return m;
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  TradeShop* m = picked ? picked->GetComponentInChildren<TradeShop>() : nullptr;
  if (m) unit = m;
  return m;
}

// Static, because the give-up callback in BuyShip calls it without a window: the wait window must
// close even when the market window is gone.
void TradeshopWindow::CloseWait() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

// Starts a message with its three leading fields. Callers append their own in the order the server
// expects, so new fields must not be slipped in between without regard to that order.
RequestFields TradeshopWindow::Begin(const std::string& ctr, const char* act) const {
  RequestFields f;
  f.Add("ctr", ctr);
  f.Add("act", act);
  const UserController* uc = UserController::instance();
  f.Add("uID", uc ? uc->userID : std::string());
  return f;
}

// The hash carries what the completion needs but the server is not told, such as openCost, and
// comes back next to the reply. A copy of the fields stays in request.
void TradeshopWindow::Send(RequestFields fields, const char* routine, NamedArgs hash,
                           void (TradeshopWindow::*done)(const std::string&, const NamedArgs&)) {
  request = fields;
  server_messages::Send(*this, fields, routine, std::move(hash),
                        [this, done](const std::string& reply, const NamedArgs& h) { (this->*done)(reply, h); });
}

namespace {
std::string Scene() { return eng::SceneManager::ActiveSceneName(); }
std::string Level() {
  const UserController* uc = UserController::instance();
  return std::to_string(uc ? uc->userLevel : 0);
}
// Market() may give null, and this lets the messages be built without a test at each call.
std::string Sid(const TradeShop* m) { return m ? m->sid : std::string(); }
}  // namespace

// ---- Opening and the buttons ----

void TradeshopWindow::Start() {
  if (owNoOrdersLabel) owNoOrdersLabel->setText(window_services::Text("flash:1393584218977"));
  if (mOpenOrdersLabel) mOpenOrdersLabel->setText(window_services::Text("flash:1382952380228"));
  if (mWillBuyLabel) mWillBuyLabel->setText(window_services::Text("flash:1450092217045"));
  if (oWTitleLabel) oWTitleLabel->setText(window_services::Text("flash:1450106769740"));
}

// Keeps one of the window's panels open at a time. The old one is hidden before the new one is
// shown, so passing the panel that is already open still leaves it visible. A null panel leaves
// none open.
void TradeshopWindow::OpenWindow(eng::GameObject* panel) {
  if (eng::GameObject* current = currentOpenPanel.get()) current->SetActive(false);
  currentOpenPanel = panel;
  if (panel) panel->SetActive(true);
}

// The search includes inactive objects, because the buy panel is hidden for most of the window's
// life.
TradeshopBuyWindow* TradeshopWindow::BuyPanel() const {
  eng::GameObject* panel = buyWindow.get();
  return panel ? panel->GetComponentInChildren<TradeshopBuyWindow>(true) : nullptr;
}

void TradeshopWindow::OpenSendShip() { OpenWindow(buyWindow.get()); }

// The id has to be set before the panel opens. SendShipWebRequest later reads it as the boat to
// send and as the key of the journal entry.
void TradeshopWindow::BuyWindowInit(const std::string& shipId) {
  pickedShipId = shipId;
  OpenSendShip();
}

int TradeshopWindow::OrdersPageCount(int n) { return TradeshopPages::PagesFor(n, kOrdersPerPage); }

// The wait window opened here stays until ShowOrdersDataPost_RequestComplete has built the pages
// and closes it.
void TradeshopWindow::OrdersWindowInit() {
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  window_services::PlaySound(kButtonSound);
  OpenWindow(ordersWindow.get());
  if (eng::GameObject* g = userOrdersGrid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  ShowOrdersWebRequest();
}

void TradeshopWindow::ClearPages() { pages.DropPages(); }

// Does the setup the scroll needs once, before its first search for pages. With firstTime cleared,
// later order lists go straight to FindPages.
void TradeshopWindow::InitScroll() {
  firstTime = false;
  if (SharpScroll* s = sharpScroll.get()) {
    s->InitializeScroll();
    s->FindPages();
  }
}

void TradeshopWindow::MainWindowInit() {
  OpenWindow(mainWindow.get());
  // Emptied so that Market() below looks at the unit picked now. Otherwise the window would go on
  // showing the market of its previous opening.
  unit = eng::Handle<TradeShop>();
  pages.openPage = 0;
  ClearPages();
  TradeShop* m = Market();
  if (mWTitleLabel && m) mWTitleLabel->setText(m->unitName);
  CheckTradeshopWebRequest();
}

// Starts the purchase of the next boat; nothing is paid here. The price travels in the hash
// through BuyShipWebRequest to the completion, which takes the gems. The buying_ flag turns down
// further presses until the completion, the give-up callback, or the showing or hiding of the
// window clears it. A market with all its boats is turned away before the flag is set.
void TradeshopWindow::BuyShip(int openCost) {
  if (buying_) return;
  TradeShop* m = Market();
  if (!m || m->unitLevel >= TradeShop::kBoats) return;
  // The wait window covers the window from the press on, so a second press cannot buy twice.
  buying_ = true;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // The window may be gone by the time the stock push ends, so both callbacks hold a handle and
  // test it instead of using this.
  eng::Handle<TradeshopWindow> self = this;
  server_messages::AfterStockPush(
      [self](const NamedArgs& h) {
        if (TradeshopWindow* w = self.get()) w->BuyShipWebRequest(h);
      },
      {{"openCost", openCost}},
      [self] {
        CloseWait();
        if (TradeshopWindow* w = self.get()) w->buying_ = false;
      });
}

// The cost must be stored before the request goes out, because SendShipWebRequest copies it into
// the journal entry.
void TradeshopWindow::SendShip(const std::string& itemsString, int cost) {
  itemsBuyCost = cost;
  SendShipWebRequest({{"itemsString", itemsString}});
}

void TradeshopWindow::Take(const std::string& shipId) { TakeWebRequest({{"shipId", shipId}}); }

// ---- The messages, their fields in the server's order ----

void TradeshopWindow::CheckTradeshopWebRequest() {
  TradeShop* m = Market();
  RequestFields f = Begin(m ? m->type : std::string(), "check");
  f.Add("wID", Scene());
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  Send(std::move(f), "CheckTradeshopWebRequest", {}, &TradeshopWindow::CheckTradeshopDataPost_RequestComplete);
}

void TradeshopWindow::ShowOrdersWebRequest() {
  TradeShop* m = Market();
  RequestFields f = Begin(m ? m->type : std::string(), "users");
  f.Add("wID", Scene());
  f.Add("sID", Sid(m));
  f.Add("level", Level());
  Send(std::move(f), "ShowOrdersWebRequest", {}, &TradeshopWindow::ShowOrdersDataPost_RequestComplete);
}

void TradeshopWindow::SendShipWebRequest(const NamedArgs& h) {
  TradeShop* m = Market();
  const std::string items = server_messages::HashText(h, "itemsString", "WARNING: MISSING HASHTABLE KEY(ITEMSSTRING) BEFORE REST");
  const SocialNetworking* sn = SocialNetworking::instance();
  // The departure is addressed to kStartController, where the other messages name the market's own
  // type.
  RequestFields f = Begin(kStartController, "start");
  f.Add("sID", Sid(m));
  f.Add("wID", Scene());
  f.Add("items", items);
  f.Add("photo", sn ? sn->GetUserPhotoLink() : std::string());
  f.Add("aka", sn ? sn->name : std::string());
  f.Add("ship", pickedShipId);
  f.Add("level", Level());
  request = f;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // Opened before the request starts, so that a departure stays on record if its answer is lost.
  // The cost goes with it, as itemsBuyCost may belong to another boat by the time the entry is
  // settled.
  ExchangeJournal::Open(kStartKind, pickedShipId, {{"cost", itemsBuyCost}});
  // The boat id is fixed in the hash now, since pickedShipId can change before the reply comes.
  NamedArgs withShip = h;
  withShip["shipId"] = pickedShipId;
  WebRequestResultPtr res = WebRequestPost::StartSocketWebRequest(f, WebRequestPost::RouteType::NULL_);
  // The window closes once the boat is sent: the market waits for the reply.
  if (m)
    m->StartCoroutine(m->SendShipWebRequestCoro(std::move(res), withShip), "SendShipWebRequestCoro");
  else
    StartCoroutine(server_messages::AwaitReply(std::move(res), withShip,
                                               [this](const std::string& r, const NamedArgs& hh) {
                                                 SendShipDataPost_RequestComplete(r, hh);
                                               }),
                   "SendShipWebRequestCoro");
}

// Serves both the player's tap and SettleAwaited, which adds an "again" mark. The hash is passed
// on whole, so the completion can tell the two apart.
void TradeshopWindow::TakeWebRequest(const NamedArgs& h) {
  TradeShop* m = Market();
  RequestFields f = Begin(m ? m->type : std::string(), "storage");
  f.Add("sID", Sid(m));
  const std::string ship = server_messages::HashText(h, "shipId", "WARNING: MISSING HASHTABLE KEY(SHIPID) BEFORE START REST");
  f.Add("ship", ship);
  f.Add("wID", Scene());
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // On record before the request is sent: if the cargo never arrives, the next check finds this
  // entry and asks again.
  ExchangeJournal::Open(kTakeKind, ship, {});
  Send(std::move(f), "TakeWebRequest", h, &TradeshopWindow::TakeDataPost_RequestComplete);
}

// No boat number is sent. Boats are bought in order, so the one meant follows from the market's
// level.
void TradeshopWindow::BuyShipWebRequest(const NamedArgs& h) {
  TradeShop* m = Market();
  RequestFields f = Begin(m ? m->type : std::string(), "up");
  f.Add("sID", Sid(m));
  f.Add("wID", Scene());
  const Replace* rep = m ? m->replace() : nullptr;
  f.Add("id", rep ? std::to_string(rep->id) : std::string());
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  Send(std::move(f), "BuyShipWebRequest", h, &TradeshopWindow::BuyShipDataPost_RequestComplete);
}

void TradeshopWindow::UpdateUsersWebRequest() {
  TradeShop* m = Market();
  RequestFields f = Begin(m ? m->type : std::string(), "up");
  f.Add("sId", Sid(m));
  f.Add("wID", Scene());
  f.Add("level", Level());
  Send(std::move(f), "UpdateUsersWebRequest", {}, &TradeshopWindow::UpdateUsersDataPost_RequestComplete);
}

// ---- The completions ----

void TradeshopWindow::CheckTradeshopDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  std::optional<json::value> doc = server_messages::Accepted(reply, "tradeshop check");
  if (!doc) return;
  const json::value& data = doc->at("data");
  std::optional<std::int64_t> serverTime = server_messages::Amount(eng::json::find(data, "__time"));
  const json::value* trips = eng::json::find(data, "ships");
  if (!serverTime || !trips) {
    eng::log::warning("tradeshop check: the reply lacks a server time or the boats: " + reply);
    return;
  }
  TradeShop* m = Market();
  // Has to come before the items are set up: settling can change which boats the market counts as
  // home, and Initialization is handed that market.
  SettleAwaited(m, *trips);
  // All trips are checked and gathered before any item is touched, so a bad trip in the reply
  // leaves every boat item as it was. A boat without a trip keeps null here.
  std::array<const json::value*, 3> found{};
  for (int i = 0; i < 3; ++i) {
    const json::value* trip = trips->is_object() ? eng::json::find(*trips, std::to_string(i + 1)) : nullptr;
    if (!trip || !trip->is_object()) continue;
    // A trip whose start is no second is not shown at all, nor are the others of the reply.
    if (!server_messages::Amount(eng::json::find(*trip, "start"))) {
      eng::log::warning("tradeshop check: boat " + std::to_string(i + 1) + "'s trip has no start second: " + reply);
      return;
    }
    found[i] = trip;
  }
  for (int i = 0; i < 3; ++i)
    if (TradeshopShipItem* item = ships[i].get()) item->Initialization(static_cast<int>(*serverTime), found[i], this, m);
  CloseWait();
}

// Rebuilds the order pages from the reply. Sales whose boat is no longer listed are dropped from
// the journal, the old pages are cleared, and each order is cloned onto a page under its key as
// name. Arrows and scrolling are then set to suit the number of pages.
void TradeshopWindow::ShowOrdersDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  std::optional<json::value> doc = server_messages::Parsed(reply, "tradeshop users");
  if (!doc) return;
  const json::value* slots = eng::json::path(*doc, {"data", "slots"});
  if (!slots) {
    eng::log::warning("tradeshop users: the reply lacks the orders");
    return;
  }
  // Slots that are no object, such as an empty array, count as no orders: n is 0 and the label
  // saying so is shown. This is not treated as an error.
  const json::object* orders = slots->if_object();
  const int n = orders ? static_cast<int>(orders->size()) : 0;
  // A sale whose answer never came into a boat no longer listed cannot be told from the orders.
  for (const ExchangeJournal::Entry& e : ExchangeJournal::Awaiting(TradeshopOrderItem::kSaleKind))
    if (!orders || !orders->contains(e.key.substr(0, e.key.rfind('/')))) {
      // The boat is the part of the sale's key before its last slash, so "a/b/2" is looked up as
      // "a/b". A key without a slash is looked up whole.
      eng::log::warning("tradeshop users: the boat of sale " + e.key + ", whose answer never came, is no longer listed; it is forgotten");
      ExchangeJournal::Close(e.kind, e.key);
    }
  if (owNoOrdersLabel) owNoOrdersLabel->gameObject()->SetActive(n < 1);
  eng::GameObject* grid = userOrdersGrid.get();
  auto* view = grid ? grid->GetComponentInParent<eng::ui::ScrollView>() : nullptr;
  if (grid)
    if (auto* layout = grid->GetComponent<eng::ui::Grid>()) layout->Reposition();
  if (view) view->ResetPosition();
  // The loop below appends to the page list, so without this the pages of the previous reply would
  // stay in front of the new ones.
  ClearPages();
  const int count = OrdersPageCount(n);
  // One iterator runs through all pages and is not reset between them, so each order is placed
  // once and the last page may be partly filled.
  auto next = orders ? orders->begin() : json::object::const_iterator{};
  for (int p = 0; p < count && grid && userOrdersContainer; ++p) {
    eng::GameObject* page = eng::Instantiate(userOrdersContainer.get(), grid);
    page->setName("Page" + std::to_string(p + 1));
    // A clone of the hidden pattern starts hidden too, so each page, and each order below, is
    // switched on by hand.
    page->SetActive(true);
    pages.containersTransform.push_back(page);
    for (int k = 0; k < kOrdersPerPage && orders && next != orders->end() && userOrdersItem; ++k, ++next) {
      eng::GameObject* order = eng::Instantiate(userOrdersItem.get(), page);
      order->setName(std::string(next->key()));
      order->SetActive(true);
      if (auto* item = order->GetComponentInChildren<TradeshopOrderItem>(true)) {
        item->Initialization(std::string(next->key()), next->value());
        // Must follow Initialization, which gives the item the order that its unanswered sales
        // belong to.
        item->SettleAwaitedSales();
      }
    }
    if (auto* layout = page->GetComponent<eng::ui::Grid>()) layout->Reposition();
  }
  if (grid)
    if (auto* layout = grid->GetComponent<eng::ui::Grid>()) {
      layout->Reposition();
      layout->repositionNow = true;
    }
  // The first list needs the scroll set up, which InitScroll does a moment later together with the
  // page search. Later lists only need the search.
  if (firstTime)
    Invoke("initScroll", 0.01, [this] { InitScroll(); });
  else if (SharpScroll* s = sharpScroll.get())
    s->FindPages();
  window_services::PlaySound(kOpenSound);
  pages.openPage = 0;
  // The list starts at its first page, so there is nothing to go back to, and the forward arrow
  // shows only from two pages on.
  pages.ShowArrows(false, count > 1);
  if (count <= 1) {
    if (view) view->SetEnabled(false);
    pages.ShowArrows(false, false);
  } else if (view) {
    // Needed because an earlier list of one page or none may have switched the view off.
    view->SetEnabled(true);
  }
  CloseWait();
}

void TradeshopWindow::SendShipDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  // Nothing is paid and no boat leaves unless the server took the trip; a departure whose answer
  // never came is settled by the next "check", which shows whether the boat is away.
  const std::string shipId = server_messages::HashText(h, "shipId", "WARNING: MISSING HASHTABLE KEY(SHIPID) AFTER COMPLETE REST");
  const ReplyOutcome outcome = OutcomeOf(reply);
  // Read before the entry is closed below, because the cost to pay is in it.
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find(kStartKind, shipId);
  // A refused or accepted departure is finished with. An unknown outcome keeps its entry, so that
  // SettleAwaited can decide it from the server's trips.
  if (outcome != ReplyOutcome::Unknown) ExchangeJournal::Close(kStartKind, shipId);
  if (outcome != ReplyOutcome::Accepted) {
    server_messages::Accepted(reply, "tradeshop start");
    CloseWait();
    return;
  }
  // The cost noted at sending comes first. The member is the fallback, as it may have been
  // overwritten by a later departure.
  ApplyDeparture(Market(), shipId, entry ? eng::json::getInt(entry->data, "cost") : itemsBuyCost);
  ExchangeJournal::KeepApplied();
  CloseWait();
  // The reply can arrive after the player has closed the window, and then there is nothing to
  // close.
  if (isShown()) CloseWindow();
}

// Books a departure the server has taken: pays the list, reports it to statistics and quests, and
// marks the boat as gone. It is reached from the direct reply and from SettleAwaited, so the test
// for a boat already away is what keeps one trip from being paid twice.
void TradeshopWindow::ApplyDeparture(TradeShop* m, const std::string& shipId, int cost) {
  const std::optional<std::int64_t> ship = eng::json::parseInt64(shipId);
  // A boat already away left with an answer heard before: its list is not paid twice.
  if (m && ship && !m->BoatHome(static_cast<int>(*ship) - 1)) {
    eng::log::warning("tradeshop start: boat " + shipId + " is away already; nothing is paid again");
    return;
  }
  if (Stock* stock = Stock::instance()) stock->Take(Stock::COINS, cost);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, cost, {"tradeshop", "start", "3"}, 1, true);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("tradeshop", "start", "null", 0.5);
  if (m && ship) {
    // From the id's count to the market's: boat "2" is index 1.
    const int b = static_cast<int>(*ship) - 1;
    m->BoatLeaves(b);
    m->RemoveActiveBoat(b);
    m->SaveUnit();
  }
}

// Brings the journal and the market into line with the trips the server lists, in three passes
// whose order matters. Unanswered departures come first, so boats that did leave are marked away.
// Unanswered take-homes follow, and those still open keep their entry. The last pass relies on
// both when it looks for owned boats that the market wrongly has away.
void TradeshopWindow::SettleAwaited(TradeShop* m, const json::value& trips) {
  for (const ExchangeJournal::Entry& e : ExchangeJournal::Awaiting(kStartKind)) {
    // Closed whichever way it turns out, since the server's list decides the matter now. The entry
    // is still read afterwards, so the loop depends on Awaiting giving a copy and not the live
    // list.
    ExchangeJournal::Close(e.kind, e.key);
    if (trips.is_object() && trips.as_object().contains(e.key)) {
      eng::log::info("tradeshop check: boat " + e.key + " left, though its answer never came; its list is paid now");
      ApplyDeparture(m, e.key, eng::json::getInt(e.data, "cost"));
      ExchangeJournal::KeepApplied();
    } else {
      eng::log::info("tradeshop check: boat " + e.key + " did not leave; its departure is forgotten");
    }
  }
  for (const ExchangeJournal::Entry& e : ExchangeJournal::Awaiting(kTakeKind)) {
    if (trips.is_object() && trips.as_object().contains(e.key)) {
      ExchangeJournal::Close(e.kind, e.key);
      eng::log::info("tradeshop check: boat " + e.key + " is still away; its take-home is forgotten");
      continue;
    }
    // The server ended the trip but its cargo never came: it is asked again, and answered as before.
    eng::log::info("tradeshop check: boat " + e.key + " came home, though its cargo never came; the cargo is asked again");
    // The request opens the entry under the same key again, and the pass below finds it and leaves
    // this boat alone until its cargo arrives.
    TakeWebRequest({{"shipId", e.key}, {"again", 1}});
  }
  // An owned boat the server has at home is at home for the market too, unless its cargo is on
  // its way: a boat sent from there pays its list.
  for (int b = 0; m && b < std::min(m->unitLevel, TradeShop::kBoats); ++b) {
    // With a level of 2 the loop looks at boats "1" and "2"; the third is not owned and is left
    // out.
    const std::string id = std::to_string(b + 1);
    if (m->BoatHome(b) || (trips.is_object() && trips.as_object().contains(id)) || ExchangeJournal::Find(kTakeKind, id))
      continue;
    eng::log::warning("tradeshop check: boat " + id + " is home on the server though the market had it away; it is home");
    m->AddActiveBoat(b);
    m->CheckActiveBoats();
    m->SaveUnit();
  }
}

// The tax is a percentage. When the options or the entry are absent it is 0, and AfterTax then
// takes nothing.
int TradeshopWindow::Tax() {
  const json::value* options = App::GetJsonData("options");
  const json::value* tax = options ? eng::json::find(*options, "tax") : nullptr;
  return tax ? eng::json::asInt(*tax) : 0;
}

// Only coins are taxed, and the tax is rounded up against the player. For 105 coins at 10 percent,
// the product 1050 gives 10.5, rounded up to 11, which leaves 94. A single coin at that rate is
// lost entirely.
int TradeshopWindow::AfterTax(int sid, int count, int tax) {
  if (sid != Stock::COINS) return count;
  // Widened before multiplying, because the count can be as large as an int holds and the product
  // would overflow one.
  const long long product = static_cast<long long>(count) * tax;
  return count - static_cast<int>(std::ceil(static_cast<double>(product) / 100.0));
}

void TradeshopWindow::TakeDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  const std::string shipId = server_messages::HashText(h, "shipId", "WARNING: MISSING HASHTABLE KEY(SHIPID) AFTER COMPLETE REST");
  const bool again = h.contains("again");
  // A take-home whose answer never came waits for the next "check"; the server ended the trip
  // only once it answered.
  const ReplyOutcome outcome = OutcomeOf(reply);
  std::optional<json::value> doc = server_messages::Accepted(reply, "tradeshop storage");
  if (outcome == ReplyOutcome::Refused) ExchangeJournal::Close(kTakeKind, shipId);
  if (!doc) return;
  const json::value* items = eng::json::path(*doc, {"data", "items"});
  if (!items) {
    // The entry stays open on this path, so the next check asks for the cargo again if the trip
    // has ended.
    eng::log::warning("tradeshop storage: the reply lacks the cargo: " + reply);
    return;
  }
  ExchangeJournal::Close(kTakeKind, shipId);
  ApplyCargo(Market(), shipId, *items);
  ExchangeJournal::KeepApplied();
  CloseWait();
  // The cargo asked again at a "check" comes into the window the player opened.
  if (!again && isShown()) CloseWindow();
}

// Brings a trip's cargo into the stock. The goods are worked out first, then the boat is marked
// home and saved, and then everything is added at once and shown as reward icons. A reply to a
// repeated request ends at the test for a boat already home.
void TradeshopWindow::ApplyCargo(TradeShop* m, const std::string& shipId, const json::value& items) {
  const std::optional<std::int64_t> ship = eng::json::parseInt64(shipId);
  // A boat at home brought its cargo with an answer heard before: it is not paid twice.
  if (m && ship && m->BoatHome(static_cast<int>(*ship) - 1)) {
    eng::log::warning("tradeshop storage: boat " + shipId + " is home already; its cargo is not taken again");
    return;
  }
  const int tax = Tax();
  std::map<int, int> goods;
  const json::value* storage = App::GetJsonData("storage");
  if (items.is_object()) {
    for (const auto& [key, value] : items.as_object()) {
      std::optional<std::int64_t> sid = eng::json::parseInt64(std::string(key));
      std::optional<std::int64_t> count = server_messages::Amount(&value);
      // The upper bound protects the cast to int below. Without storage data no item can be
      // recognised, so all of them are left out.
      if (!sid || !count || *count > INT32_MAX || !storage || !eng::json::find(*storage, std::string(key))) {
        // The server has ended the trip: what the game can hold comes home, the rest is named.
        eng::log::warning("tradeshop storage: cargo item " + std::string(key) + " is unknown or its count is no count; it is left out");
        continue;
      }
      goods[static_cast<int>(*sid)] += AfterTax(static_cast<int>(*sid), static_cast<int>(*count), tax);
    }
  }
  // Marking the boat home is what makes the test at the top turn down a second answer for the same
  // trip.
  if (m && ship) {
    const int b = static_cast<int>(*ship) - 1;
    m->BoatArrives(b);
    m->AddActiveBoat(b);
    m->SaveUnit();
  }
  if (Stock* stock = Stock::instance()) stock->AddAll(goods);
  // The reward icons only show what was added.
  if (Treasures* treasures = Treasures::instance(); treasures && m)
    treasures->InstantiateBonus(goods, m->gameObject()->position() + eng::Vec3{0, 4, 0}, true);
}

void TradeshopWindow::BuyShipDataPost_RequestComplete(const std::string& reply, const NamedArgs& h) {
  // Cleared before anything else, so that each way out of this method leaves the player able to
  // buy again.
  buying_ = false;
  const int openCost = server_messages::HashInt(h, "openCost", "WARNING: MISSING HASHTABLE KEY(OPENCOST) AFTER COMPLETE REST");
  // No gems are taken and no boat comes unless the server sold it.
  if (!server_messages::Accepted(reply, "tradeshop up")) {
    CloseWait();
    return;
  }
  TradeShop* m = Market();
  // Tested again although BuyShip did so, because the market may have changed while the answer was
  // on its way. Gems are taken only after this test.
  if (!m || m->unitLevel >= TradeShop::kBoats) {
    eng::log::warning("tradeshop up: the market owns every boat already; nothing bought");
    CloseWait();
    return;
  }
  if (isShown()) CloseWindow();
  if (Replace* rep = m->replace()) rep->GenerateConstructParticle();
  // The level before the purchase is also the index of the new boat: a market with one boat has
  // level 1 and gains index 1, the boat with id "2". It is read before unitLevel is raised below.
  const int level = m->unitLevel;
  m->BoatArrives(level);
  m->AddActiveBoat(level);
  if (Stock* stock = Stock::instance()) stock->Take(Stock::FANT, openCost);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, openCost, {m->type, "buyship", "5"}, 1, true);
  m->unitLevel = level + 1;
  m->SaveUnit();
  // Starts at the new boat, which is now at home, and goes on to those after it, whose offer
  // depends on the new level. From level 2 these are indices 1 and 2. None of them can be on a
  // trip, so time 0 and no trip are enough, and earlier boats keep their countdowns.
  for (int i = m->unitLevel - 1; i < 3; ++i)
    if (TradeshopShipItem* item = ships[i].get()) item->Initialization(0, nullptr, this, m);
  CloseWait();
}

void TradeshopWindow::UpdateUsersDataPost_RequestComplete(const std::string& reply, const NamedArgs&) {
  eng::log::warning("result:" + reply);
}

// ---- Showing and hiding ----

void TradeshopWindow::OnShown() {
  buying_ = false;
  window_services::PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void TradeshopWindow::OnHidden() {
  // The window's routines stop with it: a purchase under way is over for the window.
  buying_ = false;
  Window::OnHidden();
  window_services::SwitchCamera(false);
  RemoveFromOpenWindows();
  // The cloned pages are dropped with the window; the next reply to the order request builds them
  // anew.
  ClearPages();
}

// Switches off the buy and order panels before the base closes the window, so neither is left
// showing at the next opening. The main panel is not touched, and MainWindowInit shows it again
// through OpenWindow.
void TradeshopWindow::CloseWindow() {
  if (eng::GameObject* b = buyWindow.get()) b->SetActive(false);
  if (eng::GameObject* o = ordersWindow.get()) o->SetActive(false);
  Window::CloseWindow();
}

}  // namespace sky
