#pragma once
// The sale of a material from the stock window: the player picks an amount with four buttons and
// sells it for its price in coins; coin icons fly to the top panel.
#include "engine/object.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class StockItem;

class StockSellWindow : public Window {
  SKY_COMPONENT(StockSellWindow)
 public:
  static constexpr int count1 = 1;
  static constexpr int count10 = 10;
  static constexpr eng::Vec3 kShownPosition{165, 0, 0};

  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Label* itemHaveLabel = nullptr;
  eng::ui::Label* itemSellLabel = nullptr;
  eng::ui::Label* sellCostLabel = nullptr;
  eng::ui::Label* itemTitle = nullptr;
  eng::ui::Label* forAllTitle = nullptr;
  eng::ui::Label* sellButtonTitle = nullptr;
  eng::GameObject* buttonParticles = nullptr;
  // The flying coin's template (a CollectedItem); a plain icon without one.
  eng::GameObject* buyedItem = nullptr;
  // The buttons, bound at creation.
  eng::GameObject* plusOneButton = nullptr;
  eng::GameObject* minusOneButton = nullptr;
  eng::GameObject* plusTenButton = nullptr;
  eng::GameObject* minusTenButton = nullptr;
  eng::GameObject* sellButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  int sid = 0;
  eng::Handle<StockItem> stockItem;

  int StartCount() const { return startCount; }
  int SellCount() const { return sellCount; }
  int OneCost() const { return oneCost; }
  int HaveCount() const { return haveCount; }

  using Window::Initialization;
  void Initialization(int sid, int count, StockItem* stockItem);
  void PlusOne();
  void MinusOne();
  void PlusTen();
  void MinusTen();
  void SellFromStock();
  void CloseWindow() override;
  void makeFly();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  bool QuestPulse() const;
  void AfterCountButton();
  int startCount = 0;
  int sellCount = 0;
  int haveCount = 0;
  int oneCost = 0;
  int sellPrice = 0;
};

}  // namespace sky
