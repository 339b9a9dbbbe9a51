#pragma once
// Real-money packs: their store product ids, how an offer item names its pack, the records that
// travel from the buy button to the granting (IapItem, OrderData), where a bought pack's goods are
// in the configuration (IapFactory), the store's price texts and what the player sees once a pack
// is granted (IapRewardViewBridge).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::platform {
struct Product;
}

namespace sky {

// A pack name ("Actions1"); its product id is the digits, "_", the letters in lower case (1_actions).
class IapType {
 public:
  IapType() = default;
  explicit IapType(std::string name) : _iapName(std::move(name)) {}
  const std::string& Name() const { return _iapName; }
  // The product name: "10_coins" of Coins10; a name with "_" unchanged.
  std::string IapName() const { return GetIapName(_iapName); }
  // The kind: "Coins" of Coins10, "BigSale" of BigSale35; a name with "_" unchanged.
  std::string GetIapTypeName() const;
  static std::string GetIapName(std::string_view name);
  bool operator==(const IapType&) const = default;

 private:
  std::string _iapName;
};

// The bank's packs, each named by its price tier.
struct IapCoinsTypes {
  static inline const IapType Coins2{"Coins2"}, Coins3{"Coins3"}, Coins5{"Coins5"}, Coins10{"Coins10"},
      Coins20{"Coins20"}, Coins50{"Coins50"}, Coins100{"Coins100"};
  static const std::vector<IapType>& All();
};
struct IapGemsTypes {
  static inline const IapType Gems3{"Gems3"}, Gems5{"Gems5"}, Gems10{"Gems10"}, Gems20{"Gems20"}, Gems50{"Gems50"},
      Gems100{"Gems100"};
  static const std::vector<IapType>& All();
};
struct IapActionsTypes {
  static const std::vector<IapType>& All();
  // The pack of an offer's price tier ("1", "2", "3", "5", "10", "15", "20"); none for any other.
  static std::optional<IapType> OfTier(std::string_view tier);
};
struct IapBigSalesTypes {
  static const std::vector<IapType>& All();
};

// How an offer item names its pack.
class IIapItem {
 public:
  virtual ~IIapItem() = default;
  virtual IapType GetIapType() const = 0;
  virtual std::string GetPath() const = 0;
  virtual void BuyIapWithReward() = 0;
  virtual std::string GetSid() const = 0;
};
class IIapSubItem {
 public:
  virtual ~IIapSubItem() = default;
  virtual std::string GetSubSid() const = 0;
};
class IIapBonus {
 public:
  virtual ~IIapBonus() = default;
  virtual std::string GetSidPath() const = 0;
  virtual bool IsBonusLvlNow() const = 0;
};
class IIapOldPrice {
 public:
  virtual ~IIapOldPrice() = default;
  virtual IapType GetOldPriceType() const = 0;
};

class BonusLvlData {
 public:
  BonusLvlData() = default;
  explicit BonusLvlData(std::string sidPath) : SidPath(std::move(sidPath)) {}
  std::string SidPath;
};

// The purchase's view of an offer item.
class IapItem {
 public:
  static constexpr const char* iapTypeFieldName = "type";
  static constexpr const char* iapActionIdFieldName = "pos";
  static constexpr const char* iapActionSubIdFieldName = "subpos";

  IapType _curType;
  std::string _path, _actionId, _actionSubId;
  std::optional<BonusLvlData> _bonus;

  std::string ToString() const;
};

// The record of one bought pack.
class OrderData {
 public:
  std::string type, pos, subpos, id;
  int bonus = 0;
  std::string marketId;
  double cost = 0;
  std::string currency;

  OrderData() = default;
  explicit OrderData(const IapItem& item);
  static std::string GetTypeOfIap(const IapItem& item);
  void GetProductStoreInfo(const IapItem& item);
  std::string ToString() const;
};

// Nothing fills or reads it.
struct ActionServerNames {
  std::string ActionName, BigsaleName, CoinsName, GemsName;
};

class IapFactory {
 public:
  static std::string GetPath(const std::string& type, const std::string& sid, const std::string& subSid);
  static std::string GetRealsPath(const std::string& sid) { return "storage/" + sid + "/price"; }
  static std::string GetActionSalePath(const std::string& sid) { return "actions/" + sid + "/items"; }
  static std::string GetBigSalePath(const std::string& sid, const std::string& subSid);
  static std::string GetSidPath(const std::string& type, const std::string& sid);
  static std::string GetRealsSidPath(const std::string& sid) { return "storage/" + sid; }
  static std::string GetActionSaleSidPath(const std::string& sid) { return "actions/" + sid; }
};

class IapExtensions {
 public:
  static IapItem CreateIapItem(const IIapItem& item);
  static const IIapBonus* GetBonusItem(const IIapItem& item) { return dynamic_cast<const IIapBonus*>(&item); }
  // Every pack the store must know: coins, gems, actions, big sales, each in its table's order.
  static std::vector<std::string> GetStaticTypes();
  // "actions" of 1_actions, "bigsale" of 35_bigsale; a prefix of three dots or more is dropped first.
  static std::string GetTypeForStatistics(std::string_view productId);
};

// One product as the store reports it.
class IapProductStoreItem {
 public:
  std::string Price, PriceCurrencyCode, PriceWithFormat;
  double PriceDoubleText = 0;
  std::int64_t PriceAmountMicros = 0;
  std::string ProductId;

  IapProductStoreItem() = default;
  explicit IapProductStoreItem(const eng::platform::Product& product);
  void FormatPriceText();
  void GetPriceDoubleText();
};

class IapProductStoreExtension {
 public:
  static std::optional<IapProductStoreItem> GetProductStoreItem(const IapItem& item);
  static std::optional<IapProductStoreItem> Find(std::string_view productId);
  static std::string GetCostPrice(const std::string& productId);
  static std::string GetSimpleCostPrice(const IIapItem& item) { return GetCostPrice(item.GetIapType().IapName()); }
  static std::string GetAdditionalCostPrice(const IIapOldPrice& item) {
    return GetCostPrice(item.GetOldPriceType().IapName());
  }
  // The digits of the id less a cent, with "$": 99.99$ of 100_bigsale.
  static std::string GetDefaultName(const std::string& productId);
};

class IapRewardViewBridge {
 public:
  static void OnAfterClickBuyBtn();
  // Stores the server time under "vip" and drops the granted goods' icons.
  static void AfterRewardComplete(const std::map<int, int>& reward);
  static void ShowDropReward(const std::string& productId);
  // ShowDropReward's drop size of an amount: 1 below 5 ... 6 from 100.
  static int DropSize(int amount);
  static constexpr const char* kVipKey = "vip";
};

// The shortest text of a single-precision number ("4.99", "100", "0.1").
std::string ShortestFloatText(float value);

}  // namespace sky
