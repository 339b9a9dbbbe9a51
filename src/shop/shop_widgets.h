#pragma once
// The build shop's small controls: the decor sub-category buttons, the buy-to-stock control of a row
// (some items are bought straight into the stock), the tooltip buttons of a row, the press feedback
// of a row's picture (which also says whether the picture may leave the shop), and a buy button
// that can shine.
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Label;
class Sprite;
class TweenScale;
}  // namespace eng::ui

namespace sky {

class ShopItem;
class ShopWindow;

class ShopCategoryItem : public eng::Component {
  SKY_COMPONENT(ShopCategoryItem)
 public:
  enum class ShopSubCategory { DECOR_GOLDEN = 0, DECOR_SIMPLE = 1 };
  eng::Handle<ShopWindow> shopWindow;
  ShopSubCategory shopSubCategory = ShopSubCategory::DECOR_SIMPLE;
  eng::Handle<eng::ui::Label> titleLabel;

  void ParseCategory();
  void ChooseCategory(const std::vector<std::string>& types, int shopCategory);
  void Start() override;
};

class ShopItemBuyUI : public eng::Component {
  SKY_COMPONENT(ShopItemBuyUI)
 public:
  static constexpr int kPriceIconDepth = 15;
  static constexpr float kPriceIconHeight = 31;

  eng::Handle<ShopItem> shopItem;
  eng::Handle<eng::GameObject> BuyButton, OpenButton;
  // The flying icon's template (an icon object of the row's template); a plain icon without one.
  eng::GameObject* buyedItem = nullptr;
  eng::Handle<eng::ui::Sprite> priceIcon;
  static inline std::vector<std::string> buy_sids = {"786", "787", "788", "589", "590", "591"};
  static inline std::set<std::string> buy_sids_dictionary;
  int sid = 0;

  static void GetItems(const std::vector<int>& resources);
  void onUpdate(ShopItem* item);
  void BuyItem();
  // The bought item's icon bounces by the button and flies to the top panel.
  void MakeFlyElements();
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  eng::EventToken token_ = 0;
};

// The row's tooltip button: the item's title and description beside the button.
class ShopItemTip : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ShopItemTip)
 public:
  eng::Handle<ShopItem> shopItem;
  void OnClick() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// The row's description button: the item's description, kept inside the shop's list.
class ClickShopTip : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ClickShopTip)
 public:
  eng::Handle<ShopItem> shopItem;
  void showTip();
  void OnClick() override { showTip(); }
  void VisitFields(eng::FieldVisitor& v) override;
};

// On the row beside its ShopItem: a press on a buyable row lifts the picture and allows the take-out;
// a drag more than 25 units up or down scrolls the list instead; a release without a take-out shows
// the item's description.
class ShopSpriteTween : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ShopSpriteTween)
 public:
  static constexpr float kScrollDistance = 25;
  static constexpr const char* kPunchName = "PunchPosition";

  eng::Handle<eng::GameObject> tweenObject;  // the row's picture
  eng::Handle<eng::GameObject> ArrowSprite;
  bool CanDrag = false;
  eng::Vec3 initScale{1, 1, 1};
  eng::Vec2 delta{};
  eng::Handle<ShopItem> shopItem;
  eng::Vec3 initPos{};
  bool draged = false;

  void ResetFlag();
  void makeTween();
  void backTween();

  void OnPress(bool pressed) override;
  void OnDrag(eng::Vec2 d) override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;

 private:
  bool resetPending_ = false;
};

class BuyButton : public eng::Component {
  SKY_COMPONENT(BuyButton)
 public:
  eng::Handle<eng::GameObject> buyButtonParticles;
  bool IsHighlight() const { return isHighlight_; }
  // The shine and, when the button has one, its scale tween (a pulse) on or off.
  void HightLight(bool light);
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool isHighlight_ = false;
};

}  // namespace sky
