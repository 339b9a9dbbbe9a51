#pragma once
// What the recipe items of the production and instant windows share: a draggable picture of a
// recipe's product with its title, count, lock, shine and arrow, that rises while pressed and is
// dragged out as a clone named "newClone".
#include <string>

#include "engine/ui/drag_drop.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class RecipeItem : public eng::ui::DragDropItem {
 public:
  eng::GameObject* shine = nullptr;
  eng::GameObject* arrow = nullptr;
  eng::GameObject* _lock = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  std::string fId;
  int count = 0;
  int unlockLevel = 1;
  std::string sidOut;
  eng::Vec3 spriteInitialPosition{};
  bool tweened = false;
  eng::Handle<RecipeItem> objectCopy;  // on a drag clone: the item it was cloned from
  bool foiled = false;
  bool isLock = false;
  bool isPressed = false;
  bool haveClone = false;

  // Fills the id, group, product, title ("Нет описания" when the recipe has none) and count.
  void FillRecipe(const std::string& id, int group);
  void Highlight(bool on);
  bool IsHighlight() const { return highlight_; }
  void OffShine();
  bool IsActive() const { return isActive_; }
  // False fades the item to half and makes it take no drags; true only stores it.
  void SetIsActive(bool active);
  // The punch, fade-in and lock of the item coming back after its clone was dropped.
  void AppearBack();
  // The picture rises and grows while pressed, and goes back on release.
  void RaisePicture(bool up);
  // After the toolkit started a drag: the clone of a cloning item gets the item's recipe and is
  // returned (named "newClone"); an item that drags itself is marked tweened.
  RecipeItem* TakeClone();
  // Whether a release on SURFACE is a drop on the window's drop area.
  bool IsDropArea(const eng::GameObject* surface) const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;

 private:
  bool highlight_ = false;
  bool isActive_ = true;
};

}  // namespace sky
