#pragma once
// The build shop's small controls: the decor sub-category buttons, the buy-to-stock control of a row
// (some items are bought straight into the stock), and a buy button that can shine.
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
}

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
  eng::Handle<ShopItem> shopItem;
  eng::Handle<eng::GameObject> BuyButton, OpenButton;
  static inline std::vector<std::string> buy_sids = {"786", "787", "788", "589", "590", "591"};
  static inline std::set<std::string> buy_sids_dictionary;
  int sid = 0;

  static void GetItems(const std::vector<int>& resources);
  void onUpdate(ShopItem* item);
  void BuyItem();
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  eng::EventToken token_ = 0;
};

class BuyButton : public eng::Component {
  SKY_COMPONENT(BuyButton)
 public:
  eng::Handle<eng::GameObject> buyButtonParticles;
  bool IsHighlight() const { return isHighlight_; }
  void HightLight(bool light);

 private:
  bool isHighlight_ = false;
};

}  // namespace sky
