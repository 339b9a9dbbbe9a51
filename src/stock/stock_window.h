#pragma once
// The inventory window: a panel sliding in from the right with every item the player holds and may
// see, three to a row, units kept in store first (they can be dragged out onto the island), then
// the materials. A fixed ring of item widgets is recycled while the list scrolls. The window can
// move given items to the top and make them glow (the help, the stock search).
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/events.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
}  // namespace eng::ui

namespace sky {

class StockItem;
class UIObjectsPool;

class StockWindow : public Window {
  SKY_COMPONENT(StockWindow)
 public:
  static constexpr int kFirstPlaceItem = 566;  // held, it keeps the first place
  static constexpr float kShortGlowSeconds = 3;

  std::vector<eng::GameObject*> backgrounds;
  std::vector<eng::GameObject*> tweenPositions;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::GameObject* title = nullptr;
  eng::GameObject* closeCollider = nullptr;
  eng::Handle<UIObjectsPool> pool;
  eng::Handle<eng::ui::ScrollView> _scrollView;
  eng::GameObject* Container = nullptr;
  eng::GameObject* closeButton = nullptr;

  float _minLimitY = 0, _maxLimitY = 0;
  int _indexFirstShopItem = 0;
  float cellWidth = 0, cellHeight = 0;
  int rowSize = 3;
  float defaultScrollViewPositionY = 0, defaultScrollViewOffsetY = 0;
  std::vector<int> itemsList;
  std::vector<eng::Handle<StockItem>> HiglightedItemsList;
  bool IsInitialize = false;
  int _lastStockItemCount = 0;

  void ShowWindow() override;
  void HideWindow() override;
  using Window::Initialization;
  void Initialization() override;
  void Highlight(std::vector<int> sid, bool fromSearcInShop);
  void HighlightAllItems();
  // The sell button of ITEM pulses (a quest asks for a sale).
  static void PulseSellButton(StockItem* item);
  void StockSell();
  int StockItemsCount() const;
  void DisableHighlighted();

  // The list and the ring (public for the scroll's own checks and their tests).
  void UpdateItemsList();
  void ResetItemsPool();
  void RefreshItemsPool();
  void CheckFirstPoolElement();
  void CheckLastPoolElement();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ResetPooledStockItems();
  void RefreshPooledStockItems();
  void CheckActiveScrollView();
  void OnOpenFinishTween();
  void OnStartScroll();
  void OnStopScroll();
  eng::Routine UpdateObjectsPool();
  eng::Routine StopWithDelay();
  eng::Routine HighlightCoroutine(std::vector<int> sid, bool fromSearcInShop);
  StockItem* ItemOf(eng::GameObject* go) const;
  // An id the configuration lacks counts as a material (no finger), logged.
  static bool IsMaterialOrUnknown(int sid);
  void PutFinger(eng::GameObject* widget);
  eng::RoutineHandle scrollRoutine_;
};

// The press feedback of a stock item widget: a unit's picture grows while pressed; a vertical
// drag (the list scrolling) drops the feedback.
class StockSpriteTween : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(StockSpriteTween)
 public:
  eng::GameObject* tweenObject = nullptr;
  bool CanDrag = false;
  eng::Vec3 initScale{1, 1, 1}, initPos{};
  eng::Vec2 delta{};
  eng::Handle<StockItem> stockItem;
  bool draged = false;

  void OnPress(bool pressed) override;
  void OnDrag(eng::Vec2 d) override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;

 private:
  void makeTween();
  void ResetFlag();
  eng::Routine ResetLater();
};

// Registers the stock's window components for templates. Harmless twice.
void RegisterStockComponents();

}  // namespace sky
