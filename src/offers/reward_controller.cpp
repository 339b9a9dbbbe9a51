#include "offers/reward_controller.h"

#include <boost/json.hpp>

#include <charconv>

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

std::optional<int> wholeNumber(const json::value& v) {
  if (v.is_int64()) return static_cast<int>(v.as_int64());
  if (v.is_uint64()) return static_cast<int>(v.as_uint64());
  if (v.is_string()) {
    const json::string& s = v.as_string();
    int n = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return n;
  }
  return std::nullopt;
}

// Item id -> count of an object node; entries that are not whole numbers are left out.
void addGoods(const json::value* node, std::map<int, int>& out) {
  if (!node || !node->is_object()) return;
  for (const auto& [key, value] : node->as_object()) {
    int sid = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), sid);
    const auto count = wholeNumber(value);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || !count) continue;
    out[sid] += *count;
  }
}

std::vector<std::string> grantedTransactions() {
  std::vector<std::string> out;
  auto doc = eng::json::parse(eng::Prefs::GetString(IapPurchase::kGrantedKey, "[]"));
  if (doc && doc->is_array())
    for (const auto& v : doc->as_array())
      if (v.is_string()) out.emplace_back(v.as_string());
  return out;
}

}  // namespace

const json::value* GetTokenData(const json::value& tree, const std::string& path) {
  const json::value* at = &tree;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string step = path.substr(start, end - start);
    if (at->is_array()) {
      std::size_t i = 0;
      auto r = std::from_chars(step.data(), step.data() + step.size(), i);
      at = r.ec == std::errc() && i < at->as_array().size() ? &at->as_array()[i] : nullptr;
    } else if (at->is_object()) {
      at = at->as_object().if_contains(step);
    } else {
      at = nullptr;
    }
    start = end + 1;
  }
  return at;
}

eng::Event<const OrderData&>& RewardController::BuyComplete() {
  static eng::Event<const OrderData&> event;
  return event;
}

std::map<int, int> RewardController::GetRewardFromOrderData(const OrderData& order) {
  std::map<int, int> goods;
  const json::value& config = App::jsonData();
  const std::string path = IapFactory::GetPath(order.type, order.pos, order.subpos);
  if (!path.empty()) addGoods(GetTokenData(config, path), goods);
  if (order.bonus == 1) {
    const std::string sidPath = IapFactory::GetSidPath(order.type, order.pos);
    if (const json::value* node = sidPath.empty() ? nullptr : GetTokenData(config, sidPath))
      addGoods(node->is_object() ? node->as_object().if_contains("extra") : nullptr, goods);
  }
  if (goods.empty()) eng::log::error("RewardController: the order " + order.ToString() + " names no goods");
  if (Stock* stock = Stock::instance()) {
    const UserController* uc = UserController::instance();
    const bool treasure = uc && uc->isTreasureIsland == 1;
    for (const auto& [sid, count] : goods) stock->Add(sid, count, treasure && !Stock::IsCurrency(sid));
  }
  IapRewardViewBridge::AfterRewardComplete(goods);
  SalesManagerBridge::IapBuyComplete(order.pos, order.marketId);
  BuyComplete()(order);
  return goods;
}

void SalesManagerBridge::IapBuyComplete(const std::string& pos, const std::string& marketId) {
  SalesManager* sales = SalesManager::instance();
  if (!sales) return;
  const std::string kind = IapExtensions::GetTypeForStatistics(marketId);
  if (kind == "actions")
    sales->BuyAction(pos);
  else if (kind == "bigsale")
    sales->BuyBigsale(pos);
}

// ---- the store ----

void IapPurchase::FillLocalCatalogue() {
  eng::platform::LocalPurchases* local = eng::Platform::LocalStore();
  if (!local) return;
  for (const std::string& id : IapExtensions::GetStaticTypes()) {
    int tier = 0;
    std::from_chars(id.data(), id.data() + id.find('_'), tier);
    eng::platform::Product p;
    p.id = id;
    p.title = id;
    // The bigger promo packs in roubles, the rest in dollars at a cent below the tier.
    if (IapExtensions::GetTypeForStatistics(id) == "actions" && tier >= 5) {
      p.currencyCode = "RUB";
      p.priceMicros = static_cast<std::int64_t>(tier) * 75'000'000;
      p.price = std::to_string(tier * 75) + " ₽";
    } else {
      p.currencyCode = "USD";
      p.priceMicros = static_cast<std::int64_t>(tier) * 1'000'000 - 10'000;
      p.price = "$" + ShortestFloatText(static_cast<float>(p.priceMicros) / 1e6f);
    }
    local->AddProduct(std::move(p));
  }
}

void IapPurchase::StartStore() {
  static bool started = false;
  eng::platform::Purchases& store = eng::Platform::Store();
  if (started && store.IsReady()) return;
  started = true;
  FillLocalCatalogue();
  store.Init(IapExtensions::GetStaticTypes(), [](bool ok) {
    if (!ok) eng::log::warning("IapPurchase: the store cannot be reached; no pack can be bought");
  });
}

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
  if (const IIapBonus* bonus = IapExtensions::GetBonusItem(item); bonus && bonus->IsBonusLvlNow())
    iap._bonus = BonusLvlData(bonus->GetSidPath());
  pending_ = OrderData(iap);
  IapRewardViewBridge::OnAfterClickBuyBtn();
  store.Buy(productId, [](const eng::platform::PurchaseResult& r) {
    if (!pending_) return;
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

void IapPurchase::Finish(const std::string& transactionId, const OrderData& order) {
  std::vector<std::string> granted = grantedTransactions();
  if (transactionId.empty() || std::find(granted.begin(), granted.end(), transactionId) != granted.end()) {
    eng::log::warning("IapPurchase: the transaction '" + eng::log::cut(transactionId) + "' was granted before or has no id");
    return;
  }
  OrderData done = order;
  done.id = transactionId;
  RewardController::GetRewardFromOrderData(done);
  granted.push_back(transactionId);
  json::array list;
  for (const std::string& id : granted) list.emplace_back(id);
  eng::Prefs::SetString(kGrantedKey, json::serialize(list));
  // The paid goods are in the store before anything else can happen.
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
  eng::Prefs::Save();
}

// ---- a promo offer's pack ----

IapType PromoIAPItem::GetIapType() const {
  if (auto t = IapActionsTypes::OfTier(price)) return *t;
  eng::log::error("PromoIAPItem: the offer " + eng::log::cut(promoId) + " has the price tier '" + eng::log::cut(price) +
                  "', none of the seven; it cannot be bought");
  return IapType();
}

void PromoIAPItem::BuyIapWithReward() {
  const IapType type = GetIapType();
  if (type.Name().empty()) return;
  IapPurchase::Buy(type.IapName(), *this);
}

bool PromoIAPItem::IsBonusLvlNow() const { return GetTokenData(App::jsonData(), GetSidPath() + "/bonus") != nullptr; }

std::string PromoIAPItem::GetPriceText() const {
  const IapType type = GetIapType();
  if (type.Name().empty()) return {};
  auto product = IapProductStoreExtension::Find(type.IapName());
  return product ? product->Price : std::string();
}

std::string PromoIAPItem::ButtonPriceText(std::string text) {
  static constexpr std::string_view kRouble = "₽";
  for (std::size_t at = text.find(kRouble); at != std::string::npos; at = text.find(kRouble, at))
    text.replace(at, kRouble.size(), "RUB ");
  return text;
}

}  // namespace sky
