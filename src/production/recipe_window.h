#pragma once
// The recipe window: what one recipe needs when the stock is short of it, each ingredient with the
// count held against the count needed and a way to buy the rest; its production button queues the
// recipe once the stock covers it (hidden when the queue is full). It follows the stock while open.
#include <map>
#include <string>

#include "engine/ui/events.h"
#include "stock/stock.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

// One ingredient row of the recipe window.
class ProductionItemRecipe : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ProductionItemRecipe)
 public:
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* buyButton2 = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::ui::Sprite* plusSprite = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* haveNeedCountLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonLabel2 = nullptr;
  eng::GameObject* searchButton = nullptr;
  int sid = 0;
  int needCount = 0;
  int buyPrice = 0;

  void Initialization(int sid, int needCount);
  void BuyMaterials();
  // Leads the player to where the item comes from.
  void Search();
  // A press shows the item's tooltip.
  void OnPress(bool down) override;
  // Marks the row as covered by the stock.
  void ShowEnough();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

// On an ingredient icon of the recipe tip: a tap shows the item's tooltip when the stock holds
// enough, otherwise the search for where to get it.
class ClickTipRecipeTip : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ClickTipRecipeTip)
 public:
  int sid = 0;
  bool isEnough = false;
  void Initialization(int sid, bool enough) {
    this->sid = sid;
    isEnough = enough;
  }
  void OnClick() override;
};

// Closes by its close button and by a tap beside its body (on the window's own area).
class RecipeWindow : public Window, public eng::ui::PointerHandler {
  SKY_COMPONENT(RecipeWindow)
 public:
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* needObject = nullptr;
  eng::GameObject* productionItem = nullptr;  // template (inactive)
  eng::GameObject* furry = nullptr;
  eng::ui::Label* furryNeedLabel = nullptr;
  eng::GameObject* furryBuyBttn = nullptr;
  eng::GameObject* honey = nullptr;
  eng::ui::Label* honeyNeedLabel = nullptr;
  eng::GameObject* honeyBuyBttn = nullptr;
  eng::GameObject* coin = nullptr;
  eng::ui::Label* coinNeedLabel = nullptr;
  eng::GameObject* coinsBuyBttn = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  FontColors whiteFont{{0.39f, 0.21f, 0, 1}, {1, 1, 1, 1}};
  FontColors redFont{{0.38f, 0.23f, 0, 1}, {236 / 255.f, 82 / 255.f, 62 / 255.f, 1}};
  eng::ui::Label* outMaterialTitleLabel = nullptr;
  eng::GameObject* productButton = nullptr;
  eng::ui::Label* productLabelButton = nullptr;
  eng::ui::Sprite* bodySprite = nullptr;
  eng::ui::Sprite* mainBackground = nullptr;
  eng::ui::Sprite* recipeBackground = nullptr;
  bool needAdditionalPanel = false;
  std::map<int, int> need;
  std::map<int, ProductionItemRecipe*> productItems;
  std::string fId;
  bool _dontUpgrade = false;

  using Window::Initialization;
  void Initialization(const std::string& fId, bool dontUpgrade);
  void Click() override;
  void CheckButtonState();
  void stockAddHandler(int sid);
  void OpenPurchaseWindowByGO(eng::GameObject* go);
  static void OpenPurchaseWindow(int item);
  void ChangeWindow(bool extraPanel);
  bool ProductButtonShown() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnClick() override { CloseWindow(); }

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowLine(eng::ui::Label* label, eng::GameObject* buy, bool enough, int count);
  eng::EventToken addToken_ = 0, updateToken_ = 0;
};

}  // namespace sky
