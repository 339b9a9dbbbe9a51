#pragma once
// The barter window: one row per order of the partner ("storage".<sid>."orders"), the orders the
// stock can fill now first. A row shows what it takes (with the stock's count and, while the stock
// holds too few, the item search) and what it gives; its button swaps as often as the stock pays.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "progression/helper.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Button;
}  // namespace eng::ui

namespace sky {

class Barter;
class BarterWindow;
class ClickTipOnCollider;

class BarterItem : public eng::Component, public ISortable {
  SKY_COMPONENT(BarterItem)
 public:
  // The need colours of the count: enough, too few.
  static constexpr eng::Color kEnoughColor{0.4f, 0.21f, 0.15f, 1};
  static constexpr eng::Color kShortColor{0.85f, 0.24f, 0.08f, 1};

  eng::ui::Sprite* NeedItemSprite = nullptr;
  eng::ui::Label* NeedItemNameLabel = nullptr;
  eng::ui::Label* NeedItemCountLabel = nullptr;
  eng::GameObject* NeedItemSearchButton = nullptr;
  ClickTipOnCollider* NeedTip = nullptr;
  ClickTipOnCollider* ResultTip = nullptr;
  int needItemSid = 0;
  int needItemCount = 0;
  eng::ui::Sprite* ResultItemSprite = nullptr;
  eng::ui::Label* ResultItemNameLabel = nullptr;
  eng::ui::Label* ResultItemCountLabel = nullptr;
  int resultItemSid = 0;
  int resultItemCount = 0;
  eng::ui::Button* BarterButton = nullptr;
  eng::ui::Sprite* BarterBttnBackground = nullptr;
  eng::ui::Label* BarterButtonLabel = nullptr;
  eng::ui::Sprite* ArrowSprite = nullptr;
  const boost::json::value* orderData = nullptr;
  eng::RoutineHandle rewardFountainRoutine;
  BarterWindow* ParentWindow = nullptr;

  // Fills the row from ORDER ({"need": {sid: count}, "result": {sid: count}}); throws
  // std::runtime_error when the order lacks either.
  void Initialization(const boost::json::value& order, BarterWindow* parentWindow);
  void RefreshItem();
  void Exchange();
  void HelpButtonClick();
  bool isEnaughToExchange() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class BarterWindow : public Window {
  SKY_COMPONENT(BarterWindow)
 public:
  eng::GameObject* BarterItemTemplate = nullptr;  // inactive row template
  eng::GameObject* ItemsGrid = nullptr;
  eng::ui::Label* WindowTitle = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::vector<eng::GameObject*> BarterItemList;
  const boost::json::value* data = nullptr;  // "storage".<sid>
  int sid = 0;
  eng::Handle<Barter> barter;

  using Window::Initialization;
  void Initialization(int _sid, Barter* _barter);
  // The orders' names, the ones the stock can fill now first, each group in document order.
  static std::vector<std::string> OrderNames(const boost::json::value& orders);

  void CloseWindow() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnHidden() override;
};

}  // namespace sky
