#pragma once
// The road of a real-money pack, from the buy button to the goods: the order made from the offer
// item, the windows closed, the store asked to buy. Only a purchase the store reports as purchased
// is granted (RewardController), once per transaction, and the player's state is saved right after,
// so a kill cannot lose a paid pack; a cancelled or failed one grants nothing.
#include <map>
#include <optional>
#include <string>

#include "engine/event.h"
#include "offers/iap_packs.h"

namespace boost::json {
class value;
}

namespace sky {

class RewardController {
 public:
  // Raised after a bought pack is granted, with its order.
  static eng::Event<const OrderData&>& BuyComplete();
  // Grants ORDER's goods (and its "extra" goods with a bonus level); the goods granted.
  static std::map<int, int> GetRewardFromOrderData(const OrderData& order);
};

class SalesManagerBridge {
 public:
  static void IapBuyComplete(const std::string& pos, const std::string& marketId);
};

// Walks PATH ("actions/7/items") split at "/": a key on an object, an index on an array; null as soon
// as a step is missing.
const boost::json::value* GetTokenData(const boost::json::value& tree, const std::string& path);

class IapPurchase {
 public:
  // The stored list of granted transaction ids.
  static constexpr const char* kGrantedKey = "iapTransactions";

  // Hands the store the catalogue (once per run); the local stand-in gets its products here.
  static void StartStore();
  // The buy of PRODUCTID for ITEM: false (logged) when the store does not sell it or a buy runs.
  static bool Buy(const std::string& productId, const IIapItem& item);
  static bool Busy() { return pending_.has_value(); }
  // The local store's catalogue: every pack with a price text, the bigger promo packs in roubles.
  static void FillLocalCatalogue();

 private:
  static void Finish(const std::string& transactionId, const OrderData& order);
  static inline std::optional<OrderData> pending_;
};

// The pack of one "actions" offer: its price tier ("price"."Android") names the pack, its goods are
// under "actions/<id>/items", and a "bonus" node marks a bonus level.
class PromoIAPItem : public IIapItem, public IIapBonus {
 public:
  PromoIAPItem(std::string promoId_, std::string price_) : promoId(std::move(promoId_)), price(std::move(price_)) {}
  std::string promoId, price;

  // The tier's pack; an empty type (logged) for a tier outside the seven.
  IapType GetIapType() const override;
  std::string GetPath() const override { return "actions/" + promoId + "/items"; }
  // Buys the tier's pack; nothing for a tier outside the seven.
  void BuyIapWithReward() override;
  std::string GetSid() const override { return promoId; }
  std::string GetSidPath() const override { return "actions/" + promoId; }
  bool IsBonusLvlNow() const override;
  // The store's localised price of the tier's product; "" when the store does not sell it.
  std::string GetPriceText() const;
  // The price as a buy button shows it: each "₽" written "RUB ".
  static std::string ButtonPriceText(std::string price);
};

}  // namespace sky
