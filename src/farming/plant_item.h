#pragma once
// The seed items of the planting window. PlantItem is the nectar pond's seed (paid in coins,
// dropped as a copy onto the window's drop area); PlantTileItem is a field's seed: its price is
// the seed's whole "price", and dragging it closes the window and puts the seed hand on the field,
// which then sows every field of the same kind it passes. A double tap plants the picked unit.
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/drag_drop.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ProductFieldWindow;

class PlantItem : public eng::ui::DragDropItem {
  SKY_COMPONENT(PlantItem)
 public:
  eng::Handle<eng::GameObject> shine, arrow, _lock, priceBlock;
  eng::ui::Label* lockLevelLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  int unlockLevel = 0;
  int price = 0;
  std::string sidOut;
  int productTime = 0;
  std::string fId;
  bool isLock = false;
  bool isPressed = false;
  bool lockTipPress = false;
  static constexpr const char* kDropArea = "DropArea";
  eng::Handle<ProductFieldWindow> parentWindow;
  eng::Event<PlantItem*> OnPressEvent;
  eng::Vec3 spriteInitialPosition;
  bool tweened = false;  // the item itself, not a copy, is dragged

  virtual void Initialization(const std::string& sid, int count, int level);
  // Pays and plants the picked unit.
  virtual void ProductItem();
  void NeedLvlUpNotification(bool destroy);
  void Highlight(bool flag);
  void OffShine();
  bool CheckAvailability();
  // Whether the seed can be chosen; a hint makes the other seeds inactive while it points at one.
  bool IsActive() const { return isActive_; }
  void SetIsActive(bool on);
  // The press on the lock over the item: the field window's tip loses its title while pressed.
  virtual void ShowLockTip(bool pressed);

  void OnPress(bool pressed) override;
  // The pond seed's copy takes over the tip and the arrow while it is dragged.
  void OnDragDropStart() override;
  // The pond seed's copy dropped on the window's drop area plants it; anywhere else nothing.
  void OnDragDropRelease(eng::GameObject* surface) override;
  void OnDoubleClick() override;
  void OnClick() override {}
  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  // The picture rises and grows while pressed and comes back on release.
  void LiftPicture(bool up);
  // The picked unit's object, or null.
  static eng::GameObject* Picked();
  void ShowPicture(const std::string& sid);

 private:
  bool isActive_ = true;
  bool interactableBefore_ = true;  // what an inactive seed goes back to
};

class PlantTileItem : public PlantItem {
  SKY_COMPONENT(PlantTileItem)
 public:
  std::vector<eng::Handle<eng::GameObject>> deleteClones;
  bool lockingTipPress = false;
  std::vector<std::pair<int, int>> priceSidCount;  // the seed's whole price, in order

  void Initialization(const std::string& sid, int count, int level) override;
  void ProductItem() override;
  // As the plant item's, recorded in lockingTipPress.
  void ShowLockTip(bool pressed) override;
  // The drag turns into the field's seed hand.
  void StartDragging() override;
  void OnDisable() override;
};

}  // namespace sky
