#pragma once
// A row of items moved left and right as a carousel, with arrow buttons that move one item at a time.
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Sprite;
class Widget;
}  // namespace eng::ui

namespace sky {

class CarouselScrollItem : public eng::Component {
  SKY_COMPONENT(CarouselScrollItem)
 public:
  float grad = 0;
  int itemNumber = 0;
  eng::Event<CarouselScrollItem*> OnPressEvent;

  bool IsActive() const { return is_active; }
  void setIsActive(bool v);
  virtual void SetActive() {}
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool is_active = true;
};

class CarouselScroll : public eng::Component {
  SKY_COMPONENT(CarouselScroll)
 public:
  float gridStartX = 0;
  eng::Vec2 nextScrollDistance{15, 15};
  float elementDistance = 0;
  int elementToReturn = 0;
  int itemCount = 0;
  int itemNumber = 0;
  eng::Vec2 returnGrad{0, 180};
  eng::Handle<eng::GameObject> gridTransform;
  bool isMomentum = false;
  bool holdCarousel = false;
  eng::Handle<eng::ui::Sprite> arrowLeft, arrowRight;
  std::vector<CarouselScrollItem*> productionItems;
  CarouselScrollItem* pickedItem = nullptr;
  int pickedItemNumber = 0;
  float prevPosX = 0;
  bool moveRight = true;
  bool moveByClick = false;
  bool IsActive = true;

  void MoveLeft();
  void MoveRight();
  void MoveCarousel();
  void ReturnCarousel();
  void UpdateButton();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  int picked() const { return pickedItem ? pickedItem->itemNumber : 0; }
  void Pick(int n);
  void TweenRowX(float x, float seconds, bool expo);
};

}  // namespace sky
