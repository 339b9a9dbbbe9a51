#pragma once
// The road of a real-money pack, from the buy button to the goods: the order made from the offer
// item, the windows closed, the store asked to buy. Only a purchase the store reports as purchased
// is granted (RewardController), once per transaction, and the player's state is saved right after,
// so a kill cannot lose a paid pack; a cancelled or failed one grants nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "offers/iap_packs.h"

namespace eng::platform {
struct PurchaseResult;
}

namespace boost::json {
class value;
}

namespace sky {

// Goods as the configuration lists them: item id and count, in the node's order ("extra" goods of a
// new item appended after them).
using RewardGoods = std::vector<std::pair<int, int>>;

namespace IAPSystem::UnitTest {
// The configuration node at a "/"-separated path.
struct App {
  // The node at PATH below PARENT: a key on an object, a whole-number index inside an array; null as
  // soon as a step is missing (or PARENT is null).
  static const boost::json::value* GetTokenData(const boost::json::value* parent, const std::string& path);
  // PATH split at every "/", empty pieces kept ("a//b" gives "a", "", "b").
  static std::vector<std::string> GetSeparatedString(const std::string& text);
};
}  // namespace IAPSystem::UnitTest

class IRewardModel {
 public:
  virtual ~IRewardModel() = default;
  virtual RewardGoods GetRewardDic(const std::string& path, const BonusLvlData* bonusData) = 0;
  virtual RewardGoods GetAdditionalRewardDic(const std::string& path, RewardGoods curReward) = 0;
};

// Reads a pack's goods from the configuration.
class RewardModel : public IRewardModel {
 public:
  static constexpr const char* AdditionalReward = "extra";
  // The game configuration of the moment (a change of language or of the test's configuration
  // parses it anew, and a grant must not read an outdated copy).
  static const boost::json::value& Data();

  // The whole-number pairs under PATH (nothing for an array node); with BONUSDATA, its "extra" goods
  // added.
  RewardGoods GetRewardDic(const std::string& path, const BonusLvlData* bonusData) override;
  // CURREWARD with the "extra" goods of the node at PATH: added to an item already there, else
  // appended.
  RewardGoods GetAdditionalRewardDic(const std::string& path, RewardGoods curReward) override;
};

class IRewardController {
 public:
  virtual ~IRewardController() = default;
  virtual void GetReward(const std::string& path, const BonusLvlData* bonusData) = 0;
  virtual void GetRewardFromEditor(const IapItem& item) = 0;
};

// Grants bought packs: the goods into the stock (into the global stock on a treasure island, with
// its notice), "vip" and the icons, the bought offer marked. One serves the whole run.
class RewardController : public IRewardController {
 public:
  static RewardController& Instance();
  // Raised after a bought pack is granted, with its order (an empty one for a pack item granted
  // without an order).
  static eng::Event<const OrderData&>& BuyComplete();
  // Grants ORDER's goods (and its "extra" goods with a bonus level); the goods granted, by item.
  static std::map<int, int> GetRewardFromOrderData(const OrderData& order);

  void GetReward(const std::string& path, const BonusLvlData* bonusData) override;
  // Grants a pack item without an order (a tool's road; nothing in the game calls it).
  void GetRewardFromEditor(const IapItem& item) override;
  void OnBuyComplete(const OrderData& order);
  void InitRewardModel();
  // The goods of the last grant, in the order they were added.
  const RewardGoods& lastReward() const { return lastReward_; }

 private:
  std::unique_ptr<IRewardModel> _rewardModel;
  RewardGoods lastReward_;
};

class SalesManagerBridge {
 public:
  // Marks the offer SALEID bought when PRODUCTID names an offer pack ("5_actions", "35_bigsale").
  static void IapBuyComplete(const std::string& saleId, const std::string& productId);
  // The same for a pack item, by its kind ("Actions", "BigSale"); nothing calls it.
  static void IapBuyComplete(const IapItem& item);
};

// Walks PATH ("actions/7/items") below TREE (IAPSystem::UnitTest::App::GetTokenData).
const boost::json::value* GetTokenData(const boost::json::value& tree, const std::string& path);

class IapPurchase {
 public:
  // The stored list of granted transaction ids.
  static constexpr const char* kGrantedKey = "iapTransactions";
  // The stored orders of the purchases under way, by product id.
  static constexpr const char* kWaitingOrdersKey = "iapWaitingOrders";

  // Hands the store the catalogue (once per run); the local stand-in gets its products here.
  static void StartStore();
  // The buy of PRODUCTID for ITEM: false (logged) when the store does not sell it or a buy runs.
  static bool Buy(const std::string& productId, const IIapItem& item);
  static bool Busy() { return pending_.has_value(); }
  // The local store's catalogue: every pack with a price text, the bigger promo packs in roubles.
  static void FillLocalCatalogue();

 private:
  static void Finish(const std::string& transactionId, const OrderData& order);
  // A purchase the store hands over by itself (its answer was not heard before a restart).
  static void Redelivered(const eng::platform::PurchaseResult& r);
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
