#pragma once
// The big sale: a timed offer of the "bigsale" section selling several real-money packs at once, one
// good each, listed in a grid under the title, a countdown in days and a character. Each item shows
// its count, its old price and the store's price of its pack, and buys that pack; the currency packs
// sparkle. The offer icons open it for offers of kind "bigsale".
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "offers/iap_packs.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

// Nothing uses it.
struct BigsaleAPItem {};

class BigsaleItem : public eng::Component, public IIapItem, public IIapSubItem, public IIapOldPrice {
  SKY_COMPONENT(BigsaleItem)
 public:
  static constexpr const char* kOldPriceKey = "flash:1407398101201";
  static constexpr const char* kStarLayer = "UnderAll";
  static constexpr float kStarMinWait = 3, kStarMaxWait = 6;
  // A currency pack's own picture, its size and its star.
  struct CurrencyLook {
    int sid;
    const char* sprite;
    bool fitted;   // fitted into 135 x 10 (else pixel-perfect, then 125 high)
    bool purple;   // the purple star (else the yellow one)
    eng::Vec2 star;
  };
  static const std::vector<CurrencyLook>& CurrencyLooks();

  eng::ui::Label* buyPriceLabel = nullptr;
  eng::ui::Label* oldPriceLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* yellowStar = nullptr;
  eng::GameObject* purpleStar = nullptr;
  eng::GameObject* buyButton = nullptr;
  int bonusCount = 0;
  int saleSid = 0;
  int materialSid = 0;
  std::string _price, _oldPrice;
  int _saleId = 0;
  int _itemId = 0;

  // The big-sale pack of a price text ("35" -> BigSale35); none for a text outside the table.
  static std::optional<IapType> GetIapTypeFromPrice(std::string_view price);

  void Initialization(const boost::json::value& data, const std::string& bigSaleId, int itemId);
  void SetView();
  eng::Routine EffectStarCor(eng::Vec3 position, eng::GameObject* star);
  // The buy button: the pack of the new price through the purchase road.
  void BuyIapWithReward() override;
  // Whether the new price names a pack: an item without one is shown but not sold.
  bool Sellable() const { return GetIapTypeFromPrice(_price).has_value(); }

  IapType GetIapType() const override;
  IapType GetOldPriceType() const override;
  std::string GetPath() const override;
  std::string GetSid() const override { return std::to_string(_saleId); }
  std::string GetSubSid() const override { return std::to_string(_itemId); }

  // The direct grant of the item's goods; no button reaches it (goods for money come only through
  // the purchase road's confirmation).
  void onMarketPurchase(const std::string& payload, const std::string& extra);
  bool CheckWarningWindow() const;
  void WarningStockWindow();
  void SetBackgroundState(bool) {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class BigsaleWindow : public Window {
  SKY_COMPONENT(BigsaleWindow)
 public:
  static constexpr const char* kTimerTitleKey = "flash:1393581955601";
  static constexpr const char* kDefaultImage = "3";
  // From 26 hours on the countdown shows days, and the label is centred.
  static constexpr std::int32_t kCentredFrom = 93600;
  struct Character {
    const char* picture;
    eng::Vec2 position;
  };
  // The character of an "image" key ("1" to "8"); none for any other.
  static std::optional<Character> CharacterOf(std::string_view key);
  // The key of an "image" node: "0", absent or null mean "3".
  static std::string ImageKey(const boost::json::value* image);

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* timerTitleLabel = nullptr;
  eng::ui::Label* timerLabel = nullptr;
  eng::GameObject* bigsaleTemplate = nullptr;
  eng::GameObject* closeButton = nullptr;
  boost::json::value bigSaleData;
  std::int32_t endTime = 0;
  std::int32_t leftTime = 0;
  eng::ui::Texture* characterSprite = nullptr;
  std::string loadedSprite;
  std::vector<BigsaleItem*> promotionItems;
  std::string saleId;

  void Initialization(const std::string& bigSaleId);
  void RefreshTime() override;
  // Walks the items and changes nothing; nothing calls it.
  void bankItemsTurn(bool) {}
  void SetBackgroundState(bool) {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine UpdateTimer();
  eng::RoutineHandle timer_;
  eng::EventToken timeSync_ = 0;
};

}  // namespace sky
