/*
 * Sells packs through the platform's store and turns each paid order into goods in the player's
 * stock. Buy keeps the order in pending_ and in the saved preferences, and the store's answer
 * leads to Finish, which grants the goods through RewardController, saves, and then closes the
 * transaction with the store. A purchase handed over again after a restart reaches the same Finish
 * through Redelivered, with the order read back from the preferences. The goods themselves come
 * from paths into the JSON configuration, walked by GetTokenData and read by RewardModel.
 * StartStore has to run before Buy, since it hands the store its products and the handler for
 * unfinished purchases.
 */
#include "offers/reward_controller.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/store.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"

namespace sky {

namespace json = boost::json;

namespace {

// Takes integers and texts that are wholly a number; a fraction, even 5.0, gives none.
std::optional<int> wholeNumber(const json::value& v) {
  if (v.is_int64()) return static_cast<int>(v.as_int64());
  if (v.is_uint64()) return static_cast<int>(v.as_uint64());
  if (v.is_string()) {
    const json::string& s = v.as_string();
    int n = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the end, while a
    // number too large for int reaches the end with an error.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return n;
  }
  return std::nullopt;
}

// The same strict reading for object keys; an empty key gives none. Leading zeros are accepted, so
// "07" and "7" are one item and addOrAppend joins their counts.
std::optional<int> wholeKey(std::string_view key) {
  int n = 0;
  auto r = std::from_chars(key.data(), key.data() + key.size(), n);
  if (r.ec != std::errc() || r.ptr != key.data() + key.size()) return std::nullopt;
  return n;
}

// Adds COUNT of SID to GOODS: to the item's entry when there is one, else as a new last entry.
void addOrAppend(RewardGoods& goods, int sid, int count) {
  // A plain search keeps the goods in the order they were first seen: adding 3 of item 5 to a list
  // holding (5, 10) changes that entry to (5, 13).
  for (auto& [have, n] : goods)
    if (have == sid) {
      n += count;
      return;
    }
  goods.emplace_back(sid, count);
}

// The whole-number pairs of an object NODE, in its order; WHAT names the node in the log.
void addGoods(const json::object& node, RewardGoods& goods, const std::string& what) {
  // A bad entry is logged and left out; the rest of the node still counts.
  for (const auto& [key, value] : node) {
    const auto sid = wholeKey(key);
    const auto count = wholeNumber(value);
    if (!sid || !count) {
      eng::log::warning("RewardModel: " + what + " has the entry '" + eng::log::cut(std::string(key)) +
                        "' that is no item id and count; skipped");
      continue;
    }
    addOrAppend(goods, *sid, *count);
  }
}

// The transaction ids already granted, kept as a JSON array of texts. A missing or unreadable
// value gives an empty list, and entries that are no text are dropped.
std::vector<std::string> grantedTransactions() {
  std::vector<std::string> out;
  auto doc = eng::json::parse(eng::Prefs::GetString(IapPurchase::kGrantedKey, "[]"));
  if (doc && doc->is_array())
    for (const auto& v : doc->as_array())
      if (v.is_string()) out.emplace_back(v.as_string());
  return out;
}

}  // namespace

// ---- configuration paths ----

std::vector<std::string> IAPSystem::UnitTest::App::GetSeparatedString(const std::string& text) {
  // Empty pieces are kept: "a/b//c" gives "a", "b", "" and "c", and an empty text gives one empty
  // piece, so the result is never empty.
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', start)) {
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

// Walks down one piece at a time: "packs/2/out" takes the key "packs", then element 2 if that is
// an array or the key "2" if it is an object, then "out". The result points into the given tree,
// so it is valid just as long as the tree is; a step that leads nowhere gives null.
const json::value* IAPSystem::UnitTest::App::GetTokenData(const json::value* parent, const std::string& path) {
  const json::value* at = parent;
  for (const std::string& piece : GetSeparatedString(path)) {
    if (!at) break;
    if (at->is_array()) {
      // Only a whole number inside the array indexes it; "-1", "x" or "1x" end the walk.
      const json::array& list = at->as_array();
      std::size_t i = 0;
      auto r = std::from_chars(piece.data(), piece.data() + piece.size(), i);
      const bool index = !piece.empty() && r.ec == std::errc() && r.ptr == piece.data() + piece.size() && i < list.size();
      at = index ? &list[i] : nullptr;
    } else if (at->is_object()) {
      at = at->as_object().if_contains(piece);
    } else {
      // A number, text or null has nothing below it, so a path with pieces left ends here.
      at = nullptr;
    }
  }
  return at;
}

const json::value* GetTokenData(const json::value& tree, const std::string& path) {
  return IAPSystem::UnitTest::App::GetTokenData(&tree, path);
}

// ---- reading the goods ----

const json::value& RewardModel::Data() { return App::jsonData(); }

// A missing node, or one that is neither array nor object, is logged as an error but still lets
// the bonus goods through; an array ends the method with nothing at all.
RewardGoods RewardModel::GetRewardDic(const std::string& path, const BonusLvlData* bonusData) {
  RewardGoods goods;
  const json::value* node = IAPSystem::UnitTest::App::GetTokenData(&Data(), path);
  if (!node) {
    eng::log::error("RewardModel: the configuration has no goods at '" + eng::log::cut(path) + "'");
  } else if (node->is_array()) {
    // An array lists no goods, and then no bonus goods either.
    eng::log::warning("RewardModel: the goods at '" + eng::log::cut(path) + "' are a list; nothing granted");
    return goods;
  } else if (node->is_object()) {
    addGoods(node->as_object(), goods, "the goods at '" + eng::log::cut(path) + "'");
  } else {
    eng::log::error("RewardModel: the goods at '" + eng::log::cut(path) + "' are no list of items");
  }
  // The bonus goods are merged into the same list: a pack of (5, 100) with a bonus of 20 of item 5
  // and 1 of item 7 gives (5, 120), (7, 1).
  return bonusData ? GetAdditionalRewardDic(bonusData->SidPath, std::move(goods)) : goods;
}

// Takes the goods by value and hands them back unchanged when there is nothing to add, so a
// missing bonus never costs the player the pack itself.
RewardGoods RewardModel::GetAdditionalRewardDic(const std::string& path, RewardGoods curReward) {
  const json::value* node = IAPSystem::UnitTest::App::GetTokenData(&Data(), path);
  if (!node) {
    eng::log::error("RewardModel: the configuration has no pack at '" + eng::log::cut(path) + "'; no bonus goods");
    return curReward;
  }
  const json::value* extra = node->is_object() ? node->as_object().if_contains(AdditionalReward) : nullptr;
  // A pack without bonus goods is an ordinary case and passes without a log line, unlike a missing
  // pack above.
  if (!extra || !extra->is_object() || extra->as_object().empty()) return curReward;
  addGoods(extra->as_object(), curReward, "the bonus goods at '" + eng::log::cut(path) + "'");
  return curReward;
}

// ---- granting ----

RewardController& RewardController::Instance() {
  // One controller for the whole run, so lastReward_ holds the goods of the latest grant, whoever
  // asked for it.
  static RewardController controller;
  return controller;
}

eng::Event<const OrderData&>& RewardController::BuyComplete() {
  static eng::Event<const OrderData&> event;
  return event;
}

void RewardController::InitRewardModel() {
  // Made at first need; GetReward calls this itself, so no earlier call is required.
  if (!_rewardModel) _rewardModel = std::make_unique<RewardModel>();
}

// Reads the goods, puts them into the stock and then tells the view. The list stays in
// lastReward_, from which GetRewardFromOrderData builds its answer.
void RewardController::GetReward(const std::string& path, const BonusLvlData* bonusData) {
  InitRewardModel();
  lastReward_ = _rewardModel->GetRewardDic(path, bonusData);
  const UserController* uc = UserController::instance();
  const bool treasure = uc && uc->isTreasureIsland == 1;
  bool toGlobalStock = false;
  if (Stock* stock = Stock::instance())
    for (const auto& [sid, count] : lastReward_) {
      // On a treasure island goods go to the global stock while currencies go to the ordinary one;
      // elsewhere everything goes to the ordinary one.
      const bool global = treasure && !Stock::IsCurrency(sid);
      stock->Add(sid, count, global);
      // One item sent to the global stock is enough for the notice, which then appears once for
      // the whole pack.
      toGlobalStock = toGlobalStock || global;
    }
  // The goods of a treasure island's purchase wait at home: the player is told so.
  if (toGlobalStock)
    if (SalesManager* sales = SalesManager::instance()) sales->actionStock.CreateHoldWindow(nullptr);
  // The view takes a map, so the counts are summed by item id. It is told even when the pack
  // turned out empty.
  std::map<int, int> drop;
  for (const auto& [sid, count] : lastReward_) drop[sid] += count;
  IapRewardViewBridge::AfterRewardComplete(drop);
}

// Grants first, then tells the sales manager, then raises BuyComplete, so a listener finds the
// goods already in the stock. The bonus pack is looked up just for orders whose bonus is 1.
std::map<int, int> RewardController::GetRewardFromOrderData(const OrderData& order) {
  RewardController& self = Instance();
  const std::string path = IapFactory::GetPath(order.type, order.pos, order.subpos);
  const std::string sidPath = order.bonus == 1 ? IapFactory::GetSidPath(order.type, order.pos) : std::string();
  // Held in a local because GetReward takes a bare pointer to it; it has to live until that call
  // returns.
  const std::optional<BonusLvlData> bonus = sidPath.empty() ? std::nullopt : std::optional(BonusLvlData(sidPath));
  self.GetReward(path, bonus ? &*bonus : nullptr);
  SalesManagerBridge::IapBuyComplete(order.pos, order.marketId);
  self.OnBuyComplete(order);
  std::map<int, int> goods;
  for (const auto& [sid, count] : self.lastReward_) goods[sid] += count;
  return goods;
}

// Grants an item without the store: no transaction, no saved order and no replay check.
// BuyComplete is raised with an empty order, so listeners cannot tell from it what was bought.
void RewardController::GetRewardFromEditor(const IapItem& item) {
  const std::string type = OrderData::GetTypeOfIap(item);
  GetReward(IapFactory::GetPath(type, item._actionId, item._actionSubId), item._bonus ? &*item._bonus : nullptr);
  SalesManagerBridge::IapBuyComplete(item._actionId, item._curType.IapName());
  OnBuyComplete(OrderData());
}

void RewardController::OnBuyComplete(const OrderData& order) { BuyComplete()(order); }

void SalesManagerBridge::IapBuyComplete(const std::string& saleId, const std::string& productId) {
  SalesManager* sales = SalesManager::instance();
  if (!sales) return;
  // The kind is worked out from the product id. Just "actions" and "bigsale" have something to
  // close with the sales manager; other kinds pass without effect.
  const std::string kind = IapExtensions::GetTypeForStatistics(productId);
  if (kind == "actions")
    sales->BuyAction(saleId);
  else if (kind == "bigsale")
    sales->BuyBigsale(saleId);
}

// Takes the kind from the item's own type, whose names are capitalised here, and lowers the sale
// id first; the overload above passes its id on as it is.
void SalesManagerBridge::IapBuyComplete(const IapItem& item) {
  SalesManager* sales = SalesManager::instance();
  if (!sales) return;
  std::string saleId = item._actionId;
  // The cast to unsigned char matters: std::tolower has no defined result for a negative char.
  for (char& c : saleId) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string kind = item._curType.GetIapTypeName();
  if (kind == "Actions")
    sales->BuyAction(saleId);
  else if (kind == "BigSale")
    sales->BuyBigsale(saleId);
}

// ---- the store ----

void IapPurchase::FillLocalCatalogue() {
  // Without a local store there is no catalogue to fill, and the products are left to the
  // platform.
  eng::platform::LocalPurchases* local = eng::Platform::LocalStore();
  if (!local) return;
  for (const std::string& id : IapExtensions::GetStaticTypes()) {
    int tier = 0;
    // The tier is the number before the first underscore of the product id; with no digits there
    // it stays 0.
    std::from_chars(id.data(), id.data() + id.find('_'), tier);
    eng::platform::Product p;
    p.id = id;
    p.title = id;
    // One currency for the whole store, as the bank and the offers stand side by side: dollars at a
    // cent below the tier.
    p.currencyCode = "USD";
    // Prices are counted in millionths: tier 5 gives 5,000,000 - 10,000 = 4,990,000, shown as
    // $4.99.
    p.priceMicros = static_cast<std::int64_t>(tier) * 1'000'000 - 10'000;
    p.price = "$" + ShortestFloatText(static_cast<float>(p.priceMicros) / 1e6f);
    local->AddProduct(std::move(p));
  }
}

void IapPurchase::StartStore() {
  eng::platform::Purchases& store = eng::Platform::Store();
  // A store that is ready keeps its running purchase; going on would drop pending_ and its answer
  // would be ignored.
  if (store.IsReady()) return;
  // A store that starts has no purchase of this run on its way.
  pending_.reset();
  FillLocalCatalogue();
  // Set before Init, so that purchases the store hands over while starting already find their
  // handler.
  store.SetUnfinishedHandler([](const eng::platform::PurchaseResult& r) { Redelivered(r); });
  store.Init(IapExtensions::GetStaticTypes(), [](bool ok) {
    if (!ok) eng::log::warning("IapPurchase: the store cannot be reached; no pack can be bought");
  });
}

namespace {

// The order of each purchase under way, by product id: what a purchase the store hands over again
// after a restart grants.
json::object waitingOrders() {
  // Missing or unreadable text counts as no waiting orders.
  auto doc = eng::json::parse(eng::Prefs::GetString(IapPurchase::kWaitingOrdersKey, "{}"));
  return doc && doc->is_object() ? doc->as_object() : json::object();
}

void storeWaitingOrders(const json::object& orders) {
  eng::Prefs::SetString(IapPurchase::kWaitingOrdersKey, json::serialize(orders));
}

// The keys must match those orderOf reads. The transaction id is not among them, as the store
// supplies it with its answer.
json::object orderRecord(const OrderData& o) {
  return {{"type", o.type}, {"pos", o.pos}, {"subpos", o.subpos}, {"bonus", o.bonus},
          {"marketId", o.marketId}, {"cost", o.cost}, {"currency", o.currency}};
}

std::optional<OrderData> orderOf(const json::value& v) {
  if (!v.is_object()) return std::nullopt;
  OrderData o;
  o.type = eng::json::getString(v, "type");
  o.pos = eng::json::getString(v, "pos");
  o.subpos = eng::json::getString(v, "subpos");
  o.bonus = eng::json::getInt(v, "bonus");
  o.marketId = eng::json::getString(v, "marketId");
  if (const json::value* c = eng::json::find(v, "cost"); c && c->is_number()) o.cost = c->to_number<double>();
  o.currency = eng::json::getString(v, "currency");
  // Without a type Finish takes the order for unknown, and without a marketId it could not erase
  // the record, so neither kind is accepted.
  if (o.type.empty() || o.marketId.empty()) return std::nullopt;
  return o;
}

}  // namespace

// True means that the store was asked, not that anything was bought; the outcome arrives in the
// callback. One purchase runs at a time.
bool IapPurchase::Buy(const std::string& productId, const IIapItem& item) {
  eng::platform::Purchases& store = eng::Platform::Store();
  if (pending_) {
    eng::log::warning("IapPurchase: a purchase runs already; " + eng::log::cut(productId) + " waits for it");
    return false;
  }
  if (!store.FindProduct(productId)) {
    eng::log::error("IapPurchase: the store does not sell " + eng::log::cut(productId) + "; nothing bought");
    return false;
  }
  IapItem iap = IapExtensions::CreateIapItem(item);
  // The bonus is settled at the click and goes into the order, so a later answer or redelivery
  // grants what was on offer then.
  if (const IIapBonus* bonus = IapExtensions::GetBonusItem(item); bonus && bonus->IsBonusLvlNow())
    iap._bonus = BonusLvlData(bonus->GetSidPath());
  // Set before store.Buy, because the callback ignores an answer that finds nothing pending.
  pending_ = OrderData(iap);
  // Kept before the store is asked: a purchase whose answer the game does not live to hear is
  // handed over again at the next start and granted from this.
  json::object orders = waitingOrders();
  // Filed under the product id, so a new order for the same product replaces the old record.
  // Redelivered looks it up by that id, while Finish erases by marketId, so the two have to be the
  // same text.
  orders[productId] = orderRecord(*pending_);
  storeWaitingOrders(orders);
  eng::Prefs::Save();
  IapRewardViewBridge::OnAfterClickBuyBtn();
  store.Buy(productId, [](const eng::platform::PurchaseResult& r) {
    if (!pending_) return;
    // Copied and cleared before the outcome is handled: the order stays usable below, and a
    // listener of the grant may start the next purchase.
    const OrderData order = *pending_;
    pending_.reset();
    switch (r.outcome) {
      case eng::platform::PurchaseOutcome::Purchased:
        Finish(r.transactionId, order);
        break;
      case eng::platform::PurchaseOutcome::Cancelled:
        eng::log::info("IapPurchase: the purchase of " + order.marketId + " was cancelled; nothing granted");
        break;
      case eng::platform::PurchaseOutcome::Failed:
        eng::log::warning("IapPurchase: the purchase of " + order.marketId + " failed (" + eng::log::cut(r.error) +
                          "); nothing granted");
        break;
    }
  });
  return true;
}

// Outcomes other than a completed purchase carry nothing to grant. The order is found by product
// id, since the transaction id was not known when it was saved.
void IapPurchase::Redelivered(const eng::platform::PurchaseResult& r) {
  if (r.outcome != eng::platform::PurchaseOutcome::Purchased) return;
  const json::object orders = waitingOrders();
  const json::value* kept = orders.if_contains(r.productId);
  std::optional<OrderData> order = kept ? orderOf(*kept) : std::nullopt;
  if (!order) {
    // Granted before (its order is gone with its grant) or never known here: the replay guard
    // decides, and the store stops handing it over once it is known as granted.
    Finish(r.transactionId, OrderData());
    return;
  }
  Finish(r.transactionId, *order);
}

// The order of steps is the guarantee: refuse repeats, grant, note the transaction, drop the
// waiting order, save, and then tell the store. An early return leaves the stock untouched.
void IapPurchase::Finish(const std::string& transactionId, const OrderData& order) {
  eng::platform::Purchases& store = eng::Platform::Store();
  std::vector<std::string> granted = grantedTransactions();
  const bool before = std::find(granted.begin(), granted.end(), transactionId) != granted.end();
  if (transactionId.empty() || before) {
    eng::log::warning("IapPurchase: the transaction '" + eng::log::cut(transactionId) + "' was granted before or has no id");
    // A transaction granted before is closed again, so the store stops handing it over; one with
    // an empty id has nothing to close it by.
    if (before) store.Finish(transactionId);
    return;
  }
  // Tested after the repeat check, so a transaction already granted is closed even though its
  // order has been erased.
  if (order.type.empty()) {
    eng::log::error("IapPurchase: the store hands over '" + eng::log::cut(transactionId) +
                    "', whose order is not known here; it stays with the store");
    return;
  }
  OrderData done = order;
  done.id = transactionId;
  RewardController::GetRewardFromOrderData(done);
  // Added to the list read at the start, so the earlier ids are written back along with the new
  // one.
  granted.push_back(transactionId);
  json::array list;
  for (const std::string& id : granted) list.emplace_back(id);
  eng::Prefs::SetString(kGrantedKey, json::serialize(list));
  json::object orders = waitingOrders();
  orders.erase(order.marketId);
  storeWaitingOrders(orders);
  // The paid goods are in the store before anything else can happen.
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
  // Writes the granted id and the erased order together, after the player's goods have been saved.
  eng::Prefs::Save();
  // Only once the grant is kept: a stop before this hands the purchase over again.
  store.Finish(transactionId);
}

// ---- a promo offer's pack ----

IapType PromoIAPItem::GetIapType() const {
  // A price outside the known tiers gives a default IapType; callers recognise it by its empty
  // name and stop.
  if (auto t = IapActionsTypes::OfTier(price)) return *t;
  eng::log::error("PromoIAPItem: the offer " + eng::log::cut(promoId) + " has the price tier '" + eng::log::cut(price) +
                  "', none of the seven; it cannot be bought");
  return IapType();
}

void PromoIAPItem::BuyIapWithReward() {
  const IapType type = GetIapType();
  // The error was logged in GetIapType, so the button does nothing more and the store is not
  // asked.
  if (type.Name().empty()) return;
  IapPurchase::Buy(type.IapName(), *this);
}

// The bonus counts as running while the configuration has a "bonus" node under the pack's path;
// its value is not looked at.
bool PromoIAPItem::IsBonusLvlNow() const { return GetTokenData(App::jsonData(), GetSidPath() + "/bonus") != nullptr; }

// Empty when the tier is unknown or the store lists no such product.
std::string PromoIAPItem::GetPriceText() const {
  const IapType type = GetIapType();
  if (type.Name().empty()) return {};
  auto product = IapProductStoreExtension::Find(type.IapName());
  return product ? product->Price : std::string();
}

std::string PromoIAPItem::ButtonPriceText(std::string text) {
  static constexpr std::string_view kRouble = "₽";
  // Every rouble sign is replaced: "₽99" becomes "RUB 99". The size is counted in bytes, so the
  // whole multi-byte sign goes, and as the new text holds no such sign the loop comes to an end.
  for (std::size_t at = text.find(kRouble); at != std::string::npos; at = text.find(kRouble, at))
    text.replace(at, kRouble.size(), "RUB ");
  return text;
}

}  // namespace sky
