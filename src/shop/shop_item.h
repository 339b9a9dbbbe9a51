#pragma once
// One row of the build shop: an item's picture, name, price, owned count and locks. A drag of the
// row to the left, out of the shop, takes the unit out under the finger into the placement, which
// takes the price when the player confirms the spot.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "shop/shop_rules.h"

namespace eng::ui {
class Label;
class ScrollView;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ShopSpriteTween;
class ShopWindow;

class ShopItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ShopItem)
 public:
  // How far left (UI units) a drag goes before the unit leaves the shop.
  static constexpr float kTakeOutDistance = 40;

  std::string unitSid;
  int unitGroup = 0;
  bool needUpdate = false;
  eng::Handle<eng::ui::Label> buyToStockLabel, buyToStockLabelCost;
  eng::Handle<eng::GameObject> buyToStockButton;
  eng::Handle<eng::ui::Sprite> itemSprite, priceIcon, backSprite;
  eng::Handle<eng::ui::Label> priceLabel, nameLabel, unitsCountLabel, openLevelLabel, openPriceLabel, findButtonLabel;
  eng::Handle<eng::GameObject> openButton, findButton, glow;
  int priceWhat = 0;
  int priceCount = 0;
  int openPrice = 0;
  bool canBuy = false;
  bool hidePrice = false;
  eng::Handle<ShopWindow> shopWindow;
  eng::Handle<ShopSpriteTween> spriteTween;  // the picture's press feedback and drag permission
  std::string bankView = "Coins";
  std::string purchView = "Energy";
  ShopItemView view;  // what the last refresh showed
  eng::Event<ShopItem*> UpdateItemEvent;

  void UpdateItem(int sid, int group);
  void UpdateOnAddEvent() { UpdateItem(std::stoi(unitSid.empty() ? "0" : unitSid), unitGroup); }
  void Click();
  void CreateUnit(const std::string& sid);
  void OpenItem();
  void FindItem();
  void OpenPurchaseWindow(int sid);
  void CreateHoldWindowForPurchase(const std::string& view);
  void CreateHoldWindowForBank(const std::string& view);

  void OnPress(bool pressed) override;
  void OnDrag(eng::Vec2 delta) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::ui::ScrollView* scroll() const;
  eng::Vec2 delta_{};
  bool scrollOff_ = false;  // a short stock stopped the take-out: the list stays until the release
  eng::Vec2 touch_{};
  eng::EventToken stockToken_ = 0;
};

}  // namespace sky
