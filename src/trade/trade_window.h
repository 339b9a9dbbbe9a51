#pragma once
// The order window of the trade building: one card per order of the board, in board order. A card
// shows what the partner wants against what the stock holds, the coins and the second reward, and,
// while the order is closed, its countdown; from it the player sells the order, opens a closed one
// for a gem, or swaps it for another that opens ten minutes later.
#include <vector>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "trade/trade_data.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Widget;
}  // namespace eng::ui

namespace sky {

class GlowController;
class TradeWindow;

class TradeItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(TradeItem)
 public:
  static constexpr int kSpeedUpGems = 1;
  static constexpr int kSwapSeconds = 600;
  static constexpr double kSoldShownSeconds = 1;
  static constexpr double kSoldRestSeconds = 2;
  static constexpr float kTooltipSeconds = 60;
  // The count wanted, red while the stock holds too few.
  static constexpr const char* kShortStart = "[FF0000]";
  static constexpr const char* kShortEnd = "[ffffff]";

  eng::Handle<GlowController> glowControl;
  eng::Handle<eng::ui::Widget> Background;
  std::vector<eng::GameObject*> disableObjects;
  eng::GameObject* open = nullptr;
  eng::GameObject* close = nullptr;
  eng::GameObject* soldButton = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* secondRewardSprite = nullptr;
  eng::ui::Label* coinsProfitLabel = nullptr;
  eng::ui::Label* secondRewardCountLabel = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* haveNeedLabel = nullptr;
  eng::ui::Label* afterSoldLabel = nullptr;
  eng::ui::Label* buttonSoldLabel = nullptr;
  eng::ui::Label* speedButtonLabel = nullptr;
  eng::ui::Label* newBeckameLabel = nullptr;
  eng::GameObject* speedButton = nullptr;
  eng::GameObject* changeButton = nullptr;
  eng::GameObject* tick = nullptr;
  int leftTime = 0;
  bool canSold = false;
  TradeItemData tradeItemData;
  TradeWindow* window = nullptr;
  eng::Event<> SoldEvent;

  // Draws the card from its order and the stock now.
  void GenerateTradeItem();
  // The sale; a card whose goods the stock no longer holds is drawn again instead.
  void Sold();
  void SpeedTradeItem();
  void ChangeTradeItem();
  void Tick();
  void RefreshTime();

  void OnPress(bool pressed) override;
  void OnClick() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine SoldTradeItem();
  void LeaveTimer();
  void GreySellButton();
  // The order under the board's last key, when the draw added one; the card stays empty otherwise.
  void TakeNewOrder();
  eng::EventToken syncToken_ = 0;
};

// A card's highlight goes out at its first sale or swap.
class TradeItemGlowCont : public eng::Component {
  SKY_COMPONENT(TradeItemGlowCont)
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Handle<TradeItem> item_;
  eng::EventToken token_ = 0;
};

class TradeWindow : public Window {
  SKY_COMPONENT(TradeWindow)
 public:
  static constexpr float kHiddenX = 1200;
  static constexpr float kSlideInSeconds = 0.2f;
  static constexpr float kTitleInX = -497;
  static constexpr float kTitleInSeconds = 1;
  static constexpr float kSlideOutSeconds = 1;
  static constexpr float kTitleOutSeconds = 3;

  std::vector<eng::GameObject*> backgrounds;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* tradeItem = nullptr;  // the inactive card template
  std::vector<TradeItem*> tradeItems;
  float tick = 0;
  std::vector<TradeItem*> timerItems;
  eng::Handle<eng::GameObject> leftPosition;
  eng::GameObject* titleBar = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::Handle<eng::GameObject> GlowEvent;

  using Window::Initialization;
  void Initialization() override;
  void SlideInFinished();
  void CloseWindow() override;
  // One countdown pass: every card on the timer list when it begins ticks once.
  void CountDown();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
